-- A side's small pitch behind its eleven.
SquadPitch = {
  wh = { 300, 224 },
  Gadgets = {
    BackBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 300, 224 }, colour = { 0.1, 0.42, 0.18, 0.9 }, layer = 0 },
    HalfLine = { family = "PlainBox", pos = { 149, 0 }, wh = { 2, 224 }, colour = { 1, 1, 1, 0.5 }, layer = 0 },
  },
}

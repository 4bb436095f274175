-- The divider between the two sides.
SquadCentral = {
  wh = { 8, 388 },
  Gadgets = {
    OverallBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 8, 388 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
  },
}

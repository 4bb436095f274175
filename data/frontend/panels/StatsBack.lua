-- The backdrop behind the match statistics.
StatsBack = {
  wh = { 620, 440 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 620, 440 }, colour = { 0.02, 0.08, 0.18, 0.8 }, layer = 0 },
  },
}

-- The always-on bar: the clock beside the clubs' short names and the score.
ClockPan2 = {
  wh = { 240, 24 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 240, 24 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    ClockBox = { family = "TextBox", pos = { 4, 0 }, wh = { 64, 24 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    Score = { family = "TextBox", pos = { 70, 0 }, wh = { 166, 24 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

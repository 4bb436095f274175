-- The match minute while the ball is dead.
ClockPan = {
  wh = { 110, 26 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 110, 26 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Clock = { family = "TextBox", pos = { 0, 0 }, wh = { 110, 26 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

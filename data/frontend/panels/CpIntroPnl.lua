-- The cup's name across the middle of its opening screen.
CpIntroPnl = {
  wh = { 560, 72 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 560, 72 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Text = { family = "TextBox", pos = { 0, 0 }, wh = { 560, 72 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
  },
}

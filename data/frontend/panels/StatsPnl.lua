-- One bar of the match statistics: the label over the bar, the home value
-- and picture at the left, the away ones at the right; the bar's inner
-- part is the home team's share.
StatsPnl = {
  wh = { 296, 56 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 296, 56 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Text = { family = "TextBox", pos = { 0, 4 }, wh = { 296, 18 }, font = "SwissLi_13", text = "", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    PicL = { family = "PlainBox", pos = { 6, 26 }, wh = { 24, 24 }, colour = { 1, 1, 1, 1 }, layer = 1 },
    PicR = { family = "PlainBox", pos = { 266, 26 }, wh = { 24, 24 }, colour = { 1, 1, 1, 1 }, layer = 1 },
    TextL = { family = "TextBox", pos = { 32, 26 }, wh = { 40, 24 }, font = "Swiss_15", text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    TextR = { family = "TextBox", pos = { 224, 26 }, wh = { 40, 24 }, font = "Swiss_15", text = "", justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    GraphBase = { family = "PlainBox", pos = { 76, 32 }, wh = { 144, 12 }, colour = { 0.85, 0.15, 0.12, 1 }, layer = 1 },
    GraphInner = { family = "PlainBox", pos = { 76, 32 }, wh = { 72, 12 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2 },
  },
}

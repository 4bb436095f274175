-- The hint line under the pre-match title.
HintsNTips = {
  wh = { 560, 60 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 560, 60 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Text = { family = "TextBox", pos = { 12, 6 }, wh = { 536, 48 }, font = "SwissLi_13", text = "", textspace = 256, textformat = "wrap", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

-- The loading line of the match loading picture.
CntLoading = {
  wh = { 640, 30 },
  Gadgets = {
    Text = { family = "TextBox", pos = { 0, 0 }, wh = { 640, 30 }, font = "Swiss_15", text = "LOADING", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

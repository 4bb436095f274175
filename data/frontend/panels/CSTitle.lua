-- The results screen's title box.
CSTitle = {
  wh = { 300, 30 },
  Gadgets = {
    TitleBox = { family = "TextBox", pos = { 0, 0 }, wh = { 300, 30 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 1 },
  },
}

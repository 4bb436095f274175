-- Popup layout "Popup_LS": saving or loading, a message only.
Popup_LS = {
  wh = { 400, 120 },
  resultmap = {  },
  Gadgets = {
    Frame = { family = "PlainBox", pos = { 0, 0 }, wh = { 400, 120 }, colour = { 0.04, 0.12, 0.26, 0.95 }, layer = 0 },
    Text = { family = "TextBox", pos = { 16, 14 }, wh = { 368, 92 }, font = "SwissLi_13", textspace = 256, textformat = "wrap",
             justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

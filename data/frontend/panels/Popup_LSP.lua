-- Popup layout "Popup_LSP": saving or loading with a progress bar.
Popup_LSP = {
  wh = { 400, 150 },
  resultmap = {  },
  Gadgets = {
    Frame = { family = "PlainBox", pos = { 0, 0 }, wh = { 400, 150 }, colour = { 0.04, 0.12, 0.26, 0.95 }, layer = 0 },
    Text = { family = "TextBox", pos = { 16, 14 }, wh = { 368, 70 }, font = "SwissLi_13", textspace = 256, textformat = "wrap",
             justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    ProgressBar = { family = "ProgressBar", pos = { 40, 106 }, wh = { 320, 18 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 1 },
  },
}

-- Popup layout "Popup_OK": a message with one button (named "No", the pointer's target).
Popup_OK = {
  wh = { 360, 170 },
  resultmap = { "SELECT", "1", "BACK", "1" },
  Gadgets = {
    Frame = { family = "PlainBox", pos = { 0, 0 }, wh = { 360, 170 }, colour = { 0.04, 0.12, 0.26, 0.95 }, layer = 0 },
    Text = { family = "TextBox", pos = { 16, 14 }, wh = { 328, 106 }, font = "SwissLi_13", textspace = 256, textformat = "wrap",
             justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    No = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 130, 126 }, wh = { 100, 28 }, font = "Swiss_15", text = "OK",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           popupresult = 1, layer = 1 },
  },
}

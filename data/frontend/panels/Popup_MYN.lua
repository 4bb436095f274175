-- Popup layout "Popup_MYN": a question during a match with Yes and No.
Popup_MYN = {
  wh = { 360, 170 },
  resultmap = { "BACK", "0" },
  Gadgets = {
    Frame = { family = "PlainBox", pos = { 0, 0 }, wh = { 360, 170 }, colour = { 0.04, 0.12, 0.26, 0.95 }, layer = 0 },
    Text = { family = "TextBox", pos = { 16, 14 }, wh = { 328, 106 }, font = "SwissLi_13", textspace = 256, textformat = "wrap",
             justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    Yes = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 70, 126 }, wh = { 100, 28 }, font = "Swiss_15", text = "STR_YES",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           popupresult = 1, right = "No", layer = 1 },
    No = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 190, 126 }, wh = { 100, 28 }, font = "Swiss_15", text = "STR_NO",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           popupresult = 2, left = "Yes", layer = 1 },
  },
}

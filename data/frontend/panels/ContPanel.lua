-- One controller on the controller choice: its picture, the player's name
-- over and under it, and the arrow-mode setting that opens on the first
-- confirm.
ContPanel = {
  wh = { 200, 120 },
  Gadgets = {
    BackGround = { family = "PlainBox", pos = { 0, 0 }, wh = { 200, 120 }, colour = { 0.06, 0.19, 0.38, 0.85 }, hidden = true, layer = 0 },
    SB_BackGround = { family = "PlainBox", pos = { 0, 84 }, wh = { 200, 36 }, colour = { 0.04, 0.12, 0.26, 0.9 }, hidden = true, layer = 0 },
    ContImage = { family = "SelectableButton", spriteset = { "PC_ContPad", "PC_ContPad", "PC_ContPad", "PC_ContPad", "PC_ContPad" }, pos = { 52, 20 }, wh = { 96, 48 }, text = "",
                  colour = { 1, 1, 1, 1 }, layer = 1 },
    PlayerText = { family = "TextBox", pos = { 0, 0 }, wh = { 200, 18 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, hidden = true, layer = 1 },
    PlayerTextBottom = { family = "TextBox", pos = { 0, 70 }, wh = { 200, 18 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, layer = 1 },
    TopSB = { family = "SettingButton", spriteset = { "Square_Box", false, false, false, "Square_Box" }, pos = { 4, 86 }, wh = { 192, 32 }, titlepos = "vertical", font = "SwissLi_13", itemfont = "SwissLi_13",
              text = "DIRECTIND", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, hidden = true, layer = 2 },
  },
}

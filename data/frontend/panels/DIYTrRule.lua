-- The rules of the tournament: the name box, then the number settings one under
-- another in the order the screen reads them (a grid keeps that order).
DIYTrRule = {
  wh = { 420, 226 },
  Gadgets = {
    TableBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 420, 226 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    EditBox = { family = "EditableSettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 10, 8 }, wh = { 400, 24 }, text = "CUP_NAME",
                buttonperc = 0.5, down = "TourRules", layer = 1 },
    TourRules = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 10, 48 }, wh = { 400, 24 }, text = "",
           up = "EditBox", layer = 2, grid = { 1, 5, 0, 10 } },
    SB_TourRules_1 = { family = "TextBox", pos = { 10, 72 }, wh = { 400, 10 }, font = "SwissLi_13", text = "", justifytext = { "left", "center" },
                       textcolour = { 0.75, 0.85, 1, 1 }, layer = 1, grid = { 1, 5, 0, 24 } },
  },
}

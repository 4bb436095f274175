-- The rules of the cup: the name box, then the number settings one under
-- another in the order the screen reads them (a grid keeps that order).
DIYCpRule = {
  wh = { 420, 124 },
  Gadgets = {
    TableBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 420, 124 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    EditBox = { family = "EditableSettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 10, 8 }, wh = { 400, 24 }, text = "CUP_NAME",
                buttonperc = 0.5, down = "CupRules", layer = 1 },
    CupRules = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 10, 48 }, wh = { 400, 24 }, text = "",
           up = "EditBox", layer = 2, grid = { 1, 2, 0, 10 } },
  },
}

-- The match options: four rows (crowd and effects volume, score and time
-- display, vibration; the screen's code names and fills them) and
-- "CONTINUE" under them.
OptButt = {
  wh = { 360, 200 },
  Gadgets = {
    Back = { family = "PlainBox", pos = { 0, 0 }, wh = { 360, 200 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Options = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 10 }, wh = { 340, 28 }, font = "SwissLi_13", itemfont = "Swiss_15",
             text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
             down = "Continue", layer = 1, grid = { 1, 4, 0, 8 } },
    Continue = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 100, 160 }, wh = { 160, 30 }, font = "Swiss_15", text = "CONTINUE",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           up = "Options_00_03", layer = 1 },
  },
}

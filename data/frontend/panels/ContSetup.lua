-- The controller set-up's choice of the configuration shown.
ContSetup = {
  wh = { 440, 44 },
  Gadgets = {
    BG = { family = "PlainBox", pos = { 0, 0 }, wh = { 440, 44 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Setting = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 8 }, wh = { 420, 28 }, font = "SwissLi_13", itemfont = "Swiss_15",
                text = "CONTROLSETUP_XBX", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 1 },
  },
}

-- The options of the main menu: the three volumes, the player arrows, the
-- score and time display and vibration (the screen's code fills their
-- items), the controller set-up and "Save".
OptionsMain = {
  wh = { 400, 326 },
  Gadgets = {
    BG_BOX = { family = "PlainBox", pos = { 0, 0 }, wh = { 400, 326 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    CrowdVol = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 10 }, wh = { 380, 28 }, font = "SwissLi_13", itemfont = "Swiss_15",
             text = "CROWDVOL", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "Save", down = "SFXVol", layer = 1 },
    SFXVol = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 46 }, wh = { 380, 28 }, font = "SwissLi_13", itemfont = "Swiss_15",
             text = "SFXVOL", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "CrowdVol", down = "MusicVol", layer = 1 },
    MusicVol = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 82 }, wh = { 380, 28 }, font = "SwissLi_13", itemfont = "Swiss_15",
             text = "MUSICVOL", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "SFXVol", down = "PlayerArrows", layer = 1 },
    PlayerArrows = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 118 }, wh = { 380, 28 }, font = "SwissLi_13", itemfont = "Swiss_15",
             text = "PLAYERARROWS", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "MusicVol", down = "Display", layer = 1 },
    Display = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 154 }, wh = { 380, 28 }, font = "SwissLi_13", itemfont = "Swiss_15",
             text = "SCORETIMEDISPLAY", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "PlayerArrows", down = "Vibration", layer = 1 },
    Vibration = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 190 }, wh = { 380, 28 }, font = "SwissLi_13", itemfont = "Swiss_15",
             text = "VIBRATION", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "Display", down = "ContConfig", layer = 1 },
    ContConfig = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 226 }, wh = { 380, 28 }, font = "SwissLi_13",
             text = "CONTROLLER_CONFIG", branch = "ContConfig", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "Vibration", down = "Save", layer = 1 },
    Save = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 120, 276 }, wh = { 160, 30 }, font = "Swiss_15", text = "STR_SAVE",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "ContConfig", down = "CrowdVol", layer = 1 },
  },
}

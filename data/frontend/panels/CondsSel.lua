-- The match conditions: the eight settings with a line of help under
-- each, and the lock pictures beside the surface and the ball while the
-- chosen item is not unlocked. Short enough to end above the preview
-- footballers' shadows, which fall across the middle of the screen.
CondsSel = {
  wh = { 300, 326 },
  Gadgets = {
    Mainbox = { family = "PlainBox", pos = { 0, 0 }, wh = { 300, 326 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Kits = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 8, 6 }, wh = { 284, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.64,
             text = "KITS", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, down = "Stadium", layer = 1 },
    SB_Kits = { family = "TextBox", pos = { 8, 30 }, wh = { 284, 12 }, font = "SwissLi_13", text = "SB_KITS", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Stadium = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 8, 46 }, wh = { 284, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.64,
             text = "STADIUM", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "Kits", down = "Surface", layer = 1 },
    SB_Stadium = { family = "TextBox", pos = { 8, 70 }, wh = { 284, 12 }, font = "SwissLi_13", text = "SB_STADIUM", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Surface = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 8, 86 }, wh = { 284, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.64,
             text = "SURFACE", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "Stadium", down = "Pitch", layer = 1 },
    SB_Surface = { family = "TextBox", pos = { 8, 110 }, wh = { 284, 12 }, font = "SwissLi_13", text = "SB_SURFACE", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Pitch = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 8, 126 }, wh = { 284, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.64,
             text = "PITCH", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "Surface", down = "TimeOfDay", layer = 1 },
    SB_Pitch = { family = "TextBox", pos = { 8, 150 }, wh = { 284, 12 }, font = "SwissLi_13", text = "SB_PITCH", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    TimeOfDay = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 8, 166 }, wh = { 284, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.64,
             text = "TIMEOFDAY", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "Pitch", down = "MatchLength", layer = 1 },
    SB_TimeOfDay = { family = "TextBox", pos = { 8, 190 }, wh = { 284, 12 }, font = "SwissLi_13", text = "SB_TIMEOFDAY", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    MatchLength = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 8, 206 }, wh = { 284, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.64,
             text = "MATCHLENGTH", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "TimeOfDay", down = "ExtraTime", layer = 1 },
    SB_MatchLength = { family = "TextBox", pos = { 8, 230 }, wh = { 284, 12 }, font = "SwissLi_13", text = "SB_MATCHLENGTH", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    ExtraTime = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 8, 246 }, wh = { 284, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.64,
             text = "EXTRATIME", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "MatchLength", down = "Ball", layer = 1 },
    SB_ExtraTime = { family = "TextBox", pos = { 8, 270 }, wh = { 284, 12 }, font = "SwissLi_13", text = "SB_EXTRATIME", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Ball = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 8, 286 }, wh = { 284, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.64,
             text = "BALL", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "ExtraTime", layer = 1 },
    SB_Ball = { family = "TextBox", pos = { 8, 310 }, wh = { 284, 12 }, font = "SwissLi_13", text = "SB_BALL", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    SurfaceLock = { family = "PlainBox", spriteset = { "Square_Box", false, false, false, false }, pos = { 274, 91 }, wh = { 14, 14 }, colour = { 0.9, 0.15, 0.1, 1 }, hidden = true, layer = 2 },
    BallLock = { family = "PlainBox", spriteset = { "Square_Box", false, false, false, false }, pos = { 274, 291 }, wh = { 14, 14 }, colour = { 0.9, 0.15, 0.1, 1 }, hidden = true, layer = 2 },
  },
}

-- The kit editor's settings beside the preview footballer: the kit (home
-- or away), then the shirt, the shorts and the socks, each group on a box of
-- its own; the colour buttons show their colour as a swatch and sit on a
-- shadow box that hides while a style disables them. The padlocks show
-- beside the style whose choice is still locked.
KitEdit = {
  wh = { 280, 346 },
  Gadgets = {
    Shadowbox = { family = "PlainBox", pos = { 0, 0 }, wh = { 280, 346 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Shadowbox0 = { family = "PlainBox", pos = { 6, 56 }, wh = { 268, 94 }, colour = { 0.1, 0.28, 0.52, 0.85 }, layer = 1 },
    Shadowbox1 = { family = "PlainBox", pos = { 6, 164 }, wh = { 268, 94 }, colour = { 0.1, 0.28, 0.52, 0.85 }, layer = 1 },
    Shadowbox2 = { family = "PlainBox", pos = { 6, 272 }, wh = { 268, 64 }, colour = { 0.1, 0.28, 0.52, 0.85 }, layer = 1 },
    KitType = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 12, 14 }, wh = { 256, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.5,
             text = "KIT", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, down = "ShirtStyle", layer = 2 },
    ShirtStyle = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 12, 62 }, wh = { 256, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.5,
             text = "SHIRT_STYLE", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "KitType", down = "ShirtCol1", layer = 2 },
    ShirtCol1 = { family = "ColourSettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 12, 92 }, wh = { 256, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.5,
             text = "SHIRT_COLOUR_1", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "ShirtStyle", down = "ShirtCol2", layer = 2 },
    ShirtCol2 = { family = "ColourSettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 12, 122 }, wh = { 256, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.5,
             text = "SHIRT_COLOUR_2", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "ShirtCol1", down = "ShortStyle", layer = 2 },
    ShortStyle = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 12, 170 }, wh = { 256, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.5,
             text = "SHORTS_STYLE", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "ShirtCol2", down = "ShortCol1", layer = 2 },
    ShortCol1 = { family = "ColourSettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 12, 200 }, wh = { 256, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.5,
             text = "SHORTS_COLOUR_1", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "ShortStyle", down = "ShortCol2", layer = 2 },
    ShortCol2 = { family = "ColourSettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 12, 230 }, wh = { 256, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.5,
             text = "SHORTS_COLOUR_2", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "ShortCol1", down = "SockCol1", layer = 2 },
    SockCol1 = { family = "ColourSettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 12, 278 }, wh = { 256, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.5,
             text = "SOCKS_COLOUR_1", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "ShortCol2", down = "SockCol2", layer = 2 },
    SockCol2 = { family = "ColourSettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 12, 308 }, wh = { 256, 24 }, font = "SwissLi_13", itemfont = "SwissLi_13", buttonperc = 0.5,
             text = "SOCKS_COLOUR_2", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, up = "SockCol1", layer = 2 },
    SB_ShirtCol1 = { family = "PlainBox", pos = { 10, 90 }, wh = { 260, 28 }, colour = { 0, 0, 0, 0.35 }, layer = 1 },
    SB_ShirtCol2 = { family = "PlainBox", pos = { 10, 120 }, wh = { 260, 28 }, colour = { 0, 0, 0, 0.35 }, layer = 1 },
    SB_ShortCol1 = { family = "PlainBox", pos = { 10, 198 }, wh = { 260, 28 }, colour = { 0, 0, 0, 0.35 }, layer = 1 },
    SB_ShortCol2 = { family = "PlainBox", pos = { 10, 228 }, wh = { 260, 28 }, colour = { 0, 0, 0, 0.35 }, layer = 1 },
    ShirtLock = { family = "PlainBox", spriteset = { "smlPadlock", false, false, false, false }, pos = { 252, 67 }, wh = { 14, 14 }, hidden = true, layer = 3 },
    ShortLock = { family = "PlainBox", spriteset = { "smlPadlock", false, false, false, false }, pos = { 252, 175 }, wh = { 14, 14 }, hidden = true, layer = 3 },
  },
}

-- The preset competition's choice: team type, region or country (one shows
-- at a time) and competition at the left; at the right what winning the
-- competition unlocks, with its picture, star graphic and trophy.
TeamSelType = {
  wh = { 620, 100 },
  Gadgets = {
    ButtonBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 316, 100 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    TeamType = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 6 }, wh = { 304, 24 }, text = "TEAMTYPE_TITLE",
                 down = "Region", layer = 1 },
    Region = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 38 }, wh = { 304, 24 }, text = "REGION",
               up = "TeamType", down = "Competition", layer = 1 },
    Country = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 38 }, wh = { 304, 24 }, text = "COUNTRY",
                up = "TeamType", down = "Competition", hidden = true, layer = 1 },
    Competition = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 70 }, wh = { 304, 24 }, text = "COMPETITION",
                    up = "Region", layer = 1 },
    UnlockBox = { family = "PlainBox", pos = { 322, 0 }, wh = { 298, 100 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    UnlockPic = { family = "PlainBox", pos = { 330, 8 }, wh = { 84, 84 }, colour = { 0.19, 0.5, 0.88, 0.6 }, layer = 1 },
    UnlockSpr = { family = "PlainBox", spriteset = { "Unlocks", false, false, false, false }, pos = { 340, 18 }, wh = { 64, 64 }, layer = 2 },
    CupGraphic = { family = "PlainBox", spriteset = { "Trophies", false, false, false, false }, pos = { 340, 18 }, wh = { 64, 64 }, hidden = true, layer = 2 },
    StarGraphic = { family = "PlainBox", spriteset = { "UpgradeStars", false, false, false, false }, pos = { 340, 18 }, wh = { 64, 64 }, hidden = true, layer = 2 },
    UnlockText1 = { family = "TextBox", pos = { 422, 6 }, wh = { 190, 18 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockText2 = { family = "TextBox", pos = { 422, 26 }, wh = { 190, 22 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    UnlockText3 = { family = "TextBox", pos = { 422, 50 }, wh = { 190, 18 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    UnlockText4 = { family = "TextBox", pos = { 422, 52 }, wh = { 190, 18 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockText5 = { family = "TextBox", pos = { 422, 74 }, wh = { 190, 18 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, hidden = true, layer = 1 },
    UnlockStars = { family = "StarsBox", pos = { 422, 76 }, wh = { 100, 16 }, starsprite = "Star", hidden = true, layer = 1 },
  },
}

-- The do-it-yourself grid's list choice: team type, region or country (one
-- shows at a time) and league.
DIYSelType = {
  wh = { 316, 100 },
  Gadgets = {
    ButtonBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 316, 100 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    TeamType = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 6 }, wh = { 304, 24 }, text = "TEAMTYPE_TITLE", down = "Region", layer = 1 },
    Region = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 38 }, wh = { 304, 24 }, text = "REGION", up = "TeamType", down = "Competition", layer = 1 },
    Country = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 38 }, wh = { 304, 24 }, text = "COUNTRY", up = "TeamType", down = "Competition", hidden = true, layer = 1 },
    Competition = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 70 }, wh = { 304, 24 }, text = "LEAGUE_TITLE", up = "Region", layer = 1 },
  },
}

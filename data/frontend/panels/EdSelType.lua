-- The data editor's team choice: team type, region or country, league and
-- team, one row under the other on a backdrop the editor sizes to the rows
-- its mode shows.
EdSelType = {
  wh = { 330, 124 },
  Gadgets = {
    Shadowbox = { family = "PlainBox", pos = { -8, -8 }, wh = { 332, 146 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    Background = { family = "PlainBox", pos = { 0, 0 }, wh = { 316, 116 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    TeamType = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 6 }, wh = { 304, 24 }, text = "TEAMTYPE_TITLE",
                 down = "Region", layer = 1 },
    Region = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 34 }, wh = { 304, 24 }, text = "REGION",
               up = "TeamType", down = "Competition", layer = 1 },
    Competition = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 62 }, wh = { 304, 24 }, text = "COMPETITION",
                    up = "Region", down = "Team", layer = 1 },
    SB_Competition = { family = "TextBox", pos = { 6, 86 }, wh = { 304, 0 }, font = "SwissLi_13", text = "", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Team = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, font = "SwissLi_13", itemfont = "Swiss_15", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, pos = { 6, 90 }, wh = { 304, 24 }, text = "TEAM",
             up = "Competition", layer = 1 },
    SB_Team = { family = "TextBox", pos = { 6, 114 }, wh = { 304, 0 }, font = "SwissLi_13", text = "", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
  },
}

-- One side of the friendly team choice: the team's type, region or
-- country, league and team settings with a line of help under each, and
-- beside them the chosen team's name and star rating. Short enough that
-- both sides stand one over the other, narrow enough to leave the right
-- of the screen to the preview footballers.
FrieSelType = {
  wh = { 504, 168 },
  Gadgets = {
    ButtonBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 316, 168 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    TeamType = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 6, 6 }, wh = { 304, 24 }, font = "SwissLi_13", itemfont = "Swiss_15",
                 text = "TEAMTYPE_TITLE", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                 down = "Region", layer = 1 },
    SB_TeamType = { family = "TextBox", pos = { 6, 30 }, wh = { 304, 12 }, font = "SwissLi_13", text = "SB_TEAMTYPE", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Region = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 6, 46 }, wh = { 304, 24 }, font = "SwissLi_13", itemfont = "Swiss_15",
               text = "REGION", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
               up = "TeamType", down = "Country", layer = 1 },
    SB_Region = { family = "TextBox", pos = { 6, 70 }, wh = { 304, 12 }, font = "SwissLi_13", text = "SB_REGION", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Country = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 6, 46 }, wh = { 304, 24 }, font = "SwissLi_13", itemfont = "Swiss_15",
                text = "COUNTRY", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                up = "Region", down = "League", layer = 1 },
    SB_Country = { family = "TextBox", pos = { 6, 70 }, wh = { 304, 12 }, font = "SwissLi_13", text = "SB_COUNTRY", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, hidden = true, layer = 1 },
    League = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 6, 86 }, wh = { 304, 24 }, font = "SwissLi_13", itemfont = "Swiss_15",
               text = "LEAGUE_TITLE", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
               up = "Country", down = "Team", layer = 1 },
    SB_League = { family = "TextBox", pos = { 6, 110 }, wh = { 304, 12 }, font = "SwissLi_13", text = "SB_LEAGUE", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Team = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 6, 126 }, wh = { 304, 24 }, font = "SwissLi_13", itemfont = "Swiss_15",
             text = "TEAM_TITLE", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
             up = "League", layer = 1 },
    SB_Team = { family = "TextBox", pos = { 6, 150 }, wh = { 304, 12 }, font = "SwissLi_13", text = "SB_TEAM", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    UnlockBox = { family = "PlainBox", pos = { 322, 0 }, wh = { 182, 168 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    UnlockText1 = { family = "TextBox", pos = { 330, 8 }, wh = { 166, 20 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockText2 = { family = "TextBox", pos = { 330, 32 }, wh = { 166, 52 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    UnlockText3 = { family = "TextBox", pos = { 330, 100 }, wh = { 166, 20 }, font = "SwissLi_13", text = "RATING", justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    UnlockStars = { family = "StarsBox", pos = { 330, 126 }, wh = { 100, 16 }, starsprite = "Star", layer = 1 },
  },
}

-- The career hub's table: five ranking rows (rank, club, stars) or one
-- trophy of the cabinet (picture, name, grade and times won), under a title.
-- The trophy rows end where the value column starts: a row box drawn over
-- the values would hide them.
CustRank = {
  wh = { 220, 170 },
  Gadgets = {
    BG = { family = "SelectableButton", pos = { -8, -8 }, wh = { 236, 186 }, text = "", colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Text = { family = "TextBox", pos = { 0, 0 }, wh = { 220, 24 }, font = "Swiss_15", text = "", textspace = 48,
             justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    Numbers = { family = "TextBox", pos = { 0, 30 }, wh = { 30, 26 }, font = "SwissLi_13", text = "", textspace = 12,
                justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, hidden = true, layer = 1, grid = { 1, 5, 0, 0 } },
    Data = { family = "TextBox", pos = { 36, 30 }, wh = { 112, 26 }, font = "SwissLi_13", text = "", textspace = 48,
             justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, hidden = true, layer = 1, grid = { 1, 5, 0, 0 } },
    Stars = { family = "StarsBox", pos = { 152, 36 }, wh = { 64, 14 }, starsprite = "Star", hidden = true, layer = 2, grid = { 1, 5, 0, 12 } },
    Trophy = { family = "PlainBox", spriteset = { "NoTrophy", false, false, false, false }, pos = { 0, 30 }, wh = { 64, 64 }, layer = 1 },
    TrophyData = { family = "TextBox", pos = { 68, 30 }, wh = { 108, 26 }, font = "SwissLi_13", text = "", textspace = 48,
                   justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 5, 0, 0 } },
    TimesWon = { family = "TextBox", pos = { 176, 56 }, wh = { 44, 26 }, font = "SwissLi_13", text = "", textspace = 12,
                 justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 3, 0, 0 } },
    CompStars = { family = "StarsBox", pos = { 100, 140 }, wh = { 64, 14 }, starsprite = "Star", layer = 2, grid = { 2, 1, 8, 0 } },
  },
}

-- The score-entry tool's fixture: both clubs' names over a list of scores
-- for each side (the screen fills the lists with 0 to 99).
GamScores = {
  wh = { 440, 150 },
  Gadgets = {
    BG = { family = "PlainBox", pos = { 0, 0 }, wh = { 440, 150 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    HomeTeamName = { family = "TextBox", pos = { 10, 12 }, wh = { 200, 28 }, font = "Swiss_15", text = "", textspace = 48, justifytext = { "center", "center" },
                     textcolour = { 1, 1, 1, 1 }, layer = 1 },
    AwayTeamName = { family = "TextBox", pos = { 230, 12 }, wh = { 200, 28 }, font = "Swiss_15", text = "", textspace = 48, justifytext = { "center", "center" },
                     textcolour = { 1, 1, 1, 1 }, layer = 1 },
    Team1Score = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 60 }, wh = { 200, 28 }, font = "SwissLi_13", itemfont = "Swiss_15",
                   text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, right = "Team2Score", layer = 1 },
    Team2Score = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 230, 60 }, wh = { 200, 28 }, font = "SwissLi_13", itemfont = "Swiss_15",
                   text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, left = "Team1Score", layer = 1 },
  },
}

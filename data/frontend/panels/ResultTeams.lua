-- The result: the competition and round (or "FRIENDLY") at the top, each
-- club with its goals between the rows of its scorers.
ResultTeams = {
  wh = { 640, 400 },
  Gadgets = {
    Title = { family = "TextBox", pos = { 40, 84 }, wh = { 560, 30 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    HomeBox = { family = "PlainBox", pos = { 40, 126 }, wh = { 560, 128 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Team1 = { family = "TextBox", pos = { 40, 166 }, wh = { 560, 30 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    AwayBox = { family = "PlainBox", pos = { 40, 258 }, wh = { 560, 136 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Team2 = { family = "TextBox", pos = { 40, 288 }, wh = { 560, 30 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

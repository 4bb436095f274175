-- The pre-match title: the competition and round (or "FRIENDLY") over the
-- two clubs of the fixture.
PMTeams = {
  wh = { 560, 200 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 560, 200 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Title = { family = "TextBox", pos = { 0, 12 }, wh = { 560, 30 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    Team1 = { family = "TextBox", pos = { 0, 60 }, wh = { 560, 34 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    Versus = { family = "TextBox", pos = { 0, 100 }, wh = { 560, 30 }, font = "Swiss_15", text = "", textspace = 32, justifytext = { "center", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Team2 = { family = "TextBox", pos = { 0, 136 }, wh = { 560, 34 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

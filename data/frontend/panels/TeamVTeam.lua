-- The two teams of the match: home and away names, "v" between them, and
-- "Player" under a side users control.
TeamVTeam = {
  wh = { 600, 60 },
  Gadgets = {
    TVTBoxL = { family = "TextBox", pos = { 0, 0 }, wh = { 260, 28 }, font = "Swiss_20", text = "", textspace = 32, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    TVTBoxC = { family = "TextBox", pos = { 270, 0 }, wh = { 60, 28 }, font = "Swiss_20", text = "v", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    TVTBoxR = { family = "TextBox", pos = { 340, 0 }, wh = { 260, 28 }, font = "Swiss_20", text = "", textspace = 32, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    TVTBoxBL = { family = "TextBox", pos = { 0, 30 }, wh = { 260, 24 }, font = "Swiss_15", text = "", textspace = 32, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    TVTBoxBR = { family = "TextBox", pos = { 340, 30 }, wh = { 260, 24 }, font = "Swiss_15", text = "", textspace = 32, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

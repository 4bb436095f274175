-- The score while the ball is dead: both clubs with their shirts either
-- side of the score, each side's scorers below. The overlay moves names and
-- shirts outwards for long scores; the away name ends where its box starts,
-- as the home name begins where its box does.
ScorePan = {
  wh = { 640, 60 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 40, 0 }, wh = { 560, 32 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Team1 = { family = "TextBox", pos = { 70, 0 }, wh = { 150, 32 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    Kit1 = { family = "PlainBox", spriteset = { "KitsAnim", false, false, false, false }, pos = { 235, 8 }, wh = { 16, 16 }, layer = 1 },
    Score = { family = "TextBox", pos = { 260, 0 }, wh = { 120, 32 }, font = "Swiss_20", text = "", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    Kit2 = { family = "PlainBox", spriteset = { "KitsAnim1", false, false, false, false }, pos = { 375, 8 }, wh = { 16, 16 }, layer = 1 },
    Team2 = { family = "TextBox", pos = { 570, 0 }, wh = { 4, 32 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    Scorers1 = { family = "TextBox", pos = { 40, 34 }, wh = { 270, 17 }, font = "SwissLi_13", text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 20, 0, 0 } },
    Scorers2 = { family = "TextBox", pos = { 330, 34 }, wh = { 270, 17 }, font = "SwissLi_13", text = "", justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 20, 0, 0 } },
  },
}

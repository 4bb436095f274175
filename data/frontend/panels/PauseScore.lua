-- The score in the pause menu: both clubs with their shirts either side of
-- it; the menu moves names and shirts outwards for long scores (the away
-- name ends where its box starts).
PauseScore = {
  wh = { 640, 32 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 40, 0 }, wh = { 560, 32 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Team1 = { family = "TextBox", pos = { 70, 0 }, wh = { 160, 32 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    Kit1 = { family = "PlainBox", spriteset = { "KitsAnim", false, false, false, false }, pos = { 235, 4 }, wh = { 24, 24 }, layer = 1 },
    Score = { family = "TextBox", pos = { 259, 0 }, wh = { 116, 32 }, font = "Swiss_20", text = "", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    Kit2 = { family = "PlainBox", spriteset = { "KitsAnim1", false, false, false, false }, pos = { 375, 4 }, wh = { 24, 24 }, layer = 1 },
    Team2 = { family = "TextBox", pos = { 570, 0 }, wh = { 4, 32 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

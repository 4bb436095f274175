-- The champion's lines: a heading, the winning club, the competition and
-- the trophy between them.
CongTitle = {
  wh = { 560, 380 },
  Gadgets = {
    Header = { family = "TextBox", pos = { 0, 0 }, wh = { 560, 28 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    Congrats = { family = "TextBox", pos = { 0, 32 }, wh = { 560, 32 }, font = "Swiss_20", text = "CONGRATULATIONS", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, hidden = true, layer = 1 },
    TeamName = { family = "TextBox", pos = { 0, 72 }, wh = { 560, 32 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 0.6 }, layer = 1 },
    Winners = { family = "TextBox", pos = { 0, 108 }, wh = { 560, 24 }, font = "SwissLi_13", text = "WINNERS", justifytext = { "center", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, hidden = true, layer = 1 },
    CupGraphic = { family = "PlainBox", spriteset = { "DIYCupBig", false, false, false, false }, pos = { 216, 140 }, wh = { 128, 128 }, hidden = true, layer = 2 },
    CupName = { family = "TextBox", pos = { 0, 280 }, wh = { 560, 32 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 0.6 }, layer = 1 },
  },
}

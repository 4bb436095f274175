-- The custom team's details under its squad: name, rating, ranking,
-- trophies won and the squad's average stars.
CTDetails = {
  wh = { 300, 110 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 300, 110 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    UnlockText1 = { family = "TextBox", pos = { 8, 4 }, wh = { 284, 20 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockText2 = { family = "TextBox", pos = { 8, 28 }, wh = { 140, 18 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockText3 = { family = "TextBox", pos = { 8, 52 }, wh = { 284, 18 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockText4 = { family = "TextBox", pos = { 8, 76 }, wh = { 284, 18 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockStars = { family = "StarsBox", pos = { 150, 30 }, wh = { 100, 16 }, starsprite = "Star", layer = 1 },
    UnlockSpr = { family = "PlainBox", spriteset = { "Trophies", false, false, false, false }, pos = { 250, 56 }, wh = { 40, 40 }, hidden = true, layer = 1 },
  },
}

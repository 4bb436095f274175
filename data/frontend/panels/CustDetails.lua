-- A custom team's details: name, rating with its stars, ranking and
-- trophies won.
CustDetails = {
  wh = { 240, 110 },
  Gadgets = {
    BGBox = { family = "PlainBox", pos = { -8, -8 }, wh = { 256, 126 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    UnlockText1 = { family = "TextBox", pos = { 0, 0 }, wh = { 240, 24 }, font = "Swiss_15", text = "", textspace = 48,
                    justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockText2 = { family = "TextBox", pos = { 0, 28 }, wh = { 120, 24 }, font = "SwissLi_13", text = "", textspace = 48,
                    justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockStars = { family = "StarsBox", pos = { 124, 33 }, wh = { 96, 14 }, starsprite = "Star", layer = 2 },
    UnlockText3 = { family = "TextBox", pos = { 0, 56 }, wh = { 240, 24 }, font = "SwissLi_13", text = "", textspace = 48,
                    justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockText4 = { family = "TextBox", pos = { 0, 84 }, wh = { 240, 24 }, font = "SwissLi_13", text = "", textspace = 48,
                    justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    UnlockSpr = { family = "PlainBox", spriteset = { "Unlocks", false, false, false, false }, pos = { 200, 0 }, wh = { 32, 32 }, hidden = true, layer = 1 },
  },
}

-- A side's eleven on the small pitch: eleven "Player" rows (shirt number,
-- initials, rating category, stars and the card, injury and substitution
-- marks); the screen places each row by the side's formation.
SquadPlyrs = {
  wh = { 300, 232 },
  Gadgets = {
    Player = { family = "SelectableButton", pos = { 0, 0 }, wh = { 46, 26 }, spriteset = { "Square_Box", false, false, false, "Button_Focus" }, edgedstretch = true, text = "", colour = { 0.8, 0.8, 0.8, 0.9 }, layer = 1, grid = { 1, 11, 0, 0 } },
    PNum = { family = "TextBox", pos = { 2, 0 }, wh = { 16, 13 }, font = "SwissLi_13", text = "", textspace = 32, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2, grid = { 1, 11, 0, 0 } },
    PName = { family = "TextBox", pos = { 18, 0 }, wh = { 28, 13 }, font = "SwissLi_13", text = "", textspace = 32, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2, grid = { 1, 11, 0, 0 } },
    PType = { family = "TextBox", pos = { 2, 13 }, wh = { 40, 13 }, font = "SwissLi_13", text = "", textspace = 32, justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 2, grid = { 1, 11, 0, 0 } },
    PStars = { family = "StarsBox", pos = { 0, 0 }, wh = { 0, 0 }, starsprite = "Star", hidden = true, layer = 2, grid = { 1, 11, 0, 0 } },
    PRed1 = { family = "PlainBox", pos = { 40, 2 }, wh = { 4, 4 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 0.9, 0.1, 0.1, 1 }, hidden = true, layer = 3, grid = { 1, 11, 0, 0 } },
    PRed2 = { family = "PlainBox", pos = { 40, 7 }, wh = { 4, 4 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 0.9, 0.1, 0.1, 1 }, hidden = true, layer = 3, grid = { 1, 11, 0, 0 } },
    PRed3 = { family = "PlainBox", pos = { 40, 12 }, wh = { 4, 4 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 0.9, 0.1, 0.1, 1 }, hidden = true, layer = 3, grid = { 1, 11, 0, 0 } },
    PYellow = { family = "PlainBox", pos = { 34, 2 }, wh = { 4, 4 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 1, 0.85, 0.1, 1 }, hidden = true, layer = 3, grid = { 1, 11, 0, 0 } },
    PInjury = { family = "PlainBox", pos = { 34, 8 }, wh = { 4, 4 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 3, grid = { 1, 11, 0, 0 } },
    OnOff = { family = "PlainBox", pos = { 0, 20 }, wh = { 4, 4 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 0.2, 0.9, 0.2, 1 }, hidden = true, layer = 3, grid = { 1, 11, 0, 0 } },
  },
}

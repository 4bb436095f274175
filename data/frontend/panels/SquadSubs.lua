-- A side's five substitutes, one "Player" row each under the pitch.
SquadSubs = {
  wh = { 300, 80 },
  Gadgets = {
    SubsBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 300, 80 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Player = { family = "SelectableButton", pos = { 0, 0 }, wh = { 300, 16 }, spriteset = { "Square_Box", false, false, false, "Button_Focus" }, edgedstretch = true, text = "", colour = { 0.8, 0.8, 0.8, 0.9 }, layer = 1, grid = { 1, 5, 0, 0 } },
    PNum = { family = "TextBox", pos = { 4, 0 }, wh = { 22, 16 }, font = "SwissLi_13", text = "", textspace = 32, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2, grid = { 1, 5, 0, 0 } },
    PName = { family = "TextBox", pos = { 28, 0 }, wh = { 60, 16 }, font = "SwissLi_13", text = "", textspace = 32, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2, grid = { 1, 5, 0, 0 } },
    PType = { family = "TextBox", pos = { 92, 0 }, wh = { 110, 16 }, font = "SwissLi_13", text = "", textspace = 32, justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 2, grid = { 1, 5, 0, 0 } },
    PStars = { family = "StarsBox", pos = { 204, 4 }, wh = { 50, 8 }, starsprite = "Star", layer = 2, grid = { 1, 5, 0, 0 } },
    PRed1 = { family = "PlainBox", pos = { 258, 4 }, wh = { 6, 8 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 0.9, 0.1, 0.1, 1 }, hidden = true, layer = 3, grid = { 1, 5, 0, 0 } },
    PRed2 = { family = "PlainBox", pos = { 266, 4 }, wh = { 6, 8 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 0.9, 0.1, 0.1, 1 }, hidden = true, layer = 3, grid = { 1, 5, 0, 0 } },
    PRed3 = { family = "PlainBox", pos = { 274, 4 }, wh = { 6, 8 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 0.9, 0.1, 0.1, 1 }, hidden = true, layer = 3, grid = { 1, 5, 0, 0 } },
    PYellow = { family = "PlainBox", pos = { 282, 4 }, wh = { 6, 8 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 1, 0.85, 0.1, 1 }, hidden = true, layer = 3, grid = { 1, 5, 0, 0 } },
    PInjury = { family = "PlainBox", pos = { 290, 4 }, wh = { 6, 8 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 3, grid = { 1, 5, 0, 0 } },
    OnOff = { family = "PlainBox", pos = { 0, 4 }, wh = { 3, 8 }, spriteset = { "Square_Box", false, false, false, false }, colour = { 0.2, 0.9, 0.2, 1 }, hidden = true, layer = 3, grid = { 1, 5, 0, 0 } },
  },
}

-- A club's sixteen players in two columns of eight (players 1-8 and 9-16):
-- row number, name (a focusable row), rating category and stars.
SplitList = {
  wh = { 600, 176 },
  Gadgets = {
    BGBox1 = { family = "PlainBox", pos = { -8, -8 }, wh = { 300, 96 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    BGBox2 = { family = "PlainBox", pos = { -8, 88 }, wh = { 300, 96 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    BGBox3 = { family = "PlainBox", pos = { 300, -8 }, wh = { 308, 96 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    BGBox4 = { family = "PlainBox", pos = { 300, 88 }, wh = { 308, 96 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    NumbersBox = { family = "TextBox", pos = { 0, 0 }, wh = { 20, 22 }, font = "SwissLi_13", text = "", textspace = 4,
                   justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 8, 0, 0 } },
    NamesBox = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 26, 0 }, wh = { 150, 22 },
                 font = "SwissLi_13", text = "", textspace = 40, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 },
                 colour = { 0.19, 0.5, 0.88, 1 }, tooltips = { { "SELECT", "EDIT_PLAYER" } }, layer = 1, grid = { 1, 8, 0, 0 } },
    PlayerTypeBox = { family = "TextBox", pos = { 180, 0 }, wh = { 34, 22 }, font = "SwissLi_13", text = "", textspace = 40,
                      justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 8, 0, 0 } },
    StarBox = { family = "StarsBox", pos = { 218, 4 }, wh = { 64, 14 }, starsprite = "Star", layer = 2, grid = { 1, 8, 0, 8 } },
    NumbersBox2 = { family = "TextBox", pos = { 308, 0 }, wh = { 20, 22 }, font = "SwissLi_13", text = "", textspace = 4,
                    justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 8, 0, 0 } },
    NamesBox2 = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 334, 0 }, wh = { 150, 22 },
                  font = "SwissLi_13", text = "", textspace = 40, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 },
                  colour = { 0.19, 0.5, 0.88, 1 }, tooltips = { { "SELECT", "EDIT_PLAYER" } }, layer = 1, grid = { 1, 8, 0, 0 } },
    PlayerTypeBox2 = { family = "TextBox", pos = { 488, 0 }, wh = { 34, 22 }, font = "SwissLi_13", text = "", textspace = 40,
                       justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 8, 0, 0 } },
    StarBox2 = { family = "StarsBox", pos = { 526, 4 }, wh = { 64, 14 }, starsprite = "Star", layer = 2, grid = { 1, 8, 0, 8 } },
  },
}

-- A club's sixteen players in two columns of eight: number, editable name,
-- playing category and stars.
NameEdit = {
  wh = { 580, 142 },
  Gadgets = {
    BGBox = { family = "PlainBox", pos = { -10, -10 }, wh = { 600, 162 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    BGBox1 = { family = "PlainBox", pos = { -4, -4 }, wh = { 24, 150 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    BGBox2 = { family = "PlainBox", pos = { 22, -4 }, wh = { 264, 150 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    BGBox3 = { family = "PlainBox", pos = { 292, -4 }, wh = { 24, 150 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    BGBox4 = { family = "PlainBox", pos = { 318, -4 }, wh = { 264, 150 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    NumbersBox = { family = "TextBox", pos = { 0, 0 }, wh = { 16, 16 }, font = "SwissLi_13", text = "", textspace = 4, justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 8, 0, 2 } },
    NamesBox = { family = "EditableBox", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 26, 0 }, wh = { 150, 16 }, font = "SwissLi_13", text = "",
                 justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                 tooltips = { { "SELECT", "EDIT_NAME_TT" } }, right = "NamesBox2", layer = 1, grid = { 1, 8, 0, 2 } },
    PlayerTypeBox = { family = "TextBox", pos = { 180, 0 }, wh = { 40, 16 }, font = "SwissLi_13", text = "", textspace = 16, justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1, grid = { 1, 8, 0, 2 } },
    StarBox = { family = "StarsBox", pos = { 224, 2 }, wh = { 56, 12 }, starsprite = "Star", layer = 2, grid = { 1, 8, 0, 6 } },
    NumbersBox2 = { family = "TextBox", pos = { 296, 0 }, wh = { 16, 16 }, font = "SwissLi_13", text = "", textspace = 4, justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 8, 0, 2 } },
    NamesBox2 = { family = "EditableBox", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 322, 0 }, wh = { 150, 16 }, font = "SwissLi_13", text = "",
                  justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                  tooltips = { { "SELECT", "EDIT_NAME_TT" } }, left = "NamesBox", layer = 1, grid = { 1, 8, 0, 2 } },
    PlayerTypeBox2 = { family = "TextBox", pos = { 476, 0 }, wh = { 40, 16 }, font = "SwissLi_13", text = "", textspace = 16, justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1, grid = { 1, 8, 0, 2 } },
    StarBox2 = { family = "StarsBox", pos = { 520, 2 }, wh = { 56, 12 }, starsprite = "Star", layer = 2, grid = { 1, 8, 0, 6 } },
  },
}

-- A club's sixteen players in one column: row number, name, rating
-- category and stars, over a backdrop that narrows when the stars are hidden.
SquadList = {
  wh = { 560, 340 },
  Gadgets = {
    Shadowbox = { family = "PlainBox", pos = { -24, -24 }, wh = { 560, 372 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    BGBox = { family = "PlainBox", pos = { -16, -16 }, wh = { 544, 356 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    NumbersBox = { family = "TextBox", pos = { 0, 0 }, wh = { 28, 20 }, font = "SwissLi_13", text = "", textspace = 4,
                   justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 16, 0, 0 } },
    NamesBox = { family = "TextBox", pos = { 40, 0 }, wh = { 260, 20 }, font = "SwissLi_13", text = "", textspace = 40,
                 justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 16, 0, 0 } },
    PlayerTypeBox = { family = "TextBox", pos = { 320, 0 }, wh = { 80, 20 }, font = "SwissLi_13", text = "", textspace = 40,
                      justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 16, 0, 0 } },
    StarBox = { family = "StarsBox", pos = { 420, 3 }, wh = { 96, 14 }, starsprite = "Star", layer = 2, grid = { 1, 16, 0, 6 } },
  },
}

-- The data editor's competition names: 24 name boxes in three columns of
-- eight, each with the average stars of the competition's teams, on a
-- backdrop the list sizes to the rows it shows.
CompName = {
  wh = { 572, 144 },
  Gadgets = {
    MainShadbox = { family = "PlainBox", pos = { -24, -24 }, wh = { 620, 192 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    BGBox = { family = "PlainBox", pos = { -8, -8 }, wh = { 588, 160 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    TeamBox = { family = "EditableBox", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 188, 16 }, font = "SwissLi_13", text = "",
                justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                tooltips = { { "SELECT", "EDIT_NAME_TT" } }, layer = 1, grid = { 3, 8, 6, 2 } },
    StarBox = { family = "StarsBox", pos = { 128, 2 }, wh = { 56, 12 }, starsprite = "Star", layer = 2, grid = { 3, 8, 138, 6 } },
    UpArrow = { family = "PlainBox", spriteset = { "UpArrow", false, false, false, false }, pos = { 282, -20 }, wh = { 16, 8 }, hidden = true, layer = 3 },
    DownArrow = { family = "PlainBox", spriteset = { "DownArrow", false, false, false, false }, pos = { 282, 150 }, wh = { 16, 8 }, hidden = true, layer = 3 },
  },
}

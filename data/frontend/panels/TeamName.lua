-- The data editor's club names: 24 name boxes in three columns of eight,
-- each with the club's average stars, on a backdrop the grid sizes to the
-- rows it shows; the preview footballer stands clear of it, to its right.
TeamName = {
  wh = { 492, 144 },
  Gadgets = {
    MainShadbox = { family = "PlainBox", pos = { -24, -24 }, wh = { 540, 192 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    BGBox = { family = "PlainBox", pos = { -8, -8 }, wh = { 508, 160 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    TeamBox = { family = "EditableBox", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 160, 16 }, font = "SwissLi_13", text = "",
                justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                tooltips = { { "SELECT", "EDIT_NAME_TT" } }, layer = 1, grid = { 3, 8, 6, 2 } },
    StarBox = { family = "StarsBox", pos = { 114, 2 }, wh = { 44, 12 }, starsprite = "Star", layer = 2, grid = { 3, 8, 122, 6 } },
    DownArrow = { family = "PlainBox", spriteset = { "DownArrow", false, false, false, false }, pos = { 242, 150 }, wh = { 16, 8 }, hidden = true, layer = 3 },
  },
}

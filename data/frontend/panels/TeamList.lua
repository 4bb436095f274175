-- The teams of the chosen competition: 24 team boxes in three columns of
-- eight, each with its star rating, on a backdrop the screen sizes to the
-- rows shown.
TeamList = {
  wh = { 620, 206 },
  Gadgets = {
    Shadowbox = { family = "PlainBox", pos = { -24, -24 }, wh = { 620, 254 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    BGBox = { family = "PlainBox", pos = { -8, -8 }, wh = { 588, 206 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    TeamBox = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 188, 22 }, font = "SwissLi_13", text = "",
                justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                tooltips = { { "SELECT", "SET_AS_PLAYER" } }, layer = 1, grid = { 3, 8, 2, 2 } },
    StarBox = { family = "StarsBox", pos = { 120, 4 }, wh = { 64, 14 }, starsprite = "Star", layer = 2, grid = { 3, 8, 126, 10 } },
  },
}

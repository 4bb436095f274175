-- The picks so far: up to three columns of eleven short names, filled
-- column by column.
DIYMiniBox = {
  wh = { 180, 230 },
  Gadgets = {
    GridShadow = { family = "PlainBox", pos = { -16, -16 }, wh = { 212, 262 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    GridBox = { family = "PlainBox", pos = { -8, -8 }, wh = { 180, 230 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    SmallBox = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 50, 16 }, font = "SwissLi_13", text = "",
                 justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                 tooltips = { { "SELECT", "DESELECT_TT" } }, layer = 1, grid = { 3, 11, 4, 4 } },
  },
}

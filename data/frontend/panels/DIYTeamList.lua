-- The do-it-yourself grid's teams: 33 team boxes in three columns of eleven,
-- each with its star rating, the page arrows and a backdrop the screen
-- sizes to the rows shown.
DIYTeamList = {
  wh = { 420, 230 },
  Gadgets = {
    Shadowbox = { family = "PlainBox", pos = { -24, -24 }, wh = { 444, 278 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    BGBox = { family = "PlainBox", pos = { -8, -8 }, wh = { 412, 230 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    TeamBox = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 130, 18 }, font = "SwissLi_13", text = "",
                justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                tooltips = { { "SELECT", "SELECT_TT" } }, layer = 1, grid = { 3, 11, 2, 2 } },
    StarBox = { family = "StarsBox", pos = { 86, 3 }, wh = { 42, 12 }, starsprite = "Star", layer = 2, grid = { 3, 11, 90, 8 } },
    UpArrow = { family = "SelectableButton", spriteset = { "UpArrow", false, false, false, "UpArrowHighlight" }, pos = { 198, -16 }, wh = { 16, 8 }, text = "", hidden = true, layer = 3 },
    DownArrow = { family = "SelectableButton", spriteset = { "DownArrow", false, false, false, "DownArrowHighlight" }, pos = { 198, 224 }, wh = { 16, 8 }, text = "", hidden = true, layer = 3 },
  },
}

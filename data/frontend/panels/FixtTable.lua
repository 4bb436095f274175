-- The round's fixtures: home clubs, a "v" and away clubs in twelve rows
-- (nine shown at once) on a box that fits them, with arrows to scroll.
FixtTable = {
  wh = { 440, 280 },
  Gadgets = {
    SB_TableBox = { family = "PlainBox", pos = { -15, -14 }, wh = { 470, 240 }, colour = { 0, 0, 0, 0.4 }, layer = 0 },
    TableBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 440, 210 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Table1 = { family = "TextBox", pos = { 8, 8 }, wh = { 190, 18 }, font = "SwissLi_13", text = "", justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 12, 0, 2 } },
    Table2 = { family = "TextBox", pos = { 202, 8 }, wh = { 36, 18 }, font = "SwissLi_13", text = "VERSUS_SHORT", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1, grid = { 1, 12, 0, 2 } },
    Table3 = { family = "TextBox", pos = { 242, 8 }, wh = { 190, 18 }, font = "SwissLi_13", text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 12, 0, 2 } },
    UpArrow = { family = "SelectableButton", spriteset = { "UpArrow", "UpArrowHighlight", "UpArrowHighlight", "UpArrow", "UpArrowHighlight" }, pos = { 194, -22 }, wh = { 16, 16 }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 2 },
    DownArrow = { family = "SelectableButton", spriteset = { "DownArrow", "DownArrowHighlight", "DownArrowHighlight", "DownArrow", "DownArrowHighlight" }, pos = { 194, 200 }, wh = { 16, 16 }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 2 },
  },
}

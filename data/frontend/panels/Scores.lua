-- A round's results, one a row: home name, home score, away score, away
-- name. The names' and the scores' cells each run home then away per row,
-- in the order they are filled.
Scores = {
  wh = { 560, 260 },
  Gadgets = {
    ShadowBox = { family = "PlainBox", pos = { -15, -23 }, wh = { 590, 286 }, colour = { 0, 0, 0, 0.4 }, layer = 0 },
    TableBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 560, 256 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Table1 = { family = "TextBox", pos = { 8, 8 }, wh = { 200, 18 }, font = "SwissLi_13", text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 2, 12, 144, 2 } },
    Table2 = { family = "TextBox", pos = { 212, 8 }, wh = { 66, 18 }, font = "Swiss_15", text = "", justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 2, 12, 4, 2 } },
    UpArrow = { family = "SelectableButton", spriteset = { "UpArrow", "UpArrowHighlight", "UpArrowHighlight", "UpArrow", "UpArrowHighlight" }, pos = { 220, -140 }, wh = { 16, 16 }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 2 },
    DownArrow = { family = "SelectableButton", spriteset = { "DownArrow", "DownArrowHighlight", "DownArrowHighlight", "DownArrow", "DownArrowHighlight" }, pos = { 220, 110 }, wh = { 16, 16 }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 2 },
  },
}

-- The knocked-out clubs: the competition's name, a box of five name rows
-- (the first and the four after it) and its arrows, which the screen
-- places over and under the box.
OutBox = {
  wh = { 400, 320 },
  Gadgets = {
    CupName = { family = "TextBox", pos = { 0, 0 }, wh = { 400, 28 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    TableBox = { family = "PlainBox", pos = { 0, 56 }, wh = { 400, 160 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Table1 = { family = "TextBox", pos = { 16, 64 }, wh = { 368, 24 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 5, 0, 4 } },
    UpArrow = { family = "SelectableButton", spriteset = { "UpArrow", false, false, false, "UpArrowHighlight" }, pos = { 192, 40 }, wh = { 16, 8 }, text = "", colour = { 1, 1, 1, 1 }, down = "DownArrow", hidden = true, layer = 3 },
    DownArrow = { family = "SelectableButton", spriteset = { "DownArrow", false, false, false, "DownArrowHighlight" }, pos = { 192, 224 }, wh = { 16, 8 }, text = "", colour = { 1, 1, 1, 1 }, up = "UpArrow", hidden = true, layer = 3 },
  },
}

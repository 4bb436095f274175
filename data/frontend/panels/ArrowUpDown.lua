-- The grid's page arrows, placed by the screen over and under its backdrop.
ArrowUpDown = {
  wh = { 16, 16 },
  Gadgets = {
    UpArrow = { family = "SelectableButton", spriteset = { "UpArrow", false, false, false, "UpArrowHighlight" }, pos = { 0, 0 }, wh = { 16, 8 }, text = "", down = "DownArrow", hidden = true, layer = 3 },
    DownArrow = { family = "SelectableButton", spriteset = { "DownArrow", false, false, false, "DownArrowHighlight" }, pos = { 0, 8 }, wh = { 16, 8 }, text = "", up = "UpArrow", hidden = true, layer = 3 },
  },
}

-- The career hub's page arrows beside its table.
CustArrows = {
  wh = { 252, 16 },
  Gadgets = {
    LeftArrow = { family = "SelectableButton", spriteset = { "LeftArrow", false, false, false, "LeftArrowHighlight" }, pos = { 0, 0 }, wh = { 8, 16 }, text = "", right = "RightArrow", layer = 3 },
    RightArrow = { family = "SelectableButton", spriteset = { "RightArrow", false, false, false, "RightArrowHighlight" }, pos = { 244, 0 }, wh = { 8, 16 }, text = "", left = "LeftArrow", layer = 3 },
  },
}

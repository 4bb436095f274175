-- The champion's screen: the winning club, the competition and its trophy
-- over the "woncup" picture; "CONTINUE" in the footer.
Congrats = {
  title = "CONGRATULATIONS",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" } },
  defaultpanel = "Tooltip",
  background = "woncup",
  Panels = {
    CongTitle = { panel = "CongTitle", pos = { 40, 60 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2 },
  },
}

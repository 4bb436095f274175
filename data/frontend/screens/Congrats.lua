-- The champion's screen: the winning club, the competition and its trophy
-- over the "woncup" picture; "CONTINUE" in the footer.
Congrats = {
  title = "CONGRATULATIONS",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" } },
  defaultpanel = "Tooltip",
  background = "woncup",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    CongTitle = { panel = "CongTitle", pos = { 40, 90 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2 },
  },
}

-- The commiseration screen: the clubs out at the stage just played, five
-- rows at a time with arrows; "CONTINUE" in the footer.
Commiser = {
  title = "COMMISERATIONS",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" } },
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    OutBox = { panel = "OutBox", pos = { 120, 110 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "UpArrow", down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "OutBox" },
  },
}

-- A plain menu of do-it-yourself competitions.
DIYComp = {
  title = "DIY_COMPETITION",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "DIYCompPnl",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    DIYCompPnl = { panel = "DIYCompPnl", pos = { 210, 180 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "Friendly" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

-- The do-it-yourself kind choice: league, cup or tournament.
DIYSel = {
  title = "DIY_COMPETITION",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "DIY",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    DIY = { panel = "DIY", pos = { 72, 180 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "Friendly" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

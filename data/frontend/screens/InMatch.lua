-- The match options over the paused match.
InMatch = {
  title = "IN_MATCH_OPTIONS",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "OptButt",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    OptButt = { panel = "OptButt", pos = { 140, 150 }, layer = 1, highlightspr = "Highlighter" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

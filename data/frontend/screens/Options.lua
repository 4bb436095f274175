-- The options of the main menu.
Options = {
  title = "OPTIONS",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "Main",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    Main = { panel = "OptionsMain", pos = { 120, 110 }, layer = 1, highlightspr = "Highlighter" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

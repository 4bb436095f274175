-- The file list screen: the header, the list with its details and the footer.
Load = {
  title = "LOAD_FILE",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "LoadPnl",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    LoadPnl = { panel = "LoadPnl", pos = { 320, 284 }, justifypanel = { "center", "center" }, layer = 1,
                highlightspr = "Highlighter" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

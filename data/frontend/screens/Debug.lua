-- The developer tweak screen: the tweak page titles and the chosen page's
-- items.
Debug = {
  title = "DEBUG",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "DebugMenu",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    DebugMenu = { panel = "DebugMenu", pos = { 20, 44 }, layer = 1, highlightspr = "Highlighter" },
    DebugPages = { panel = "DebugPages", pos = { 230, 44 }, layer = 1, highlightspr = "Highlighter" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

-- The main menu: its header, the nine buttons and the footer line.
TestScreen = {
  title = "STR_MAIN_MENU",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "Menu",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    Menu = { panel = "MainMenu", pos = { 90, 110 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "Friendly" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

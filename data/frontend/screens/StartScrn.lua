-- The start screen: the game's name, "Press Return" and a button that leads
-- on to the main menu.
StartScrn = {
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" } },
  defaultpanel = "Logo",
  Panels = {
    Logo = { panel = "StartLogo", pos = { 320, 240 }, justifypanel = { "center", "center" }, layer = 1,
             highlightspr = "Highlighter" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

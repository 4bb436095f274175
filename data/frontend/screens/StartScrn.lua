-- The start screen: the logo panel and the pulsing "Press Return"; its code
-- takes every input (select runs the automatic load, which opens the main
-- menu).
StartScrn = {
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" } },
  defaultpanel = "StartLogo",
  Panels = {
    StartLogo = { panel = "StartLogo", pos = { 320, 240 }, justifypanel = { "center", "center" }, layer = 1 },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

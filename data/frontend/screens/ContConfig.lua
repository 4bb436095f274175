-- The controller button set-up: the configuration shown, the face buttons
-- and the sticks with the actions they perform.
ContConfig = {
  title = "CONTROLLER_CONFIG",
  tooltips = { { "BACK", "EXIT" }, { "SELECT", "STR_HELPTEXT_SELECT" } },
  defaultpanel = "Buttons",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    Setup = { panel = "ContSetup", pos = { 100, 90 }, layer = 1, highlightspr = "Highlighter" },
    Buttons = { panel = "ContButtons", pos = { 100, 150 }, layer = 1, highlightspr = "Highlighter", tooltips = { { "SELECT", "SELECT_TT" } } },
    Sticks = { panel = "ContSticks", pos = { 100, 316 }, layer = 1, highlightspr = "Highlighter", tooltips = { { "SELECT", "SELECT_TT" } } },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

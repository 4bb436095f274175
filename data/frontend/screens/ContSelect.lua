-- The controller choice: the four controllers in the middle, the two
-- sides' boxes over them, the footer line. A controller's panel is placed
-- by its centre: a side's places lie under the middle of its box.
ContSelect = {
  title = "CONTROLLER_SELECT",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" }, { "PADLR", "STR_HELPTEXT_SIDE" } },
  defaultpanel = "Controller1",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    TeamPair = { panel = "TeamPair", pos = { 20, 96 }, layer = 1 },
    Controller1 = { panel = "ContPanel", pos = { 320, 196 }, justifypanel = { "center", "center" }, layer = 1, highlightspr = "Highlighter" },
    Controller2 = { panel = "ContPanel", pos = { 320, 276 }, justifypanel = { "center", "center" }, layer = 1, highlightspr = "Highlighter" },
    Controller3 = { panel = "ContPanel", pos = { 320, 356 }, justifypanel = { "center", "center" }, layer = 1, highlightspr = "Highlighter" },
    Controller4 = { panel = "ContPanel", pos = { 320, 436 }, justifypanel = { "center", "center" }, layer = 1, highlightspr = "Highlighter" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

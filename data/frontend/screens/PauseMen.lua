-- The pause menu over the frozen match: the minute, the score between the
-- clubs, and the menu's buttons.
PauseMen = {
  title = "PAUSED",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "PauseButt",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    ClockPan = { panel = "ClockPan", pos = { 265, 76 }, layer = 1 },
    ScorePan = { panel = "PauseScore", pos = { 0, 110 }, layer = 1 },
    PauseButt = { panel = "PauseButt", pos = { 200, 170 }, layer = 1, highlightspr = "Highlighter" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

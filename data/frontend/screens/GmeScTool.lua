-- The developer score entry: a fixture's result picked from two lists of
-- scores instead of playing the match.
GmeScTool = {
  title = "SCORE_ENTRY",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" } },
  defaultpanel = "GamScores",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    GamScores = { panel = "GamScores", pos = { 100, 180 }, layer = 1, highlightspr = "Highlighter" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

-- The results of a cup round, with aggregates and penalty marks, and
-- "CONTINUE" in the footer.
CupScore = {
  title = "CUP_RESULTS",
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    CSTitle = { panel = "CSTitle", pos = { 170, 90 }, layer = 1 },
    Scores = { panel = "Scores", pos = { 40, 150 }, layer = 1, down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "Scores" },
  },
}

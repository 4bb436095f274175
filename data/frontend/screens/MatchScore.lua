-- The result after a match: the competition and round, each club with its
-- goals and its scorers, "CONTINUE" in the footer.
MatchScore = {
  title = "RESULT",
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    PMTeams = { panel = "ResultTeams", pos = { 0, 0 }, layer = 1 },
    TopScorers = { panel = "ScorerRows", pos = { 0, 0 }, layer = 2 },
    BottomScorers = { panel = "ScorerRows", pos = { 0, 0 }, layer = 2 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2 },
  },
}

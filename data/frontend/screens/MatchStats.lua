-- The match statistics over the suspended match: the score between the
-- clubs, eight bars in two columns, the share of play per third of the
-- pitch, "CONTINUE" in the footer.
MatchStats = {
  title = "MATCH_STATS",
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    Back = { panel = "StatsBack", pos = { 10, 20 }, layer = 0 },
    Title = { panel = "StatsTitle", pos = { 20, 30 }, layer = 1 },
    Possession = { panel = "StatsPnl", pos = { 20, 80 }, layer = 1 },
    ShotsAttempted = { panel = "StatsPnl", pos = { 324, 80 }, layer = 1 },
    ShotsOnTarget = { panel = "StatsPnl", pos = { 20, 142 }, layer = 1 },
    CornersWon = { panel = "StatsPnl", pos = { 324, 142 }, layer = 1 },
    OffsidesAgainst = { panel = "StatsPnl", pos = { 20, 204 }, layer = 1 },
    FoulsAgainst = { panel = "StatsPnl", pos = { 324, 204 }, layer = 1 },
    YellowCards = { panel = "StatsPnl", pos = { 20, 266 }, layer = 1 },
    RedCards = { panel = "StatsPnl", pos = { 324, 266 }, layer = 1 },
    PitchPanel = { panel = "StatsPitch", pos = { 20, 332 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 440 }, layer = 2 },
  },
}

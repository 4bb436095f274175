-- The squad selection: each side's eleven on its small pitch (home left,
-- away right), the substitutes and the player information below, each
-- side's half of the footer with its formation change.
SquadSelect = {
  title = "TEAM_MANAGEMENT",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "HPlayerInfo",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    HomeFormation = { panel = "SquadForm", pos = { 10, 82 }, layer = 1 },
    AwayFormation = { panel = "SquadForm", pos = { 330, 82 }, layer = 1 },
    PitchL = { panel = "SquadPitch", pos = { 10, 104 }, layer = 0 },
    PitchR = { panel = "SquadPitch", pos = { 330, 104 }, layer = 0 },
    CentralPanel = { panel = "SquadCentral", pos = { 316, 82 }, layer = 0 },
    HomePlyrs = { panel = "SquadPlyrs", pos = { 160, 114 }, layer = 1, highlightspr = "Highlighter", down = "HomeSubs" },
    AwayPlyrs = { panel = "SquadPlyrs", pos = { 164, 114 }, layer = 1, highlightspr = "Highlighter", down = "AwaySubs" },
    HomeSubs = { panel = "SquadSubs", pos = { 10, 330 }, layer = 1, highlightspr = "Highlighter", up = "HomePlyrs", down = "HPlayerInfo" },
    AwaySubs = { panel = "SquadSubs", pos = { 330, 330 }, layer = 1, highlightspr = "Highlighter", up = "AwayPlyrs", down = "APlayerInfo" },
    HPlayerInfo = { panel = "SquadInfo", pos = { 10, 410 }, layer = 1, highlightspr = "Highlighter", up = "HomeSubs", down = "HomeTooltip" },
    APlayerInfo = { panel = "SquadInfo", pos = { 330, 410 }, layer = 1, highlightspr = "Highlighter", up = "AwaySubs", down = "AwayTooltip" },
    HomeWaiting = { panel = "SquadWait", pos = { 10, 410 }, layer = 2 },
    AwayWaiting = { panel = "SquadWait", pos = { 330, 410 }, layer = 2 },
    HomeTooltip = { panel = "SquadBar", pos = { 0, 474 }, layer = 2, up = "HPlayerInfo" },
    AwayTooltip = { panel = "SquadBar", pos = { 320, 474 }, layer = 2, up = "APlayerInfo" },
  },
}

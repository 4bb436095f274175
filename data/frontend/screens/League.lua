-- The hub of a league between matches and the group tables of a
-- tournament: the user's next match, the standings, and the fixtures
-- screen's four footer buttons.
League = {
  title = "LEAGUE_TABLE",
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    NextMatch = { panel = "HubNext", pos = { 20, 86 }, layer = 1 },
    LeagueTable = { panel = "LeagueTable", pos = { 50, 184 }, layer = 1, down = "Tooltip" },
    LeagueBut = { panel = "LeagueBut", pos = { 0, 440 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "LeagueTable" },
  },
}

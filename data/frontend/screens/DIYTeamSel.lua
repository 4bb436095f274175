-- The do-it-yourself team grid: the list choice over the grid of teams,
-- the picks in the mini grid at the right, the title line while the grid
-- opens; "RANDOM" and "DONE" in the footer.
DIYTeamSel = {
  title = "TEAM_SELECT",
  tooltips = { { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "TeamList",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    DIYSelType = { panel = "DIYSelType", pos = { 10, 84 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "TeamType", down = "TeamList", right = "DIYMiniBox" },
    TeamList = { panel = "DIYTeamList", pos = { 18, 224 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "TeamBox", up = "DIYSelType", right = "DIYMiniBox", down = "Tooltip" },
    DIYMiniBox = { panel = "DIYMiniBox", pos = { 452, 200 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "SmallBox", left = "TeamList", down = "Tooltip" },
    DIYButton = { panel = "DIYButton", pos = { 120, 240 }, layer = 2, highlightspr = "Highlighter" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "TeamList" },
  },
}

-- The preset competition team selection: the competition's choice and its
-- reward over the grid of its teams; "CONTINUE" and "CLEAR" in the footer.
TeamSelect = {
  title = "TEAM_SELECT",
  tooltips = { { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "TeamSelType",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    TeamSelType = { panel = "TeamSelType", pos = { 10, 84 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "Competition", down = "TeamList" },
    TeamList = { panel = "TeamList", pos = { 34, 212 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "TeamBox", up = "TeamSelType", down = "Tooltip" },
    ArrowUpDown = { panel = "ArrowUpDown", pos = { 320, 204 }, layer = 2 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "TeamList" },
  },
}

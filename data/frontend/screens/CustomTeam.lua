-- The custom team editor: the squad type and the team's name along the
-- top, the sixteen players in two columns of eight beside the preview,
-- the team's details, and the footer with "EDIT_KIT" and
-- "SAVE_AND_CONTINUE".
CustomTeam = {
  title = "CUSTOM_TEAM",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "TeamList",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    ButtonsTop = { panel = "CTButtons", pos = { 20, 70 }, layer = 1, highlightspr = "Highlighter", down = "TeamList" },
    TeamList = { panel = "SplitList", pos = { 20, 150 }, layer = 1, highlightspr = "Highlighter", up = "ButtonsTop", down = "Tooltip" },
    TeamDetails = { panel = "CTDetails", pos = { 20, 356 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "TeamList" },
  },
}

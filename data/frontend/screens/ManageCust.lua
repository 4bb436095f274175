-- The custom career hub: the squad in two columns with the focused player's
-- preview, the team's details, its ranking or trophy cabinet with page
-- arrows, and "EDIT_KIT", the view switch and "NEW_COMPETITION" in the footer.
ManageCust = {
  title = "CUSTOM_CAREER",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "SquadListPanel",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    TeamList = { panel = "CustDetails", pos = { 24, 96 }, layer = 1 },
    SubPanel = { panel = "CustRank", pos = { 296, 96 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "BG", down = "SquadListPanel" },
    Arrows = { panel = "CustArrows", pos = { 280, 180 }, layer = 2, highlightspr = "Highlighter", down = "SquadListPanel" },
    SquadListPanel = { panel = "SplitList", pos = { 20, 290 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "NamesBox", up = "SubPanel", down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "SquadListPanel" },
  },
}

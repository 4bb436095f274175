-- The data editor: the list being renamed at the top (competitions, the
-- clubs of a league or region, or one club's players; one shows at a
-- time), the team-choice settings under it with the competition picture
-- beside them, and "CONTINUE" and "SAVE_AND_EXIT" in the footer.
DataEditor = {
  title = "NAME_EDITOR",
  tooltips = { { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "TeamSelType",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    CompEdit = { panel = "CompName", pos = { 34, 96 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "TeamBox",
                 down = "TeamSelType" },
    TeamEdit = { panel = "TeamName", pos = { 28, 96 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "TeamBox",
                 down = "TeamSelType" },
    DataEdit = { panel = "NameEdit", pos = { 20, 96 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "NamesBox",
                 down = "TeamSelType" },
    TeamSelType = { panel = "EdSelType", pos = { 10, 300 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "TeamType",
                    down = "Tooltip" },
    TeamList = { panel = "EdUnlock", pos = { 10, 300 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "TeamSelType" },
  },
}

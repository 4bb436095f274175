-- The competition's best scorers with the user's next match;
-- "CONTINUE" and "VIEW_TABLES" in the footer.
TopScorers = {
  title = "TOP_SCORERS",
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    NextUp = { panel = "HubNext", pos = { 20, 86 }, layer = 1 },
    ScorersList = { panel = "ScorersList", pos = { 150, 170 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2 },
  },
}

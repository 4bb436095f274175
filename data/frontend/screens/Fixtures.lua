-- The hub of a cup between matches: the user's next match, the round's
-- fixtures, and "CONTINUE", "SAVE_COMP", "COMP_RULES_TT" and "QUIT_COMP" in
-- the footer.
Fixtures = {
  title = "FIXTURES",
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    NextMatch = { panel = "HubNext", pos = { 20, 86 }, layer = 1 },
    FixtTable = { panel = "FixtTable", pos = { 100, 196 }, layer = 1, down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "FixtTable" },
  },
}

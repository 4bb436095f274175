-- The custom team slot: play, create or delete the custom team.
NwCstGame = {
  title = "CUSTOM_CAREER",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "CustGamePanel",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    CustGamePanel = { panel = "CustGame", pos = { 170, 200 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "SelectNewCustomTeam" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

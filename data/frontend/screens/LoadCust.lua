-- The custom career's start: a new custom team or the saved ones.
LoadCust = {
  title = "CUSTOM_CAREER",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "CustPanel",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    CustPanel = { panel = "CustPanel", pos = { 170, 200 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "NewCustomTeam" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

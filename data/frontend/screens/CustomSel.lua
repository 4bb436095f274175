-- The custom career's choice of the next game.
CustomSel = {
  title = "CUSTOM_CAREER",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "CustSelPnl",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    CustSelPnl = { panel = "CustSel", pos = { 190, 190 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "Friendly" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

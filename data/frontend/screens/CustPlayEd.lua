-- The custom player editor: the player's name and look on setting buttons
-- beside the turning preview, and the footer with "DONE" and "RANDOM".
CustPlayEd = {
  title = "PLAYER_EDITOR",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "Main",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    Main = { panel = "CPEMain", pos = { 30, 70 }, layer = 1, highlightspr = "Highlighter", down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "Main" },
  },
}

-- The do-it-yourself league's rules: its name and number settings, and the
-- footer with "RANDOM" and "DONE".
DIYLeague = {
  title = "DIY_LEAGUE",
  tooltips = { { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "Rule",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    Rule = { panel = "DIYLgRule", pos = { 110, 120 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "EditBox", down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "Rule" },
  },
}

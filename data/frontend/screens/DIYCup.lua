-- The do-it-yourself cup's rules: its name and number settings, and the
-- footer with "RANDOM" and "DONE".
DIYCup = {
  title = "DIY_CUP",
  tooltips = { { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "Rule",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    Rule = { panel = "DIYCpRule", pos = { 110, 120 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "EditBox", down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "Rule" },
  },
}

-- The running competition's rules with the user's next match; "CONTINUE"
-- and "STANDING" in the footer.
PresetRule = {
  title = "PRESET_TITLE",
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    NextMatch = { panel = "HubNext", pos = { 20, 86 }, layer = 1 },
    RuleTitle = { panel = "RuleTitle", pos = { 112, 170 }, layer = 1 },
    RuleList = { panel = "RuleList", pos = { 112, 300 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2 },
  },
}

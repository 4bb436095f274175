-- The match conditions: the settings in the middle between the two
-- teams' players in their kits, the footer with "RANDOM" and "DONE".
MatchCond = {
  title = "MATCH_CONDITIONS",
  -- Only "Back" in the key line: "DONE" and "RANDOM" take the footer where
  -- the other key texts would sit.
  tooltips = { { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "CondsSel",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    CondsSel = { panel = "CondsSel", pos = { 170, 82 }, layer = 1, highlightspr = "Highlighter", down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "CondsSel" },
  },
}

-- The friendly team choice: the two teams' choices side by side under
-- their headings, the footer with "RANDOM" and "DONE".
Friendly = {
  title = "FRIENDLY_CAPS",
  -- Only "Back" in the key line: "DONE" and "RANDOM" take the footer where
  -- the other key texts would sit.
  tooltips = { { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "FrieSelType1",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    TeamLabel_1 = { panel = "TeamLabel", pos = { 16, 84 }, layer = 1 },
    TeamLabel_2 = { panel = "TeamLabel", pos = { 328, 84 }, layer = 1 },
    FrieSelType1 = { panel = "FrieSelType", pos = { 16, 110 }, layer = 1, highlightspr = "Highlighter", right = "FrieSelType2", down = "Tooltip" },
    FrieSelType2 = { panel = "FrieSelType", pos = { 328, 110 }, layer = 1, highlightspr = "Highlighter", left = "FrieSelType1", down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "FrieSelType1" },
  },
}

-- The friendly team choice: team 1's choice over team 2's at the left, each
-- under its heading; the preview footballers stand at the right, each
-- beside his own team's panel (team 1's higher, team 2's lower); the footer
-- with "RANDOM" and "DONE".
Friendly = {
  title = "FRIENDLY_CAPS",
  -- Only "Back" in the key line: "DONE" and "RANDOM" take the footer where
  -- the other key texts would sit.
  tooltips = { { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "FrieSelType1",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    TeamLabel_1 = { panel = "TeamLabel", pos = { 16, 78 }, layer = 1 },
    FrieSelType1 = { panel = "FrieSelType", pos = { 16, 102 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "Team", down = "FrieSelType2" },
    TeamLabel_2 = { panel = "TeamLabel", pos = { 16, 276 }, layer = 1 },
    FrieSelType2 = { panel = "FrieSelType", pos = { 16, 300 }, layer = 1, highlightspr = "Highlighter", defaultbutton = "Team", up = "FrieSelType1", down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "FrieSelType2" },
  },
}

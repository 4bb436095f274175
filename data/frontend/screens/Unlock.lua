-- What winning unlocked: its picture is the background, its name in the
-- panel; "CONTINUE" in the footer.
Unlock = {
  title = "UNLOCKED",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" } },
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    UnlockPl = { panel = "UnlockPl", pos = { 120, 360 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2 },
  },
}

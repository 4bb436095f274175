-- The kit editor: the kit settings on the left of the preview footballer,
-- the footer with "DONE" and "RANDOM".
KitEditor = {
  title = "KIT_EDITOR",
  tooltips = { { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "Main",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    Main = { panel = "KitEdit", pos = { 40, 90 }, layer = 1, highlightspr = "Highlighter", down = "Tooltip" },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2, up = "Main" },
  },
}

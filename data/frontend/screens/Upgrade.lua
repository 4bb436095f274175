-- The career upgrade: the raised player in the preview, his name and his
-- new stars, left of the preview (the player stands right of centre);
-- "CONTINUE" in the footer.
Upgrade = {
  title = "UPGRADE",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" } },
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    Upgd = { panel = "Upgd", pos = { 40, 120 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2 },
  },
}

-- The name editor's menu: three buttons, each opening the data editor to
-- rename competitions, clubs or players.
NameEdMenu = {
  title = "NAME_EDITOR",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "NameEd",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    NameEd = { panel = "NameEd", pos = { 320, 240 }, justifypanel = { "center", "center" }, layer = 1,
               highlightspr = "Highlighter", defaultbutton = "CompNames" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

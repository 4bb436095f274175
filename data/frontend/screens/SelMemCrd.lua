-- The storage choice screen: the header, the storage button and the footer.
SelMemCrd = {
  title = "STR_TITLE_SELECTSTORAGELOCATION",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" }, { "PADLR", "STR_HELPTEXT_CHANGE" } },
  defaultpanel = "MemCard",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    MemCard = { panel = "MemCardPnl", pos = { 320, 240 }, justifypanel = { "center", "center" }, layer = 1,
                highlightspr = "Highlighter" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

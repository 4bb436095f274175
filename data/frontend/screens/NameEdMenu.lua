-- The "NameEdMenu" screen: its header, the footer line and one focusable gadget;
-- the screen's own gadgets come with its binder.
NameEdMenu = {
  title = "NAME_EDITOR",
  tooltips = { { "SELECT", "STR_HELPTEXT_SELECT" }, { "BACK", "STR_HELPTEXT_4" } },
  defaultpanel = "Body",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    Body = { panel = "ScreenBody", pos = { 320, 256 }, justifypanel = { "center", "center" }, layer = 1,
             highlightspr = "Highlighter" },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

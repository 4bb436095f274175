-- The opening of a cup: its name, and "CONTINUE" in the footer.
CupIntro = {
  title = "CUP",
  defaultpanel = "Tooltip",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    CpIntroPnl = { panel = "CpIntroPnl", pos = { 40, 220 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2 },
  },
}

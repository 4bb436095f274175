-- The match loading picture: the background chosen by language and a
-- loading line.
CntConfig2 = {
  Panels = {
    Loading = { panel = "CntLoading", pos = { 0, 440 }, layer = 1 },
    Tooltip = { panel = "Tooltip", pos = { 0, 474 }, layer = 2 },
  },
}

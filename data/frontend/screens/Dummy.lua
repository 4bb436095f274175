-- The overlay over the running match: the clock and score, the scorers, the
-- end-of-period box, the incident pop-up and the management markers.
Dummy = {
  Panels = {
    ClockPan = { panel = "ClockPan", pos = { 500, 24 }, layer = 1 },
    ClockPan2 = { panel = "ClockPan2", pos = { 32, 24 }, layer = 1 },
    ScorePan = { panel = "ScorePan", pos = { 0, 400 }, layer = 1 },
    PeriodBack = { panel = "PeriodBack", pos = { 190, 180 }, layer = 1 },
    TimePeriod = { panel = "TimePeriod", pos = { 200, 185 }, layer = 2 },
    BlkScreen = { panel = "BlkScreen", pos = { 0, 0 }, layer = 3 },
    OutOfPlay = { panel = "OutOfPlay", pos = { 0, 60 }, layer = 2 },
    SubsPanelHome = { panel = "SubsPanel", pos = { 32, 60 }, layer = 1 },
    SubsPanelAway = { panel = "SubsPanel", pos = { 568, 60 }, layer = 1 },
    Tooltip = { panel = "TooltipBar", pos = { 0, 474 }, layer = 2 },
  },
}

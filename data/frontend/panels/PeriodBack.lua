-- Behind the end-of-period box.
PeriodBack = {
  wh = { 260, 90 },
  Gadgets = {
    BackBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 260, 90 }, colour = { 0.04, 0.12, 0.26, 0.9 }, layer = 0 },
  },
}

-- A side's management request marker: its shirt.
SubsPanel = {
  wh = { 40, 40 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 40, 40 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Shirt = { family = "PlainBox", spriteset = { "KitsAnim", false, false, false, false }, pos = { 12, 12 }, wh = { 16, 16 }, layer = 1 },
  },
}

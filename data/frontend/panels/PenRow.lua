-- One side's row of the shoot-out board: the club and its shirt, five
-- slots for a tick or a cross, and the sudden-death pair.
PenRow = {
  wh = { 520, 28 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 520, 28 }, colour = { 0.02, 0.08, 0.2, 0.85 }, layer = 0 },
    NameText = { family = "TextBox", pos = { 8, 0 }, wh = { 196, 28 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    PictureBox = { family = "PlainBox", spriteset = { "KitsAnim", false, false, false, false }, pos = { 212, 6 }, wh = { 16, 16 }, layer = 1 },
    TickSlot1 = { family = "PlainBox", spriteset = { "Tick", false, false, false, false }, pos = { 248, 6 }, wh = { 16, 16 }, layer = 2 },
    CrossSlot1 = { family = "PlainBox", spriteset = { "Cross", false, false, false, false }, pos = { 248, 6 }, wh = { 16, 16 }, layer = 2 },
    TickSlot2 = { family = "PlainBox", spriteset = { "Tick", false, false, false, false }, pos = { 288, 6 }, wh = { 16, 16 }, layer = 2 },
    CrossSlot2 = { family = "PlainBox", spriteset = { "Cross", false, false, false, false }, pos = { 288, 6 }, wh = { 16, 16 }, layer = 2 },
    TickSlot3 = { family = "PlainBox", spriteset = { "Tick", false, false, false, false }, pos = { 328, 6 }, wh = { 16, 16 }, layer = 2 },
    CrossSlot3 = { family = "PlainBox", spriteset = { "Cross", false, false, false, false }, pos = { 328, 6 }, wh = { 16, 16 }, layer = 2 },
    TickSlot4 = { family = "PlainBox", spriteset = { "Tick", false, false, false, false }, pos = { 368, 6 }, wh = { 16, 16 }, layer = 2 },
    CrossSlot4 = { family = "PlainBox", spriteset = { "Cross", false, false, false, false }, pos = { 368, 6 }, wh = { 16, 16 }, layer = 2 },
    TickSlot5 = { family = "PlainBox", spriteset = { "Tick", false, false, false, false }, pos = { 408, 6 }, wh = { 16, 16 }, layer = 2 },
    CrossSlot5 = { family = "PlainBox", spriteset = { "Cross", false, false, false, false }, pos = { 408, 6 }, wh = { 16, 16 }, layer = 2 },
    SDBg = { family = "PlainBox", pos = { 448, 0 }, wh = { 64, 28 }, colour = { 0.45, 0.08, 0.08, 0.9 }, layer = 1 },
    SDTick = { family = "PlainBox", spriteset = { "Tick", false, false, false, false }, pos = { 472, 6 }, wh = { 16, 16 }, layer = 2 },
    SDCross = { family = "PlainBox", spriteset = { "Cross", false, false, false, false }, pos = { 472, 6 }, wh = { 16, 16 }, layer = 2 },
  },
}

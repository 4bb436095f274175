-- The shoot-out board's title row: the heading over the club names, the kick
-- numbers 1 to 5 over the slots and the sudden-death column.
PenTitle = {
  wh = { 520, 28 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 520, 28 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    NameText = { family = "TextBox", pos = { 8, 0 }, wh = { 200, 28 }, font = "Swiss_15", text = "", justifytext = { "left", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    TextSlot1 = { family = "TextBox", pos = { 240, 0 }, wh = { 32, 28 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    TextSlot2 = { family = "TextBox", pos = { 280, 0 }, wh = { 32, 28 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    TextSlot3 = { family = "TextBox", pos = { 320, 0 }, wh = { 32, 28 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    TextSlot4 = { family = "TextBox", pos = { 360, 0 }, wh = { 32, 28 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    TextSlot5 = { family = "TextBox", pos = { 400, 0 }, wh = { 32, 28 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    SDBg = { family = "PlainBox", pos = { 448, 0 }, wh = { 64, 28 }, colour = { 0.45, 0.08, 0.08, 0.9 }, layer = 1 },
    SDTxt = { family = "TextBox", pos = { 448, 0 }, wh = { 64, 28 }, font = "Swiss_15", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2 },
  },
}

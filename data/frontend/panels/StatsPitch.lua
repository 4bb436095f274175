-- The share of play in each third of the pitch, left to right.
StatsPitch = {
  wh = { 600, 52 },
  Gadgets = {
    Pitch = { family = "PlainBox", pos = { 0, 0 }, wh = { 600, 52 }, colour = { 0.10, 0.42, 0.20, 0.9 }, layer = 0 },
    LineL = { family = "PlainBox", pos = { 199, 0 }, wh = { 2, 52 }, colour = { 1, 1, 1, 0.8 }, layer = 1 },
    LineR = { family = "PlainBox", pos = { 399, 0 }, wh = { 2, 52 }, colour = { 1, 1, 1, 0.8 }, layer = 1 },
    PercLInner = { family = "TextBox", pos = { 0, 0 }, wh = { 200, 52 }, font = "Swiss_20", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2 },
    PercCInner = { family = "TextBox", pos = { 200, 0 }, wh = { 200, 52 }, font = "Swiss_20", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2 },
    PercRInner = { family = "TextBox", pos = { 400, 0 }, wh = { 200, 52 }, font = "Swiss_20", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2 },
  },
}

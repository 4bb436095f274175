-- The unlock's lines: what kind of item was won, then its name.
UnlockPl = {
  wh = { 400, 96 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 400, 96 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Text1 = { family = "TextBox", pos = { 0, 6 }, wh = { 400, 24 }, font = "Swiss_20", text = "UNLOCKED", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    Text2 = { family = "TextBox", pos = { 0, 34 }, wh = { 400, 20 }, font = "SwissLi_13", text = "NEW_ITEM", justifytext = { "center", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Text3 = { family = "TextBox", pos = { 0, 60 }, wh = { 400, 28 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

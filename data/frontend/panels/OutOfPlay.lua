-- The incident pop-up: a card, an injury or offside for the home side
-- (left) or the away side (right), with the player's name.
OutOfPlay = {
  wh = { 640, 48 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 40, 0 }, wh = { 560, 48 }, colour = { 0.04, 0.12, 0.26, 0.85 }, layer = 0 },
    OutOfPlayTextH = { family = "TextBox", pos = { 74, 4 }, wh = { 226, 20 }, font = "Swiss_15", text = "", justifytext = { "left", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, hidden = true, layer = 1 },
    OutOfPlayPlayerH = { family = "TextBox", pos = { 74, 24 }, wh = { 226, 20 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, hidden = true, layer = 1 },
    OffSideGraphicH = { family = "PlainBox", pos = { 44, 8 }, wh = { 24, 32 }, colour = { 1, 0.9, 0.2, 1 }, hidden = true, layer = 1 },
    RedCardH = { family = "PlainBox", pos = { 44, 8 }, wh = { 24, 32 }, colour = { 0.9, 0.1, 0.1, 1 }, hidden = true, layer = 1 },
    YellowCardH = { family = "PlainBox", pos = { 44, 8 }, wh = { 24, 32 }, colour = { 1, 0.85, 0.1, 1 }, hidden = true, layer = 1 },
    InjuryGraphicH = { family = "PlainBox", pos = { 44, 8 }, wh = { 24, 32 }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 1 },
    OutOfPlayTextA = { family = "TextBox", pos = { 374, 4 }, wh = { 226, 20 }, font = "Swiss_15", text = "", justifytext = { "right", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, hidden = true, layer = 1 },
    OutOfPlayPlayerA = { family = "TextBox", pos = { 374, 24 }, wh = { 226, 20 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, hidden = true, layer = 1 },
    OffSideGraphicA = { family = "PlainBox", pos = { 344, 8 }, wh = { 24, 32 }, colour = { 1, 0.9, 0.2, 1 }, hidden = true, layer = 1 },
    RedCardA = { family = "PlainBox", pos = { 344, 8 }, wh = { 24, 32 }, colour = { 0.9, 0.1, 0.1, 1 }, hidden = true, layer = 1 },
    YellowCardA = { family = "PlainBox", pos = { 344, 8 }, wh = { 24, 32 }, colour = { 1, 0.85, 0.1, 1 }, hidden = true, layer = 1 },
    InjuryGraphicA = { family = "PlainBox", pos = { 344, 8 }, wh = { 24, 32 }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 1 },
  },
}

-- The upgraded player's lines beside the preview: a heading, his name and
-- his stars after the upgrade.
Upgd = {
  wh = { 260, 200 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 260, 200 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Text1 = { family = "TextBox", pos = { 0, 8 }, wh = { 260, 24 }, font = "Swiss_20", text = "UPGRADE", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    Text2 = { family = "TextBox", pos = { 0, 36 }, wh = { 260, 20 }, font = "SwissLi_13", text = "PLAYER_UPGRADED", justifytext = { "center", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Text3 = { family = "TextBox", pos = { 0, 64 }, wh = { 260, 28 }, font = "Swiss_20", text = "", textspace = 64, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    StarGraphic = { family = "PlainBox", spriteset = { "UpgradeStarsBig", false, false, false, false }, pos = { 66, 104 }, wh = { 128, 64 }, hidden = true, layer = 2 },
  },
}

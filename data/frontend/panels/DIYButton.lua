-- The grid's title line ("fill the grid with ... teams") and its hidden
-- continue button.
DIYButton = {
  wh = { 400, 40 },
  Gadgets = {
    Shadowbox = { family = "PlainBox", pos = { -8, -8 }, wh = { 416, 56 }, colour = { 0, 0, 0, 0.35 }, hidden = true, layer = 0 },
    Backbox = { family = "PlainBox", pos = { 0, 0 }, wh = { 400, 40 }, colour = { 0.06, 0.19, 0.38, 0.85 }, hidden = true, layer = 0 },
    Title = { family = "TextBox", pos = { 0, 0 }, wh = { 400, 40 }, font = "Swiss_20", text = "", textspace = 96, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    ShadowboxBut = { family = "PlainBox", pos = { 146, 44 }, wh = { 108, 28 }, colour = { 0, 0, 0, 0.35 }, hidden = true, layer = 0 },
    ContBut = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 150, 48 }, wh = { 100, 20 }, font = "SwissLi_13", text = "CONTINUE",
                justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, hidden = true, layer = 1 },
  },
}

-- The footer line of every screen: a bar with a key icon and a text per
-- key (the grid's cells are laid out by the footer code).
Tooltip = {
  wh = { 640, 32 },
  Gadgets = {
    Bar = { family = "PlainBox", pos = { 0, 0 }, wh = { 640, 32 }, colour = { 0.06, 0.19, 0.38, 0.9 }, layer = 0 },
    Icon = { family = "PlainBox", pos = { 32, 8 }, wh = { 16, 16 }, layer = 1, grid = { 11, 1, 0, 0 } },
    Text = { family = "TextBox", pos = { 48, 4 }, wh = { 80, 24 }, font = "SwissLi_13", textspace = 64,
             justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 11, 1, 0, 0 } },
  },
}

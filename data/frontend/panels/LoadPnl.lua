-- The file list: seven names and their dates in two columns (each a grid of
-- one column), and five detail rows of a label and a value.
LoadPnl = {
  wh = { 600, 370 },
  Gadgets = {
    Frame = { family = "PlainBox", pos = { 0, 0 }, wh = { 600, 370 }, colour = { 0.04, 0.12, 0.26, 0.85 }, layer = 0 },
    LoadButton = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 12, 12 }, wh = { 440, 26 },
                   font = "SwissLi_13", text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 },
                   colour = { 0.19, 0.5, 0.88, 1 }, textspace = 256, layer = 1, grid = { 1, 7, 0, 4 } },
    DateButton = { family = "TextBox", pos = { 460, 12 }, wh = { 128, 26 }, font = "SwissLi_13", text = "",
                   justifytext = { "right", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, textspace = 32, layer = 1,
                   grid = { 1, 7, 0, 4 } },
    LoadInfoButton = { family = "TextBox", pos = { 12, 232 }, wh = { 284, 22 }, font = "SwissLi_13", text = "",
                       justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, textspace = 256, layer = 1,
                       grid = { 2, 5, 8, 4 } },
  },
}

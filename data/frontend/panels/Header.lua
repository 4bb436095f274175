-- Every screen's header: the title and subtitle over a bar, framed by the
-- title box (the section's colour), with the logo box at the right.
Header = {
  wh = { 640, 80 },
  Gadgets = {
    Band = { family = "PlainBox", pos = { 0, 16 }, wh = { 640, 56 }, colour = { 0.06, 0.19, 0.38, 0.9 }, layer = 0 },
    TitleBox = { family = "PlainBox", spriteset = { "Highlighter", false, false, false, false }, edgedstretch = true, pos = { 0, 16 }, wh = { 640, 56 },
                 colour = { 0.06, 0.19, 0.38, 0.9 }, layer = 1 },
    LogoBox = { family = "PlainBox", pos = { 560, 20 }, wh = { 64, 48 }, colour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    TitleText = { family = "TextBox", pos = { 32, 22 }, wh = { 500, 26 }, font = "Swiss_20", text = "",
                  justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, textspace = 64, layer = 2 },
    HyphenText = { family = "TextBox", pos = { 32, 48 }, wh = { 12, 20 }, font = "SwissLi_13", text = "",
                   justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 2 },
    SubtitleText = { family = "TextBox", pos = { 46, 48 }, wh = { 480, 20 }, font = "SwissLi_13", text = "",
                     justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, textspace = 64, layer = 2 },
  },
}

-- The competition's best scorers: name and goals in twelve rows, or the
-- no-goals line; the box fits the rows shown.
ScorersList = {
  wh = { 340, 260 },
  Gadgets = {
    ShadowBox = { family = "PlainBox", pos = { -15, -14 }, wh = { 364, 286 }, colour = { 0, 0, 0, 0.4 }, layer = 0 },
    TableBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 334, 256 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Table1 = { family = "TextBox", pos = { 8, 8 }, wh = { 250, 18 }, font = "SwissLi_13", text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 12, 0, 2 } },
    Table2 = { family = "TextBox", pos = { 266, 8 }, wh = { 60, 18 }, font = "Swiss_15", text = "", justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 12, 0, 2 } },
    NoGames = { family = "TextBox", pos = { 8, 8 }, wh = { 318, 18 }, font = "SwissLi_13", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, hidden = true, layer = 1 },
  },
}

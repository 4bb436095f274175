-- The match statistics' title: the two clubs either side of the score.
StatsTitle = {
  wh = { 600, 40 },
  Gadgets = {
    Background = { family = "PlainBox", pos = { 0, 0 }, wh = { 600, 40 }, colour = { 0.06, 0.19, 0.38, 0.9 }, layer = 0 },
    TeamL = { family = "TextBox", pos = { 8, 0 }, wh = { 230, 40 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    Score = { family = "TextBox", pos = { 240, 0 }, wh = { 120, 40 }, font = "Swiss_20", text = "", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    TeamR = { family = "TextBox", pos = { 362, 0 }, wh = { 230, 40 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

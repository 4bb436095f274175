-- The standings: positions, club names and seven number columns (played,
-- won, drawn, lost, for, against, points) under a header row, nine clubs
-- at once; arrows scroll the rows and change the group.
LeagueTable = {
  wh = { 540, 240 },
  Gadgets = {
    SB_NumbersBox = { family = "PlainBox", pos = { -15, -14 }, wh = { 50, 240 }, colour = { 0, 0, 0, 0.4 }, layer = 0 },
    NumbersBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 48, 210 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    SB_TableBox = { family = "PlainBox", pos = { 41, -14 }, wh = { 514, 240 }, colour = { 0, 0, 0, 0.4 }, layer = 0 },
    TableBox = { family = "PlainBox", pos = { 56, 0 }, wh = { 484, 210 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Numbers = { family = "TextBox", pos = { 8, 8 }, wh = { 32, 18 }, font = "SwissLi_13", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 12, 0, 2 } },
    Table1 = { family = "TextBox", pos = { 64, 8 }, wh = { 200, 18 }, font = "SwissLi_13", text = "", textspace = 32, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 1, 12, 0, 2 } },
    Table2 = { family = "TextBox", pos = { 268, 8 }, wh = { 36, 18 }, font = "SwissLi_13", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 7, 12, 2, 2 } },
    UpArrow = { family = "SelectableButton", spriteset = { "UpArrow", "UpArrowHighlight", "UpArrowHighlight", "UpArrow", "UpArrowHighlight" }, pos = { 250, -22 }, wh = { 16, 16 }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 2 },
    DownArrow = { family = "SelectableButton", spriteset = { "DownArrow", "DownArrowHighlight", "DownArrowHighlight", "DownArrow", "DownArrowHighlight" }, pos = { 250, 210 }, wh = { 16, 16 }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 2 },
    LeftArrow = { family = "SelectableButton", spriteset = { "LeftArrow", "LeftArrowHighlight", "LeftArrowHighlight", "LeftArrow", "LeftArrowHighlight" }, pos = { -28, 100 }, wh = { 16, 16 }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 2 },
    RightArrow = { family = "SelectableButton", spriteset = { "RightArrow", "RightArrowHighlight", "RightArrowHighlight", "RightArrow", "RightArrowHighlight" }, pos = { 544, 100 }, wh = { 16, 16 }, colour = { 1, 1, 1, 1 }, hidden = true, layer = 2 },
  },
}

-- The start screen's panel: the name in three parts (the start screen's code
-- sets their texts) and the milestone line.
StartLogo = {
  wh = { 480, 260 },
  Gadgets = {
    Backdrop = { family = "PlainBox", pos = { 0, 0 }, wh = { 480, 260 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    Title = { family = "TextBox", pos = { 0, 36 }, wh = { 480, 30 }, font = "Swiss_20", text = "STR_START_PART_ONE",
              justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    Strap = { family = "TextBox", pos = { 0, 76 }, wh = { 480, 24 }, font = "SwissLi_13", text = "STR_START_PART_THREE",
              justifytext = { "center", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    PartOne = { family = "TextBox", pos = { 0, 120 }, wh = { 480, 24 }, font = "Swiss_20", text = "",
                justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, textspace = 64, layer = 1 },
    PartTwo = { family = "TextBox", pos = { 0, 160 }, wh = { 480, 30 }, font = "Swiss_20", text = "PRESS_RETURN",
                justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, textspace = 64, layer = 1 },
    PartThree = { family = "TextBox", pos = { 0, 200 }, wh = { 480, 24 }, font = "Swiss_20", text = "",
                  justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, textspace = 64, layer = 1 },
    Milestone1 = { family = "TextBox", pos = { 0, 236 }, wh = { 480, 18 }, font = "SwissLi_13", text = "",
                   justifytext = { "center", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, textspace = 8, layer = 1 },
  },
}

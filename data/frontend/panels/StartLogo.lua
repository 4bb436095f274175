-- The start screen's panel: the name in three parts and the button that
-- opens the main menu.
StartLogo = {
  wh = { 480, 260 },
  Gadgets = {
    Backdrop = { family = "PlainBox", pos = { 0, 0 }, wh = { 480, 260 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    PartOne = { family = "TextBox", pos = { 0, 36 }, wh = { 480, 30 }, font = "Swiss_20", text = "STR_START_PART_ONE",
                justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    PartTwo = { family = "TextBox", pos = { 0, 150 }, wh = { 480, 24 }, font = "Swiss_15", text = "PRESS_RETURN",
                justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    PartThree = { family = "TextBox", pos = { 0, 76 }, wh = { 480, 24 }, font = "SwissLi_13", text = "STR_START_PART_THREE",
                  justifytext = { "center", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Start = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 150, 196 }, wh = { 180, 32 }, font = "Swiss_15", text = "STR_START_CONTINUE",
              justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
              branch = "TestScreen", layer = 1 },
  },
}

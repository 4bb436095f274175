-- The pad's two sticks, each showing the action it performs.
ContSticks = {
  wh = { 440, 82 },
  Gadgets = {
    BG = { family = "PlainBox", pos = { 0, 0 }, wh = { 440, 82 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    LeftStick = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 8 }, wh = { 420, 28 }, font = "Swiss_15", text = "NONE",
                  justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.5, 0.5, 0.5, 1 }, down = "RightStick",
                  tooltips = { { "SELECT", "SELECT_TT" } }, layer = 1 },
    RightStick = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 44 }, wh = { 420, 28 }, font = "Swiss_15", text = "NONE",
                   justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.5, 0.5, 0.5, 1 }, up = "LeftStick",
                   tooltips = { { "SELECT", "SELECT_TT" } }, layer = 1 },
  },
}

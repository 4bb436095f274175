-- The replay's minimised controls: progress, the name between the arrows and
-- the button that brings the full controls back.
RepMin = {
  wh = { 300, 58 },
  Gadgets = {
    Box = { family = "PlainBox", pos = { 0, 0 }, wh = { 300, 58 }, colour = { 0.02, 0.08, 0.2, 0.85 }, layer = 0 },
    ProgressBG = { family = "PlainBox", pos = { 8, 4 }, wh = { 284, 8 }, colour = { 0.1, 0.1, 0.1, 0.9 }, layer = 1 },
    ProgressBar = { family = "PlainBox", pos = { 8, 4 }, wh = { 284, 8 }, colour = { 1, 0.82, 0.13, 1 }, layer = 2 },
    CameraL = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 8, 16 }, wh = { 24, 22 },
      font = "SwissLi_13", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 1 },
    ArrowL = { family = "PlainBox", pos = { 12, 21 }, wh = { 12, 12 }, colour = { 1, 1, 1, 1 }, layer = 2 },
    PlayerName = { family = "TextBox", pos = { 36, 16 }, wh = { 188, 22 }, font = "SwissLi_13", text = "", textspace = 32, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2 },
    ArrowR = { family = "PlainBox", pos = { 232, 21 }, wh = { 12, 12 }, colour = { 1, 1, 1, 1 }, layer = 2 },
    CameraR = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 228, 16 }, wh = { 24, 22 },
      font = "SwissLi_13", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 1 },
    MinimiseBox = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 260, 16 }, wh = { 32, 22 },
      font = "SwissLi_13", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 1 },
    MinimiseBut = { family = "TextBox", pos = { 260, 40 }, wh = { 32, 14 }, font = "SwissLi_13", text = "", textspace = 32, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 3 },
  },
}

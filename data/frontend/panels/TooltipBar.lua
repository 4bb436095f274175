-- The footer line with up to four buttons (T0 to T3) at its right, for the
-- screens that end with a choice of their own ("DONE", "RANDOM"); the
-- buttons draw over the key texts.
TooltipBar = {
  wh = { 640, 32 },
  Gadgets = {
    Bar = { family = "PlainBox", pos = { 0, 0 }, wh = { 640, 32 }, colour = { 0.06, 0.19, 0.38, 0.9 }, layer = 0 },
    Icon = { family = "PlainBox", pos = { 32, 8 }, wh = { 16, 16 }, layer = 1, grid = { 5, 1, 0, 0 } },
    Text = { family = "TextBox", pos = { 48, 4 }, wh = { 80, 24 }, font = "SwissLi_13", textspace = 64,
             justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1, grid = { 5, 1, 0, 0 } },
    T0 = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 180, 3 }, wh = { 100, 26 }, font = "Swiss_15", text = "",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2 },
    T1 = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 520, 3 }, wh = { 100, 26 }, font = "Swiss_15", text = "",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2 },
    T2 = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 410, 3 }, wh = { 100, 26 }, font = "Swiss_15", text = "",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2 },
    T3 = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 300, 3 }, wh = { 100, 26 }, font = "Swiss_15", text = "",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2 },
  },
}

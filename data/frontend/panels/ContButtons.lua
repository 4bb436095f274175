-- The pad's four face buttons, each showing the action it performs.
ContButtons = {
  wh = { 440, 150 },
  Gadgets = {
    BG = { family = "PlainBox", pos = { 0, 0 }, wh = { 440, 150 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    BlueBut = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 8 }, wh = { 420, 28 }, font = "Swiss_15", text = "NONE",
                justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.12, 0.3, 0.85, 1 }, down = "YellowBut",
                tooltips = { { "SELECT", "SELECT_TT" } }, layer = 1 },
    YellowBut = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 42 }, wh = { 420, 28 }, font = "Swiss_15", text = "NONE",
                  justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.8, 0.7, 0.1, 1 }, up = "BlueBut", down = "RedBut",
                  tooltips = { { "SELECT", "SELECT_TT" } }, layer = 1 },
    RedBut = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 76 }, wh = { 420, 28 }, font = "Swiss_15", text = "NONE",
               justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.8, 0.15, 0.15, 1 }, up = "YellowBut", down = "GreenBut",
               tooltips = { { "SELECT", "SELECT_TT" } }, layer = 1 },
    GreenBut = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 110 }, wh = { 420, 28 }, font = "Swiss_15", text = "NONE",
                 justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.15, 0.6, 0.2, 1 }, up = "RedBut",
                 tooltips = { { "SELECT", "SELECT_TT" } }, layer = 1 },
  },
}

-- The pause menu's buttons over their box: "Concede", "Replay" (friendlies
-- only), "Options" and "Continue"; the menu's code lays them out again
-- without "Replay" and shrinks the boxes to fit.
PauseButt = {
  wh = { 240, 200 },
  Gadgets = {
    Shadowbox = { family = "PlainBox", pos = { 8, 26 }, wh = { 240, 175 }, colour = { 0, 0, 0, 0.45 }, layer = 0 },
    TableBox = { family = "PlainBox", pos = { 0, 26 }, wh = { 240, 175 }, colour = { 0.04, 0.12, 0.26, 0.92 }, layer = 1 },
    ShadowboxFront = { family = "PlainBox", pos = { 12, 18 }, wh = { 232, 167 }, colour = { 0, 0, 0, 0.25 }, layer = 0 },
    TableBoxFront = { family = "PlainBox", pos = { 4, 18 }, wh = { 232, 167 }, colour = { 0.06, 0.19, 0.38, 0.9 }, layer = 1 },
    Concede = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 20, 20 }, wh = { 200, 30 }, font = "Swiss_15", text = "STR_PAUSE_CONCEDE",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           up = "Continue", down = "Replay", layer = 2 },
    Replay = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 20, 58 }, wh = { 200, 30 }, font = "Swiss_15", text = "STR_PAUSE_REPLAY",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           up = "Concede", down = "Options", layer = 2 },
    Options = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 20, 96 }, wh = { 200, 30 }, font = "Swiss_15", text = "STR_PAUSE_OPTIONS",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           up = "Replay", down = "Continue", layer = 2 },
    Continue = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 20, 134 }, wh = { 200, 30 }, font = "Swiss_15", text = "STR_PAUSE_CONTINUE",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           up = "Options", down = "Concede", layer = 2 },
  },
}

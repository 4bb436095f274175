-- The do-it-yourself menu's buttons: a league, a cup or a tournament.
DIYCompPnl = {
  Gadgets = {
    Friendly = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 220, 30 }, font = "Swiss_15", text = "LEAGUE_CAPS",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           branch = "DIYLeague", up = "DIY_Competition", down = "Preset_Competition", layer = 1 },
    Preset_Competition = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 36 }, wh = { 220, 30 }, font = "Swiss_15", text = "CUP",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           branch = "DIYCup", up = "Friendly", down = "DIY_Competition", layer = 1 },
    DIY_Competition = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 72 }, wh = { 220, 30 }, font = "Swiss_15", text = "TOURNAMENT_CAPS",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           branch = "DIYTour", up = "Preset_Competition", down = "Friendly", layer = 1 },
  },
}

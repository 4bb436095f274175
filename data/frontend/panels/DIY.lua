-- The do-it-yourself kind choice: league, cup and tournament, each opening
-- its rules screen, with a line of help beside it.
DIY = {
  Gadgets = {
    Friendly = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 220, 30 }, font = "Swiss_15", text = "LEAGUE_CAPS",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           branch = "DIYLeague", up = "DIY_Competition", down = "Preset_Competition", layer = 1 },
    SB_Friendly = { family = "TextBox", pos = { 236, 0 }, wh = { 260, 30 }, font = "SwissLi_13", text = "SB_DIY_LEAGUE",
           justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    Preset_Competition = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 36 }, wh = { 220, 30 }, font = "Swiss_15", text = "CUP",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           branch = "DIYCup", up = "Friendly", down = "DIY_Competition", layer = 1 },
    SB_Preset_Competition = { family = "TextBox", pos = { 236, 36 }, wh = { 260, 30 }, font = "SwissLi_13", text = "SB_DIY_CUP",
           justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
    DIY_Competition = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 72 }, wh = { 220, 30 }, font = "Swiss_15", text = "TOURNAMENT_CAPS",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
           branch = "DIYTour", up = "Preset_Competition", down = "Friendly", layer = 1 },
    SB_DIY_Competition = { family = "TextBox", pos = { 236, 72 }, wh = { 260, 30 }, font = "SwissLi_13", text = "SB_DIY_TOURNAMENT",
           justifytext = { "left", "center" }, textcolour = { 0.75, 0.85, 1, 1 }, layer = 1 },
  },
}

-- The custom career's next game: a friendly, a preset competition or a
-- do-it-yourself one, each opening its screen in custom mode.
CustSel = {
  Gadgets = {
    Friendly = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 260, 30 }, font = "Swiss_15", text = "FRIENDLY_CAPS",
                 justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                 branch = "Friendly", up = "DIY_Competition", down = "Preset_Competition", layer = 1 },
    Preset_Competition = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 36 }, wh = { 260, 30 }, font = "Swiss_15", text = "PRESET_TITLE",
                           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                           branch = "TeamSelect", up = "Friendly", down = "DIY_Competition", layer = 1 },
    DIY_Competition = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 72 }, wh = { 260, 30 }, font = "Swiss_15", text = "DIY_COMPETITION",
                        justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                        branch = "DIYSel", up = "Preset_Competition", down = "Friendly", layer = 1 },
  },
}

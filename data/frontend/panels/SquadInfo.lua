-- Under a side's substitutes: the player leaving and the one coming on,
-- the pick arrows and the confirm box.
SquadInfo = {
  wh = { 300, 62 },
  Gadgets = {
    OverallBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 300, 62 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    OffPlayerName = { family = "TextBox", pos = { 8, 6 }, wh = { 196, 22 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    OnPlayerName = { family = "TextBox", pos = { 8, 32 }, wh = { 196, 22 }, font = "Swiss_15", text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    LArrow = { family = "PlainBox", spriteset = { "Square_Box", false, false, false, false }, pos = { 204, 12 }, wh = { 8, 8 }, colour = { 1, 0.82, 0.13, 1 }, hidden = true, layer = 2 },
    RArrow = { family = "PlainBox", spriteset = { "Square_Box", false, false, false, false }, pos = { 204, 38 }, wh = { 8, 8 }, colour = { 1, 0.82, 0.13, 1 }, hidden = true, layer = 2 },
    OKBoxHomeShad = { family = "PlainBox", pos = { 220, 20 }, wh = { 74, 28 }, colour = { 0, 0, 0, 0.5 }, layer = 1 },
    OKBoxHome = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 216, 16 }, wh = { 74, 28 }, font = "Swiss_15", text = "CONFIRM_TEAM",
                  justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2 },
  },
}

-- The user's next match on the competition screens: the round above the
-- two clubs either side of "VERSUS", each on a shadow strip.
HubNext = {
  wh = { 600, 64 },
  Gadgets = {
    SB_NextU = { family = "PlainBox", pos = { 0, 0 }, wh = { 600, 24 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    NextUp = { family = "TextBox", pos = { 8, 0 }, wh = { 200, 24 }, font = "SwissLi_13", text = "NEXT_UP", justifytext = { "left", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
    GameType = { family = "TextBox", pos = { 212, 0 }, wh = { 380, 24 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    SB_Team1 = { family = "PlainBox", pos = { 0, 30 }, wh = { 264, 30 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    Team1 = { family = "TextBox", pos = { 2, 32 }, wh = { 260, 26 }, font = "Swiss_15", text = "", justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.5, 0.6, 0.75, 1 }, layer = 1 },
    Versus = { family = "TextBox", pos = { 266, 30 }, wh = { 68, 30 }, font = "SwissLi_13", text = "VERSUS", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    SB_Team2 = { family = "PlainBox", pos = { 336, 30 }, wh = { 264, 30 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    Team2 = { family = "TextBox", pos = { 338, 32 }, wh = { 260, 26 }, font = "Swiss_15", text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.5, 0.6, 0.75, 1 }, layer = 1 },
    SB_Group = { family = "PlainBox", pos = { 0, 62 }, wh = { 600, 2 }, colour = { 1, 0.82, 0.13, 0.6 }, layer = 0 },
  },
}

-- The name editor's three choices.
NameEd = {
  wh = { 260, 120 },
  Gadgets = {
    BGBox = { family = "PlainBox", pos = { -12, -12 }, wh = { 284, 132 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    CompNames = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 260, 30 }, font = "Swiss_15", text = "COMPETITION_NAMES",
                  justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                  up = "PlayerNames", down = "TeamNames", layer = 1 },
    TeamNames = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 40 }, wh = { 260, 30 }, font = "Swiss_15", text = "TEAM_NAMES",
                  justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                  up = "CompNames", down = "PlayerNames", layer = 1 },
    PlayerNames = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 80 }, wh = { 260, 30 }, font = "Swiss_15", text = "PLAYER_NAMES",
                    justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                    up = "TeamNames", down = "CompNames", layer = 1 },
  },
}

-- The custom career's start: a new custom team or the saved ones.
CustPanel = {
  wh = { 300, 70 },
  Gadgets = {
    NewCustomTeam = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 300, 30 }, font = "Swiss_15", text = "NEW_CUSTOM_TEAM",
                      justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                      up = "LoadCustomTeam", down = "LoadCustomTeam", layer = 1 },
    LoadCustomTeam = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 40 }, wh = { 300, 30 }, font = "Swiss_15", text = "LOAD_CUSTOM_TEAM",
                       justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                       up = "NewCustomTeam", down = "NewCustomTeam", layer = 1 },
  },
}

-- The custom team editor's top line: the squad type that generates the
-- players and the team's name, typed in place.
CTButtons = {
  wh = { 600, 64 },
  Gadgets = {
    SquadType = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 290, 24 }, font = "SwissLi_13", itemfont = "Swiss_15",
                  text = "SQUAD_TYPE", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, right = "TeamName", layer = 1 },
    TeamName = { family = "EditableSettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 310, 0 }, wh = { 290, 24 }, font = "SwissLi_13", itemfont = "Swiss_15",
                 text = "TEAM_NAME", buttonperc = 0.5, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                 tooltips = { { "SELECT", "EDIT_NAME_TT" } }, left = "SquadType", layer = 1 },
  },
}

-- The custom team slot: the saved team's name (or the way to create one)
-- and, for a saved team, its delete button on a shadow.
CustGame = {
  wh = { 300, 70 },
  Gadgets = {
    Shadowbox2 = { family = "PlainBox", pos = { -8, 32 }, wh = { 316, 46 }, colour = { 0, 0, 0, 0.35 }, layer = 0 },
    SelectNewCustomTeam = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 300, 30 }, font = "Swiss_15", text = "",
                            textspace = 32, justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                            down = "DeleteCustomTeam", layer = 1 },
    DeleteCustomTeam = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 40 }, wh = { 300, 30 }, font = "Swiss_15", text = "DELETE",
                         justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 },
                         up = "SelectNewCustomTeam", layer = 1 },
  },
}

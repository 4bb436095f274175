-- The heading over one side of a team choice ("Team 1", "Team 2").
TeamLabel = {
  wh = { 316, 24 },
  Gadgets = {
    TeamLabel = { family = "TextBox", pos = { 0, 0 }, wh = { 316, 24 }, font = "Swiss_15", text = "", justifytext = { "left", "center" },
                  textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

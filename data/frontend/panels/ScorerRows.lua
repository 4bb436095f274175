-- One team's scorers: sixteen lines that the result screen flows into
-- centred rows of its own.
ScorerRows = {
  wh = { 640, 480 },
  Gadgets = {
    Scorers = { family = "TextBox", pos = { 0, 0 }, wh = { 120, 16 }, font = "SwissLi_13", text = "", textspace = 48,
                justifytext = { "left", "center" }, textcolour = { 0.85, 0.92, 1, 1 }, hidden = true, layer = 2, grid = { 16, 1, 0, 0 } },
  },
}

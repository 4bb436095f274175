-- The two sides' boxes over the controller choice: "Player" over a side
-- that users may join.
TeamPair = {
  wh = { 600, 30 },
  Gadgets = {
    TVTBoxBL = { family = "TextBox", pos = { 0, 0 }, wh = { 240, 28 }, font = "Swiss_15", text = "", textspace = 32, justifytext = { "center", "center" },
                 textcolour = { 1, 1, 1, 1 }, layer = 1 },
    TVTBoxBR = { family = "TextBox", pos = { 360, 0 }, wh = { 240, 28 }, font = "Swiss_15", text = "", textspace = 32, justifytext = { "center", "center" },
                 textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

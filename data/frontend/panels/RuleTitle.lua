-- The rules summary's title.
RuleTitle = {
  wh = { 415, 30 },
  Gadgets = {
    Title = { family = "TextBox", pos = { 0, 0 }, wh = { 415, 30 }, font = "Swiss_20", text = "COMP_RULES", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
  },
}

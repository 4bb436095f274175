-- Over a side's pitch: the club's name and its formation.
SquadForm = {
  wh = { 300, 20 },
  Gadgets = {
    TVTBox = { family = "TextBox", pos = { 0, 0 }, wh = { 140, 20 }, font = "Swiss_15", text = "", textspace = 32, justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
    FormChooser = { family = "TextBox", pos = { 140, 0 }, wh = { 160, 20 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "right", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 1 },
  },
}

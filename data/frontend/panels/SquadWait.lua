-- Over a computer side's player information: the side is the computer's.
SquadWait = {
  wh = { 300, 62 },
  Gadgets = {
    WaitBox = { family = "PlainBox", pos = { 0, 0 }, wh = { 300, 62 }, colour = { 0.06, 0.19, 0.38, 0.95 }, layer = 0 },
    WaitText = { family = "TextBox", pos = { 0, 0 }, wh = { 300, 62 }, font = "Swiss_15", text = "WAITING", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 1 },
  },
}

-- The strip under the league table that the footer buttons stand on.
LeagueBut = {
  wh = { 640, 4 },
  Gadgets = {
    Strip = { family = "PlainBox", pos = { 0, 0 }, wh = { 640, 4 }, colour = { 1, 0.82, 0.13, 0.5 }, layer = 0 },
  },
}

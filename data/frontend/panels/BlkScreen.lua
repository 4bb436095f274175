-- A black screen over the match, kept hidden.
BlkScreen = {
  wh = { 640, 512 },
  Gadgets = {
    Black = { family = "PlainBox", pos = { 0, 0 }, wh = { 640, 512 }, colour = { 0, 0, 0, 1 }, layer = 0 },
  },
}

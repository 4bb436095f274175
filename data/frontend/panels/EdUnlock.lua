-- Beside the data editor's team choice: the picture of the competitions
-- being renamed, on its own backdrop.
EdUnlock = {
  wh = { 630, 124 },
  Gadgets = {
    UnlockBox = { family = "PlainBox", pos = { 462, -24 }, wh = { 168, 148 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    UnlockPic = { family = "PlainBox", pos = { 470, -16 }, wh = { 152, 132 }, colour = { 0.19, 0.5, 0.88, 0.6 }, layer = 1 },
    UnlockSpr = { family = "PlainBox", spriteset = { "IntCupsMed", false, false, false, false }, pos = { 475, 0 }, wh = { 111, 121 }, colour = { 1, 1, 1, 1 }, layer = 2 },
    UnlockStars = { family = "StarsBox", pos = { 470, 104 }, wh = { 100, 16 }, starsprite = "Star", hidden = true, layer = 2 },
  },
}

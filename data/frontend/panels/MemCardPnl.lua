-- The storage choice: one setting button showing the save page's title and
-- the chosen device.
MemCardPnl = {
  wh = { 400, 40 },
  Gadgets = {
    MemCardButton = { family = "SettingButton", spriteset = { "Square_Box", false, false, false, "Square_Box" }, pos = { 0, 0 }, wh = { 400, 32 },
                      font = "SwissLi_13", itemfont = "SwissLi_13", text = "", justifytext = { "left", "center" },
                      textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, textspace = 256, layer = 1 },
  },
}

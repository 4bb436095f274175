-- The items of the chosen tweak page: 18 rows, each stepping its variable,
-- and the item arrows.
DebugPages = {
  wh = { 400, 420 },
  Gadgets = {
    BG = { family = "PlainBox", pos = { 0, 0 }, wh = { 400, 420 }, colour = { 0.1, 0.1, 0.25, 0.9 }, layer = 0 },
    MenuPages = { family = "SettingButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 6, 18 }, wh = { 388, 18 }, font = "SwissLi_13", itemfont = "SwissLi_13",
                  text = "", textspace = 64, justifytext = { "left", "center" }, textcolour = { 0, 0, 0, 1 }, colour = { 0.59, 0.59, 1, 1 }, layer = 1, grid = { 1, 18, 0, 2 } },
    UpArrow = { family = "SelectableButton", spriteset = { "UpArrow", false, false, false, "UpArrowHighlight" }, pos = { 192, 4 }, wh = { 16, 8 }, text = "", down = "MenuPages", layer = 3 },
    DownArrow = { family = "SelectableButton", spriteset = { "DownArrow", false, false, false, "DownArrowHighlight" }, pos = { 192, 400 }, wh = { 16, 8 }, text = "", up = "MenuPages_00_17", layer = 3 },
  },
}

-- The tweak screen's page titles: 17 rows, an eighteenth that leaves, the
-- page arrows and the tweak script's time stamp.
DebugMenu = {
  wh = { 200, 420 },
  Gadgets = {
    BG = { family = "PlainBox", pos = { 0, 0 }, wh = { 200, 420 }, colour = { 0.75, 0.75, 0.8, 0.9 }, layer = 0 },
    MenuTitles = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 6, 18 }, wh = { 188, 18 }, font = "SwissLi_13", text = "",
                   textspace = 40, justifytext = { "left", "center" }, textcolour = { 0, 0, 0, 1 }, colour = { 0.85, 0.85, 0.9, 1 }, layer = 1, grid = { 1, 18, 0, 2 } },
    UpArrow = { family = "SelectableButton", spriteset = { "UpArrow", false, false, false, "UpArrowHighlight" }, pos = { 92, 4 }, wh = { 16, 8 }, text = "", down = "MenuTitles", layer = 3 },
    DownArrow = { family = "SelectableButton", spriteset = { "DownArrow", false, false, false, "DownArrowHighlight" }, pos = { 92, 380 }, wh = { 16, 8 }, text = "", up = "MenuTitles_00_16", layer = 3 },
    Info = { family = "TextBox", pos = { 6, 394 }, wh = { 188, 20 }, font = "SwissLi_13", text = "", textspace = 64, justifytext = { "left", "center" },
             textcolour = { 0, 0, 0, 1 }, layer = 1 },
  },
}

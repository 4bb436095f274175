-- The competition's rules, a setting row each with its value, on a shadow
-- strip per row; the box fits the rows shown.
RuleList = {
  wh = { 415, 160 },
  Gadgets = {
    SB_TableBox = { family = "PlainBox", pos = { -15, -94 }, wh = { 445, 185 }, colour = { 0, 0, 0, 0.4 }, layer = 0 },
    TableBox = { family = "PlainBox", pos = { 0, -80 }, wh = { 415, 155 }, colour = { 0.06, 0.19, 0.38, 0.85 }, layer = 0 },
    SB_Table1_1 = { family = "PlainBox", pos = { 8, -70 }, wh = { 399, 23 }, colour = { 0, 0, 0, 0.3 }, layer = 1 },
    SB_Table1_2 = { family = "PlainBox", pos = { 8, -42 }, wh = { 399, 23 }, colour = { 0, 0, 0, 0.3 }, layer = 1 },
    SB_Table1_3 = { family = "PlainBox", pos = { 8, -14 }, wh = { 399, 23 }, colour = { 0, 0, 0, 0.3 }, layer = 1 },
    SB_Table1_4 = { family = "PlainBox", pos = { 8, 14 }, wh = { 399, 23 }, colour = { 0, 0, 0, 0.3 }, layer = 1 },
    SB_Table1_5 = { family = "PlainBox", pos = { 8, 42 }, wh = { 399, 23 }, colour = { 0, 0, 0, 0.3 }, layer = 1 },
    Table1 = { family = "SettingButton", pos = { 8, -70 }, wh = { 399, 23 }, font = "SwissLi_13", itemfont = "Swiss_15", text = "",
               justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2, grid = { 1, 5, 0, 5 } },
  },
}

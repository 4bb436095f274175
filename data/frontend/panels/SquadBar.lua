-- A side's half of the footer: up to four buttons T0 to T3; the home side
-- uses T3 and the away side T1 for the formation change.
SquadBar = {
  wh = { 320, 32 },
  Gadgets = {
    Bar = { family = "PlainBox", pos = { 0, 0 }, wh = { 320, 32 }, colour = { 0.06, 0.19, 0.38, 0.9 }, layer = 0 },
    T0 = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 10, 3 }, wh = { 100, 26 }, font = "Swiss_15", text = "",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2 },
    T1 = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 110, 3 }, wh = { 100, 26 }, font = "Swiss_15", text = "",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2 },
    T2 = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 210, 3 }, wh = { 100, 26 }, font = "Swiss_15", text = "",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2 },
    T3 = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 110, 3 }, wh = { 100, 26 }, font = "Swiss_15", text = "",
           justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 2 },
  },
}

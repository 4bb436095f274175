-- The body of a screen whose own gadgets are not laid out yet: one button.
ScreenBody = {
  Gadgets = {
    Body = { family = "SelectableButton", spriteset = { false, false, false, false, "Button_Focus" }, pos = { 0, 0 }, wh = { 260, 30 }, font = "Swiss_15", text = "STR_NOT_READY",
             justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, colour = { 0.19, 0.5, 0.88, 1 }, layer = 1 },
  },
}

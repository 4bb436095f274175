-- The "PauseMen" screen: one main panel; its binder fills in the behaviour.
PauseMen = {
  Panels = {
    Main = { x = SCREENWIDTH / 2, y = SCREENHEIGHT / 2, template = "Header", Gadgets = {} },
  },
}

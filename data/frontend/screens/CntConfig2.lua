-- The "CntConfig2" screen: one main panel; its binder fills in the behaviour.
CntConfig2 = {
  Panels = {
    Main = { x = SCREENWIDTH / 2, y = SCREENHEIGHT / 2, template = "Header", Gadgets = {} },
  },
}

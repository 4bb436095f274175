-- The footer line of every screen.
Tooltip = { wh = { 640, 32 }, Gadgets = {} }

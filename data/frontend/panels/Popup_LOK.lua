-- Popup layout "Popup_LOK".
Popup_LOK = { wh = { 320, 160 }, resultmap = { "SELECT", "1" }, Gadgets = {} }

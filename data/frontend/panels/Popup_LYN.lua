-- Popup layout "Popup_LYN".
Popup_LYN = { wh = { 320, 160 }, resultmap = { "SELECT", "1", "BACK", "0" }, Gadgets = {} }

-- Popup layout "Popup_OYN".
Popup_OYN = { wh = { 320, 160 }, resultmap = { "SELECT", "1", "BACK", "0" }, Gadgets = {} }

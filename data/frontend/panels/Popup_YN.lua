-- Popup layout "Popup_YN".
Popup_YN = { wh = { 320, 160 }, resultmap = { "SELECT", "1", "BACK", "0" }, Gadgets = {} }

-- Popup layout "Popup_MYN".
Popup_MYN = { wh = { 320, 160 }, resultmap = { "SELECT", "1", "BACK", "0" }, Gadgets = {} }

-- Popup layout "Popup_OK".
Popup_OK = { wh = { 320, 160 }, resultmap = { "SELECT", "1", "BACK", "1" }, Gadgets = {} }

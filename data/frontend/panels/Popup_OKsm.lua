-- Popup layout "Popup_OKsm".
Popup_OKsm = { wh = { 320, 160 }, resultmap = { "SELECT", "1", "BACK", "1" }, Gadgets = {} }

-- Popup layout "Popup_YNsm".
Popup_YNsm = { wh = { 320, 160 }, resultmap = { "SELECT", "1", "BACK", "0" }, Gadgets = {} }

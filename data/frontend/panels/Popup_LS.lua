-- Popup layout "Popup_LS".
Popup_LS = { wh = { 320, 160 }, resultmap = {  }, Gadgets = {} }

-- Popup layout "Popup_LSP".
Popup_LSP = { wh = { 320, 160 }, resultmap = {  }, Gadgets = {} }

-- Panel template "CompName".
CompName = { wh = { 600, 80 }, Gadgets = {} }

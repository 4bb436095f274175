-- Panel template "TeamName".
TeamName = { wh = { 600, 80 }, Gadgets = {} }

-- Panel template "SquadList".
SquadList = { wh = { 600, 80 }, Gadgets = {} }

-- Panel template "TeamVTeam".
TeamVTeam = { wh = { 600, 80 }, Gadgets = {} }

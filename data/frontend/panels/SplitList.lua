-- Panel template "SplitList".
SplitList = { wh = { 600, 80 }, Gadgets = {} }

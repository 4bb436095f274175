-- Panel template "NameEdit".
NameEdit = { wh = { 600, 80 }, Gadgets = {} }

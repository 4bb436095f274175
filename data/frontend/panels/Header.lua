-- Panel template "Header".
Header = { wh = { 600, 80 }, Gadgets = {} }

-- The end-of-period box: the two-part words beside the whistle picture
-- (English), or one line over the large picture.
TimePeriod = {
  wh = { 240, 80 },
  Gadgets = {
    BackBoxSpr = { family = "PlainBox", spriteset = { "FullTime", false, false, false, false }, pos = { 96, 4 }, wh = { 48, 48 }, layer = 1 },
    LMainText = { family = "TextBox", pos = { 0, 4 }, wh = { 92, 48 }, font = "Swiss_20", text = "", justifytext = { "right", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2 },
    RMainText = { family = "TextBox", pos = { 148, 4 }, wh = { 92, 48 }, font = "Swiss_20", text = "", justifytext = { "left", "center" }, textcolour = { 1, 1, 1, 1 }, layer = 2 },
    RSubText = { family = "TextBox", pos = { 148, 52 }, wh = { 92, 24 }, font = "SwissLi_13", text = "", justifytext = { "left", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, layer = 2 },
    BackBoxSprB = { family = "PlainBox", spriteset = { "FullTimeBig", false, false, false, false }, pos = { 96, 0 }, wh = { 48, 50 }, hidden = true, layer = 1 },
    LMainTextB = { family = "TextBox", pos = { 0, 50 }, wh = { 240, 24 }, font = "Swiss_20", text = "", justifytext = { "center", "center" }, textcolour = { 1, 1, 1, 1 }, hidden = true, layer = 2 },
    RSubTextB = { family = "TextBox", pos = { 0, 74 }, wh = { 240, 20 }, font = "SwissLi_13", text = "", justifytext = { "center", "center" }, textcolour = { 1, 0.82, 0.13, 1 }, hidden = true, layer = 2 },
  },
}

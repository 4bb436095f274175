-- The controls of a user replay over the match: the full panel, or the
-- minimised one in its place.
ReplayMenu = {
  Panels = {
    ReplayButt = { panel = "RepButt", pos = { 120, 350 }, layer = 1 },
    ReplayMin = { panel = "RepMin", pos = { 170, 408 }, layer = 1 },
  },
}

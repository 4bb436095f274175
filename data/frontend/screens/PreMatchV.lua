-- The pre-match screen: the two clubs of the next fixture under the
-- competition and round, a hint below; the match loads behind it.
PreMatchV = {
  title = "STR_EXHIBITIONMATCH",
  Panels = {
    Header = { panel = "Header", pos = { 0, 0 }, layer = 1 },
    PMTeams = { panel = "PMTeams", pos = { 40, 130 }, layer = 1 },
    HintsNTips = { panel = "HintsNTips", pos = { 40, 380 }, layer = 1 },
  },
}

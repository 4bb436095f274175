-- The penalty shoot-out board over the match: the title row with the kick
-- numbers and a row per side, the side kicking first on top.
Penalty = {
  Panels = {
    Title = { panel = "PenTitle", pos = { 60, 330 }, layer = 1 },
    Home = { panel = "PenRow", pos = { 60, 360 }, layer = 1 },
    Away = { panel = "PenRow", pos = { 60, 390 }, layer = 1 },
  },
}

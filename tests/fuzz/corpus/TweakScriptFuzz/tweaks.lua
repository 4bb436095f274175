TSTweaks = {
  ballSpin = 0.5,
  keeperReach = 1.2,
  showHud = true,
  name = "x",
  nested = { a = 1, b = { c = 2 } },
}

TSTweaks = {}
TSTweaks.self = TSTweaks
TSTweaks[1] = math.huge
TSTweaks[2] = 0/0

// The match's non-player characters as the cutscenes address them: the
// officials and pitch-side figures by their id (0..8, the referee first).
#pragma once

struct Man;

constexpr int NPCMODELS_COUNT = 9;

// The Man of non-player `id`; null outside 0..8 or when none was made.
Man *NpcModels_Get(int id);

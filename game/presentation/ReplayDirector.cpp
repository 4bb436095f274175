/*
 * Stores a near-miss flag as 0 or 1 for later readers.
 */
#include "game/presentation/ReplayDirector.h"

namespace {
int s_nearMiss;
}

void ReplayDirector_SetNearMiss(int flag) { s_nearMiss = flag ? 1 : 0; }
int ReplayDirector_IsNearMiss() { return s_nearMiss; }

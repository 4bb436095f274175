#include "game/world/Pitch2.h"

namespace {
int s_pattern;
}

void Pitch2_SetPattern(int pattern) { s_pattern = pattern; }
int Pitch2_GetPattern() { return s_pattern; }

#include "game/world/environment/Pitch2.h"

namespace {
int s_pattern;
int s_wearOn;
} // namespace

void Pitch2_SetPattern(int pattern) { s_pattern = pattern; }
int Pitch2_GetPattern() { return s_pattern; }

int Pitch2_ToggleWear()
{
    s_wearOn = !s_wearOn;
    return s_wearOn;
}

int Pitch2_IsWearOn() { return s_wearOn; }

void Pitch2_Reset() {}
int Pitch2_Init(int, int, int) { return 0; }
int Pitch2_Update(int) { return 0; }
int Pitch2_RenderLayer(int) { return 0; }
void Pitch2_DeInit() {}

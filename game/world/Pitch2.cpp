/*
 * Holds two independent values for other code: a pattern number, stored unchecked, and a switch
 * that starts off.
 */
#include "game/world/Pitch2.h"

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

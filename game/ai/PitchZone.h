// The pitch's thirds as the team AI sees them.
#pragma once
#include "Core/math/MathFunctions.h"

// 0 attacking, 1 middle, 2 defending third of the team whose attack sign is
// given (thirds divided at x = +-17.486666).
int PitchZone_GetThird(const Vector4 *position, int attackSign);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void PitchZone_Init();
void PitchZone_Reset();
void PitchZone_Update();
int PitchZone_IsOn();

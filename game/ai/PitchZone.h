// The pitch's thirds and zones as the team AI sees them. A stand-in until the
// team AI is built: the zones are off and their entries, called by the match
// handler, do nothing.
#pragma once
#include "Core/math/MathFunctions.h"

// 0 attacking, 1 middle, 2 defending third of the team whose attack sign is
// given (thirds divided at x = +-17.486666).
int PitchZone_GetThird(const Vector4 *position, int attackSign);

// Per-match entries and steps called by the match handler.
void PitchZone_Init();
void PitchZone_Reset();
void PitchZone_Update();
// 1 when the pitch-zone switch is on.
int PitchZone_IsOn();

// The pitch's thirds and zones as the team AI sees them. A stand-in until the
// team AI is built: the zones are off and their entries, called by the match
// handler, do nothing.
#pragma once
#include "Core/math/MathFunctions.h"

// 0 attacking, 1 middle, 2 defending third of the team whose attack sign is
// given (thirds divided at x = +-17.486666).
int PitchZone_GetThird(const Vector4 *position, int attackSign);

// 1 when the position lies in the zone of the team whose attack sign is given:
// 6 the attacked end's wide area (s x > 30, |z| > 9.22), 32/33 inside or
// outside the pitch, 34 the own half, 35 the attacked half (x >= 0 counts as
// the +x half). The other zones answer 0 until the team AI is built.
int PitchZone_IsIn(int zone, const Vector4 *position, int attackSign);
// Per-match entries and steps called by the match handler.
void PitchZone_Init();
void PitchZone_Reset();
void PitchZone_Update();
// 1 when the pitch-zone switch is on.
int PitchZone_IsOn();

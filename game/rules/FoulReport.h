// Whether the last resolved challenge was a foul, and its details. The
// challenge code fills it when it resolves a challenge; a restart clears it.
#pragma once

#include "Core/math/MathFunctions.h"

struct Footballer;

// Card of a foul: 0 none, 1 yellow, 2 red, 3 second yellow.
enum { FOULCARD_NONE = 0, FOULCARD_YELLOW = 1, FOULCARD_RED = 2, FOULCARD_SECOND_YELLOW = 3 };

// Whether the challenge was a foul, its offender and victim, its injury
// result (0 none), its card, where it happened (the victim's position) and
// the approach angle seen from the offender, in degrees.
int FoulReport_IsFoul();
Footballer *FoulReport_GetOffender();
Footballer *FoulReport_GetVictim();
int FoulReport_GetInjury();
int FoulReport_GetCard();
void FoulReport_GetPosition(Vector4 *out);
float FoulReport_GetAngle();
// |angle| >= 150 degrees.
int FoulReport_IsFromBehind();
// A foul with no card; the position is the victim's.
void FoulReport_Set(Footballer *offender, Footballer *victim, int injury);
// The card of the foul set (a card outside 0..3 is none).
void FoulReport_SetCard(int card);
void FoulReport_SetAngle(float degrees);
// An approach angle seen from the offender: kept when the challenger is the
// offender, else turned by 180 degrees (a - 180 for a > 0, else a + 180).
float FoulReport_AngleFromOffender(float angle, int challengerIsOffender);
void FoulReport_SetPosition(const Vector4 *p);
// The foul flag alone cleared (frame start); the rest stays for the
// presentation of the last foul.
void FoulReport_ClearFlag();
void FoulReport_Clear();

// The end-of-period source: a period starts when the match first enters a
// stoppage, and a period ends not at the exact expiry of the clock but at
// the first moment after it when the ball is in a harmless place, or at
// once when it goes out of play.
#pragma once

#include "Core/math/MathFunctions.h"

// What the last evaluation that allowed the whistle saw (debug display).
struct PeriodEndEvaluation {
    int over; // seconds past the end of the half's stoppage time
    int outNote;
    int team; // in possession, -1 none
    int close, press, orWord;
    Vector4 oldBall, newBall, velocity;
};

// Out note 0.
void PeriodEnd_Reset();
// Flag 0 and out note 0 (the referee's frame start).
void PeriodEnd_ClearFlag();
// The ball left the pitch for a goal kick, corner or throw-in this frame.
void PeriodEnd_NoteBallOut();
int PeriodEnd_IsFlagged();
// PeriodEventType. The third is mapped like a start; no source raises it.
enum PeriodEventType { PERIODEVENT_NONE = 0, PERIODEVENT_START = 1, PERIODEVENT_END = 2, PERIODEVENT_MAPPED = 3 };
int PeriodEnd_GetType();
void PeriodEnd_SetFlag(int flag);
void PeriodEnd_SetType(int type);
int PeriodEnd_IsPeriodStart();
// The source, run by the referee every frame it gathers.
void PeriodEnd_Update();
// Whether the whistle may blow now (see the thresholds in the source).
int PeriodEnd_IsSafeToEnd();
const PeriodEndEvaluation *PeriodEnd_GetLastEvaluation();
// Draws the last evaluation while the referee's debug display is on.
void PeriodEnd_DrawDebug();

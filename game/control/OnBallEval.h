// The computer's on-ball option evaluation. A stand-in until user control is
// built: its entries, called by the match handler, do nothing.
#pragma once

#include "game/match/MatchEntities.h"

struct Footballer;
struct Vector4;

void OnBallEval_Init();
// The on-ball tuning value i (the defaults that are read: 0, 1, 2; 0 for the
// others until the evaluation is built).
float OnBallEval_GetTuning(int i);
// The landing point of a high ball; none is evaluated yet (0).
int OnBallEval_GetLandingPoint(Vector4 *out);
void OnBallEval_ResetLanding();
// A settle queued for a man (state 2); none is queued yet (0).
int OnBallEval_GetQueuedSettle(ManRef *out);
void OnBallEval_ClearQueuedSettle();
void OnBallEval_ResetFrame();

// The per-man results of the last evaluation. Until the evaluation is built
// nobody is evaluated: decision 0, no planned animation (1452), the
// target point at the origin.
int OnBallEval_GetDecision(const Footballer *f);
int OnBallEval_GetPlannedAnim(const Footballer *f);
float OnBallEval_GetPlannedRate(const Footballer *f);
float OnBallEval_GetSampleTime(const Footballer *f);
void OnBallEval_GetTargetPoint(const Footballer *f, Vector4 *out);
// The entry point of a high ball: its path index counts down each frame.
void OnBallEval_DecrementEntryIndex();
// 1 when the predicted path comes near the entry point.
int OnBallEval_TargetPathNear();
// 1 for the animation of an on-ball option row (none until built).
int OnBallEval_IsOptionAnim(int animId);

// The computer's set-piece kick executor: the trial search that turns a
// wanted target into a restart kick. Not built yet: it stays idle and every
// request ends at once, done, with failure.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/SetPieceState.h"

void SetPieceExec_Init();
void SetPieceExec_Reset();
// Once per frame in the AI update, after the computer taker; nothing runs.
void SetPieceExec_Update();
// 0 when the request was taken; it ends done with failure.
int SetPieceExec_Request(int kind, int builderKind, const Vector4 *kickPosition, const Vector4 *target, float bend,
                         float reduction);
int SetPieceExec_RequestFixedLoft(int builderKind, const Vector4 *kickPosition, const Vector4 *target, float bend,
                                  float loft, float reduction);
// Done and success flags and a copy of the chosen trial (left zeroed).
void SetPieceExec_GetResult(int *outDone, int *outSuccess, SetPieceKick *outTrial);

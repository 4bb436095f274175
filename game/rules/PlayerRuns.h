// Player runs. A stand-in until the laws of the game and the set pieces are
// built: it keeps the run slots (at most 6) of the team in possession, which
// the run planners start; box runs, the slot steps and the offside checks are
// not built, so a run keeps the phase it was started with.
#pragma once
#include "Core/math/MathFunctions.h"

void PlayerRuns_Init();
void PlayerRuns_Reset();
void PlayerRuns_DeInit();
// Per frame: in open play the runs belong to the team in possession; with
// no team in possession every run ends.
void PlayerRuns_Update();
// Starts a run for a man of the run team (phase 0 waiting, 1 running,
// 2 holding, 3 returning; kind 0 box run, 4 set-piece run, 5 free-kick run).
// 0 without a run team, for a bad slot or when 6 runs exist.
int PlayerRuns_Start(int slot, const Vector4 *target, int phase, int kind);
// 1 when the man is on a run (phase 1 or 2, not of kind 2).
int PlayerRuns_HasRun(int team, int slot);
// The kind of the man's run, 6 when he has none.
int PlayerRuns_GetKind(int team, int slot);
// The set-piece run test of the locomotion choice: the man holds a
// set-piece or free-kick run (kinds 4 and 5).
int PlayerRuns_HasSetPieceRun(int team, int slot);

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

enum PlayerRunPhase {
    RUNPHASE_WAITING = 0,
    RUNPHASE_RUNNING = 1,
    RUNPHASE_HOLDING = 2,
    RUNPHASE_RETURNING = 3,
    RUNPHASE_FREE = 4,
};
enum PlayerRunKind { RUNKIND_BOX = 0, RUNKIND_SET_PIECE = 4, RUNKIND_FREE_KICK = 5, RUNKIND_NONE = 6 };

// A run slot: its team and man (-1 when free), phase, kind and target.
struct PlayerRunSlot {
    int team, slot, phase, kind;
    Vector4 target;
};

// Starts a run for a man of the run team (a phase and a kind above).
// 0 without a run team, for a bad slot or when 6 runs exist.
int PlayerRuns_Start(int slot, const Vector4 *target, int phase, int kind);
// 1 when the man is on a run (running or holding, not of kind 2).
int PlayerRuns_HasRun(int team, int slot);
// The man's run slot in any phase, null when he holds none.
const PlayerRunSlot *PlayerRuns_GetSlot(int team, int slot);
// 1 with the run's target in out; 0 and out untouched when he has no run.
int PlayerRuns_GetTarget(Vector4 *out, int team, int slot);
// 1 when the man's set-piece run is ready to go (no longer waiting).
int PlayerRuns_IsReady(int team, int slot);
// The kind of the man's run, RUNKIND_NONE when he has none.
int PlayerRuns_GetKind(int team, int slot);
// The set-piece run test of the locomotion choice: the man holds a
// set-piece or free-kick run.
int PlayerRuns_HasSetPieceRun(int team, int slot);

// Player runs: planned movements of attacking men (wait, run to a point,
// hold there, come back), at most six at once. In open play the team in
// possession sends up to three men on box runs, one per lane, while the ball
// holder is wide in the attacking end; during a set piece the set-piece shape
// requests runs for chosen men and they start here. Box runners look at the
// offside line at a rate set by their attribute, set-piece runners every
// frame.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

constexpr int PLAYERRUNS_SLOTS = 6;
constexpr int PLAYERRUNS_LANES = 3;

enum PlayerRunPhase {
    RUNPHASE_WAITING = 0,
    RUNPHASE_RUNNING = 1,
    RUNPHASE_HOLDING = 2,
    RUNPHASE_RETURNING = 3,
    RUNPHASE_FREE = 4,
};
enum PlayerRunKind { RUNKIND_BOX = 0, RUNKIND_SET_PIECE = 4, RUNKIND_FREE_KICK = 5, RUNKIND_NONE = 6 };
// A box run's lane, PLAYERRUNS_NO_LANE for other runs and free slots.
constexpr int PLAYERRUNS_NO_LANE = 3;
// The attribute whose value sets how often a box runner checks offside.
constexpr int PLAYERRUNS_OFFSIDE_ATTRIBUTE = 12;

// Geometry of the box runs and their targets (metres).
constexpr float PLAYERRUNS_BOX_X = 41.46f;          // box window: beyond this x, toward the attacked goal
constexpr float PLAYERRUNS_BOX_FAR_Z = 20.22f;      // the window's reach away from the ball's side
constexpr float PLAYERRUNS_BOX_NEAR_Z = 9.22f;      // and toward it
constexpr float PLAYERRUNS_POINT_X = 46.96f;        // the point the box runners are picked around
constexpr float PLAYERRUNS_PICK_RADIUS = 25.0f;
constexpr float PLAYERRUNS_TARGET_X = 48.46f;       // run targets are kept inside these
constexpr float PLAYERRUNS_TARGET_Z = 30.8025f;
constexpr float PLAYERRUNS_REDIRECT_X = 52.46f;     // redirected targets are kept inside these
constexpr float PLAYERRUNS_REDIRECT_Z = 34.8025f;
constexpr float PLAYERRUNS_ARRIVED = 1.0f;          // within this of a target he has reached it
constexpr float PLAYERRUNS_OFFSIDE_SHARE = 0.95f;   // share of the way to the line a set-piece runner may go
constexpr float PLAYERRUNS_REDIRECT_BACK = 3.0f;    // behind the line when already past the defence

// A run slot.
struct PlayerRunSlot {
    int32_t team, slot;   // the runner, -1 when the slot is free
    int32_t phase;        // PlayerRunPhase
    int32_t kind;         // PlayerRunKind
    Vector4 target;       // where the man should be now
    Vector4 runTarget;    // where the run goes
    int32_t timer;        // frames in the current phase
    int32_t duration;     // frames: the set-piece delay in phase 1, the hold in phase 2
    int32_t age;          // frames since the last offside check
    int32_t lane;         // 0..2 for a box run
};

// Tuning (50 Hz frames, divided by the frame scale when used).
struct PlayerRunsTuning {
    int32_t hold;              // hold time at the target
    int32_t offsideCheckBest;  // between offside checks at attribute 12 = 100
    int32_t offsideCheckWorst; // at attribute 12 = 0
};

// Every slot free, flags and counts cleared, tuning at its defaults.
void PlayerRuns_Init();
void PlayerRuns_Reset();
void PlayerRuns_DeInit();
// Per frame, after the team positioning and before the runner marking.
void PlayerRuns_Update();

// A set piece's runs begin: every run ends, the run team is the team awarded
// the set piece, requests are cleared. openPlayRuns 1 gives set-piece runs,
// 0 free-kick runs.
void PlayerRuns_StartSetPieceRuns(int openPlayRuns);
void PlayerRuns_StopSetPieceRuns();
// Asks for a set-piece run for a man of the run team: 1 when he has no run
// (the request is noted), 0 otherwise.
int PlayerRuns_Request(int slot);
int PlayerRuns_IsRequested(int slot);

// Starts a run for a man of the run team: 1 when a free slot took it; 0
// without a run team, for a bad slot or when six runs exist. A run he
// already had ends first.
int PlayerRuns_Start(int slot, const Vector4 *target, int phase, int kind);
// The same from a whole record, kept as it is but for its team (the run
// team) and its lane (none unless a box run's).
int PlayerRuns_StartRecord(const PlayerRunSlot *record);
// Ends the run held in that slot record.
void PlayerRuns_End(const PlayerRunSlot *record);

// 1 when the man is on a run that is running or holding (not of kind 2).
int PlayerRuns_HasRun(int team, int slot);
int PlayerRuns_IsRunningPhase(int team, int slot);
int PlayerRuns_IsOutOrRunning(int team, int slot);
// A set-piece or free-kick run past its delay (or not running).
int PlayerRuns_SetPieceRunDone(int team, int slot);
// The man's run slot in any phase, null when he holds none.
const PlayerRunSlot *PlayerRuns_GetSlot(int team, int slot);
// 1 with the run's current target in out; 0 and out untouched without a run.
int PlayerRuns_GetTarget(Vector4 *out, int team, int slot);
// 1 when the man's set-piece run is ready: not waiting, or its wait is over.
int PlayerRuns_IsReady(int team, int slot);
// The kind of the man's run, RUNKIND_NONE when he has none.
int PlayerRuns_GetKind(int team, int slot);
// The man holds a set-piece or free-kick run.
int PlayerRuns_HasSetPieceRun(int team, int slot);

// State for the team AI and tests.
int PlayerRuns_GetTeam();
int PlayerRuns_GetActiveCount();
int PlayerRuns_GetBoxRunCount();
int PlayerRuns_GetSetPieceRunCount();
int PlayerRuns_IsSetPieceRunsOn();
int PlayerRuns_IsLaneTaken(int lane);
PlayerRunsTuning *PlayerRuns_GetTuning();
// Frames between a box runner's offside checks for an attribute value.
int PlayerRuns_OffsideCheckFrames(int attribute);
// The box window: the position is in the attacked box area a box run goes
// to (its side reach depends on which side the ball is).
int PlayerRuns_InBoxWindow(const Vector4 *position, int attackSign, float ballZ);

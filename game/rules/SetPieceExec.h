// The computer's set-piece kick executor: turns a wanted target (a point to
// land on, or to pass at its height) into a trial kick by the aim search,
// retrying with a halved bend while a search cannot start, then trying a
// lower-lofted second kick that replaces the first when it is acceptable.
// One request at a time; it shares the aim search's one slot with its users.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/rules/KickAim.h"

#include <cstdint>

enum SetPieceExecKind : int32_t {
    SETPIECEEXEC_IDLE = 0,
    SETPIECEEXEC_LAND = 1,              // land on the target
    SETPIECEEXEC_LAND_OVER_LINE = 2,    // land, clearing the crossing line
    SETPIECEEXEC_PASS_OVER_LINE = 3,    // pass at the target's height, clearing the line
    SETPIECEEXEC_PASS_AT_HEIGHT = 4,    // pass at the target's height
    SETPIECEEXEC_FIXED_LOFT = 5,        // the given loft, pass at height
};

enum SetPieceExecPhase : int32_t {
    SETPIECEEXEC_PHASE_IDLE = 0,
    SETPIECEEXEC_PHASE_FIRST_SEARCH = 1,
    SETPIECEEXEC_PHASE_HALVE_BEND = 2,
    SETPIECEEXEC_PHASE_FIRST_RESULT = 3,
    SETPIECEEXEC_PHASE_RAISE_LOFT = 4,
    SETPIECEEXEC_PHASE_SECOND_RESULT = 5,
    SETPIECEEXEC_PHASE_PARKED = 6,
};

constexpr float SETPIECEEXEC_MAX_BEND = 0.9f;
constexpr int SETPIECEEXEC_MAX_RETRIES = 3;
constexpr int SETPIECEEXEC_SEARCH_ITERATIONS = 20;

void SetPieceExec_Init();
void SetPieceExec_Shutdown();
// Idle, done with failure, start power off, any running search dropped.
void SetPieceExec_Reset();
// One step per frame: 1 the frame a request succeeds, 0 idle or failed, -1
// while one runs.
int SetPieceExec_Update();
// 0 when taken; while another runs, its kind and nothing changes. The bend
// is kept to -0.9..0.9.
int SetPieceExec_Request(int kind, int builderKind, const Vector4 *kickPosition, const Vector4 *target, float bend,
                         float reduction);
// Kind 5: the loft given is both the first and the second loft.
int SetPieceExec_RequestFixedLoft(int builderKind, const Vector4 *kickPosition, const Vector4 *target, float bend,
                                  float loft, float reduction);
// The line a kick must clear under the line check, and the height there.
void SetPieceExec_SetCrossingLine(const Vector4 *a, const Vector4 *b, float height);
// Searches start from this power instead of full power until a reset.
void SetPieceExec_SetStartPower(float power);
// Done and success flags and a copy of the chosen trial (done 0 while a
// request runs).
void SetPieceExec_GetResult(int *outDone, int *outSuccess, KickTrial *outTrial);
// The second loft with the line check: the first lowered by the reduction
// give or take 0.1 (u uniform in 0..1 draws where), clamped to 0..1.
float SetPieceExec_LowerLoft(float firstLoft, float reduction, float u);
// (s x 52.46, v x 2.44, u x 7.32 - 3.72, 1): u across the goal mouth, v up
// to the bar, as fractions.
void SetPieceExec_GoalPoint(int attackSign, float u, float v, Vector4 *out);
// How far a full-power kick of that bend carries before it comes down to
// height h, and its largest swing toward -z and +z.
void SetPieceExec_BendProfile(float bend, int kickKind, float h, float *outReach, float *outLargestNegZ,
                              float *outLargestZ);
// The reach at height h of a full-power unbent kick of that loft released
// at height r.
void SetPieceExec_LoftProfile(float loft, int kickKind, float releaseHeight, float h, float *outReach);

// Inspection for tests: the request's kind, phase, retries, bend and lofts.
struct SetPieceExecView {
    int32_t kind, phase, retries;
    float bend, firstLoft, secondLoft, loftStep;
};
void SetPieceExec_GetView(SetPieceExecView *out);

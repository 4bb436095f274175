// The set-piece kick aim: probes that kick a copy of the ball and read its
// predicted flight (landing, height at a distance, crossing of a line, the
// profile of a bent kick), and the aim search, a one-slot job that over
// several frames adjusts a trial kick's power and direction until the ball
// lands on a target, or passes it at the target's height.
//
// Every probe and every search iteration overwrites the shared predicted
// ball path with the trial's flight: a reader that needs the real ball's path
// predicts it again first.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct BallState;
struct KickParams;

// One trial kick, as the set-piece kick model reads it.
struct KickTrial {
    float power;     // fraction 0..1
    float loft;      // loft fraction (see KickAim_LoftForBend)
    float direction; // radians, atan2(z, x)
    float bend;      // sign: side of the bend
    Vector4 position;
};

// The builder kind that selects the pass kick model; any other is a table of
// the set-piece kick model.
constexpr int32_t KICKAIM_BUILDER_PASS = 3;

// What a search aims for.
enum AimHeightMode : int32_t {
    AIMSEARCH_LAND_ON_TARGET = 0,
    AIMSEARCH_PASS_AT_HEIGHT = 1,
};

enum AimSearchStatus : int32_t {
    AIMSEARCH_NONE = 0,
    AIMSEARCH_REFUSED = 1,
    AIMSEARCH_RUNNING = 2,
    AIMSEARCH_FAILED = 3,
    AIMSEARCH_SUCCEEDED = 4,
};

// Which side of the target the solver's point fell.
enum AimSolverSide : int32_t {
    AIMSOLVER_LONG = 0,
    AIMSOLVER_SHORT = 1, // or exact
};

struct AimSearchRequest {
    const Vector4 *target;
    const Vector4 *kickPosition;
    float loft;
    float bend;
    int32_t maxIterations;
    int32_t hasStartPower;
    float startPower; // first power tried when hasStartPower; else 1.0
    int32_t heightMode; // AimHeightMode
    int32_t builderKind;
    KickTrial *result;  // the current trial after every step
    int32_t *done;      // 0 at the start, 1 at the end
    int32_t *success;   // 0 at the start; the outcome at the end
};

// The power solver: the last point kept, power per metre of error, and how
// many updates it has made.
struct AimSolverState {
    float x0, e0; // power, error (>= 0.01)
    float slope;
    int32_t side; // AimSolverSide of the kept point
    int32_t count;
};

struct AimSearchJob {
    int32_t status; // AimSearchStatus
    int32_t maxIterations;
    Vector4 target;
    KickTrial *result;
    int32_t *done;
    int32_t *success;
    AimSolverState solver;
    KickTrial trial;
    int32_t builderKind;
    float targetDistance;  // horizontal, kick position to target
    float targetDirection; // atan2 of the target from the kick position
    float nextPower;
    int32_t heightMode;
};

// ---- probes ---------------------------------------------------------------

// Builds the trial's kick (the pass kick model for KICKAIM_BUILDER_PASS, else
// the set-piece model with that table) and predicts its flight from a fresh
// ball at the trial position.
void KickAim_SimulateTrial(const KickTrial *trial, int builderKind);
// The same with a ready kick. Nothing for a null argument.
void KickAim_PredictKick(const KickParams *kick, const Vector4 *position);
// A zeroed ball placed at the position and marked as a simulation copy,
// then the ball at fraction t of the first frame after the kick (kick, one
// ball step, interpolation). Nothing for a null argument.
void KickAim_BallAfterKick(const KickParams *kick, const Vector4 *position, float t, BallState *out);
// The path's first bounce when it comes at index 2 or later (y = the ball
// radius): 1. Otherwise 0, and the last path point stands in for the
// landing, so the point is always written.
int KickAim_LandingPoint(Vector4 *outPoint);
// Where the path is at the horizontal distance of the target from the kick
// position, and its height there; a path that comes down before that
// distance gives its bounce point and minus the shortfall. 1 when the path
// reaches that distance or bounces; 0 when it does neither within the path:
// then the last point and minus its shortfall.
int KickAim_PointAtDistance(const Vector4 *kick, const Vector4 *target, Vector4 *outPoint, float *outHeight);
// The first path step (ground plane) that crosses the line through a and b:
// its height there, and 1 when the crossing lies ahead of a toward b. 0 and
// the height untouched when no step crosses.
int KickAim_PathCrossesLine(const Vector4 *a, const Vector4 *b, float *outHeight);
// Flies the trial: 1 when its ball crosses a touchline or goal line before
// it has come the horizontal distance of the target from the kick position
// (a kick that would give the ball away at once); 0 when it stays in play
// that far. 0 for a null argument.
int KickAim_LeavesPlayBefore(const KickTrial *trial, int builderKind, const Vector4 *target);
// Stores the restart kick kind, flies the trial and finds where it comes
// down to height h (its first bounce for h = 0) after rising above it:
// distance from the trial position, and the largest -z and z reached before.
// 1 when found; 0 when not (distance 0).
int KickAim_KickProfile(const KickTrial *trial, int builderKind, int restartKickKind, float h, float *outDistance,
                        float *outLargestNegZ, float *outLargestZ);
// (sqrt(1 - x^2) + 0.2) / 1.2: the loft that puts the kick shape (bend x,
// loft x 1.2 - 0.2) on the unit circle. |x| >= 1 gives the lowest loft.
float KickAim_LoftForBend(float x);
// r = x times a generator-0 fraction; rest = (x - r) / 3.
float KickAim_RandomSplit(float x, float *outRest);
// out = a + (b - a) t.
Vector4 *KickAim_LerpPoint(const Vector4 *a, const Vector4 *b, float t, Vector4 *out);
// The trial direction turned by the miss between the target direction and
// the landing vector's direction (a miss under 0.0001 counts as none).
float KickAim_CorrectDirection(const Vector4 *landing, float targetDirection, float trialDirection);

// ---- aim search -----------------------------------------------------------

// Starts a search: 1 when running; 0 when refused (a search runs already, or
// the first trial does not go long enough).
int KickAim_StartSearch(const AimSearchRequest *request);
// One iteration of the running search (one simulated flight).
void KickAim_UpdateSearches();
// Drops any running search.
void KickAim_ClearSearches();
// 0 or 1.
int KickAim_GetSearchCount();
// The slot (its status tells how the last search started or ended).
const AimSearchJob *KickAim_GetSearchJob();

// The solver at its start values.
void KickAim_SolverStart(AimSolverState *solver);
// One update with the power tried, its error (>= 0.01) and side: the next
// power (0..1). 1 when it stalled (no improvement).
int KickAim_SolverUpdate(AimSolverState *solver, float power, float error, int side, float *outPower);

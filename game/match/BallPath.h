// The predicted ball path: after every physics frame a copy of the ball is
// stepped up to 128 frames ahead, keeping each step's position, velocity and
// speed, the first bounce, a landing estimate and the frame at which the
// current holder will release the ball. The AI, the goalkeeper, receivers
// and the set pieces read it to decide where and when to meet the ball.
#pragma once
#include "game/match/BallTypes.h"

#include <cstdint>

constexpr int BALLPATH_POINTS = 128;

struct BallPathPoint {
    Vector4 position; // the ball after that many steps
    Vector4 velocity; // w holds the ball's speed at that step
};

// All points zero, length 128, prediction on, counters 0.
void BallPath_Init();
// Prediction off (the module reset); the path keeps its last values.
void BallPath_Disable();
// Rebuilds the path from the ball (a copy is stepped; the ball itself is
// left as it was, apart from its no-events and no-guide flags, which end
// cleared).
void BallPath_Predict(BallState *ball);
// Steps a copy of the ball (steps - 1) times into the caller's arrays
// (entry 0 the ball as it is; velocity w = speed). Nothing for steps < 1.
// Clears the ball's no-events and no-guide flags at the end.
void BallPath_Simulate(BallState *ball, int steps, Vector4 *positions, Vector4 *velocities);

// The point array, read in place.
const BallPathPoint *BallPath_GetPoints();
// Point i, clamped into the path.
const BallPathPoint *BallPath_GetPoint(int i);
int BallPath_GetLength();
int BallPath_GetVersion();
int BallPath_GetLastStep();
float BallPath_GetLastStepSpin();
int BallPath_IsEnabled();

int BallPath_HasBounce();
int BallPath_GetBounceIndex();
float BallPath_GetBounceFraction();
void BallPath_GetBounce(int *outHasBounce, Vector4 *outPoint);
// The landing point; *outNoBounce = 1 when the path has no bounce.
void BallPath_GetLanding(Vector4 *outPoint, int *outNoBounce);
int BallPath_EndsOnGround();

// Writes the release index; 1 when there is one (not -1).
int BallPath_GetReleaseIndex(int *outIndex);
// The smaller of the index and the release index (the index when none).
int BallPath_ClampToRelease(int index);
void BallPath_SetReleaseBounds(int low, int high);

// The point closest to the target in the ground plane (the first of equals).
void BallPath_FindClosestPoint(const Vector4 *target, int *outIndex, Vector4 *outPoint);
// Scans back from index (at most lookBack points, not below 0) for the first
// point at or above the height: found and that point's index - 1; else not
// found and the lowest scanned index - 1. The out point is that index's
// position when the index is 0 or more.
void BallPath_FindHeightCrossing(int index, float height, int lookBack, int *outFound, int *outIndex,
                                 Vector4 *outPoint);
// 1 when a point before the bounce index is higher than the height.
int BallPath_RisesAbove(float height);
// From the bounce index down to 1, the first point higher than the height;
// 0 when none.
int BallPath_LastIndexAbove(float height);
// Shortens the prediction to `length` points (1 to 127; others are refused
// with 1); raises the change counter.
int BallPath_Cut(int length);

struct AnimInfoCopy;
struct Footballer;
struct Man;

// The kicker's animation (bank, property table, playback) and the player
// AI's release frame come from the modules above the prediction.
struct BallPathHooks {
    int (*animPropFlag6)(int animId);
    int (*playerAIReleaseFrame)(const Footballer *f);
    float (*animBankLength)(int animId);
    int (*animBankCopyInfo)(AnimInfoCopy *out, int animId);
    float (*animInfoContactFrame)(const AnimInfoCopy *c);
    int (*manAnimAnimId)(const Man *man);
    float (*manAnimFrame)(const Man *man);
};
// Installs the calls (null clears them).
void BallPath_SetHooks(const BallPathHooks *hooks);

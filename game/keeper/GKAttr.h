// The shot the keeper faces: per team a record rebuilt every frame from the
// shot watch's 36 predicted ball points (does the path come near his goal,
// where does it cross the goal line, is it within his reach, is the ball in
// front of him), and one reach box covering every keeper save animation,
// built at match start.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct KeeperShotSituation {
    int32_t pathNearGoal;      // a path point within 7.22 m of the own goal centre
    int32_t overBar;           // the crossing is just over the bar (or wide and high)
    int32_t wideLow;           // the crossing is just wide and low
    int32_t opponentHoldsDeep; // an opponent holds the ball in the defending third
    int32_t opponentShooting;  // an opponent plays a shooting animation
    int32_t reachAsFacing;     // a path point in the reach box as the keeper faces
    int32_t reachIfTurned;     // the same with the keeper turned toward the ball
    int32_t ballInFront;       // the ball is less than 90 degrees off his facing
    int32_t shotOnTarget;      // the crossing is below 4.5 m, within 4.22 m of the centre
    int32_t pathEndsOnPitch;   // the 36th path point is on the pitch
    int32_t keeperInSaveAnim;  // his animation is a save
};

// The box around every keeper save's reach.
struct KeeperReachBox {
    float maxX, minX;     // forward
    float maxY, minY;     // height
    float maxAbsZ;        // sideways
};

// Crossing limits (metres).
constexpr float GKATTR_BAR = 2.5f;
constexpr float GKATTR_POST = 3.72f;
constexpr float GKATTR_ON_TARGET_HEIGHT_MARGIN = 2.0f;
constexpr float GKATTR_ON_TARGET_SIDE_MARGIN = 0.5f;
constexpr float GKATTR_BAR_OUTSIDE = 2.56f;  // bar plus ball radius
constexpr float GKATTR_POST_OUTSIDE = 3.78f; // post plus ball radius
constexpr float GKATTR_JUST_OVER_BAND = 2.0f;
constexpr float GKATTR_JUST_WIDE_BAND = 2.0f;
constexpr float GKATTR_WIDE_LOW = 1.1f;
constexpr float GKATTR_WIDE_HIGH = 2.5f;
constexpr float GKATTR_REACH_SCALE = 10.5f;
constexpr float GKATTR_NEAR_GOAL_SQ = 52.1284f;

// Match start: builds the reach box, initialised flag. Reset clears it.
void GKAttr_Init();
void GKAttr_Reset();
// Every record cleared (restart hook).
void GKAttr_OnRestart();
void GKAttr_ResetAll();
// Per frame, second of the keeper modules: each team's record.
void GKAttr_Update();
void GKAttr_UpdateAll();
void GKAttr_UpdateTeam(int team);

int GKAttr_GetPathNearGoal(int team);
int GKAttr_GetOverBar(int team);
int GKAttr_GetWideLow(int team);
int GKAttr_GetShotOnTarget(int team);
int GKAttr_GetBallInFront(int team);
int GKAttr_GetReachIfTurned(int team);
int GKAttr_GetReachAsFacing(int team);
int GKAttr_GetOpponentShooting(int team);
int GKAttr_GetKeeperInSaveAnim(int team);
int GKAttr_GetOpponentHoldsDeep(int team);
// Not pathEndsOnPitch.
int GKAttr_PathLeavesPitch(int team);
// The whole record; null for a bad team.
const KeeperShotSituation *GKAttr_GetSituation(int team);
int GKAttr_IsReady();

// The box of every animation with property 62: far points clamped into each
// animation's reach box, widened over all; then max x, max height and max
// |z| times 10.5.
void GKAttr_BuildReachBox();
void GKAttr_GetReachBox(KeeperReachBox *out);
// x < maxX, x >= minX, y < maxY, y >= minY, |z| < maxAbsZ.
int GKAttr_IsInReachBox(const Vector4 *point);
int GKAttr_IsInBox(const Vector4 *point, const KeeperReachBox *box);
// The matrix of a frame facing along a heading (atan2(z, x)): forward is
// local x.
void GKAttr_FrameForHeading(Matrix *out, float heading);
// point := (point - origin) x matrix.
void GKAttr_ToLocal(Vector4 *point, const Vector4 *origin, const Matrix *matrix);
void GKAttr_ClearRecord(KeeperShotSituation *record);
int GKAttr_IsKeeperInSaveAnim(int team);

// The goal-line crossing of the team's 36 predicted points: 1 and the
// point when a pair of points straddles a goal line (the path's end off
// the pitch); 0 otherwise. *outEndsOnPitch (may be null) the end test.
int GKAttr_FindGoalLineCrossing(Vector4 *out, int *outEndsOnPitch);
// Sets shotOnTarget, overBar and wideLow of a crossing.
void GKAttr_ClassifyCrossing(KeeperShotSituation *record, const Vector4 *crossing);
// The last crossing found (y -1 when none), for the goal-arc debug view.
Vector4 GKAttr_GetDebugCrossing();

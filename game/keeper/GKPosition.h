// Keeper positioning: every frame and for each team, where the keeper
// stands while no save, plan or ball keeps him busy (a target chosen by the
// keeper mode), whether he comes off his line at an attacker (the rush),
// whether he wants to engage the ball, and the move request that save
// execution turns into his movement.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Footballer;

// Keeper-mode values of the match entities as positioning reads them.
enum GKKeeperModeValue : int {
    GKKEEPERMODE_NONE = 0,
    GKKEEPERMODE_AI_RUSH = 1,
    GKKEEPERMODE_HUMAN_RUSH = 2, // action code 60
    GKKEEPERMODE_CODE61 = 3,
    GKKEEPERMODE_CODE62 = 4,
};

// The rush conditions, word by word.
enum GKRushCondition : int {
    GKRUSH_OPPONENT_HOLDS = 0,
    GKRUSH_SHOT_RANGE,
    GKRUSH_OFF_LINE,
    GKRUSH_IN_FRONT,
    GKRUSH_CONSTANT,
    GKRUSH_SPARE,
    GKRUSH_SHOT_TRIANGLE,
    GKRUSH_AIMING,
    GKRUSH_RULE_A,
    GKRUSH_RULE_B,
    GKRUSH_AT_TARGET,
    GKRUSH_ONGOING,
    GKRUSH_CONDITION_COUNT,
};
struct RushConditions {
    int32_t c[GKRUSH_CONDITION_COUNT];
};

// Geometry of the rules.
constexpr float GKPOSITION_GOAL_LINE = 52.46f;
constexpr float GKPOSITION_TOUCH_LINE = 34.8025f;
constexpr float GKPOSITION_COVER_FLOOR = 0.75f;    // the cover point stays this far off the goal line
constexpr float GKPOSITION_COVER_SIDE = 3.02f;     // side term at the touchline
constexpr float GKPOSITION_SETPIECE_SIDE = 3.72f;  // the set-piece spot's side term
constexpr float GKPOSITION_STOPPAGE_X = 48.46f;    // 4 m out while play is stopped
constexpr float GKPOSITION_ARC_OUT = 47.46f;       // the arc's centre point, 5 m out
constexpr float GKPOSITION_ARC_SIDE = 4.0f;
constexpr float GKPOSITION_ARC_MIN_DEPTH = 0.8f;
constexpr float GKPOSITION_ARC_MAX_DEPTH = 5.0f;
constexpr float GKPOSITION_SHOT_RANGE_X = 33.33f;  // 19.13 m from the goal line
constexpr float GKPOSITION_SHOT_RANGE_Z = 40.44f;
constexpr float GKPOSITION_SHOT_RANGE = 17.0f;
constexpr float GKPOSITION_OFF_LINE = 3.5f;
constexpr float GKPOSITION_GOAL_MOUTH_Z = 18.44f;
constexpr float GKPOSITION_TRIANGLE_Z = 13.72f;
constexpr float GKPOSITION_MATE_MARGIN_SQ = 2.0f;
constexpr float GKPOSITION_AT_TARGET_SQ = 1.0f;
constexpr float GKPOSITION_PROJECT_MIN_SQ = 0.04f;
constexpr float GKPOSITION_SETPIECE_EXTEND = 104.92f;
constexpr int GKPOSITION_ZONE_OWN_AREA = 38;
// Farther than this from his arc spot (or outside his area) a keeper walks back.
constexpr float GKPOSITION_WALK_BACK = 4.0f;
// Kick kinds that are not a plain touch of the keeper's.
constexpr int GKPOSITION_KICK_KIND_A = 29;
constexpr int GKPOSITION_KICK_KIND_B = 30;

void GKPosition_Init();
void GKPosition_Reset();
// A restart has just begun: every team's data cleared.
void GKPosition_OnRestart();
void GKPosition_ResetAll();
void GKPosition_ClearTargets();
// Per frame, in the AI update after the keeper mode.
void GKPosition_Update();
void GKPosition_UpdateTargets();
void GKPosition_UpdateRushDecisions();
void GKPosition_UpdateEngaged();
void GKPosition_MoveKeepers();
// Once per frame from the action update: each team's keeper-mode value.
void GKPosition_RefreshKeeperModes();
int GKPosition_GetKeeperModeValue(int team);

// The keeper's positioning target; (0,0,0,1) for a bad team.
void GKPosition_GetTarget(Vector4 *out, int team);
float GKPosition_GetAngle(int team);
// 1 while the keeper's brain state is neither 0 nor 2048.
int GKPosition_IsKeeperEngaged(int team);
int GKPosition_GetEngageWish(int team);
// The keeper's spot for a set piece at `point`; with `project`, moved onto
// the line from `ball` through the spot that covers the goal's angle.
void GKPosition_SetPieceCoverPoint(const Vector4 *point, int team, int project, const Vector4 *ball, Vector4 *out);
void GKPosition_GetRushTarget(Vector4 *out, int team);
int GKPosition_IsRushOn(int team);
int GKPosition_IsAIRush(int team);
int GKPosition_GetSpareFlag(int team);
const RushConditions *GKPosition_GetConditions(int team);
// Replaces the team's conditions (scenes set up by hand); a bad team is ignored.
void GKPosition_SetConditions(int team, const RushConditions *c);
void GKPosition_SetWidthDivisor(float v);
void GKPosition_SetDepthDivisor(float v);
void GKPosition_SetSpareA(float v);
void GKPosition_SetSpareB(float v);

// Target helpers.
void GKPosition_ComputeTarget(Vector4 *out, int team);
void GKPosition_ComputeCoverPoint(Vector4 *out, int team, int project);
void GKPosition_ComputeArcPoint(Vector4 *out, int team);
void GKPosition_GetBallPointTarget(Vector4 *out, int team);
void GKPosition_GetStoppageSpot(Vector4 *out, int team);
// The projection of a cover point onto the line from the ball point through
// the arc point (unchanged when the two are within 0.2 m).
void GKPosition_ComputeProjectedCover(Vector4 *target, const Vector4 *ballPoint, const Vector4 *arcPoint);
void GKPosition_ComputeAllTargets(Vector4 out[2]);
void GKPosition_UpdateAngle(int team);

// Rush helpers.
void GKPosition_UpdateConditions(int team);
void GKPosition_DecideRush(int team);
int GKPosition_PrepareRush(int team, int rushFlag);
void GKPosition_SubmitMove(int team, int rushFlag);
// A keeper outside his area or more than 4 m from his arc spot in play
// (not rushing, racing or facing a struck shot) walks back to the spot as
// the other men move; 1 when he did.
int GKPosition_WalkBackToArea(int team);
int GKPosition_IsBallInShotRange(int team);
int GKPosition_IsKeeperOffLine(int team);
int GKPosition_IsBallInFrontOfGoal(int team);
int GKPosition_IsKeeperInShotTriangle(int team);
int GKPosition_IsHolderAimingAtGoal(int team);
int GKPosition_IsKeeperAtTarget(int team);
int GKPosition_IsKeeperNearestToBall(int team);
int GKPosition_OpponentHolds(int team);
int GKPosition_True();
int GKPosition_ReturnOne();
int GKPosition_ReturnOneCopy();
void GKPosition_ClearConditions(int team);

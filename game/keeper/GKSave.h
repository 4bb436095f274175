// Save execution: the last keeper module of the frame. Whenever the planner
// does not own the keeper it turns positioning's move request into a keeper
// move from the move table (or the hold 416 while the planner waits),
// writes it into the team's prepared save chain and posts action code 239,
// which the executor takes through GKSave_TakeChain. It also keeps the rush
// flags positioning writes and the planner reads, and four fit flags that
// say which of four long moves have room in front of the goal line.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/keeper/GKSaveTable.h"

#include <cstdint>

struct Footballer;
struct ActionPlan;
struct ActionChain;

// The hold the planner asks for while it waits.
constexpr int GKSAVE_ANIM_HOLD = 416;
// What an empty move table answer becomes.
constexpr int GKSAVE_ANIM_DEFAULT = 908;
// The keeper's flag that says the human rush is engaged.
constexpr int GKSAVE_MANFLAG_ENGAGED = 19;
// The fit animations, in fit-flag order.
constexpr int GKSAVE_FIT_ANIMS[4] = {944, 945, 942, 943};

// Approach kinds.
enum GKSaveKind : int32_t {
    GKSAVEKIND_BALL = 0,
    GKSAVEKIND_BALL_POINT = 1,
    GKSAVEKIND_CUT_OFF = 2,
    GKSAVEKIND_TO_POINT = 3,
    GKSAVEKIND_RUSH = 4,
    GKSAVEKIND_5 = 5,
    GKSAVEKIND_STOPPED = 7,
};

// Move codes save execution produces (the move table maps them to states).
enum GKSaveMoveCode : int32_t {
    GKSAVEMOVE_0 = 0,
    GKSAVEMOVE_1 = 1,
    GKSAVEMOVE_2 = 2,
    GKSAVEMOVE_3 = 3,
    GKSAVEMOVE_4 = 4,
    // At his spot but facing well away from the ball: a step of the
    // direction family taken by the ball's bearing, which turns him to face
    // it (the stance he would stand in turns him only a few degrees a loop).
    GKSAVEMOVE_TURN = 5,
    GKSAVEMOVE_6 = 6,
    GKSAVEMOVE_7 = 7,
    GKSAVEMOVE_DIRECTION = 8,
    GKSAVEMOVE_RUSH = 9,
    GKSAVEMOVE_STAND = 10,
    GKSAVEMOVE_READY = 11,
};

// Positioning's move request, completed here.
struct KeeperMoveRequest {
    Vector4 ballPoint;
    Vector4 target;
    Vector4 rushTarget;
    Vector4 cutOffPoint;
    Vector4 holderPoint;
    Vector4 rushLookPoint;
    Vector4 keeperPosition;
    Vector4 localBallPoint;
    Vector4 rushVelocity; // metres per millisecond
    int32_t matchState;
    float ballAngle;
    float ballDistance;
    float targetDistance;
    int32_t ownTeamHolds;
    int32_t opponentsHold;
    int32_t rushFlag;
    int32_t keeperInOwnArea;
    int32_t plannerWaiting;
    int32_t stickMoved;
    int32_t team;
    float cutOffDistSq;
    int32_t approachKind;
    float aimAngle;
    Vector4 aimVector;
};

// The situation around a described request: s0..s15 flags and the state.
enum GKSaveSituationFlag : int {
    GKSIT_NEAR_LINE = 0,
    GKSIT_GOALWARD,
    GKSIT_NEAR_POSTS,
    GKSIT_RUSH,
    GKSIT_CUT_OFF_CLOSE,
    GKSIT_BALL_AHEAD,
    GKSIT_TARGET_VERY_NEAR,
    GKSIT_AT_BALL_POINT,
    GKSIT_TARGET_NEAR,
    GKSIT_IN_OWN_AREA,
    GKSIT_BALL_BEYOND_CUT,
    GKSIT_HELD,
    GKSIT_OWN_HELD,
    GKSIT_WAITING,
    GKSIT_SITUATION_VALID,
    GKSIT_KEEPER_BETWEEN,
    GKSIT_STATE,
    GKSIT_COUNT,
};
struct SaveSituation {
    int32_t s[GKSIT_COUNT];
};

// The aim point measured in the keeper's frame.
struct SaveGeometry {
    Vector4 localBall;
    Vector4 localAim;
    Vector4 localBallPoint;
    Vector4 localRushLook;
    Vector4 localRushVelocity;
    float aimDistance;
    float ballDistance;
    float aimAngle;
    float ballAngle;
};

// 1 while the team's keeper plays a save animation (property 62).
int GKSave_IsSaving(int team);
void GKSave_Init();
void GKSave_Reset();
void GKSave_ResetAll();
void GKSave_Update();

// The executor's handler of action code 239.
void GKSave_TakeChain(ActionPlan *plan, Footballer *keeper);

// Positioning's request for the frame.
void GKSave_SubmitMoveRequest(int team, const KeeperMoveRequest *request);
void GKSave_InitMoveRequest(KeeperMoveRequest *request);
int GKSave_HasPendingRequest(int team);

// Rush flags, written by positioning, read by the planner.
void GKSave_SetHumanRush(int team, int on);
void GKSave_SetAIRush(int team, int on);
int GKSave_IsHumanRush(int team);
int GKSave_IsAIRush(int team);
// The planner asks the keeper to hold this frame; returns the team.
int GKSave_RequestHold(int team);
int GKSave_IsHoldRequested(int team);
// Plays the hold 416 unless the keeper already does and is not finishing.
void GKSave_PlayHold(int team);
// The team's prepared chain (empty once taken).
const ActionChain *GKSave_GetPreparedChain(int team);
int GKSave_GetFitFlag(int team, int i);
float GKSave_GetFitThreshold(int i);
int GKSave_GetDistanceClass(int team);
void GKSave_SetDistanceClass(int team, int cls);
int GKSave_GetPreviousKind(int team);
int GKSave_GetLastMoveCode(int team);

// The steps, open for tests.
void GKSave_UpdateFitFlags(int team);
float GKSave_FitThreshold(int animId);
void GKSave_Execute(int animId, KeeperMoveRequest *request, int mirrored);
int GKSave_BuildChain(int animId, int mirrored, KeeperMoveRequest *request, int *outMirrored, int *outCode);
int GKSave_Select(int animId, int mirrored, KeeperMoveRequest *request, int *outCode, SaveChainData *outData);
int GKSave_AimPoint(int team, const KeeperMoveRequest *request, Vector4 *outAim);
void GKSave_Describe(KeeperMoveRequest *request);
Vector4 GKSave_HolderPoint();
void GKSave_DescribeSituation(const KeeperMoveRequest *request, SaveSituation *out);
int GKSave_ChooseKind(const SaveSituation *s, int previousKind, int team);
// -1 when it does not decide.
int GKSave_ChooseKindNear(const SaveSituation *s);
int GKSave_ChooseKindByPrevious(const SaveSituation *s, int previousKind);
void GKSave_Geometry(const Vector4 *aim, int team, const Vector4 *rushLook, const Vector4 *rushVelocity,
                     SaveGeometry *out);
int GKSave_MoveCode(int team, int kind, float ballAngle, float aimAngle, float aimDistance, float ballDistance);
int GKSave_DistanceClass(int team, int kind, float aimDistance);
int GKSave_AngleClass(float angle);
Vector4 GKSave_MoveVelocity(const Footballer *keeper, const Vector4 *point);
int GKSave_KeeperNearLine(int team, const Vector4 *a, const Vector4 *b);
int GKSave_BallBeyondCut(int team, const Vector4 *a, const Vector4 *b, const Vector4 *c);
int GKSave_NearPostLines(int team, const Vector4 *point, float d);

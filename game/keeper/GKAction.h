// The goalkeepers' actions: the keyed save table (31 saves, each with the
// hold that follows a catch, the parry that follows a push and the
// recovery) and its measured data, and the keeper's pending ball contact,
// which the executor turns into the kick of his next keeper action.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

constexpr int GKACTION_KEYED_SAVES = 31;

struct GKKeyedSaveRow {
    int32_t save;
    int32_t hold;
    int32_t parry;
    int32_t recovery; // 0 none
};

// The measured data of a keyed save (save and hold chained, 1.85 m man).
struct GKKeyedSaveData {
    float displacement[4];
    float contactA[2]; // the save's first and second contact frames
    float contactB[2]; // the hold's
    float contactMs;   // to the first contact
    int32_t contactFrames;
};

// 1 for the keyed goalkeeper save animations.
int GKAction_IsSaveAnim(int animId);
// The row of a keyed save (-1 none), and the row itself (null when bad).
int GKAction_FindKeyedRow(int animId);
const GKKeyedSaveRow *GKAction_GetKeyedRow(int row);
const GKKeyedSaveData *GKAction_GetKeyedData(int row);
struct Vector4;
// A keyed save's measured displacement and its time to contact (the bank's
// milliseconds, the unit of the planner's contact values); the origin and
// 0 for an animation that is not keyed (result 0).
int GKAction_GetSaveAnimInfo(int animId, Vector4 *outOffset, float *outTime);
// Match start (from the recovery's init): the measured data of every row.
void GKAction_MeasureKeyedSaves();

// 1 for the hold or parry animation of a keyed save.
int GKAction_IsSaveFollowUp(int animId);

// The columns of the keyed table a lookup searches.
enum GKKeyedColumn : int32_t {
    GKKEYED_COLUMN_SAVE = 0,
    GKKEYED_COLUMN_PARRY = 1,
    GKKEYED_COLUMN_HOLD = 2,
};
// The row whose animation in `column` is `animId`: found 1 and the row, or
// found 0 and row -1.
void GKAction_FindKeyedRowIn(int column, int animId, int *outRow, int *outFound);
// The save a hold or parry follows: found 0 and save -1 for any other id.
void GKAction_GetSaveOfFollowUp(int animId, int *outFound, int *outSave);
// GKAction_GetSaveAnimInfo for a man of `height` m (the offset scaled by
// height / 1.85); frames are the measured frames to contact.
int GKAction_GetScaledSaveAnimInfo(int animId, float height, Vector4 *outOffset, int *outFrames);
// The two measured value pairs and the hold animation of a keyed save (the
// pairs zero and hold -1 for any other id); result 1 when keyed.
int GKAction_GetKeyedSaveData(int animId, float outPairA[2], float outPairB[2], int *outHold);
// The kick range of a keeper animation (0, 0 for ids that have none).
void GKAction_GetKickRange(int animId, float *outA, float *outB);

// The own goal's half width (to the post) and the pitch half length.
constexpr float GKACTION_POST_Z = 3.72f;
constexpr float GKACTION_GOAL_LINE_X = 52.46f;
constexpr float GKACTION_GOAL_LINE_HALF = 34.8025f;
constexpr float GKACTION_CLEAR_RAY = 104.92f;
// The largest deflection angle of the team's keeper (radians): his
// attributes 13 and 14, halved while his chosen save halves it.
float GKAction_GetDeflectRange(int team);
// dirA turned about normalise(normalise(dirA + dirB) + dirA) by `angle`,
// keeping dirA's height, normalised and given |dir|. Either sum being zero
// (a contact direction opposite the contact point, an animation without
// contacts) leaves dir undeflected: result 0 then, 1 when turned.
int GKAction_DeflectDirection(const Vector4 *dirA, const Vector4 *dirB, float angle, Vector4 *dir);
// The deflection of the pending contact for the team's keeper: a random
// angle up to GKAction_GetDeflectRange.
int GKAction_Deflect(int team, Vector4 *dir);
// A clearance from the pending target whose line crosses the team's own
// goal line between the posts widened by attribute 13 / 100 m is re-aimed
// at that widened post on its own side (result 1); otherwise unchanged (0).
int GKAction_AvoidOwnGoal(int team, Vector4 *dir);

// What the keeper does with the ball at his next contact.
enum GKContactKind : int32_t {
    GKCONTACT_TOUCH = 0,     // an undirected touch, played without power
    GKCONTACT_CLEARANCE = 1, // a directed clearance
    GKCONTACT_NONE = 3,
};

// The fifth kick word of every keeper contact.
constexpr float GKACTION_CONTACT_TOPSPIN = -0.001f;

// The pending contact: the world target point, kind, power (the planner's
// ball speed, per frame), heading (radians) and animation (-1 none).
struct GKPendingContact {
    Vector4 target;
    int32_t kind;
    float power;
    float heading;
    int32_t anim;
    Vector4 dirA; // working directions of the contact step
    Vector4 dirB;
};

// Per-match entries called by the match handler.
void GKAction_Init();
void GKAction_Reset();

void GKAction_SetContactTarget(const Vector4 *target);
void GKAction_SetContactKind(int kind);
void GKAction_SetContactPower(float power);
void GKAction_SetContactHeading(float heading);
void GKAction_SetContactAnim(int animId);
// The pending contact's working directions, as the contact step sets them.
void GKAction_SetContactDirections(const Vector4 *dirA, const Vector4 *dirB);
// Kind 3, animation -1, vectors zero.
void GKAction_ClearContact();
void GKAction_ClearContactCopy();
const GKPendingContact *GKAction_GetContact();
// 1 when the last directed clearance pointed toward the opponents' half.
int GKAction_GetClearedForward();

struct ActionPlan;
struct BallState;
struct Footballer;
// Turns the pending contact into the plan's kick: a directed clearance
// (kind 1) that leaves along the animation's contact direction, deflected
// by the keeper's attributes and kept off his own goal, or an undirected
// touch; without a pending animation the plan carries no kick. The pending
// contact is cleared either way.
void GKAction_PrepareContact(ActionPlan *plan, BallState *ball, Footballer *keeper);

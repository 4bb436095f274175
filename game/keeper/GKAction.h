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
// back along the ball's path (kind 1) or an undirected touch; without a
// pending animation the plan carries no kick. The pending contact is
// cleared either way.
void GKAction_PrepareContact(ActionPlan *plan, BallState *ball, Footballer *keeper);

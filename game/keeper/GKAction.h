// The goalkeepers' actions: the keyed save table (31 saves, each with the
// hold that follows a catch, the parry that follows a push and the
// recovery) and its measured data. The pending contact and its kick are not
// in place yet: the keeper's contact is left to the animation's own.
#pragma once
#include <cstdint>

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

// Per-match entries and steps called by the match handler.
void GKAction_Init();

struct ActionPlan;
struct BallState;
struct Footballer;
// Sets up the ball contact of a keeper's chain.
void GKAction_PrepareContact(ActionPlan *plan, BallState *ball, Footballer *keeper);

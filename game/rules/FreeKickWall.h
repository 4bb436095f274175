// The wall of a free kick near goal. The positioning places the wall men and
// records the wall (its two ends, height, size and a flag per man); this
// module animates them (forming at a slightly random pace, standing, then
// jumping or stepping aside when the kick comes), plans at the kick which of
// them react from the predicted flight across the wall line, and gives the
// positioning the wall's height.
#pragma once

#include <cstdint>

struct ActionChain;
struct Footballer;
struct SetPieceTarget;

constexpr int FREEKICKWALL_MAX_MEMBERS = 6;

// Animation state of a wall member.
enum FreeKickWallMemberState {
    FREEKICKWALL_STATE_FORM = 0,      // about to form: forming, then standing
    FREEKICKWALL_STATE_STAND = 1,     // standing in the wall
    FREEKICKWALL_STATE_JUMP = 2,      // jump now
    FREEKICKWALL_STATE_STEP_MIRROR = 3, // side step, mirrored
    FREEKICKWALL_STATE_STEP = 4,      // side step
    FREEKICKWALL_STATE_REACTED = 5,   // reacted: back to the plain stand once it ends
};

// How a member reacts to the kick.
enum FreeKickWallTrigger {
    FREEKICKWALL_TRIGGER_NONE = 0,
    FREEKICKWALL_TRIGGER_JUMP = 1,
    FREEKICKWALL_TRIGGER_STEP = 2,        // step one way (state 4)
    FREEKICKWALL_TRIGGER_STEP_MIRROR = 3, // step the other way (state 3)
    FREEKICKWALL_TRIGGER_DONE = 4,
};

// The wall's moves.
enum FreeKickWallMove {
    FREEKICKWALL_MOVE_STAND_PLAIN = 0,
    FREEKICKWALL_MOVE_FORM = 1070,
    FREEKICKWALL_MOVE_STAND = 1072,
    FREEKICKWALL_MOVE_JUMP = 1074,
    FREEKICKWALL_MOVE_SIDE_STEP = 1076,
};

// Reaction times after the kick was predicted, and how long the wall lasts.
constexpr int32_t FREEKICKWALL_NEAREST_MS = 500;
constexpr int32_t FREEKICKWALL_SECOND_MS = 600;
constexpr int32_t FREEKICKWALL_DONE_MS = 1000;
// Crossing heights: above the high one the wall always reacts, above the low
// one one kick in FREEKICKWALL_LOW_CHANCE.
constexpr float FREEKICKWALL_HIGH_CROSSING = 1.5f;
constexpr float FREEKICKWALL_LOW_CROSSING = 1.0f;
constexpr uint32_t FREEKICKWALL_LOW_CHANCE = 5;

// The reactions planned at the kick.
struct FreeKickWallPlan {
    int32_t reacts;      // 0 when the wall does nothing
    int32_t inside;      // the crossing lies inside the wall's segment
    float crossX, crossY, crossZ;
    int32_t nearest;     // member index, -1 none
    int32_t second;      // member index, -1 none
};

// Starts a wall from its description for the defending team: the first six
// flagged slots (slot order) are its members, all about to form.
void FreeKickWall_Setup(const SetPieceTarget *description, int team);
// No wall is run (also the match handler's init and reset entry).
void FreeKickWall_Stop();
// 1 when no wall runs or more than 1000 ms passed since the kick was
// predicted.
int FreeKickWall_IsDone();
// Per frame while the wall is watched: timers, then every member's step is
// posted (a member about to form has his pending action cleared first).
void FreeKickWall_Drive();
// After the prediction: the time since it, and the members whose reaction
// is due get the state of their reaction.
void FreeKickWall_UpdateTimers();
// The executor of the wall member's action: a flagged man of the wall team
// takes his next animations into the chain.
void FreeKickWall_Execute(ActionChain *chain, Footballer *f);
// The kick is struck: predicts its flight from the restart kick and plans the
// reactions (once per wall). The plan is also kept for FreeKickWall_GetPlan.
void FreeKickWall_PredictKick();
// Plans the reactions from the predicted ball path as it stands.
void FreeKickWall_PlanReactions();
// The wall's height in metres: the tallest listed man of the team plus half
// a metre (his jump), 0.5 for an empty list.
float FreeKickWall_GetHeight(int team, const int *slots, int count);

// Queries.
int FreeKickWall_IsActive();
int FreeKickWall_GetTeam();
int FreeKickWall_GetMemberCount();
// Slot of member i, -1 out of range.
int FreeKickWall_GetMemberSlot(int i);
// Member index of the man of the wall team, -1 when he is not a member.
int FreeKickWall_GetMemberOf(int slot);
int FreeKickWall_GetMemberState(int i);
int FreeKickWall_GetTriggerKind(int i);
int32_t FreeKickWall_GetTriggerTime(int i);
int32_t FreeKickWall_GetElapsed();
int FreeKickWall_IsArmed();
int FreeKickWall_IsPredicted();
const FreeKickWallPlan *FreeKickWall_GetPlan();

// The keeper reach tables: for each team and each save of the keeper save
// list, the box of keeper-local points the keeper can meet the ball at with
// that save. It is the animation's own reach record with its forward and
// sideways extents scaled by the keeper's goalkeeping attributes and the
// "Shot Stopping Level". The planner accepts a save only when its target
// needs no clamping into the box.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/actions/ActionAnimData.h"
#include "game/actions/AnimProp.h"

constexpr int GKREACH_SAVES = ANIMPROP_KEEPER_SAVES;

// Axis bits of the reach test.
enum GKReachAxis : int {
    GKREACH_AXIS_X = 2,
    GKREACH_AXIS_Y = 4,
    GKREACH_AXIS_Z = 8,
    GKREACH_AXES_ALL = 14,
};

// Save categories: which keeper factor scales a save's reach.
enum GKReachCategory : int {
    GKREACH_CATEGORY_NONE = -1, // 1487: kept unscaled
    GKREACH_CATEGORY_0 = 0,     // (attribute 13 + 16) / 2
    GKREACH_CATEGORY_1 = 1,     // attribute 17
    GKREACH_CATEGORY_2 = 2,     // attribute 14
    GKREACH_CATEGORY_3 = 3,     // the mean of the three
};

// The keeper factors of one build: a0..a2 per category, a3 their mean.
struct GKReachFactors {
    float a[4];
};

// Match start: copies the save list, zeroes the category scales, builds and
// finishes both teams' tables.
void GKReach_Init();
// Module reset: clears the initialised flag and forgets the keepers the
// tables were built for.
void GKReach_Reset();
// Both teams rebuilt with the current "Shot Stopping Level" (the tweak's
// change handler; the save decision calls it with a shot's level).
void GKReach_Rebuild();
// One team's records copied from the animations' reach records, scaled by
// its keeper's factors and finished.
void GKReach_BuildTeam(int team);
// A substitution put another man in goal: that team's table rebuilt.
void GKReach_RebuildTeam(int team);
// Corners of one record from the save's contact offset.
void GKReach_FinishRecord(int team, int save);
// 1 when the point had to be clamped on a selected axis (the point is
// clamped in place); 0 for a bad team, save or point.
int GKReach_Test(int team, int save, int axes, Vector4 *point);
// 1 (the tables are always ready to be rebuilt).
int GKReach_IsReady();
int GKReach_IsInitialised();

// The category of an animation id.
int GKReach_GetCategory(int animId);
// The keeper factors of a team (attributes of its slot 0; "Simple GK" uses
// the average keeper attribute for each).
void GKReach_ComputeFactors(int team, GKReachFactors *out);
// Scales a team's copied records: factor A's x and z times c x s x 0.01 x
// L x 0.01, never below factor B's.
void GKReach_ScaleRecords(int team, const GKReachFactors *factors, ActionAnimData *records, const int32_t *ids);
// A team's record of a save; null for a bad team or save.
const ActionAnimData *GKReach_GetRecord(int team, int save);
// The player id of the keeper a team's table was last built for; -1 before.
int GKReach_GetTeamKeeper(int team);

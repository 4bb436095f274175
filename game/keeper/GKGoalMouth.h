// The goal mouth and the goalkeeper's rushes: where the keeper coming off
// his line meets an attacker, where he looks, how fast he goes, and whether
// a held ball is near enough to be challenged. Also a development overlay of
// the angle each keeper covers.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/keeper/GKPlan.h"

#include <cstdint>

// The animation whose root travel and length define the rush.
constexpr int GKGOALMOUTH_RUSH_ANIM = 1848;
constexpr float GKGOALMOUTH_REACH_SCALE = 2.1f;
constexpr float GKGOALMOUTH_MIN_STEP_FACTOR = 0.2f;
// Within this of the attacker's predicted run the keeper looks at the ball.
constexpr float GKGOALMOUTH_LOOK_SWITCH = 1.0f;
constexpr float GKGOALMOUTH_MS_PER_SECOND = 1000.0f;
// An attacker whose heading is within this of straight at the goal runs at it.
constexpr int GKGOALMOUTH_FACING_CONE_DEG = 140;
constexpr float GKGOALMOUTH_RAD_PER_DEG = 0.017453292f;
// How far short of the attacker the keeper stops, by [running at goal ? 0 : 1][motion class].
inline constexpr float GKGOALMOUTH_MARGINS[2][3] = {{0.5f, 1.0f, 1.5f}, {2.0f, 3.0f, 3.5f}};

// The challenge table: a holder can be challenged from the full distance
// when he faces the keeper, from less side-on, never when turned away.
constexpr float GKGOALMOUTH_CHALLENGE_DISTANCE = 2.9f;
constexpr int GKGOALMOUTH_CHALLENGE_ROWS = 4;
struct GKChallengeRow {
    float angleLimit; // radians between the holder's end heading and the keeper
    float factor;
};
inline constexpr GKChallengeRow GKGOALMOUTH_CHALLENGE_TABLE[GKGOALMOUTH_CHALLENGE_ROWS] = {
    {MATHFUNCTIONS_PI * 0.25f, 1.0f},
    {MATHFUNCTIONS_PI * 0.5f, 0.75f},
    {MATHFUNCTIONS_PI * 0.75f, 0.5f},
    {MATHFUNCTIONS_PI, 0.0f},
};

// One team's rush: the attacker's mover record when it was aimed, his slot,
// and whether a rush is in progress.
struct RushRecord {
    GKPlanMover mover;
    int32_t attackerSlot;
    int32_t active;
};

// Match start: the rush constants from the rush animation; both records idle.
void GKGoalMouth_Init();
void GKGoalMouth_Reset();
int GKGoalMouth_IsInitialised();
void GKGoalMouth_ClearRushes();
void GKGoalMouth_ClearRush(int team);
void GKGoalMouth_Start();
void GKGoalMouth_Stop();
// Rush constants: seconds, metres, metres.
float GKGoalMouth_GetRushTime();
float GKGoalMouth_GetRushReach();
float GKGoalMouth_GetRushMinStep();
// Tests and tools set the constants directly (time <= 0 counts as 1 s).
void GKGoalMouth_SetRushConstants(float rushTime, float rushReach, float minStep);
const RushRecord *GKGoalMouth_GetRush(int team);
// Re-aims the team's rush at the opposing man of the slot when he changed
// sector, speed class or animation, or the keeper's animation is finishing,
// or no rush is on; changed = 1 when new values were written.
void GKGoalMouth_UpdateRush(int team, int attackerSlot, int *changed, Vector4 *target, Vector4 *look,
                            Vector4 *velocity);
void GKGoalMouth_BuildRush(const GKPlanMover *mover, const Footballer *keeper, Vector4 *target, Vector4 *look,
                           Vector4 *velocity, RushRecord *record);
void GKGoalMouth_ComputeRushTarget(const GKPlanMover *mover, const Footballer *keeper, Vector4 *target,
                                   Vector4 *look);
// (target - footballer) / (rush time x 1000): metres per millisecond.
void GKGoalMouth_VelocityTo(const Footballer *f, const Vector4 *target, Vector4 *velocity);
// 1 when the team's keeper may go for the ball: nobody (or a team mate)
// holds it, or an opponent holds it near enough for the way he faces.
int GKGoalMouth_CanChallengeHolder(int team);

// The coverage overlay (development only, outside the match loop).
struct GKCoverQuad {
    Vector4 corners[4];
    int32_t words[8];
    uint32_t colours[4]; // 0xAARRGGBB
};
constexpr int GKGOALMOUTH_QUAD_CAPACITY = 6;
constexpr uint32_t GKGOALMOUTH_ORANGE = 0xFFFF8000u;
constexpr uint32_t GKGOALMOUTH_RED = 0xFFFF0000u;
void GKGoalMouth_InitQuadTemplate();
// 1 when the buffer could be made.
int GKGoalMouth_CreateCoverQuads();
void GKGoalMouth_FreeCoverQuads();
void GKGoalMouth_BuildCoverQuads();
void GKGoalMouth_BuildCoverQuad(int team);
void GKGoalMouth_DrawCoverQuads();
void GKGoalMouth_EnableCoverQuads(int on);
int GKGoalMouth_GetCoverQuadCount();
const GKCoverQuad *GKGoalMouth_GetCoverQuad(int index);
// 1 when the team's last coverage quad met the goal line twice.
int GKGoalMouth_IsCoverValid(int team);

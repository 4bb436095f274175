// The keeper's situation: each frame and for each team, where the ball will
// be contested (the ball point), who gets there first, and how that point
// lies on the pitch relative to the team's own goal. The other keeper
// modules start from it.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

// The goal-area code of a ball point (own end only).
enum GKGoalAreaCode : int32_t {
    GKGOALAREA_GOAL_LINE = 43, // goal-area width within 2 m of the own goal line
    GKGOALAREA_NEAR_GOAL = 44, // goal-area width within 11 m of it
    GKGOALAREA_BOX = 45,       // own penalty area
    GKGOALAREA_NONE = 51,
};

struct KeeperSituation {
    int32_t opponentHolds;
    int32_t inWideOwnEnd;
    int32_t inApproachWedge;
    int32_t inOwnPenaltyArea;
    int32_t ballHeld;
    int32_t phaseState;
    int32_t goalAreaCode;
    int32_t pitchThird;
    Vector4 keeperOffset;    // keeper position - ball point
    float distToGoalMouth;   // to the goal-line segment |z| <= 18.44 at the end the team attacks
    float distToOwnGoalLine; // 0 beyond a goal line
    float distToTouchline;
    float distSpare;
    Vector4 ballPoint;       // kept 0.01 m inside the pitch
    Vector4 keeperMark;
    float opponentDistSq;
    int32_t keeperBeatsOpponents;
    int32_t keeperBeatsTeamMates;
    int32_t situationValid;
};

// The eight flag words of a situation.
struct KeeperSituationFlags {
    int32_t words[8];
};
// keeperOffset, the three distances and the word after them.
struct KeeperSituationDistances {
    Vector4 keeperOffset;
    float distToGoalMouth, distToOwnGoalLine, distToTouchline, distSpare;
};

// Module constants.
constexpr float GKINTERCEPT_BALL_MARGIN = 0.01f;
// The ball point's limits: the margin inside the goal lines and touchlines,
// written out because 34.8025f - 0.01f rounds to a float just beyond 34.7925.
constexpr float GKINTERCEPT_BALL_X_LIMIT = 52.45f;
constexpr float GKINTERCEPT_BALL_Z_LIMIT = 34.7925f;
constexpr float GKINTERCEPT_KEEPER_STEPS_PER_M = 6.0f;
constexpr float GKINTERCEPT_OUTFIELD_STEPS_PER_M = 9.0f;
constexpr float GKINTERCEPT_ALT_RADIUS_SQ = 4.0f;
constexpr float GKINTERCEPT_HEIGHT_LIMIT = 3.1f;
constexpr float GKINTERCEPT_LANDING_HEIGHT = 0.2f;
constexpr int GKINTERCEPT_LANDING_LOOK_BACK = 10;
constexpr int GKINTERCEPT_GOAL_CUT_STEPS = 82;

// A man's arrival at the ball point.
struct GKArrival {
    int32_t going;
    uint32_t index;
    float distSq;
};

void GKIntercept_Init();
void GKIntercept_Reset();
void GKIntercept_OnRestart();
void GKIntercept_ResetAll();
// Per frame: each team's ball point, flags and distances.
void GKIntercept_Update();
void GKIntercept_UpdateAll();
void GKIntercept_UpdateOne(int team);
// Flags and distances without a new ball point.
void GKIntercept_UpdateFlagsOnly(int team);
// Null for a bad team.
const KeeperSituation *GKIntercept_GetRecord(int team);
void GKIntercept_GetSituation(KeeperSituation *out, int team);
void GKIntercept_GetFlags(KeeperSituationFlags *out, int team);
void GKIntercept_GetDistances(KeeperSituationDistances *out, int team);
void GKIntercept_GetBallPoint(Vector4 *out, int team);
// keeperOffset and the three distances for any point.
void GKIntercept_ComputeDistancesAt(int sign, int team, const Vector4 *point, KeeperSituationDistances *out);
// Over slots 1..10 of the team's active men, the least ground distance
// squared to the point; slot 0 and the largest float when none is active.
void GKIntercept_FindNearestMan(int team, const Vector4 *point, int *outSlot, float *outDistSq);
// Flag part back to its reset values.
void GKIntercept_InitFlags(KeeperSituation *record);

// The goal-area code of a point for a team of the attack sign.
int GKIntercept_GoalAreaCode(const Vector4 *point, int sign);
struct Footballer;
// A man's arrival at the point of path index i.
void GKIntercept_GetArrival(const Footballer *man, const Vector4 *point, int i, GKArrival *out);

// Goalkeeper cover: the keeper's spot on his goal arc, an elliptical
// quarter-arc each side from his home point just in front of the goal
// centre to each post. The computer picks the spot that covers the ball (or
// a struck shot), steps him off his line as the ball comes near and races
// for loose balls in his area; a human steers the same arc and home point
// with the right stick and, once it is released, the computer takes over
// again after a tunable wait. It also shuffles a free-kick wall against the
// keeper's side.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

// One team's goal-arc record.
struct KeeperArcRecord {
    Vector4 postA, postB;
    Vector4 home, savedHome;
    float arcParam, savedArcParam;
    float execA, execB;
    int32_t savedValid, wallMode, aiControl, atPosition, stepOutAllowed, raceState, shotStruck, midRange,
        moveNeeded, raceFlag, raceBlocked, aiPositioning, execFlag, outOfArea, followBall;
    uint32_t waitTimer;
    int32_t wallLast;
    int32_t wallSlots[11];
    Vector4 wallSpots[11];
    int32_t moveKind;
    Vector4 goalCentre;
    int32_t chosenSaveClass;  // hierarchy class of the save the planner chose last
    int32_t chosenSaveHalves; // that save's animation has property 67
};

struct KeeperMoveRequest;
struct Footballer;

// The movement kinds save execution reads.
enum GKCoverMoveKind : int32_t {
    GKCOVER_MOVE_TO_SPOT = 8,
    GKCOVER_MOVE_PENALTY = 10,
    GKCOVER_MOVE_HELD = 11,
};

// Race states.
enum GKCoverRaceState : int32_t {
    GKCOVER_RACE_NORMAL = 1,
    GKCOVER_RACE_STEPPING_OUT = 3,
    GKCOVER_RACE_RACING = 4,
};

// The arc and the stick.
constexpr float GKCOVER_ARC_MIN = 0.2f;
constexpr float GKCOVER_ARC_MAX = 1.8f;
constexpr float GKCOVER_SLERP_THETA = 1.57f;
constexpr float GKCOVER_NEAR = 0.3f;               // per axis: at the spot
constexpr float GKCOVER_ARC_SEARCH_RANGE_SQ = 500.0f; // 22.36 m from the goal centre
constexpr float GKCOVER_ARC_SEARCH_STEP = 0.05f;
constexpr float GKCOVER_ARC_SEARCH_TOLERANCE = 0.05f;
constexpr float GKCOVER_STICK_SIDE = 0.8f;
constexpr float GKCOVER_STICK_FORWARD = 0.6f;
constexpr float GKCOVER_FAR_FROM_GOAL = 8.315f;
constexpr float GKCOVER_MID_FROM_GOAL = 4.989f;
// The race is timed at the pace of the keeper's run off his line (the rush
// animation): the pass strike 929 carries a man 0.4 m in 800 ms, which put
// the race's limit of 1000 at half a metre from the ball.
constexpr int GKCOVER_RACE_ANIM = 1848;
constexpr int GKCOVER_WALL_SHUFFLE_ANIM = 948;
constexpr float GKCOVER_WALL_STEP = 0.1f;
constexpr float GKCOVER_RACE_NONE = 99999.0f;
constexpr float GKCOVER_RACE_FRAMES_LIMIT = 1000.0f; // a second of the race animation's length
// The restart types that hand the keeper the ball.
constexpr int GKCOVER_RESTART_GOAL_KICK = 2;
constexpr int GKCOVER_RESTART_KEEPER_BALL = 8;
constexpr int GKCOVER_RESTART_9 = 9;
constexpr int GKCOVER_RESTART_CORNER = 3;
constexpr int GKCOVER_RESTART_5 = 5;
// The right stick: the last pair of the pad's twenty actions.
constexpr int GKCOVER_STICK_X_ACTION = 18;
constexpr int GKCOVER_STICK_Y_ACTION = 19;

void GKCover_Init();
// The team's record back to its start: held, movement kind 11.
void GKCover_InitTeam(int team);
// Save execution's call with the team's move request.
void GKCover_Update(KeeperMoveRequest *request);
// The keeper's spot on his arc (the ball's point while the arc search
// finds none).
void GKCover_GetArcPosition(int team, Vector4 *out);
// The debug view, while "Display Goalie Movement" is on.
// The debug view: the arc halves, the spot, keeper, ball and wall men,
// the keeper-to-ball line and the last shot's predicted crossing.
void GKCover_DrawDebug();
// The debug view's marks: a ground circle of 0.5 m round the point, and a
// line between two points 0.1 m above the ground.
void GKCover_DrawCircle(const Vector4 *at, uint32_t colour);
void GKCover_DrawLine(const Vector4 *from, const Vector4 *to, uint32_t colour);
// What the view shows of the arc search: its last aim point, and the last
// struck shot's predicted goal-line crossing (null before any).
const Vector4 *GKCover_GetDebugAim();
const Vector4 *GKCover_GetDebugCrossing();
constexpr int GKCOVER_VIEW_STEPS = 50; // slerp steps of 0.02
constexpr float GKCOVER_VIEW_HEIGHT = 0.1f;
constexpr float GKCOVER_VIEW_RADIUS = 0.5f;
constexpr uint32_t GKCOVER_VIEW_RED = 0xFFFF0000u;
constexpr uint32_t GKCOVER_VIEW_YELLOW = 0xFFFFFF00u;
constexpr uint32_t GKCOVER_VIEW_CYAN = 0xFF00FFFFu;
constexpr uint32_t GKCOVER_VIEW_GREY = 0xFFC0C0C0u;
constexpr uint32_t GKCOVER_VIEW_GREEN = 0xFF00FF00u;
// The team's record; null for a bad team.
KeeperArcRecord *GKCover_GetRecord(int team);
// 1 = the spot is on the arc, 0 = the spot is the ball.
int GKCover_GetArcMode();
void GKCover_OnWallSetup();
int GKCover_ShuffleWallIfSet(KeeperArcRecord *record, KeeperMoveRequest *request);
int GKCover_ShuffleWall(int team);
void GKCover_SendWallToSpots(int team);
float GKCover_GetStickSpeed();
// The team's right stick as (x, 0, y, 1), y turned to point away from the
// own goal; zero when no pad controls the team.
void GKCover_ReadStick(int team, Vector4 *out);

// The steps of a frame, open for tests.
void GKCover_BeginFrame(KeeperArcRecord *r);
void GKCover_ChooseArcParameter(int team);
void GKCover_StepTowardBall(int team);
void GKCover_RaceForBall(int team);
void GKCover_UpdateWithoutStick(int team);
void GKCover_ApplyStick(int team, float sx, float sy, KeeperMoveRequest *request);
// A shot (or a penalty) struck last frame by the other side: the save
// decision hears of it and shotStruck is set. The team's own shots are ignored.
void GKCover_CheckShot(int team);
int GKCover_StepOut(int team, const Vector4 *toward);
void GKCover_StepBack(int team, const Vector4 *toward);
void GKCover_ShiftArcDown(int team, int stick);
void GKCover_ShiftArcUp(int team, int stick);
void GKCover_SaveAIState(int team);
void GKCover_RestoreAIState(int team);
void GKCover_ResetHome(int team);
// Without a point: the keeper inside his area box (|z| <= 18.22, 37.83 m
// from halfway); with one: the point in the penalty area (20.22, 35.83).
int GKCover_IsInOwnArea(int team, const Vector4 *point);
// Within 0.3 m per axis on x and z.
int GKCover_IsNear(const Vector4 *a, const Vector4 *b);
int GKCover_CompareAxes(const Vector4 *a, const Vector4 *b, float limit);
// The race animation's length (milliseconds, as its frame count) scaled by
// the man's distance to the ball over the animation's travel: the time it
// would take him there; -1 without travel.
float GKCover_FramesToReach(const Footballer *man, const Vector4 *ball);
// sin((1-m)th)/sin th x post + sin(m th)/sin th x home on x and z.
void GKCover_Slerp(Vector4 *out, const Vector4 *home, const Vector4 *post, float m);
void GKCover_ShiftX(Vector4 *v, float dx);

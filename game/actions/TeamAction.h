// The per-team action pass: keeps the running men of both sides moving
// toward useful targets. Each frame it refreshes, for the running men and
// one man in turn, where he should go (the point where he meets an
// opponent's run, the ball's crossing of his line, a goal-side point), sends
// the nearest defender to press a holder near the goal, picks each side's
// chaser and makes him sprint, and posts every running man's run action
// (128..132) toward his target. A trap (touch kind 11) holds back the
// reaction of the opponents running near the man who made it.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct Footballer;

// The pressing box: a holder between these corners (x scaled by his side's
// attack sign) gets the nearest defender sent at him.
constexpr float TEAMACTION_PRESS_BOX_GOAL_X = 52.46f;
constexpr float TEAMACTION_PRESS_BOX_INNER_X = 35.86f;
constexpr float TEAMACTION_PRESS_BOX_HALF_Z = 20.2f;
// Only defenders whose key (ball distance, less the behind bonus) is below
// the limit are considered.
constexpr float TEAMACTION_PRESS_KEY_LIMIT = 10.0f;
constexpr float TEAMACTION_PRESS_BEHIND_BONUS = 5.0f;
// The crossing search: path steps 1..83; a segment parameter up to 1.5.
constexpr int TEAMACTION_CROSS_LAST_STEP = 83;
constexpr float TEAMACTION_CROSS_SEGMENT_LIMIT = 1.5f;
// crossStep of a man pursuing an opponent.
constexpr int TEAMACTION_CROSS_PURSUIT = -1;
// The chaser's search for a low path point: no further than step 84, the
// reach step clamped to 127, a point at most 1.5 m high.
constexpr int TEAMACTION_LOW_POINT_LAST_STEP = 84;
constexpr int TEAMACTION_REACH_STEP_LIMIT = 127;
constexpr int TEAMACTION_REACH_NONE = 128;
constexpr float TEAMACTION_LOW_POINT_HEIGHT = 1.5f;
// A pass target man takes over as chaser when he reaches the ball this many
// path steps earlier.
constexpr int TEAMACTION_PASS_TARGET_MARGIN = 50;
// The pursuit point: within 10 m along the opponent's run, else the 10 m
// fallback with its 0.75 m side offset (4 sectors off his run).
constexpr float TEAMACTION_PURSUIT_REACH = 10.0f;
constexpr float TEAMACTION_PURSUIT_SIDE_OFFSET = 0.75f;
constexpr int TEAMACTION_PURSUIT_SIDE_SECTORS = 4;
constexpr float TEAMACTION_PURSUIT_PATH_SCALE = 1.5f;
// Speed ratios of the pursuit by the run property of both animations.
constexpr float TEAMACTION_SPEED_SAME = 1.15f;
constexpr float TEAMACTION_SPEED_MAN_ONLY = 1.61f;
constexpr float TEAMACTION_SPEED_OPPONENT_ONLY = 0.8214286f;
// Holder avoidance.
constexpr int TEAMACTION_AVOID_SECTORS = 2;
constexpr float TEAMACTION_AVOID_RANGE = 10.0f;
constexpr float TEAMACTION_AVOID_WIDTH = 0.45f;
constexpr float TEAMACTION_AVOID_AHEAD = 0.15f;
constexpr float TEAMACTION_AVOID_SIDE = 0.6f;
// The chaser switch: the candidate replaces the chaser only when the
// chaser's squared distance to his target exceeds the candidate's by more.
constexpr float TEAMACTION_CHASER_SWITCH_MARGIN = 6.0f;
// The reaction delay after a trap: runners within 7 m and a 4.29 radian arc
// of the trapper's heading; 1000 ms at attribute 50 down to 300 ms at 100.
constexpr float TEAMACTION_DELAY_ARC = 4.29f;
constexpr float TEAMACTION_DELAY_RADIUS = 7.0f;
constexpr int TEAMACTION_DELAY_ATTRIBUTE = 4;
constexpr float TEAMACTION_DELAY_MAX_MS = 1000.0f;
constexpr float TEAMACTION_DELAY_SPAN_MS = 700.0f;
// A run straight on: within pi/8 of the bearing to the target.
constexpr float TEAMACTION_RUN_STRAIGHT = 0.3926991f;

// Animation properties read here.
enum TeamActionAnimProp {
    TEAMACTION_PROP_BALL_AWAY = 9,   // an opponent's contact that leaves the ball to others
    TEAMACTION_PROP_RUN_PACE = 41,   // a running animation
    TEAMACTION_PROP_ON_BALL = 45,    // the opponent plays the ball now: pursue the ball
};

// One man's record.
struct TeamActionRecord {
    Vector4 target;      // the point he runs to (w 1)
    float crossDistance; // the distance along his line to the crossing, or to the pursuit point
    int32_t crossStep;   // the path step of the crossing; -1 pursuing an opponent
    int32_t pathTarget;  // 1 when the target is on the ball path
};

// Match init: clears the shielding pair, the records, the turn and the
// support words.
void TeamAction_Init();
void TeamAction_InitHook();

// The first per-frame action entry: nothing without a holder or during a
// set piece; a holder in the pressing box gets the nearest eligible
// defender (not the keeper, not a controller's man) sent to press.
void TeamAction_PressHolder();
// Per frame, from the per-team action update: the reaction delay after a
// trap, the targets, the chasers and every running man's run.
void TeamAction_Update();

// The man's record; null outside the team table.
const TeamActionRecord *TeamAction_GetManRecord(int team, int slot);
// The per-team sprint-support word (set by run requests).
void TeamAction_SetSupport(int team, int value);
int TeamAction_GetSupport(int team);

// dst := src turned about the vertical axis by minus the angle (dst may be src).
void TeamAction_RotateByAngle(Vector4 *dst, const Vector4 *src, float angle);
// 1 when x and z lie between the corners' values (either order).
int TeamAction_IsInBox(const Vector4 *point, const Vector4 *corner1, const Vector4 *corner2);
// The unit vector of a 16-point compass sector (masked into 0..15).
const Vector4 *Angle_UnitVector16(int sector);
// The man's watch timer := now + his reaction delay.
void TeamAction_ReactionDelay(Footballer *f);
// Every running opponent near and ahead of the man gets his reaction delay.
void TeamAction_DelayNearbyRunners(const Footballer *toucher);

// The steps of the target refresh, for the tests and the bench.
// 1 when, for the side, the opponents hold the ball or an opponent contact
// man has it under his unlocked animation without property 9.
int TeamAction_IsOpponentBall(int team);
// Where the man meets the run of p (the holder or contact man).
void TeamAction_PursuitPoint(Vector4 *out, const Footballer *man, const Footballer *p);
// The first crossing of the man's line with the predicted path (steps
// 1..83), or the distance to step 83's point with step 83.
void TeamAction_FindCrossing(const Footballer *man, float *outDistance, int32_t *outStep);
// The point between p and the man's own goal centre, as far from p as the
// man is (at most the goal itself).
void TeamAction_GoalSidePoint(Vector4 *out, const Vector4 *p, const Footballer *man);
// A running man whose way to the target runs into the holder steps aside.
void TeamAction_AvoidHolder(const Footballer *man, Vector4 *target);
// The chaser of the moment over the current records: *outPursuit 1 when a
// record pursues an opponent (and the chaser is then null).
Footballer *TeamAction_FindChaser(int *outPursuit);
// Refreshes the man's record.
void TeamAction_ComputeTarget(Footballer *man);
// Each side with the sprint-support word set gets its chaser, who sprints.
void TeamAction_UpdateChasers();
// The man's run (or a standing tackle) toward his record's target.
void TeamAction_UpdateRun(Footballer *man);

// The team's man going for the loose ball (the player AI's lead chaser) and
// the point where he meets it; *outFound 0 (outputs untouched) when he has
// no reach plan or there is none.
void TeamAction_FindBallChaser(int team, Footballer **outMan, Vector4 *outPoint, int *outFound);

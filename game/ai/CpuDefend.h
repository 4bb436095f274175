// The computer defender's pad: what the current man of a computer pad slot
// does with the pad while he does not have the ball. A handful of geometric
// and random checks about him, the ball, the opposing holder and his
// team-mates (chase, hold off, slide, second man, loose challenge, block,
// cover) choose between running at the ball, pressing, holding off, blocking
// the way to goal, sliding in and covering; the answer is written as presses
// in his virtual pad with an off-ball decision code, and both pass through
// the difficulty's off-ball throttle.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct Footballer;
struct VirtualPad;

// The off-ball decision codes.
enum CpuDefendCode {
    CPUDEFEND_NONE = 0,
    CPUDEFEND_CHALLENGE = 1, // slide or challenge
    CPUDEFEND_PRESS = 2,
    CPUDEFEND_PRESS_CHASE = 3,
    CPUDEFEND_HOLD_OFF = 4,
    CPUDEFEND_HOLD_OFF_CHASE = 5,
    CPUDEFEND_FOLLOW_BRAIN = 6, // the brain's pad, or hold position
    CPUDEFEND_RUN_AT_BALL = 7,
};

// The checks of one man (each 0 or 1).
struct DefendChecks {
    int32_t chase;          // not goal-side of the ball at close range
    int32_t holdOff;
    int32_t slide;          // the slide-tackle decision
    int32_t secondMan;
    int32_t looseChallenge;
    int32_t block;
    int32_t cover;
};

// Depth bands: the man's distance from his own goal line against these.
constexpr int CPUDEFEND_BANDS = 6;
constexpr float CPUDEFEND_BAND_LIMITS[CPUDEFEND_BANDS - 1] = {16.5f, 32.9f, 49.4f, 69.9f, 87.4f};
constexpr float CPUDEFEND_CHASE_REACH[CPUDEFEND_BANDS] = {5.0f, 5.0f, 6.0f, 8.0f, 8.0f, 11.0f};
constexpr float CPUDEFEND_BLOCK_MIN[CPUDEFEND_BANDS] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr float CPUDEFEND_BLOCK_MAX[CPUDEFEND_BANDS] = {2.5f, 2.5f, 3.0f, 3.5f, 5.0f, 10.0f};
constexpr float CPUDEFEND_GOAL_LINE_X = 52.46f;
constexpr float CPUDEFEND_PITCH_LENGTH = 104.92f;
constexpr float CPUDEFEND_GOAL_SIDE_MARGIN = 1.0f;
constexpr float CPUDEFEND_BLOCK_SECTOR_DEGREES = 155.0f;
constexpr float CPUDEFEND_BLOCK_BALL_RANGE = 100.0f;
// The on-ball evaluation's ball height limit and the challenge range.
constexpr int CPUDEFEND_HEIGHT_TUNING = 3;
constexpr int CPUDEFEND_CHALLENGE_RANGE_TUNING = 13;
// Cover: depth window, path step, angle, the skipped opponent test.
constexpr float CPUDEFEND_COVER_DEPTH_MIN = 0.66f;
constexpr float CPUDEFEND_COVER_DEPTH_MAX = 1.0f;
constexpr int CPUDEFEND_COVER_PATH_STEP = 84;
constexpr float CPUDEFEND_COVER_ANGLE_DEGREES = 30.0f;
constexpr float CPUDEFEND_COVER_SKIP_OPPONENT = 0.2f;
constexpr float CPUDEFEND_COVER_CHANCE[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// Hold off: the chaser's tolerance to his team-action target.
constexpr float CPUDEFEND_HOLD_OFF_TOLERANCE = 5.0f;
constexpr float CPUDEFEND_HOLD_OFF_TOUCH_TOLERANCE = 10.0f;
constexpr float CPUDEFEND_SECOND_MAN_DISTANCE = 4.0f;
// A loose-ball slide needs the chaser's target this far from the target man.
constexpr float CPUDEFEND_FIRST_MAN_DISTANCE = 10.0f;
constexpr float CPUDEFEND_SPRINT_LOOK_AHEAD = 10.0f;
// The random slide roll: n = 50 + trunc(500 a^2).
constexpr int CPUDEFEND_SLIDE_ROLL_BASE = 50;
constexpr float CPUDEFEND_SLIDE_ROLL_ANGLE = -500.0f;
// Reach indices below this are a plan.
constexpr int CPUDEFEND_REACH_LIMIT = 128;

void CpuDefend_Init();
// In play: every active computer-slot man without the ball gets his pad.
void CpuDefend_UpdateAll();
// Builds the man's pad in the per-man store (reset first) and passes it
// through the off-ball throttle.
void CpuDefend_BuildPad(Footballer *man);
void CpuDefend_RunChecks(Footballer *man, DefendChecks *out);
// The decision tree: the man's brain state, his checks and whether the
// opponents have the ball give the pad's presses and the code.
int CpuDefend_Decide(const Footballer *man, const DefendChecks *checks, VirtualPad *pad);
// 1 when the man stands more than 1 m nearer his goal than the point along
// the line from the point to his goal, and the point is more than 1 m
// further up the pitch than he is.
int CpuDefend_IsGoalSide(const Vector4 *point, const Vector4 *manPosition, int attackSign);
// 0..5 by the distance from his own goal line.
int CpuDefend_GetDepthBand(const Vector4 *manPosition, int attackSign);
// The side's designated chaser while it has one, else its selection
// candidate; null when neither.
Footballer *CpuDefend_GetChaser(int team);
// 1 when 10 m ahead along the heading he will end his animation with is on
// the pitch and he has sprint energy.
int CpuDefend_CanSprint(const Footballer *man);
// stick := ball - man; sprint (button 11 held) when he can.
void CpuDefend_StickToBall(const Footballer *man, VirtualPad *pad);
// Stand (zero stick) and hold button 10.
void CpuDefend_HoldPosition(VirtualPad *pad);
// The slide decision against the target man t: the challenge must reach the
// ball; then the random roll, or the slide's time to the ball against t's
// reach index. 1 to slide.
int CpuDefend_RollSlide(const Footballer *t, Footballer *man);
// The roll's range n for the angle a (radians) off the target's heading.
int CpuDefend_SlideRollRange(float angle);
// The off-ball code last written for the man (0 none).
int CpuDefend_GetCode(int team, int slot);

// Pass choice: the two ready-made passes of the man on the ball, recomputed
// every frame (and by the possessor brain for a heading of its own): a
// primary pass to a team-mate with a lead onto his run, and a secondary,
// longer pass into the space ahead of a second team-mate. Also the one-two:
// a pass to the pass target remembers its passer, so that the receiver's
// candidates can return the ball while the touch mode says so.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/MatchEntities.h"

#include <cstdint>

struct ActionPlan;
struct BallState;
struct Footballer;
struct KickParams;

// The running kick whose travel and frames turn a receiver's run length
// into a timing.
constexpr int PASSCHOICE_ANIM_RUN_TIMING = 973;
// The backward passes (one per foot) and their running forms.
constexpr int PASSCHOICE_ANIM_BACK_PASS = 923;
constexpr int PASSCHOICE_ANIM_BACK_PASS_OTHER_FOOT = 937;
constexpr int PASSCHOICE_ANIM_BACK_PASS_RUNNING = 953;
constexpr int PASSCHOICE_ANIM_BACK_PASS_OTHER_FOOT_RUNNING = 963;

struct PassCandidate {
    ManRef receiver;    // slot -1: none
    Vector4 lead;       // the receiver's run to the lead point (x, 0, z, 1)
    Vector4 lineEnd;    // kicker + unit(direction) x distance
    int32_t turnClass;  // of the direction against the end facing
    int32_t foot;
    int32_t valid;
    float direction;
    float powerFactor;
    float distance;     // kicker to the lead point; 18 without a receiver
    int32_t timing;     // the shared timing value (primary record only)
};

// The fixed values the choice works with, copied at match init.
struct PassChoiceConstants {
    float speedAt0, speedAt10, speedAt30;
    float secondarySpeedFactor;
    float touchModeSpeedFactor;
    float powerBase, powerStep, powerCap;
    float obstacleWidth, obstacleAngle;
    float searchFanDistance;
    int32_t oneTwoTimeoutMs;
    float ownGoalRadius, ownGoalMargin;
    float secondarySpreadLowDeg, secondarySpreadHighDeg;
    float secondaryPowerJitter;
};

struct PassChoiceSummary {
    PassCandidate primary;
    float direction;
    int32_t turnClass;
    Vector4 lineEnd;
};

// Match init: the constants, the aims cleared, no one-two.
void PassChoice_Init();
// Reset list: the candidates are not ready.
void PassChoice_Reset();
const PassChoiceConstants *PassChoice_GetConstants();

// Both candidates for the man along his facing, or along the heading.
void PassChoice_UpdateCandidates(Footballer *holder);
void PassChoice_UpdateCandidatesForHeading(Footballer *holder, float heading);

// The pass speed (in receiver speeds) for a receiver d metres away.
float PassChoice_SpeedForDistance(float distance, int touchMode, int secondary);
// The meeting time of a ball `speed` times as fast as a receiver running
// along the unit vector `run` from `offset` (receiver - kicker); 0 when
// there is no positive root.
float PassChoice_LeadTime(const Vector4 *offset, const Vector4 *run, float speed);
// The receiver's run direction toward the aim, nudged one sector off the
// pass line when it would run within one sector of it.
void PassChoice_RunDirection(Vector4 *out, const Vector4 *receiver, const Vector4 *aim, const Vector4 *kicker);
// The timing value for a run of that length: the frames the moving-forward
// animation 973 takes for it, truncated; 0 when it is missing or still.
int PassChoice_TimingForRun(float runLength);

// Executors: codes 4/6 (primary), 5/7 (secondary) and 3 (to the pass
// target). Each returns the animation (1452 none).
int PassChoice_ExecPrimaryPass(ActionPlan *plan, BallState *ball, Footballer *f);
int PassChoice_ExecSecondaryPass(ActionPlan *plan, BallState *ball, Footballer *f);
int PassChoice_PassToTarget(ActionPlan *plan, BallState *ball, Footballer *f);
// After a fitted code-3 pass with a receiver: touch mode 1, time stamped.
void PassChoice_CommitReceiver(Footballer *f);
// After a fitted code 4..7 pass: the pass to the primary receiver in flight
// (or the pass state cleared); the queued form for the possessor brain.
void PassChoice_StartPass(Footballer *f);
void PassChoice_QueuePass(Footballer *f);
// The kick entry of kind 0 for a distance and power, random variant.
void PassChoice_KickByDistance(KickParams *out, int distance, int power);

const PassCandidate *PassChoice_GetPrimary();
const PassCandidate *PassChoice_GetSecondary();
float PassChoice_GetPrimaryDirection();
int PassChoice_GetPrimaryTurnClass();
int PassChoice_IsPrimaryValid();
// The far aim point of the primary (0) or secondary (1) candidate.
void PassChoice_GetAim(int which, Vector4 *out);
void PassChoice_GetSummary(PassChoiceSummary *out);

// The one-two's remembered passer and receiver ({-1, -1} when none) and the
// stamp of the pass; expired 3000 ms after the stamp.
void PassChoice_SetOneTwo(ManRef passer, ManRef receiver);
ManRef PassChoice_GetOneTwoPasser();
ManRef PassChoice_GetOneTwoReceiver();
void PassChoice_StampNow();
int PassChoice_IsOneTwoExpired();

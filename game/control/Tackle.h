// The standing tackle: every frame the action update asks whether an
// eligible man close to the man on the ball could tackle now. The tackle
// table is filtered by the geometry, the row whose contact meets the ball
// first is fitted to it, and the finished plan is kept per man until action
// 138 starts it. Also the small helpers the challenges and slides share.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct ActionChain;
struct ActionPlan;
struct BallState;
struct ChainMeasure;
struct Footballer;
struct Man;
struct ReachRequest;
struct TackleGeometry;

// Results of the tackle and challenge set-ups (Tackle_ResultCode).
enum TackleResult : int32_t {
    TACKLE_RESULT_OK = 1,
    TACKLE_RESULT_OUT_OF_REACH = 2,
    TACKLE_RESULT_FAILED = 3,
    TACKLE_RESULT_DUEL_BLOCK = 4,
};

constexpr int TACKLE_STANDING_ROWS = 32;
// Below this ball distance (m) a man may tackle.
constexpr float TACKLE_BALL_DISTANCE = 5.0f;
// Current animations from which a tackle may start at once.
constexpr int TACKLE_START_ANIM_A = 983;
constexpr int TACKLE_START_ANIM_B = 1574;
// The press request and the tackle action.
constexpr int TACKLE_PRESS_REQUEST = 68;
constexpr int TACKLE_ACTION = 138;
// The control mode in which the automatic tackle is off.
constexpr int TACKLE_CONTROL_MODE_OFF = 2;
// The plan's contact handler word for a tackle, and its kick class.
constexpr int TACKLE_KICK_CLASS = 12;
// Animation property tested by the phase class.
constexpr int TACKLE_PROP_PHASE_A = 13;
constexpr int TACKLE_PROP_PHASE_B = 14;

// The standing tackle table.
const struct TackleAnimRow *Tackle_GetStandingTable();

// Match init: registers the standing tackle table. Reset clears this
// module's registration and the stored plans.
void Tackle_Init();
void Tackle_Reset();

// Per frame for each man the action update visits: posts action 138 when
// the man is eligible and a standing tackle can start now.
void Tackle_UpdateMan(Footballer *f);
// Control mode not 2, no human without stick, animation free, no pending
// 138, the other team in possession, a keeper only while engaged, ball
// nearer than 5 m.
int Tackle_IsEligible(const Footballer *f);
// 1 when a standing tackle can start now (the man's stored plan is
// rebuilt); also asked before the press-and-tackle of the team action.
int Tackle_CheckStanding(BallState *ball, Footballer *f);
// Builds the standing tackle plan for the man; the TackleResult.
int Tackle_PlanStanding(ActionPlan *plan, BallState *ball, Footballer *f);
// Copies the man's stored plan into the executor's plan (action 138).
void Tackle_TakePlan(ActionPlan *plan, Footballer *f);
// The man's stored plan (null for a man outside the table).
const ActionPlan *Tackle_GetStoredPlan(int team, int slot);
// Posts request 68 with the direction (0, 0, 0, 1).
void Tackle_PostPressRequest(Footballer *f);
// 1 when |wrap(a - b)| < pi/4.
int Tackle_AnglesClose(float a, float b);

// Measures the man, the ball and the man on the ball.
void Tackle_Measure(TackleGeometry *out, BallState *ball, Footballer *f);

// Shared helpers.
// The point a tackle aims at: while the kick record is idle, the predicted
// ball ceil(t / frame scale) steps ahead; else with a holder the ball plus
// d along his end heading; else the ball itself.
void Tackle_GetTargetPoint(Vector4 *out, BallState *ball, const Footballer *holder, float t, float d);
// 2 when the current and previous animations both have property 13; 0 when
// neither has it and they do not both have property 14; 1 otherwise.
int Tackle_GetPhaseClass(const Man *man);
// The chain's planar contact reach times its last animation's reach factors.
void Tackle_GetReachBand(float *outMin, float *outMax, const ActionChain *chain, int phaseClass, float height);
// The reach factors {minimum, maximum} of an animation for a phase class
// (0..2); ids not in the list answer those of 216.
void Tackle_GetReachFactors(float *outMin, float *outMax, int animId, int phaseClass);
// Fills the reach factors at match init.
void Tackle_InitReachFactors();
// Fits the chain toward the ball with the request.
int Tackle_FitChain(int *outInReach, ChainMeasure *outMeasure, Footballer *f, ActionChain *chain,
                    const ReachRequest *request);
// wrap(start heading + heading of the last entry's second ball direction).
float Tackle_GetChainEndHeading(const ActionPlan *plan);
// 3 when failed, else 2 when not in reach, else 4 when duel-blocked, else 1.
int Tackle_ResultCode(int inReach, int failed, int duelBlock);

// The action executor: once per frame for every active footballer, takes
// his pending request (or else his pending action) when its start rule
// allows it now, builds a plan through the code's handler and hands the
// plan to him so that his animation starts it.
#pragma once
#include <cstdint>

struct Footballer;
struct BallState;
struct ActionPlan;
struct ChainMeasure;

// The fixed animations the executor answers some codes with.
// Challenge reactions of kinds 1, 2 and 3.
constexpr int ACTIONEXEC_ANIM_CHALLENGE_REACTION_1 = 404;
constexpr int ACTIONEXEC_ANIM_CHALLENGE_REACTION_2 = 405;
constexpr int ACTIONEXEC_ANIM_CHALLENGE_REACTION_3 = 406;
// The two turns at the end of an idle.
constexpr int ACTIONEXEC_ANIM_IDLE_END_TURN_A = 414;
constexpr int ACTIONEXEC_ANIM_IDLE_END_TURN_B = 418;
// What the keeper's save, plan and distribution chains, and his hold and
// recovery chains, are requested under.
constexpr int ACTIONEXEC_ANIM_KEEPER_CHAIN = 1181;
constexpr int ACTIONEXEC_ANIM_KEEPER_RECOVERY_CHAIN = 1180;
// The thrower's ready stance after the throw-in run-up.
constexpr int ACTIONEXEC_ANIM_THROW_IN_READY = 1059;

// The per-frame entry (the match ball, the man).
void ActionExec_Update(BallState *ball, Footballer *f);
void ActionExec_RunPending(BallState *ball, Footballer *f);
// The dispatch of one code: the animation id the handler starts, 1452 for
// none.
int ActionExec_Execute(ActionPlan *plan, BallState *ball, Footballer *f, int32_t code);
// The target fit of a kick: fits the plan's chain to the predicted ball and,
// when the fit fails, releases the ball holder (the chain is still
// started). Returns the fit's result.
int ActionExec_FitKick(ChainMeasure *m, ActionPlan *plan, Footballer *f, int flags);
// The directed fit of a dribble or sprint row (the plan's start mode and
// exit sector), with the same failure rule.
int ActionExec_FitDirected(ChainMeasure *m, ActionPlan *plan, Footballer *f);

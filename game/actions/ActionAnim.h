// The executor handlers of the receive and turn codes (99 to 112, 127 to
// 132), the steps toward a point (113, 114), the turn steps (115, 116) and
// the turn to the target (118), over the run module's step and turn tables.
#pragma once
#include "game/actions/Run.h"

#include <cstdint>

struct ActionPlan;
struct Footballer;

// The long and short steps toward a target on the positive or the negative
// side of the heading (the first and fifth of the step tables).
constexpr int ACTIONANIM_LONG_STEP_POS = 351;
constexpr int ACTIONANIM_LONG_STEP_NEG = 352;
constexpr int ACTIONANIM_SHORT_STEP_POS = 335;
constexpr int ACTIONANIM_SHORT_STEP_NEG = 336;
// The moves whose arcs give the wide turn radius (the largest of them) and
// the plain turn radius.
constexpr int ACTIONANIM_WIDE_TURN_FIRST = 203;
constexpr int ACTIONANIM_WIDE_TURN_LAST = 206;
constexpr int ACTIONANIM_PLAIN_TURN = 169;

int ActionAnim_ExecReceive(ActionPlan *plan, Footballer *f, int code);
struct PassResult;
// A pass result cleared before the on-ball evaluation computes a pass
// variant: kick 0, no receiver, turn class 4, pass kind 3, foot code 4.
void ActionAnim_ResetPassResult(PassResult *r);
// The turn test and choice of the receive executor.
int ActionAnim_IsWithinTurnRange(const RunMoveState *state);
int ActionAnim_ChooseReceiveOrTurn(ActionPlan *plan, Footballer *f, RunMoveState *state, int kind);
// A turn inside the turn range: on the spot for a state that may turn there,
// else the settle animation.
int ActionAnim_ChooseTurn(ActionPlan *plan, Footballer *f, RunMoveState *state);
int ActionAnim_ChooseFacingStep(ActionPlan *plan, Footballer *f, const RunMoveState *state);
int ActionAnim_ChooseStepTowards(ActionPlan *plan, Footballer *f, int now);
int ActionAnim_ChooseTurnStep(ActionPlan *plan, Footballer *f, int now);
int ActionAnim_TurnToTarget(ActionPlan *plan, Footballer *f);

/*
 * Chooses the animation for receiving, turning and stepping actions and writes it into an
 * ActionPlan. The result lands either in the plan's chain, as an entry whose displacement and turn
 * are set, or in its params copy, marked by ACTIONPLAN_PARAMS. The main path is
 * ActionAnim_ExecReceive, which measures the move, picks a facing step, turn or receive, adds a
 * contact variant and sets the start mode. The other choosers work straight from the footballer's
 * target. Failures give ACTION_NO_ANIM.
 */
#include "game/actions/ActionAnim.h"

#include <cmath>

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/Run.h"
#include "game/characters/AnimInfo.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

namespace {
// Height is ignored: distances here are measured on the ground plane, x and z.
float PlanarLength(const Vector4 &v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The mode sits in bits 5 to 12, so it must fit in 0 to 255. The old bits are cleared first
// because OR alone would mix modes: 5 is stored as 0xA0, and adding 1 (0x20) over it would still
// read 5.
void SetStartMode(ActionPlan *plan, int mode)
{
    plan->flags &= (uint16_t)~(0xff << 5);
    plan->flags |= (uint16_t)(ACTIONPLAN_HAS_MODE | (mode << 5));
}

// Returns the entry just added, so callers can write its displacement and turn in place, or null
// if the chain did not take it.
ActionChainEntry *AppendAtRate(ActionPlan *plan, int move)
{
    if (!ActionChain_AddAnimAtRate(&plan->chain, move, 1.0f)) return nullptr;
    return ActionChain_GetEntry(&plan->chain, plan->chain.count - 1);
}
} // namespace

// A target already in the heading's own sector needs no turn, so the answer is 0 however near it
// is. Otherwise the squared distance must be strictly below the squared radius.
int ActionAnim_IsWithinTurnRange(const RunMoveState *state)
{
    if (Run_TurnSectorDelta(state->directionToTarget - state->heading) == 0) return 0;
    const float limit = state->flag9 ? Run_GetWideTurnRadiusSq() : Run_GetPlainTurnRadiusSq();
    return state->distanceSq < limit ? 1 : 0;
}

int ActionAnim_ChooseReceiveOrTurn(ActionPlan *plan, Footballer *f, RunMoveState *state, int kind)
{
    if (ActionAnim_IsWithinTurnRange(state)) return ActionAnim_ChooseTurn(plan, f, state);
    return Run_ChooseReceiveTurn(f, plan, state, kind);
}

int ActionAnim_ChooseTurn(ActionPlan *plan, Footballer *f, RunMoveState *state)
{
    if (state->flag9 || state->flag11) return Run_ChooseTurnOnSpot(state, plan);
    return Run_ChooseSettleAnim(plan, nullptr, f, 0);
}

// Moves by the real offset, turned into the heading's frame, while turning to the target heading.
// The turn is stored negated: from heading 0.2 to 0.5 it is -0.3.
int ActionAnim_ChooseFacingStep(ActionPlan *plan, Footballer *f, const RunMoveState *state)
{
    const int move = Receive_TurnOnSpotAnim(&state->context);
    ActionChain_Clear(&plan->chain);
    ActionChainEntry *e = AppendAtRate(plan, move);
    if (!e) return ACTION_NO_ANIM;
    Vector4 local;
    ActionChain_ToLocal(&local, &state->offset, state->heading);
    local.w = 0.0f;
    AnimInfo_SetDisplacement(&e->anim, &local);
    AnimInfo_SetTurn(&e->anim, -Angle_Wrap(Footballer_GetTargetHeading(f) - state->heading));
    return e->requestedId;
}

// Distance and code pick the animation, then the variant, then the start mode. Each step reads
// what the one before left in the plan, so the order matters.
int ActionAnim_ExecReceive(ActionPlan *plan, Footballer *f, int code)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    plan->kickClass = KICKCLASS_FIRST_TOUCH;
    const int kind = ActionRequest_MoveClassOf(code);
    RunMoveState state;
    Run_GetMoveState(f, Footballer_GetTargetPosition(f), &state, kind, code);
    int anim;
    // 2.25 is a squared distance, so facing steps are used only within 1.5 of the target; farther
    // away the same codes take the ordinary receive or turn.
    const bool facing = (code == ACTION_FACING_STEP || code == ACTION_FACING_STEP_CUT_IN) && state.distanceSq < 2.25f;
    if (facing) anim = ActionAnim_ChooseFacingStep(plan, f, &state);
    else anim = ActionAnim_ChooseReceiveOrTurn(plan, f, &state, kind);
    // A contact variant may replace what the turn or the facing step plays
    // (the receive turn has taken its own already).
    const bool replaced = (plan->flags & ACTIONPLAN_PARAMS) && (plan->params.anim.runtimeFlags & ANIMINFO_ANIM_REPLACED);
    if (anim != ACTION_NO_ANIM && !replaced) {
        const int variant = Run_ContactVariantOf(f, anim, state.receptionClass, kind != 5, kind == 5, 0, 0);
        // The variant goes where the animation is: the last chain entry, or the params when the
        // chain is empty.
        if (variant != 0 && plan->chain.count > 0)
            Run_PlaceVariantInEntry(ActionChain_GetEntry(&plan->chain, plan->chain.count - 1), variant);
        else if (variant != 0)
            Run_PlaceVariantInParams(plan, anim, variant, (plan->flags & ACTIONPLAN_PARAMS) != 0);
    }
    int mode = 5;
    // A facing step ignores the code list below. A cut-in at distance 1 gets mode 1 only if
    // canStartNow is set; at distance 2 it is no facing step, and the list gives it mode 1.
    if (facing) {
        if (state.canStartNow) mode = 1;
    } else {
        switch (code) {
        case ACTION_STEP_TO_REACH_CUT_IN: case ACTION_FACING_STEP_CUT_IN: case ACTION_SPRINT_TO_REACH_CUT_IN:
        case ACTION_SPRINT_TO_REACH_AT_ONCE: case ACTION_RECEIVE_AT_REACH_CUT_IN: case ACTION_UNUSED_127:
        case ACTION_DEFENDER_RUN_TURN: case ACTION_DEFENDER_SPRINT_TURN: mode = 1; break;
        default: break;
        }
        if (state.flag9 || state.flag11) mode = 1;
    }
    SetStartMode(plan, mode);
    Run_SetRunAnimSpeed(f);
    // The speed override is for an animation played outside the chain.
    if (anim != ACTION_NO_ANIM && plan->chain.count == 0) Run_ApplyAnimSpeedOverride(plan, f, anim);
    return anim;
}

int ActionAnim_ChooseStepTowards(ActionPlan *plan, Footballer *f, int now)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const Vector4 origin = now ? *Footballer_GetPosition(f) : *Footballer_GetAnimEndPosition(f);
    const BallState *ball = MatchEntities_GetBall();
    float heading = Footballer_GetHeading(f);
    // Facing the ball's approach; a ball at rest has none, so the heading stays.
    if (ball && (ball->velocity.x != 0.0f || ball->velocity.z != 0.0f)) {
        // Adding 8 of 16 sectors gives the opposite direction, and the mask wraps it: sector 12
        // becomes 20, then 4.
        heading = Angle_FromSector((Angle_VectorToSector(&ball->velocity, 4) + 8) & 15);
        Footballer_SetHeading(f, heading);
    }
    const Vector4 *target = Footballer_GetTargetPosition(f);
    const Vector4 offset = {target->x - origin.x, 0.0f, target->z - origin.z, 0.0f};
    const float d = PlanarLength(offset);
    // The sign of this angle picks the side of the step; zero, also used when he stands on the
    // target, counts as positive.
    const float c = d > 0.0f ? Angle_Wrap(std::atan2(offset.z, offset.x) - heading) : 0.0f;
    int move;
    bool longVector = false;
    if (d > Run_GetStepSplit()) {
        move = c < 0.0f ? ACTIONANIM_LONG_STEP_NEG : ACTIONANIM_LONG_STEP_POS;
        longVector = d >= Run_GetStepSum();
    } else {
        move = c < 0.0f ? ACTIONANIM_SHORT_STEP_NEG : ACTIONANIM_SHORT_STEP_POS;
    }
    const int anim = AnimProp_ResolveId(move);
    if (anim < 0 || !AnimBank_CopyInfo(&plan->params.anim, anim)) return ACTION_NO_ANIM;
    AnimInfoCopy *copy = &plan->params.anim;
    AnimInfo_SetMirrored(copy, AnimProp_IsMirroredMove(move));
    Vector4 disp;
    if (longVector) {
        disp = Run_GetLongStepVector();
    } else {
        // The true offset is used so the step ends on the target. A mirrored move needs its
        // sideways part negated.
        ActionChain_ToLocal(&disp, &offset, heading);
        if (AnimProp_IsMirroredMove(move)) disp.z = -disp.z;
    }
    disp.w = 0.0f;
    AnimInfo_SetDisplacement(copy, &disp);
    // Marked only once the copy is filled; the failure return above leaves the flag as it was.
    plan->flags |= ACTIONPLAN_PARAMS;
    SetStartMode(plan, 1);
    return move;
}

int ActionAnim_ChooseTurnStep(ActionPlan *plan, Footballer *f, int now)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    const Vector4 origin = now ? *Footballer_GetPosition(f) : *Footballer_GetAnimEndPosition(f);
    const float h = now ? Footballer_GetHeading(f) : Footballer_GetEndHeading(f);
    const float T = Footballer_GetTargetHeading(f);
    const Vector4 *target = Footballer_GetTargetPosition(f);
    const Vector4 offset = {target->x - origin.x, 0.0f, target->z - origin.z, 0.0f};
    const float d = PlanarLength(offset);
    // On the target there is no direction to it, so the target heading stands in and the relative
    // angle becomes zero.
    const float c = d > 0.0f ? std::atan2(offset.z, offset.x) : T;
    // Pairs of the 16 sectors share a step, giving 0 to 7: sector 5 gives 2, sector 15 gives 7.
    const int index = (Angle_ToSector(Angle_Wrap(c - T), 8) & 15) / 2;
    int move = Run_GetShortStep(index);
    float reach = Run_GetShortStepReach(index);
    if (reach < d) {
        move = Run_GetLongStep(index);
        reach = Run_GetLongStepReach(index);
    }
    ActionChain_Clear(&plan->chain);
    ActionChainEntry *e = AppendAtRate(plan, move);
    if (!e) return ACTION_NO_ANIM;
    // Never steps past the target: reach 0.8 at distance 0.5 moves 0.5, while reach 1.2 at
    // distance 2 moves 1.2 and stops short.
    const float len = reach < d ? reach : d;
    // The step was chosen against the final heading, but its displacement is measured from the
    // starting one.
    const float rel = Angle_Wrap(c - h);
    const Vector4 disp = {len * std::cos(rel), 0.0f, len * std::sin(rel), 0.0f};
    AnimInfo_SetDisplacement(&e->anim, &disp);
    AnimInfo_SetTurn(&e->anim, -Angle_Wrap(T - h));
    SetStartMode(plan, now ? 1 : 5);
    return e->requestedId;
}

// Turns in place with move 0, measured from the heading at the end of the current animation. Zero
// is therefore a valid result here, distinct from the null-argument return.
int ActionAnim_TurnToTarget(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return ACTION_NO_ANIM;
    ActionChain_Clear(&plan->chain);
    ActionChainEntry *e = AppendAtRate(plan, 0);
    if (e) AnimInfo_SetTurn(&e->anim, -Angle_Wrap(Footballer_GetTargetHeading(f) - Footballer_GetEndHeading(f)));
    SetStartMode(plan, 5);
    return 0;
}

void ActionAnim_ResetPassResult(PassResult *r)
{
    if (!r) return;
    *r = PassResult{};
    // These defaults are not zero, so they must follow the full reset, which would wipe them.
    r->receiver = ManRef{-1, -1};
    r->turnClass = 4;
    r->passKind = 3;
    r->foot = 4;
}

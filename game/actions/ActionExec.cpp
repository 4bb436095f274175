/*
 * Turns the one request or action a man may start now into a plan and starts it. RunPending
 * chooses the code and clears its pending mark, then Execute dispatches it to a handler, which
 * either builds entries in plan->chain, answers an animation id, or does both. Ball moves are
 * fitted to the ball between the handler and any follow-up, so the chain must be complete before
 * the fit. A failed fit drops the ball holder and skips the follow-up, but the plan still goes on.
 * Back in RunPending a chain with entries wins over the returned id.
 */
#include "game/actions/ActionExec.h"

#include "game/actions/ActionAnim.h"
#include "game/actions/ActionAttr.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/PassChoice.h"
#include "game/actions/PowerKick.h"
#include "game/actions/Run.h"
#include "game/actions/Shield.h"
#include "game/actions/ActionHooks.h"
#include "game/common/Tweak.h"
#include "game/characters/AnimFlags.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/ManAnim.h"
#include "game/match/Attributes.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

int ActionExec_FitKick(ChainMeasure *m, ActionPlan *plan, Footballer *f, int flags)
{
    // The last argument is turnToBall, 0 for every kick fitted here. With bit 0 of flags set, a
    // contact more than 1.5 m off in x or z fails, and the chain keeps the shape the handler gave
    // it.
    const int ok = ActionChain_FitToTarget(m, plan, f, flags, 0);
    if (!ok) Possession_ClearHolder();
    return ok;
}

namespace {

// The kick rows: the handler's chain fitted to the predicted ball; on
// success the row's follow-up (a pass start, the strike at goal).
int FitKickRow(ActionPlan *plan, Footballer *f, int flags)
{
    // Scratch only: the fit fills the measure and it is dropped on return, since the rows need
    // just the yes or no.
    ChainMeasure m;
    return ActionExec_FitKick(&m, plan, f, flags);
}

// Rows call this before their handler, so the note is made whether or not the fit later succeeds.
// The attribute number is passed on as it is.
void Note(const Footballer *f, int attribute) { ActionHooks_Get()->gkSaveDecisionNoteKick(f, attribute); }

// Goes by team and slot and is asked afresh each time, so a change of control counts from the next
// code executed.
int IsHuman(const Footballer *f)
{
    return ActionHooks_Get()->activeManIsHumanControlled(Footballer_GetTeam(f), Footballer_GetSlot(f));
}

// The shot rows of the computer and of the aimed shot: the aim target by
// the stick, then the aimed kick.
int AimShot(ActionPlan *plan, BallState *ball, Footballer *f, float power, int mode)
{
    // Filled by the next call and read by the aimed shot through a pointer, so the two calls must
    // stay in this order. It need not outlive this function.
    ShotAimTarget aim;
    ActionHooks_Get()->shotAimComputeTarget(f, &aim, 16);
    const int attribute = Attributes_Get(Footballer_GetId(f), 7, 1);
    return ActionHooks_Get()->shotAimAimShot(plan, ball, f, attribute, power, 0, 0.0f, &aim, mode);
}

// The watch hears of the shot only after a fit within 1.5 m, and it receives the plan with the
// fitted chain. A missed fit drops the holder and reports nothing.
void ShotWatch(Footballer *f, int anim, ActionPlan *plan)
{
    if (FitKickRow(plan, f, 1)) ActionHooks_Get()->gkShotWatchOnShot(f, anim, plan);
}

} // namespace

// The start mode sits in bits 5 to 12 of the flags and is read without testing
// ACTIONPLAN_HAS_MODE. For example, flags 0x0020 give 0x0020 >> 5 = 1, which fits the chain from
// where the man stands.
int ActionExec_FitDirected(ChainMeasure *m, ActionPlan *plan, Footballer *f)
{
    // The handler may have written a start mode without marking it given.
    const int startMode = (plan->flags >> 5) & 0xff;
    const int ok = ActionChain_FitDirected(m, &plan->chain, f, startMode, plan->exitSector);
    if (!ok) Possession_ClearHolder();
    return ok;
}

namespace {

void DirectedRow(ActionPlan *plan, Footballer *f)
{
    ChainMeasure m;
    ActionExec_FitDirected(&m, plan, f);
}

} // namespace

// Returns an id only for rows that have one. Rows that work purely through the plan leave
// ACTION_NO_ANIM, and the caller then relies on the chain having entries. Every row breaks to the
// common end rather than returning, because the executed code is reported there.
int ActionExec_Execute(ActionPlan *plan, BallState *ball, Footballer *f, int32_t code)
{
    int anim = ACTION_NO_ANIM;
    // Without a ball the man's own position stands in, which keeps the turn, face and settle rows
    // from reading through null. The other rows pass the ball pointer on unchanged.
    const Vector4 *ballPosition = ball ? &ball->position : Footballer_GetPosition(f);
    switch (code) {
    case ACTION_PASS_REQUEST:
    case ACTION_PASS:
        Note(f, 8);
        anim = ActionHooks_Get()->passTargetExecPass(plan, ball, f);
        // The pass starts only once the fit has placed the contact on the ball. On failure the
        // kick animation is still played, but no pass begins.
        if (FitKickRow(plan, f, 1)) ActionHooks_Get()->passTargetStartPass(f, plan);
        break;
    case ACTION_PASS_TO_RECEIVER:
        Note(f, 8);
        anim = PassChoice_PassToTarget(plan, ball, f);
        if (FitKickRow(plan, f, 1)) {
            // The receiver is committed before the pass starts and only after a good fit, so a
            // failed fit leaves the choice uncommitted.
            PassChoice_CommitReceiver(f);
            ActionHooks_Get()->passTargetStartPass(f, plan);
        }
        break;
    case ACTION_ONE_TWO_PASS_FIRST:
    case ACTION_PASS_FIRST:
        Note(f, 8);
        anim = PassChoice_ExecPrimaryPass(plan, ball, f);
        if (FitKickRow(plan, f, 1)) PassChoice_StartPass(f);
        break;
    case ACTION_ONE_TWO_PASS_SECOND:
    case ACTION_PASS_SECOND:
        Note(f, 8);
        anim = PassChoice_ExecSecondaryPass(plan, ball, f);
        if (FitKickRow(plan, f, 1)) PassChoice_StartPass(f);
        break;
    case ACTION_POWER_KICK:
    case ACTION_POWER_KICK_RELEASE:
        Note(f, 7);
        anim = KickExec_PowerKick(plan, ball, f, ActionHooks_Get()->powerBarGetPower(Footballer_GetTeam(f)));
        if (FitKickRow(plan, f, 1)) PowerKick_StartPass(f);
        break;
    case ACTION_CROSS:
    case ACTION_CROSS_RELEASE:
    case ACTION_CROSS_VARIANT:
    case ACTION_CROSS_VARIANT_RELEASE:
        Note(f, 9);
        anim = KickAction_Cross(plan, ball, f, code);
        Possession_ClearPassState();
        // The result is not needed because a cross has no follow-up here, but the call still
        // matters: it moves the contact onto the ball, and drops the holder if it can't.
        FitKickRow(plan, f, 1);
        break;
    case ACTION_SHOT:
    case ACTION_SHOT_RELEASE:
        Note(f, 7);
        // A human's one-shot request is dropped before his shot is built. A computer man instead
        // gets a computed aim and the team's bar power.
        if (IsHuman(f)) {
            ManAction_DropOneShotRequest(f);
            anim = KickAction_PowerShot(plan, ball, f);
        } else {
            anim = AimShot(plan, ball, f, ActionHooks_Get()->powerBarGetPower(Footballer_GetTeam(f)), SHOTAIM_MODE_NORMAL);
        }
        ShotWatch(f, anim, plan);
        break;
    case ACTION_AIMED_SHOT:
    case ACTION_AIMED_SHOT_RELEASE:
        Note(f, 9);
        // A human's aimed shot always goes at the same strength.
        anim =
            AimShot(plan, ball, f, IsHuman(f) ? 0.65f : ActionHooks_Get()->powerBarGetPower(Footballer_GetTeam(f)),
                    SHOTAIM_MODE_CHIP);
        ShotWatch(f, anim, plan);
        break;
    case ACTION_GOAL_STRIKE_BAR7:
    case ACTION_GOAL_STRIKE_BAR7_RELEASE:
    case ACTION_GOAL_STRIKE_ZONE6:
    case ACTION_GOAL_STRIKE_ZONE6_RELEASE:
    case ACTION_GOAL_STRIKE:
    case ACTION_GOAL_STRIKE_RELEASE: {
        Note(f, 7);
        // Carries one number from building the strike to carrying it out; it must live across the
        // fit between them.
        float value = 0.0f;
        anim = KickAction_Strike(plan, &value, ball, f);
        // Flags 0 switches off the 1.5 m check, so only an empty chain fails. A contact 2 m off is
        // still corrected and the strike goes ahead, where the other kicks would give up.
        if (FitKickRow(plan, f, 0)) KickAction_StrikeAtGoal(&value, ball, f);
        break;
    }
    case ACTION_POWER_SHOT_RELEASE:
        anim = KickAction_PowerShot(plan, ball, f);
        FitKickRow(plan, f, 1);
        break;
    case ACTION_CHALLENGE:
        Note(f, 11);
        // The setup works on the plan, so no id is returned and the man moves only if it left
        // entries in the chain. Aftertouch is armed for a human's challenge only.
        ActionHooks_Get()->challengeSetup(plan, ball, f);
        ActionHooks_Get()->tackleOutcomeRecordTackle(f);
        ActionHooks_Get()->selectionMarkChallenge(f);
        if (IsHuman(f)) ActionHooks_Get()->aftertouchArm(AFTERTOUCH_DEFLECT_TACKLE, f);
        break;
    case ACTION_SLIDE_TACKLE:
        Note(f, 11);
        ActionHooks_Get()->slideSetup(plan, ball, f);
        ActionHooks_Get()->tackleOutcomeRecordTackle(f);
        ActionHooks_Get()->selectionMarkChallenge(f);
        if (IsHuman(f)) ActionHooks_Get()->aftertouchArm(AFTERTOUCH_DEFLECT_SLIDE, f);
        break;
    case ACTION_RUN:
    case ACTION_RUN_SHIELDED:
    case ACTION_SPRINT:
    case ACTION_SPRINT_SHIELDED:
        anim = Run_HandleMove(plan, ball, f, code, 0);
        break;
    case ACTION_DRIBBLE:
    case ACTION_DRIBBLE_TURN:
        Note(f, 9);
        anim = Run_HandleMove(plan, ball, f, code, 0);
        // Needs both the handler's wish for a fit and a chain that was built; otherwise the
        // returned id is left to start the move.
        if (plan->fitWanted && plan->chain.built) DirectedRow(plan, f);
        break;
    case ACTION_SPRINT_DRIBBLE:
    case ACTION_SPRINT_DRIBBLE_FITTED:
        Note(f, 9);
        anim = Run_HandleMove(plan, ball, f, code, 0);
        if (anim != ACTION_NO_ANIM) {
            // The directed fit works on chain entries, so the move the handler answered is
            // appended at rate 1.0 first. The chain then has an entry and is what gets started,
            // not the returned id.
            ActionChain_AddAnimAtRate(&plan->chain, anim, 1.0f);
            DirectedRow(plan, f);
        }
        break;
    case ACTION_SPRINT_TURN:
    case ACTION_SPRINT_TURN_GO:
        Note(f, 9);
        anim = Run_ExecSprintTurn(plan, ball, f);
        if (plan->fitWanted && plan->chain.built) DirectedRow(plan, f);
        break;
    case ACTION_RUN_VARIANT:
    case ACTION_RUN_VARIANT_TURN:
    case ACTION_DEFENDER_RUN_VARIANT:
        Note(f, 9);
        // Same handler as the plain runs, told apart by the final argument, 1 instead of 0.
        anim = Run_HandleMove(plan, ball, f, code, 1);
        break;
    case ACTION_FIRST_TOUCH_DIRECTION:
        ManAction_TakeParams(plan, f);
        KickAction_FirstTouchDirection(plan, ball, f);
        anim = ACTION_ANIM_STICK_FIRST_TOUCH;
        break;
    case ACTION_LOOSE_BALL_DRIBBLE:
        anim = Run_HandleMove(plan, ball, f, code, 0);
        KickAction_ResetTouchRecords();
        // Unlike the dribble rows this does not ask fitWanted: any built chain is fitted, after
        // the touch records have been reset.
        if (plan->chain.built) DirectedRow(plan, f);
        break;
    case ACTION_STEP_TO_SPOT:
    case ACTION_STEP_TO_REACH:
    case ACTION_STEP_TO_REACH_CUT_IN:
    case ACTION_FACING_STEP:
    case ACTION_FACING_STEP_CUT_IN:
    case ACTION_SPRINT_TO_REACH:
    case ACTION_SPRINT_TO_REACH_CUT_IN:
    case ACTION_SPRINT_TO_REACH_AT_ONCE:
    case ACTION_RECEIVE_AT_REACH:
    case ACTION_RECEIVE_AT_REACH_CUT_IN:
        anim = ActionAnim_ExecReceive(plan, f, code);
        break;
    case ACTION_TRAP:
        anim = Run_ReceiveTrap(plan, ball, f);
        break;
    case ACTION_STEP_TOWARDS:
    case ACTION_STEP_TOWARDS_AT_ONCE:
        anim = ActionAnim_ChooseStepTowards(plan, f, code == ACTION_STEP_TOWARDS_AT_ONCE);
        break;
    case ACTION_TURN_STEP:
    case ACTION_TURN_STEP_CUT_IN:
        anim = ActionAnim_ChooseTurnStep(plan, f, code == ACTION_TURN_STEP_CUT_IN);
        break;
    case ACTION_TURN_TO_HEADING:
        anim = ActionAnim_TurnToTarget(plan, f);
        break;
    case ACTION_LOCOMOTION:
        anim = MoveChoice_Exec(plan, f);
        break;
    case ACTION_DEFENDER_RUN:
    case ACTION_DEFENDER_SPRINT:
    case ACTION_DEFENDER_RUN_TURN:
    case ACTION_DEFENDER_SPRINT_TURN:
        // With the tweak on, the defender's run goes through the receive handler under its own
        // code. With it off, the run handler is given ACTION_LOCOMOTION instead, while the report
        // at the end still names the original code.
        if (g_tweak.disableDefendersChallange) {
            ManAction_TakeParams(plan, f);
            anim = ActionAnim_ExecReceive(plan, f, code);
        } else {
            Note(f, 9);
            anim = Run_HandleMove(plan, ball, f, ACTION_LOCOMOTION, 0);
        }
        break;
    case ACTION_SHIELD_CONTEST_HELD:
    case ACTION_SHIELD_CONTEST_HELD_END:
    case ACTION_SHIELD_CONTEST_ROUND:
    case ACTION_SHIELD_CONTEST_ROUND_END:
    case ACTION_SHIELD_STANCE:
    case ACTION_SHIELD_CONTEST_LOST:
    case ACTION_SHIELD_NO_CONTEST:
        anim = Shield_ChooseAnim(f, code);
        break;
    case ACTION_TACKLE_ANIM:
        Note(f, 11);
        // The plan is taken over ready made, so no id is set and the chain alone decides what
        // plays.
        ActionHooks_Get()->tackleTakePlan(plan, f);
        ActionHooks_Get()->tackleOutcomeRecordTackle(f);
        break;
    case ACTION_REACTION_FIXED_A:
        anim = ACTIONEXEC_ANIM_CHALLENGE_REACTION_1;
        break;
    case ACTION_REACTION_FIXED_B:
        anim = ACTIONEXEC_ANIM_CHALLENGE_REACTION_2;
        break;
    case ACTION_REACTION_FIXED_C:
        anim = ACTIONEXEC_ANIM_CHALLENGE_REACTION_3;
        break;
    case ACTION_REACTION_REPORTED:
    case ACTION_REACTION_REPORTED_KEEP_CHAIN:
        // The report's move is appended (the chain resolves it to the
        // animation it plays); its resolved id is not a move of its own.
        anim = ActionHooks_Get()->challengeReportGetReactionMove(f);
        ActionChain_AddAnimAtRate(&plan->chain, anim, 1.0f);
        if (code == ACTION_REACTION_REPORTED_KEEP_CHAIN) plan->flags |= ACTIONPLAN_KEEP_CHAIN;
        break;
    case ACTION_RECOVER:
        ActionUpdate_Recover(plan, f, -1);
        break;
    case ACTION_IDLE_END_TURN:
        anim = ACTIONEXEC_ANIM_IDLE_END_TURN_A;
        break;
    case ACTION_IDLE_END_TURN_MIRRORED:
        anim = ACTIONEXEC_ANIM_IDLE_END_TURN_B;
        break;
    case ACTION_SET_PIECE_RUN_UP:
        ActionHooks_Get()->setPieceKickSideStep(f, plan);
        break;
    case ACTION_WAIT_THEN_PLAY:
        Run_FinishThenPlay(plan, f);
        break;
    case ACTION_PLAY_STEP:
        Run_PlayStepAnim(plan, f);
        break;
    case ACTION_STAND:
        anim = ACTION_ANIM_STAND;
        break;
    case ACTION_STAND_TAKER:
        anim = ACTION_ANIM_ON_THE_SPOT;
        break;
    case ACTION_SET_PIECE_IDLE:
        ActionHooks_Get()->setPieceKickStand(plan);
        break;
    case ACTION_TURN_TO_BALL:
        anim = Run_TurnTowards(plan, ballPosition, f);
        break;
    case ACTION_FACE_BALL_IDLE:
        Run_FaceAndIdle(&plan->chain, ballPosition, f);
        break;
    case ACTION_SETTLE:
        anim = Run_ChooseSettleAnim(plan, ballPosition, f, 1);
        break;
    case ACTION_KEEPER_SAVE:
        ActionHooks_Get()->gkSaveTakeChain(plan, f);
        break;
    case ACTION_KEEPER_PLAN:
        ActionHooks_Get()->gkPlanTakeChain(plan, f);
        // Contact preparation works on the chain just taken, so it must come second. The id is
        // played by itself only if the chain turns out empty.
        ActionHooks_Get()->gkActionPrepareContact(plan, ball, f);
        anim = ACTIONEXEC_ANIM_KEEPER_CHAIN;
        break;
    case ACTION_KEEPER_DISTRIBUTION:
        ActionHooks_Get()->gkPenaltyDiveTakeChain(plan, f);
        ActionHooks_Get()->gkActionPrepareContact(plan, ball, f);
        anim = ACTIONEXEC_ANIM_KEEPER_CHAIN;
        break;
    case ACTION_KEEPER_RECOVERY:
        ActionHooks_Get()->gkRecoverTakeChain(plan, f);
        ActionHooks_Get()->gkActionPrepareContact(plan, ball, f);
        anim = ACTIONEXEC_ANIM_KEEPER_RECOVERY_CHAIN;
        break;
    case ACTION_WALL_MEMBER:
        ActionHooks_Get()->freeKickWallExecute(&plan->chain, f);
        break;
    case ACTION_SET_PIECE_POSITION_STEP:
        ActionHooks_Get()->setPiecePosMemberAnim(plan, f);
        break;
    case ACTION_PENALTY_TAKER_READY:
        ActionHooks_Get()->setPieceKickPenaltyReady(plan);
        break;
    case ACTION_SET_PIECE_KICK:
        // Only a human's penalty is built by the kick code here; any other set-piece kick, and a
        // computer man's penalty, goes to the hook.
        if (SetPieceState_GetKickKind() == SETPIECEKICK_PENALTY && IsHuman(f)) anim = KickAction_PenaltyShot(plan, ball, f);
        else ActionHooks_Get()->setPieceKickKick(plan);
        break;
    case ACTION_THROW_IN_READY:
        anim = ACTIONEXEC_ANIM_THROW_IN_READY;
        break;
    case ACTION_THROW_IN_TURN_TO_AIM:
        ActionHooks_Get()->setPieceKickThrowerTurn(&plan->chain);
        break;
    case ACTION_THROW_IN_RUN_UP:
        ActionHooks_Get()->setPieceKickThrowRunUp(&plan->chain);
        break;
    case ACTION_BALL_IN_HANDS_STEP:
        ActionHooks_Get()->setPieceKickKeeperBounce(&plan->chain);
        break;
    case ACTION_KEEPER_HOLD_POSTURE:
        ActionHooks_Get()->keeperHoldPosture(plan);
        break;
    case ACTION_KEEPER_HOLD_TURN:
        ActionHooks_Get()->keeperHoldTurn(plan);
        break;
    case ACTION_SET_PIECE_RESTLESS:
        ActionHooks_Get()->setPieceKickRestless(plan);
        break;
    case ACTION_SET_PIECE_WALK_TO_BALL:
        ActionHooks_Get()->setPieceKickWalkToBall(&plan->chain);
        break;
    case ACTION_BALL_TAKEN:
        anim = Run_PlayFootedAnim(plan, f);
        break;
    case ACTION_BRAIN_PLAY_OPTION:
    case ACTION_BRAIN_TAKE_BALL:
    case ACTION_BRAIN_RECEIVER_TAKE:
    case ACTION_BRAIN_PLAY_AT_REACH:
        anim = ActionHooks_Get()->playerAIHandOverAction(plan, f, code);
        break;
    // An unlisted code starts nothing, yet it is still reported as executed and its pending mark
    // is already gone.
    default:
        break;
    }
    ActionRequest_OnExecuted(code, Footballer_GetTeam(f), Footballer_GetSlot(f));
    return anim;
}

// At most one code runs per call, and the request goes before the action. A refused request keeps
// its pending mark and lets the action have its turn; a refused action also stays pending and is
// tried again on a later call.
void ActionExec_RunPending(BallState *ball, Footballer *f)
{
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    ActionStartCheck check;
    int32_t code;
    ManAction_CheckRequest(&check, f);
    if (check.allowed) {
        code = ManAction_GetRequestCode(f);
        // Cleared before the handler runs, so a request raised by the handler itself is not wiped.
        ManAction_SetRequestPending(f, 0);
    } else {
        if (!ManAction_IsActionPending(f)) return;
        ManAction_CheckAction(&check, f);
        if (!check.allowed) return;
        code = ManAction_GetActionCode(f);
        ManAction_SetActionPending(f, 0);
    }
    plan.actionKind = KICKKIND_NONE;
    // Set before the dispatch, so a handler that reads the man's input sector finds the direction
    // belonging to this action.
    Footballer_SetInputSector(f, ManAction_GetDirection(f));
    const int anim = ActionExec_Execute(&plan, ball, f, code);
    // A tackle, slide or challenge names its challenge in the plan's handler
    // words; the footballer takes it with the plan.
    ActionPlan_TakeChallengeWords(&plan);
    if (ActionAttr_HasStartMode(ActionAttr_GetRow(code))) {
        // The old mode must be cleared first, since or-ing would mix the two: mode 1 (0x0020) with
        // mode 2 (0x0040) would read back as 3. This comes after the dispatch, so a directed fit
        // has already used the mode its handler left.
        plan.flags &= (uint16_t)~(0xff << 5);
        plan.flags |= (uint16_t)(ACTIONPLAN_HAS_MODE | (AnimFlags_ModeForFlag(check.decision) << 5));
    }
    // Tests the count and not `built`, because an append sets `built` even when it is refused.
    // With no entries and no id nothing starts, although the code has been used up.
    if (plan.chain.count > 0) {
        // A handed-over chain is started whole by the footballer's plan step.
        plan.chain.built = 1;
        // The plan lives on this function's stack, so whatever either call needs later has to be
        // copied before it returns.
        Footballer_StartActionChain(f, &plan);
        FootballerAnim_StartPlan(f, &plan);
    } else if (anim != ACTION_NO_ANIM) {
        // Handlers answer a move; the footballer resolves it to the animation
        // it plays when his begin step starts it.
        Footballer_StartActionAnim(f, anim, &plan);
        FootballerAnim_StartAction(f, anim, &plan);
    }
}

void ActionExec_Update(BallState *ball, Footballer *f)
{
    // Only the man is checked here; the ball may be null and is handed on as it is.
    if (f) ActionExec_RunPending(ball, f);
}

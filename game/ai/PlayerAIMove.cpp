/*
 * Turns the AI's decisions into requests on the action system: a plan kind becomes a target, a
 * heading, scales and a movement request, and a play option becomes an animation in an action
 * plan. A move first passes a check that may leave the man to his human player, then a downgrade
 * of sprints, and only then posts its request. A play runs in two stages that both read the man's
 * play option: executing it fills the plan, and committing it does the follow-up and settles his
 * play state. The receiver stored while executing a pass is read back by the commit, so that order
 * matters.
 */
#include "game/ai/PlayerAIMove.h"
#include "game/ai/PlayerAIThink.h"

#include <cmath>

#include "game/actions/Action.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManState.h"
#include "game/actions/PassChoice.h"
#include "game/actions/PowerKick.h"
#include "game/characters/Man.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/OnBallEval.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/control/PowerBar.h"
#include "game/control/Selection.h"
#include "game/control/ShotAim.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

namespace {

constexpr float kRadToDeg = 57.295779513f;

// The range test relies on the kinds from face to turn-step-now having consecutive values, so a
// kind inserted between them joins the group. The result picks the animation table in
// PlayerAI_ApproachAnim.
bool IsMoveToTargetKind(int kind)
{
    return (kind >= PLAYERAI_KIND_FACE && kind <= PLAYERAI_KIND_TURN_STEP_NOW) || kind == PLAYERAI_KIND_APPROACH ||
           kind == PLAYERAI_KIND_APPROACH_NOW;
}

bool IsHuman(const Footballer *f) { return ActiveMan_IsHumanControlled(Footballer_GetTeam(f), Footballer_GetSlot(f)); }

// Teams are numbered 0 and 1, so 1 - team is the opponent. The team is only compared once some
// team is known to have the ball.
bool OtherTeamHasBall(int team) { return Possession_HasTeamPossession() && Possession_GetTeam() == 1 - team; }

const BallState *Ball() { return MatchEntities_GetBall(); }

bool BallIsHigh()
{
    const BallState *ball = Ball();
    return ball && Ball_IsAbove(ball, g_tweak.heightOfFuturePoint);
}


void SetTarget(Footballer *f, const Vector4 *target)
{
    // The caller's w is replaced by 1, so a target built as a direction or with an unset w still
    // goes in as a point.
    const Vector4 t = {target->x, target->y, target->z, 1.0f};
    Footballer_SetTargetPosition(f, &t);
}

void ApplyScales(Footballer *f, const PlayerAIMoveScales *scales)
{
    // Missing scales, or scales not marked as set, leave whatever the man already has in force.
    if (!scales || !scales->set) return;
    Footballer_SetMoveSpeedScale(f, scales->speed);
    Footballer_SetMoveScale2(f, scales->second);
}

// Flat offset from the man to the target, with the height dropped and the length not normalised: a
// man at (2, 0, 3) with a target at (5, 1, 7) gets (3, 0, 4), which is 5 long.
Vector4 DirectionTo(const Footballer *f, const Vector4 *target)
{
    const Vector4 *p = Footballer_GetPosition(f);
    return Vector4{target->x - p->x, 0.0f, target->z - p->z, 1.0f};
}

// Step 2 of the move: true when the man is left to his player (only his
// target and heading are set).
bool LeftToPlayer(Footballer *f, int kind, const Vector4 *target, float heading)
{
    const int team = Footballer_GetTeam(f);
    // Any assistance flag at all keeps the move with the AI, for example 0x10 while his own team
    // has the ball.
    if (!PlayerAI_UseLooseBallAssist(f, team) || PlayerAI_GetAssistFlags(f) != 0) return false;
    if (Footballer_GetBrainState(f) == BRAIN_AFTER_TOUCH ||
        (kind >= PLAYERAI_KIND_FACE && kind <= PLAYERAI_KIND_TURN_STEP_NOW))
        return false;
    // The angle is how far, in degrees, the player's direction may stray from the way to the ball
    // before the man is left to him. A larger value therefore means more help from the AI.
    float angle = OtherTeamHasBall(team) ? g_tweak.autoHomeAssistAngle : g_tweak.looseBallAssistAngle;
    const bool human = IsHuman(f);
    bool leave = false;
    // For a human-controlled man a high ball settles the matter at once, without looking at
    // distances or at the stick.
    if (g_tweak.looseBallAirAssist && human && BallIsHigh()) {
        leave = true;
    } else {
        const PlayerAIRecord *r = PlayerAI_GetRecord(f);
        const Vector4 *p = Footballer_GetPosition(f);
        if (r && r->reachable) {
            const float dx = r->reachPoint.x - p->x, dz = r->reachPoint.z - p->z;
            const float d = std::sqrt(dx * dx + dz * dz);
            // The closer the reach point, the more deviation is allowed, which replaces the tweak
            // value: a flat distance of 4.5 gives 180 degrees and 5.5 gives 90. From 6 on, or with
            // no reachable point, the tweak angle stands.
            if (d < 4.0f) angle = 270.0f;
            else if (d < 5.0f) angle = 180.0f;
            else if (d < 6.0f) angle = 90.0f;
        }
        const BallState *ball = Ball();
        float ballDistance = 0.0f;
        if (ball) {
            const float bx = ball->position.x - p->x, bz = ball->position.z - p->z;
            ballDistance = std::sqrt(bx * bx + bz * bz);
        }
        // A man within 3 of the ball stays with the AI whatever the stick says. With no ball the
        // distance stays 0, which has the same effect.
        if (human && ballDistance > 3.0f) {
            Vector4 stick;
            // When the selection yields no target point there is no direction to compare, and the
            // man is left to his player.
            if (!Selection_GetTargetPoint(f, &stick)) {
                leave = true;
            } else {
                const BallPathPoint *start = BallPath_GetPoint(0);
                const Vector4 way = start ? Vector4{start->position.x - p->x, 0.0f, start->position.z - p->z, 0.0f}
                                          : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
                // Both headings are taken in the x-z plane and their difference is wrapped before
                // the comparison, so directions on either side of the half-turn count as close. A
                // way of (0, 1) against a stick of (1, 0) is 90 degrees off: that leaves the man
                // to his player under an allowance of 60 but not under 180.
                const float off = Angle_Wrap(std::atan2(way.z, way.x) - std::atan2(stick.z, stick.x));
                leave = std::fabs(off) * kRadToDeg > angle;
            }
        }
    }
    if (!leave) return false;
    SetTarget(f, target);
    Footballer_SetTargetHeading(f, heading);
    return true;
}

// These are the options whose shot PlayerAI_CommitPlay reports to the goalkeeper's shot watch. The
// power shot and the power kicks are not among them.
bool RemembersShot(int option)
{
    return option == PLAYOPTION_SHOT || option == PLAYOPTION_AIMED_SHOT || option == PLAYOPTION_FALLBACK_SHOT;
}

int AimedShot(ActionPlan *plan, BallState *ball, Footballer *f, float power, int mode)
{
    // The aim is worked out into a local first, because ShotAim_AimShot takes it as input together
    // with the shooter's attribute.
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 16);
    const int attribute = Attributes_Get(Footballer_GetId(f), 7, 1);
    return ShotAim_AimShot(plan, ball, f, attribute, power, 0, 0.0f, &aim, mode);
}

} // namespace

int PlayerAI_GetAssistFlags(const Footballer *f)
{
    if (!f) return 0;
    const int team = Footballer_GetTeam(f);
    if (PadSlot_CountTeamPads(team) <= 0) return 0;
    const int throwIn = SetPieceState_GetRestartType() == RESTART_THROW_IN;
    // The branches exclude each other, so the result is one of 0, 0x10, 0x11, 0x4 or 0x8. Only the
    // receiver bit is ever combined with another.
    int flags = 0;
    if (Possession_HasTeamPossession() && Possession_GetTeam() == team) {
        flags |= 0x10;
        if (Footballer_GetBrainState(f) == BRAIN_RECEIVER) flags |= 0x1;
    } else if (throwIn && Selection_GetSetPieceFlag(f)) {
        flags |= 0x4;
    } else {
        const BallState *ball = Ball();
        // The set-piece flag is kept per side rather than per team, hence the conversion. At a
        // throw-in, a side with that flag gets no loose-ball help.
        const bool teamSetPiece = throwIn && Selection_GetTeamSetPieceFlag(MatchEntities_TeamToSide(team));
        if (ball && !teamSetPiece && !Ball_HasBouncedSinceKick(ball) && !Possession_HasHolder() &&
            Possession_IsNoTeamInPossession() && BallIsHigh())
            flags |= 0x8;
    }
    return flags;
}

int PlayerAI_ExecuteMove(Footballer *f, int kind, const Vector4 *target, float heading,
                         const PlayerAIMoveScales *scales, int /*extraFrames*/)
{
    if (!f || !target) return 0;
    // This comes before the check for the human player, so a man who is then left to his player
    // has also lost his pending request, unless it is one of the codes kept here.
    if (ManAction_IsRequestPending(f)) {
        // Slide-tackle style requests survive a move.
        switch (ManAction_GetRequestCode(f)) {
        case ACTION_CHALLENGE: case ACTION_SLIDE_TACKLE: case ACTION_UNUSED_56: case ACTION_BALL_TAKEN: break;
        default: ManAction_SetRequestPending(f, 0); break;
        }
    }
    if (LeftToPlayer(f, kind, target, heading)) return 0;
    if (kind >= PLAYERAI_KIND_SPRINT && kind <= PLAYERAI_KIND_SPRINT_FAST) {
        const ManRef id = Footballer_GetId(f);
        const int side = MatchEntities_TeamToSide(id.team);
        // Energy is a float, so a tiny remainder counts as empty instead of testing for exactly 0.
        const bool tired = Condition_GetSprintEnergy(id.team, id.slot) <= 0.0001f;
        const bool held = Selection_SideHasRecord(side) && !Selection_FindTeamFlag9(side);
        // The downgrade keeps the urgency of the kind: sprint and sprint-to-path become the plain
        // run, while sprint-now and sprint-fast become run-now. It has to happen before the
        // switch, which then handles the man as an ordinary runner.
        if (tired || held)
            kind = (kind == PLAYERAI_KIND_SPRINT || kind == PLAYERAI_KIND_SPRINT_TO_PATH) ? PLAYERAI_KIND_RUN
                                                                                           : PLAYERAI_KIND_RUN_NOW;
    }
    const Vector4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    switch (kind) {
    case PLAYERAI_KIND_FACE:
        // Facing clears the request without looking at its code, so even a slide tackle that
        // survived the check above ends here.
        ManAction_SetRequestPending(f, 0);
        SetTarget(f, target);
        Footballer_SetTargetHeading(f, heading);
        Action_Request118(f);
        return ACTION_TURN_TO_HEADING;
    case PLAYERAI_KIND_STEP:
        SetTarget(f, target);
        Action_Request113(f);
        return ACTION_STEP_TOWARDS;
    case PLAYERAI_KIND_STEP_NOW:
        ManAction_SetRequestPending(f, 0);
        SetTarget(f, target);
        Action_Request114(f);
        // Two requests are posted in a row, and the target is set afresh before each. The value
        // returned stands for the second one.
        SetTarget(f, target);
        Action_Request113(f);
        return ACTION_STEP_TOWARDS;
    case PLAYERAI_KIND_TURN_STEP:
    case PLAYERAI_KIND_TURN_STEP_NOW:
        SetTarget(f, target);
        Footballer_SetTargetHeading(f, heading);
        if (kind == PLAYERAI_KIND_TURN_STEP) Action_Request115(f);
        else Action_Request116(f);
        return kind == PLAYERAI_KIND_TURN_STEP ? ACTION_TURN_STEP : ACTION_TURN_STEP_CUT_IN;
    case PLAYERAI_KIND_WAIT:
    case PLAYERAI_KIND_WAIT_NOW:
        ApplyScales(f, scales);
        SetTarget(f, target);
        // Waiting passes a zero direction, since the man has nowhere to run; the target is still
        // set.
        if (kind == PLAYERAI_KIND_WAIT) Action_Request111(f, &zero);
        else Action_Request112(f, &zero);
        return kind == PLAYERAI_KIND_WAIT ? ACTION_RECEIVE_AT_REACH : ACTION_RECEIVE_AT_REACH_CUT_IN;
    case PLAYERAI_KIND_RUN:
    case PLAYERAI_KIND_RUN_NOW: {
        ApplyScales(f, scales);
        SetTarget(f, target);
        const Vector4 dir = DirectionTo(f, target);
        if (kind == PLAYERAI_KIND_RUN) Action_Request100(f, &dir);
        else Action_Request101(f, &dir);
        return kind == PLAYERAI_KIND_RUN ? ACTION_STEP_TO_REACH : ACTION_STEP_TO_REACH_CUT_IN;
    }
    case PLAYERAI_KIND_APPROACH:
    case PLAYERAI_KIND_APPROACH_NOW:
        // Approaching resets both scales to 1 and ignores the scales argument, so a slower or
        // faster setting from an earlier move does not carry over.
        Footballer_SetMoveSpeedScale(f, 1.0f);
        Footballer_SetMoveScale2(f, 1.0f);
        SetTarget(f, target);
        Footballer_SetTargetHeading(f, heading);
        ManAction_PostAction(f, kind == PLAYERAI_KIND_APPROACH ? ACTION_FACING_STEP : ACTION_FACING_STEP_CUT_IN);
        return kind == PLAYERAI_KIND_APPROACH ? ACTION_FACING_STEP : ACTION_FACING_STEP_CUT_IN;
    case PLAYERAI_KIND_SPRINT:
    case PLAYERAI_KIND_SPRINT_NOW:
    case PLAYERAI_KIND_SPRINT_TO_PATH:
    case PLAYERAI_KIND_SPRINT_FAST: {
        SetTarget(f, target);
        ApplyScales(f, scales);
        const Vector4 dir = DirectionTo(f, target);
        if (kind == PLAYERAI_KIND_SPRINT_NOW) {
            Action_Request107(f, &dir);
            return ACTION_SPRINT_TO_REACH_CUT_IN;
        }
        if (kind == PLAYERAI_KIND_SPRINT_FAST) {
            Action_Request108(f, &dir);
            return ACTION_SPRINT_TO_REACH_AT_ONCE;
        }
        // Plain sprint and sprint-to-path share this request; the two kinds differ only in what
        // the caller chose as the target.
        Action_Request106(f, &dir);
        return ACTION_SPRINT_TO_REACH;
    }
    case PLAYERAI_KIND_TRAP: {
        // The trap uses the target only for its direction and leaves the man's stored target
        // position as it was.
        ManAction_SetRequestPending(f, 0);
        const Vector4 dir = DirectionTo(f, target);
        Action_Request109(f, &dir);
        return ACTION_TRAP;
    }
    // Nothing is posted for other kinds, but a pending request may already have been dropped
    // above.
    default:
        return 0;
    }
}

int PlayerAI_ExecutePlayOption(ActionPlan *plan, Footballer *f)
{
    if (!plan || !f) return 0;
    BallState *ball = MatchEntities_GetBall();
    const int team = Footballer_GetTeam(f);
    const int option = Footballer_GetPlayOption(f);
    // The fallback shot and power kick use a fixed power of 0.8 and do not read the team's power
    // bar.
    const float power = (option == PLAYOPTION_FALLBACK_SHOT || option == PLAYOPTION_FALLBACK_POWER_KICK)
                            ? 0.8f
                            : PowerBar_GetPower(team);
    switch (option) {
    case PLAYOPTION_PASS:
    case PLAYOPTION_FALLBACK_PASS: {
        // The pass target has to be refreshed before PassTarget_ExecPass runs; the tweak only
        // decides which of the two updates does it.
        if (g_tweak.throughReceivers) PassTarget_UpdateForAI(f);
        else PassTarget_UpdateForHolder(f);
        const int anim = PassTarget_ExecPass(plan, ball, f);
        if (PassTarget_HasReceiver()) {
            const ManRef *receiver = PassTarget_GetReceiver();
            PlayerAI_SetPassReceiver(receiver->team, receiver->slot);
        } else {
            // Slot -1 records that this pass has no receiver, so the commit does not pick up one
            // left from an earlier pass.
            PlayerAI_SetPassReceiver(team, -1);
        }
        return anim;
    }
    case PLAYOPTION_POWER_KICK:
    case PLAYOPTION_FALLBACK_POWER_KICK:
        return KickExec_PowerKick(plan, ball, f, power);
    case PLAYOPTION_SHOT:
    case PLAYOPTION_FALLBACK_SHOT:
        // A human's shot goes out as a power shot and returns 0, so a caller cannot read 0 as
        // proof that nothing was played.
        if (IsHuman(f)) {
            KickAction_PowerShot(plan, ball, f);
            return 0;
        }
        return AimedShot(plan, ball, f, power, SHOTAIM_MODE_NORMAL);
    case PLAYOPTION_AIMED_SHOT:
        return AimedShot(plan, ball, f, PowerBar_GetPower(team), SHOTAIM_MODE_CHIP);
    case PLAYOPTION_STRIKE_A:
    case PLAYOPTION_STRIKE_B:
    case PLAYOPTION_STRIKE_C: {
        float value = 0.0f;
        return KickAction_Strike(plan, &value, ball, f);
    }
    case PLAYOPTION_PRIMARY_PASS:
        PassChoice_UpdateCandidates(f);
        return PassChoice_ExecPrimaryPass(plan, ball, f);
    case PLAYOPTION_SECONDARY_PASS:
        return PassChoice_ExecSecondaryPass(plan, ball, f);
    case PLAYOPTION_CROSS_A:
    case PLAYOPTION_CROSS_B:
    case PLAYOPTION_CROSS_C:
        // The three cross options play the first-time crosses in code order.
        static_assert(ACTION_SPARE_KICK_FIRST_TIME == ACTION_CROSS_VARIANT_FIRST_TIME + 1 &&
                      ACTION_CROSS_FIRST_TIME == ACTION_CROSS_VARIANT_FIRST_TIME + 2);
        // The offset relies on the three cross options being consecutive as well: the second gives
        // ACTION_SPARE_KICK_FIRST_TIME and the third ACTION_CROSS_FIRST_TIME.
        return KickAction_Cross(plan, ball, f, ACTION_CROSS_VARIANT_FIRST_TIME + (option - PLAYOPTION_CROSS_A));
    case PLAYOPTION_PASS_TO_TARGET: {
        const int anim = PassChoice_PassToTarget(plan, ball, f);
        // Here the pass is queued while executing, unlike the ordinary pass, which is queued by
        // PlayerAI_CommitPlay.
        if (PassTarget_HasReceiver()) PassTarget_QueuePass(f, *PassTarget_GetReceiver());
        return anim;
    }
    case PLAYOPTION_POWER_SHOT:
        return KickAction_PowerShot(plan, ball, f);
    default:
        return 0;
    }
}

void PlayerAI_CommitPlay(Footballer *f, ActionPlan *plan)
{
    if (!f) return;
    // A man in any other play state skips the follow-up and goes straight to
    // PlayerAI_DropStalePlay.
    if (Footballer_GetPlayState(f) == PLAYSTATE_PLAYING) {
        const int team = Footballer_GetTeam(f);
        if (PowerBar_IsEnabled(team)) PowerBar_ShowAfterKick(team);
        const int option = Footballer_GetPlayOption(f);
        switch (option) {
        case PLAYOPTION_PASS:
            // The slot is the one PlayerAI_ExecutePlayOption stored for this team, and may be -1
            // when the pass found no receiver.
            PassTarget_QueuePass(f, ManRef{team, PlayerAI_GetPassReceiver(team)});
            break;
        case PLAYOPTION_POWER_KICK:
            PowerKick_QueuePass(f);
            break;
        case PLAYOPTION_STRIKE_A:
        case PLAYOPTION_STRIKE_B:
        case PLAYOPTION_STRIKE_C: {
            float value = 0.0f;
            KickAction_StrikeAtGoal(&value, MatchEntities_GetBall(), f);
            break;
        }
        case PLAYOPTION_PRIMARY_PASS:
        case PLAYOPTION_SECONDARY_PASS:
            PassChoice_QueuePass(f);
            break;
        case PLAYOPTION_CROSS_A:
        case PLAYOPTION_CROSS_B:
        case PLAYOPTION_CROSS_C:
            Possession_ClearPassState();
            break;
        case PLAYOPTION_PASS_TO_TARGET:
            PassChoice_CommitReceiver(f);
            break;
        default:
            // The shot is reported with the last animation entry of the chain, entry 2 of a chain
            // of 3. The count check keeps the index from becoming -1 on an empty chain.
            if (RemembersShot(option) && plan && plan->chain.count > 0)
                GKShotWatch_OnShot(f, plan->chain.entries[plan->chain.count - 1].requestedId, plan);
            break;
        }
        MatchEntities_ClearChaserFlag(team);
        MatchEntities_ClearKeeperMode(team);
        // This comes after the switch because the option's own case is what queues the pass to be
        // started.
        Possession_StartQueuedPass();
    }
    PlayerAI_DropStalePlay(f);
}

void PlayerAI_DropStalePlay(Footballer *f)
{
    if (!f) return;
    if (Footballer_GetPlayState(f) == PLAYSTATE_ABOUT_TO_PLAY) {
        const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
        const int option = Footballer_GetPlayOption(f);
        // The request is armed first and then read back to see whether it took. The buffer is
        // looked up by the slot controlling the man, so team, slot, state and code must all match
        // before his play is kept.
        ActionRequest_ArmBuffered(option, team, slot);
        const BufferedRequest *r = ActionRequest_GetBuffered(team, ActiveMan_GetSlotOfMan(team, slot));
        const bool took = r && r->team == team && r->slot == slot && r->state == 2 &&
                          r->code == ActionRequest_CodeOfPlayOption(option);
        if (took) return;
    }
    // Reached by a man who is not about to play, and by one whose request did not take.
    Footballer_ClearPlayState(f, 0);
}

void PlayerAI_StoreEvaluatedPlan(Footballer *f, PlayerAIRecord *r, int fit)
{
    if (!f || !r) return;
    // The plan is edited in place inside the record, so the chain is cleared before the new
    // animation is added; otherwise the old entries would stay in front of it.
    ActionPlan &plan = r->plan;
    const int anim = OnBallEval_GetPlannedAnim(f);
    ActionChain_Clear(&plan.chain);
    r->plannedAnim = anim;
    ActionChain_AddAnimAtRate(&plan.chain, anim, OnBallEval_GetPlannedRate(f));
    const Man *man = Footballer_GetMan(f);
    ChainMeasure m{};
    // A height of 1.8 stands in when the footballer has no man to measure.
    ActionChain_Measure(&m, &plan.chain, man ? Man_GetHeight(man) : 1.8f);
    if (fit) {
        ActionChain_FitPlanned(&m, &plan.chain, f, OnBallEval_GetSampleTime(f), OnBallEval_GetContactHeading(f));
    } else if (plan.chain.count > 0) {
        // Without fitting, the plan's animation is copied from the chain, guarded in case the
        // animation could not be added.
        plan.params.anim = plan.chain.entries[0].anim;
    }
    PlayerAI_StorePlan(r, &plan);
    if (Footballer_IsAboutToPlay(f)) Footballer_AdvancePlayState(f);
}

void PlayerAI_HandOverEvaluated(Footballer *f, ActionPlan *plan)
{
    if (!f) return;
    ManAction_SetRequestPending(f, 0);
    Action_Request261(f);
    PlayerAI_CommitPlay(f, plan);
}

void PlayerAI_ScheduleBallGuide(Footballer *f)
{
    if (!f) return;
    const int anim = OnBallEval_GetPlannedAnim(f);
    Vector4 target;
    OnBallEval_GetTargetPoint(f, &target);
    ActionChain chain{};
    ActionChain_Clear(&chain);
    // The chain is a local used only for measuring, at normal rate and not at the evaluation's
    // planned rate. If the animation cannot be added there is no contact to measure and the ball
    // is left alone.
    if (!ActionChain_AddAnimAtRate(&chain, anim, 1.0f)) return;
    Man *man = Footballer_GetMan(f);
    ChainMeasure m{};
    ActionChain_Measure(&m, &chain, man ? Man_GetHeight(man) : 1.8f);
    // Contact height minus target height: contact at 1.2 and a target at 0.9 give 0.3, so the ball
    // is guided up. A gap above 2.5 either way is not shortened to the limit; no guide is
    // scheduled at all.
    const float dy = m.contactDisplacement.y - target.y;
    if (std::fabs(dy) > 2.5f) return;
    BallGuide_Schedule(0.0f, dy, 0.0f, 0, m.contactTime, man);
}

int PlayerAI_ApproachAnim(int planKind, int heightClass)
{
    // By height class 0..4; class 0 is the plain ball-meeting run (584) or
    // sprint (574).
    static const int kMoveToTarget[5] = {584, 602, 600, 590, 586};
    static const int kOther[5] = {574, 640, 636, 634, 632};
    // For height class 2, an approach kind gives 600 and a sprint gives 636.
    const int *table = IsMoveToTargetKind(planKind) ? kMoveToTarget : kOther;
    // Class 5 (and anything outside the tables) is the plain run.
    if (heightClass < 0 || heightClass > 4) return table[0];
    return table[heightClass];
}

int PlayerAI_AddApproachAnim(PlayerAIRecord *r)
{
    if (!r) return ACTION_NO_ANIM;
    const int anim = PlayerAI_ApproachAnim(r->planKind, r->heightClass);
    // The animation is added behind whatever the plan already holds; nothing is cleared here.
    ActionChain_AddAnim(&r->plan.chain, anim, 0);
    return anim;
}

int PlayerAI_AnyInState(int team, int32_t state) { return PlayerAI_FindFirstInState(team, state) ? 1 : 0; }

Footballer *PlayerAI_FindFirstInMask(int team, int32_t mask)
{
    if (team < 0 || team > 1) return nullptr;
    for (int slot = 0; slot < 11; slot++) {
        Footballer *f = MatchEntities_GetMan(team, slot);
        // Brain states are tested as bits, so one shared bit is enough: state 0x4 matches mask
        // 0x6, and a mask of 0 finds nobody. Empty slots are skipped and the lowest matching slot
        // wins.
        if (f && (Footballer_GetBrainState(f) & mask)) return f;
    }
    return nullptr;
}

int PlayerAI_AnyInMask(int team, int32_t mask) { return PlayerAI_FindFirstInMask(team, mask) ? 1 : 0; }

// With every bit set in the mask, any man whose brain state is not 0 counts.
int PlayerAI_AnyHasState(int team) { return PlayerAI_FindFirstInMask(team, ~0) ? 1 : 0; }

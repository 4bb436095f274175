#include "game/actions/ActionExec.h"

#include "game/actions/ActionAnim.h"
#include "game/actions/ActionAttr.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionPlan.h"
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
#include "game/ai/PlayerAI.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/Challenge.h"
#include "game/control/PassTarget.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/FootballerAnim.h"
#include "game/characters/ManAnim.h"
#include "game/control/PowerBar.h"
#include "game/control/ShotAim.h"
#include "game/control/Slide.h"
#include "game/control/Selection.h"
#include "game/control/Tackle.h"
#include "game/control/TackleOutcome.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKDistribution.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/Attributes.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/presentation/CutsceneActor.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/SetPieceAnim.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceWall.h"

void KickAction_ResetActionPlan(ActionPlan *plan)
{
    plan->flags &= (uint16_t)~0x1f;
    plan->kickClass = 0;
    plan->touchValue = 0;
    plan->fitWanted = 0;
    plan->resetNine = 9;
    plan->handlerWords[0] = 0;
    ActionChain_Clear(&plan->chain);
    plan->chain.built = 0;
    plan->params.anim.runtimeFlags = 0;
    plan->spare = 0;
    plan->kick = KickParams{};
}

int ActionExec_FitKick(ChainMeasure *m, ActionPlan *plan, Footballer *f, int flags)
{
    const int ok = ActionChain_FitToTarget(m, plan, f, flags, 0);
    if (!ok) Possession_ClearHolder();
    return ok;
}

namespace {

// The kick rows: the handler's chain fitted to the predicted ball; on
// success the row's follow-up (a pass start, the strike at goal).
int FitKickRow(ActionPlan *plan, Footballer *f, int flags)
{
    ChainMeasure m;
    return ActionExec_FitKick(&m, plan, f, flags);
}

void Note(const Footballer *f, int attribute) { GKSaveDecision_NoteKick(f, attribute); }

int IsHuman(const Footballer *f) { return ActiveMan_IsHumanControlled(Footballer_GetTeam(f), Footballer_GetSlot(f)); }

// The shot rows of the computer and of the aimed shot: the aim target by
// the stick, then the aimed kick.
int AimShot(ActionPlan *plan, BallState *ball, Footballer *f, float power, int mode)
{
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 16);
    const int attribute = Attributes_Get(Footballer_GetId(f), 7, 1);
    return ShotAim_AimShot(plan, ball, f, attribute, power, 0, 0.0f, &aim, mode);
}

void ShotWatch(Footballer *f, int anim, ActionPlan *plan)
{
    if (FitKickRow(plan, f, 1)) GKShotWatch_OnShot(f, anim, plan);
}

} // namespace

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

int ActionExec_Execute(ActionPlan *plan, BallState *ball, Footballer *f, int32_t code)
{
    int anim = ACTION_NO_ANIM;
    const Vector4 *ballPosition = ball ? &ball->position : Footballer_GetPosition(f);
    switch (code) {
    case 1:
    case 2:
        Note(f, 8);
        anim = PassTarget_ExecPass(plan, ball, f);
        if (FitKickRow(plan, f, 1)) PassTarget_StartPass(f, plan);
        break;
    case 3:
        Note(f, 8);
        anim = PassChoice_PassToTarget(plan, ball, f);
        if (FitKickRow(plan, f, 1)) {
            PassChoice_CommitReceiver(f);
            PassTarget_StartPass(f, plan);
        }
        break;
    case 4:
    case 6:
        Note(f, 8);
        anim = PassChoice_ExecPrimaryPass(plan, ball, f);
        if (FitKickRow(plan, f, 1)) PassChoice_StartPass(f);
        break;
    case 5:
    case 7:
        Note(f, 8);
        anim = PassChoice_ExecSecondaryPass(plan, ball, f);
        if (FitKickRow(plan, f, 1)) PassChoice_StartPass(f);
        break;
    case 8:
    case 9:
        Note(f, 7);
        anim = KickExec_PowerKick(plan, ball, f, PowerBar_GetPower(Footballer_GetTeam(f)));
        if (FitKickRow(plan, f, 1)) PowerKick_StartPass(f);
        break;
    case 10:
    case 11:
    case 13:
    case 14:
        Note(f, 9);
        anim = KickAction_Cross(plan, ball, f, code);
        Possession_ClearPassState();
        FitKickRow(plan, f, 1);
        break;
    case 15:
    case 16:
        Note(f, 7);
        if (IsHuman(f)) {
            ManAction_DropOneShotRequest(f);
            anim = KickAction_PowerShot(plan, ball, f);
        } else {
            anim = AimShot(plan, ball, f, PowerBar_GetPower(Footballer_GetTeam(f)), 0);
        }
        ShotWatch(f, anim, plan);
        break;
    case 17:
    case 18:
        Note(f, 9);
        // A human's aimed shot always goes at the same strength.
        anim = AimShot(plan, ball, f, IsHuman(f) ? 0.65f : PowerBar_GetPower(Footballer_GetTeam(f)), 2);
        ShotWatch(f, anim, plan);
        break;
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24: {
        Note(f, 7);
        float value = 0.0f;
        anim = KickAction_Strike(plan, &value, ball, f);
        if (FitKickRow(plan, f, 0)) KickAction_StrikeAtGoal(&value, ball, f);
        break;
    }
    case 51:
        anim = KickAction_PowerShot(plan, ball, f);
        FitKickRow(plan, f, 1);
        break;
    case 53:
        Note(f, 11);
        Challenge_Setup(plan, ball, f);
        TackleOutcome_RecordTackle(f);
        Selection_MarkChallenge(f);
        if (IsHuman(f)) Aftertouch_Arm(1, f);
        break;
    case 54:
        Note(f, 11);
        Slide_Setup(plan, ball, f);
        TackleOutcome_RecordTackle(f);
        Selection_MarkChallenge(f);
        if (IsHuman(f)) Aftertouch_Arm(0, f);
        break;
    case 75:
    case 76:
    case 79:
    case 125:
        anim = Run_HandleMove(plan, ball, f, code, 0);
        break;
    case 77:
    case 123:
        Note(f, 9);
        anim = Run_HandleMove(plan, ball, f, code, 0);
        if (plan->fitWanted && plan->chain.built) DirectedRow(plan, f);
        break;
    case 80:
    case 124:
        Note(f, 9);
        anim = Run_HandleMove(plan, ball, f, code, 0);
        if (anim != ACTION_NO_ANIM) {
            ActionChain_AddAnimAtRate(&plan->chain, anim, 1.0f);
            DirectedRow(plan, f);
        }
        break;
    case 83:
    case 84:
        Note(f, 9);
        anim = Run_ExecSprintTurn(plan, ball, f);
        if (plan->fitWanted && plan->chain.built) DirectedRow(plan, f);
        break;
    case 85:
    case 86:
    case 130:
        Note(f, 9);
        anim = Run_HandleMove(plan, ball, f, code, 1);
        break;
    case 96:
        ManAction_TakeParams(plan, f);
        KickAction_FirstTouchDirection(plan, ball, f);
        anim = ACTION_ANIM_STICK_FIRST_TOUCH;
        break;
    case 97:
        anim = Run_HandleMove(plan, ball, f, code, 0);
        KickAction_ResetTouchRecords();
        if (plan->chain.built) DirectedRow(plan, f);
        break;
    case 99:
    case 100:
    case 101:
    case 102:
    case 103:
    case 106:
    case 107:
    case 108:
    case 111:
    case 112:
        anim = ActionAnim_ExecReceive(plan, f, code);
        break;
    case 109:
        anim = Run_ReceiveTrap(plan, ball, f);
        break;
    case 113:
    case 114:
        anim = ActionAnim_ChooseStepTowards(plan, f, code == 114);
        break;
    case 115:
    case 116:
        anim = ActionAnim_ChooseTurnStep(plan, f, code == 116);
        break;
    case 118:
        anim = ActionAnim_TurnToTarget(plan, f);
        break;
    case 119:
        anim = MoveChoice_Exec(plan, f);
        break;
    case 128:
    case 129:
    case 131:
    case 132:
        if (g_tweak.disableDefendersChallange) {
            ManAction_TakeParams(plan, f);
            anim = ActionAnim_ExecReceive(plan, f, code);
        } else {
            Note(f, 9);
            anim = Run_HandleMove(plan, ball, f, 119, 0);
        }
        break;
    case 134:
    case 135:
    case 136:
    case 137:
    case 147:
    case 149:
    case 150:
        anim = Shield_ChooseAnim(f, code);
        break;
    case 138:
        Note(f, 11);
        Tackle_TakePlan(plan, f);
        TackleOutcome_RecordTackle(f);
        break;
    case 140:
        anim = ACTIONEXEC_ANIM_CHALLENGE_REACTION_1;
        break;
    case 141:
        anim = ACTIONEXEC_ANIM_CHALLENGE_REACTION_2;
        break;
    case 142:
        anim = ACTIONEXEC_ANIM_CHALLENGE_REACTION_3;
        break;
    case 143:
    case 144:
        anim = ChallengeReport_GetReactionAnim(f);
        ActionChain_AddAnimAtRate(&plan->chain, anim, 1.0f);
        if (code == 144) plan->flags |= ACTIONPLAN_KEEP_CHAIN;
        break;
    case 145:
        ActionUpdate_Recover(plan, f, -1);
        break;
    case 157:
        anim = ACTIONEXEC_ANIM_IDLE_END_TURN_A;
        break;
    case 158:
        anim = ACTIONEXEC_ANIM_IDLE_END_TURN_B;
        break;
    case 171:
        SetPieceAnim_RunUp(f, plan);
        break;
    case 217:
        Run_FinishThenPlay(plan, f);
        break;
    case 218:
        Run_PlayStepAnim(plan, f);
        break;
    case 221:
        anim = ACTION_ANIM_STAND;
        break;
    case 222:
        anim = ACTION_ANIM_ON_THE_SPOT;
        break;
    case 223:
        SetPieceAnim_Idle(plan);
        break;
    case 224:
        anim = Run_TurnTowards(plan, ballPosition, f);
        break;
    case 225:
        Run_FaceAndIdle(&plan->chain, ballPosition, f);
        break;
    case 228:
        anim = Run_ChooseSettleAnim(plan, ballPosition, f, 1);
        break;
    case 239:
        GKSave_TakeChain(plan, f);
        break;
    case 240:
        GKPlan_TakeChain(plan, f);
        GKAction_PrepareContact(plan, ball, f);
        anim = ACTIONEXEC_ANIM_KEEPER_CHAIN;
        break;
    case 241:
        GKDistribution_TakeChain(plan, f);
        GKAction_PrepareContact(plan, ball, f);
        anim = ACTIONEXEC_ANIM_KEEPER_CHAIN;
        break;
    case 242:
        GKRecover_TakeChain(plan, f);
        GKAction_PrepareContact(plan, ball, f);
        anim = ACTIONEXEC_ANIM_KEEPER_RECOVERY_CHAIN;
        break;
    case 243:
        SetPieceWall_MemberAnim(&plan->chain, f);
        break;
    case 244:
        SetPiecePos_MemberAnim(plan, f);
        break;
    case 245:
        SetPieceAnim_Step245(plan);
        break;
    case 246:
        if (SetPieceState_GetKickKind() == 11 && IsHuman(f)) anim = KickAction_PenaltyShot(plan, ball, f);
        else SetPieceAnim_Kick(plan);
        break;
    case 247:
        anim = ACTIONEXEC_ANIM_THROW_IN_READY;
        break;
    case 248:
        SetPieceAnim_Step248(&plan->chain);
        break;
    case 249:
        SetPieceAnim_Step249(&plan->chain);
        break;
    case 250:
        SetPieceAnim_Step250(&plan->chain);
        break;
    case 252:
        CutsceneActor_Step(plan);
        break;
    case 253:
        CutsceneActor_Turn(plan);
        break;
    case 255:
        SetPieceAnim_Step255(&plan->chain);
        break;
    case 256:
        SetPieceAnim_Step256(&plan->chain);
        break;
    case 260:
        anim = Run_PlayFootedAnim(plan, f);
        break;
    case 261:
    case 262:
    case 263:
    case 264:
        anim = PlayerAI_HandOverAction(plan, f, code);
        break;
    default:
        break;
    }
    ActionRequest_OnExecuted(code, Footballer_GetTeam(f), Footballer_GetSlot(f));
    return anim;
}

void ActionExec_RunPending(BallState *ball, Footballer *f)
{
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    ActionStartCheck check;
    int32_t code;
    ManAction_CheckRequest(&check, f);
    if (check.allowed) {
        code = ManAction_GetRequestCode(f);
        ManAction_SetRequestPending(f, 0);
    } else {
        if (!ManAction_IsActionPending(f)) return;
        ManAction_CheckAction(&check, f);
        if (!check.allowed) return;
        code = ManAction_GetActionCode(f);
        ManAction_SetActionPending(f, 0);
    }
    plan.actionKind = 0;
    Footballer_SetInputSector(f, ManAction_GetDirection(f));
    const int anim = ActionExec_Execute(&plan, ball, f, code);
    if (ActionAttr_HasStartMode(ActionAttr_GetRow(code))) {
        plan.flags &= (uint16_t)~(0xff << 5);
        plan.flags |= (uint16_t)(ACTIONPLAN_HAS_MODE | (AnimFlags_ModeForFlag(check.decision) << 5));
    }
    if (plan.chain.count > 0) {
        // A handed-over chain is started whole by the footballer's plan step.
        plan.chain.built = 1;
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
    if (f) ActionExec_RunPending(ball, f);
}

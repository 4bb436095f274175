#include "game/actions/ActionExec.h"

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
#include "game/actions/Run.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/ManAnim.h"
#include "game/control/PowerBar.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"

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

} // namespace

int ActionExec_Execute(ActionPlan *plan, BallState *ball, Footballer *f, int32_t code)
{
    int anim = ACTION_NO_ANIM;
    switch (code) {
    case 3:
        anim = PassChoice_PassToTarget(plan, ball, f);
        if (FitKickRow(plan, f, 1)) PassChoice_CommitReceiver(f);
        break;
    case 4:
    case 6:
        anim = PassChoice_ExecPrimaryPass(plan, ball, f);
        if (FitKickRow(plan, f, 1)) PassChoice_StartPass(f);
        break;
    case 5:
    case 7:
        anim = PassChoice_ExecSecondaryPass(plan, ball, f);
        if (FitKickRow(plan, f, 1)) PassChoice_StartPass(f);
        break;
    case 8:
    case 9:
        anim = KickExec_PowerKick(plan, ball, f, PowerBar_GetPower(Footballer_GetTeam(f)));
        FitKickRow(plan, f, 1);
        break;
    case 10:
    case 11:
    case 13:
    case 14:
        anim = KickAction_Cross(plan, ball, f, code);
        Possession_ClearPassState();
        FitKickRow(plan, f, 1);
        break;
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24: {
        float value = 0.0f;
        anim = KickAction_Strike(plan, &value, ball, f);
        if (FitKickRow(plan, f, 0)) KickAction_StrikeAtGoal(&value, ball, f);
        break;
    }
    case 51:
        anim = KickAction_PowerShot(plan, ball, f);
        FitKickRow(plan, f, 1);
        break;
    case 75:
    case 76:
    case 79:
    case 125:
    case 77:
    case 123:
        anim = Run_HandleMove(plan, ball, f, code, 0);
        break;
    case 85:
    case 86:
    case 130:
        anim = Run_HandleMove(plan, ball, f, code, 1);
        break;
    case 83:
    case 84:
        anim = Run_ExecSprintTurn(plan, ball, f);
        break;
    case 96:
        ManAction_TakeParams(plan, f);
        KickAction_FirstTouchDirection(plan, ball, f);
        anim = 575;
        break;
    case 109:
        anim = Run_ReceiveTrap(plan, ball, f);
        break;
    case 119:
        anim = MoveChoice_Exec(plan, f);
        break;
    case 140:
        anim = 404;
        break;
    case 141:
        anim = 405;
        break;
    case 142:
        anim = 406;
        break;
    case 144:
        plan->flags |= ACTIONPLAN_KEEP_CHAIN;
        break;
    case 145:
        ActionUpdate_Recover(plan, f, -1);
        break;
    case 157:
        anim = 414;
        break;
    case 158:
        anim = 418;
        break;
    case 221:
        anim = 0;
        break;
    case 222:
        anim = 221;
        break;
    case 247:
        anim = 1059;
        break;
    default:
        break; // handlers of other owners start nothing yet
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
    if (plan.chain.count > 0)
        Footballer_StartActionChain(f, &plan);
    else if (anim != ACTION_NO_ANIM)
        Footballer_StartActionAnim(f, anim, &plan);
}

void ActionExec_Update(BallState *ball, Footballer *f)
{
    if (f) ActionExec_RunPending(ball, f);
}

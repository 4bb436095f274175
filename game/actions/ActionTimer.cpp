/*
 * Holds one requested pass back until its countdown has run out and then turns it into a request,
 * and carries the steps that give a started action its animation and contact event. The waiting
 * pass lives in a single static record shared by both teams: ActionTimer_DeferPass fills it,
 * ActionTimer_UpdateDeferred counts it down and empties it, and a second pass asked for meanwhile
 * finds the record taken. The animation and contact steps keep no state here.
 */
#include "game/actions/ActionTimer.h"

#include "game/actions/Action.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ManAction.h"
#include "game/actions/Situation.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"

namespace {

struct DeferredPass {
    int pending;
    ManRef man;
    float countdown; // ms
    // Both delays stay 0: the pass goes out in the frame it was asked for.
    float delayHolder45;
    float delayOther;
};

DeferredPass s_pass = {0, {-1, -1}, 0.0f, 0.0f, 0.0f};
int s_passFlag;
int s_passWord;

} // namespace

void ActionTimer_Init()
{
    s_pass = DeferredPass{0, {-1, -1}, 0.0f, 0.0f, 0.0f};
}
void ActionTimer_InitPassFlags()
{
    s_passFlag = 1;
    s_passWord = 0;
}
void ActionTimer_Restart() {}
void ActionTimer_Reset() { s_pass.pending = 0; }
void ActionTimer_ResetPassFlags() {}
void ActionTimer_FrameStart()
{
    s_pass.pending = 0;
    s_pass.countdown = 0.0f;
}
int ActionTimer_GetPassFlag() { return s_passFlag; }
int ActionTimer_GetPassWord() { return s_passWord; }
int ActionTimer_IsPassDeferred() { return s_pass.pending; }

void ActionTimer_DeferPass(Footballer *f)
{
    if (!f) return;
    ManAction_SetRequestPending(f, 0);
    ActionRequest_OnExecuted(ACTION_PASS_REQUEST, Footballer_GetTeam(f), Footballer_GetSlot(f));
    // A request that meets a waiting pass has already been marked as executed above, so it is used
    // up while the first man keeps his place.
    if (s_pass.pending) return;
    s_pass.man = ManRef{Footballer_GetTeam(f), Footballer_GetSlot(f)};
    s_pass.pending = 1;
    s_pass.countdown = Situation_CurrentHas(f, ANIMPROP_QUICK_START)       ? 0.0f
                       : Situation_CurrentHas(f, ANIMPROP_HOLDING_STANCE) ? s_pass.delayHolder45
                                                                           : s_pass.delayOther;
}

void ActionTimer_UpdateDeferred()
{
    if (!s_pass.pending) return;
    // The test comes before the subtraction: with 45 ms to wait and 20 ms frames the countdown
    // goes 45, 25, 5, -15, and the fourth call sends the pass.
    if (s_pass.countdown <= 0.0f) {
        Footballer *f = MatchEntities_GetManChecked(s_pass.man.team, s_pass.man.slot);
        if (f) Action_Request2(f);
        s_pass.pending = 0;
        return;
    }
    s_pass.countdown -= (float)FrameTiming_GetMsPerFrame();
}

#include "game/match/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimFlags.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/match/Footballer.h"

void ActionTimer_SetContactEvent(Footballer *f, const ActionPlan *plan)
{
    if (!f || !plan) return;
    const int kind = Footballer_ContactKindOf(f, plan);
    if (plan->kickClass == KICKCLASS_CHALLENGE) {
        // A challenge sets event 4 whatever the contact kind is, and hands the pending state back
        // as it was instead of raising it.
        Footballer_SetContactEvent(f, Footballer_IsContactEventPending(f), 4);
        Footballer_SetEventTargets(f, plan->params.eventA, plan->params.eventB);
        return;
    }
    if (kind == 0) return;
    if (kind == 10) Footballer_SetContactTouch(f, plan->touchValue, plan->kick.direction);
    Footballer_SetContactEvent(f, 1, kind);
}

int ActionTimer_PlayEntry(const AnimInfoCopy *copy, Man *man, int startMode, int moveId)
{
    return ActionTimer_PlayEntryAnim(copy, man, startMode, moveId, AnimProp_ResolveId(moveId));
}

int ActionTimer_PlayEntryAnim(const AnimInfoCopy *copy, Man *man, int startMode, int moveId, int anim)
{
    if (!copy) return 0;
    AnimInfoCopy c = *copy;
    // The replacement is the caller's business: playback starts from a plain copy.
    c.runtimeFlags &= ~ANIMINFO_ANIM_REPLACED;
    if (AnimProp_Flag99(anim) && AnimProp_IsMirroredMove(moveId)) AnimInfo_SetMirrored(&c, 1);
    float rate = 1.0f;
    AnimFlags_GetFloat(&rate, anim, ANIMPROP_FIXED_RATE_VALUE);
    // The length is divided by the rate, so 30 frames at rate 1.5 become 20. A rate of zero or
    // less leaves the length alone, and the mask keeps the result within 16 bits.
    if (rate > 0.0f) AnimInfo_SetFrameCount(&c, (uint32_t)((float)c.info.frameCount / rate) & 0xffff);
    return ManAnim_Play(man, startMode, anim, &c);
}

void ActionTimer_UpdateMan(Footballer *f) { Man_Update(Footballer_GetMan(f)); }

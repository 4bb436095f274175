#include "game/actions/ActionTimer.h"

void ActionTimer_Init() {}
void ActionTimer_InitPassFlags() {}
void ActionTimer_Restart() {}
void ActionTimer_Reset() {}
void ActionTimer_ResetPassFlags() {}
void ActionTimer_RestartReset() {}

#include "game/actions/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/FootballerAnim.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/match/Footballer.h"

void ActionTimer_SetContactEvent(Footballer *f, const ActionPlan *plan)
{
    if (!f || !plan) return;
    int kind = 0;
    switch (plan->kickClass) {
    case 1:
        if (!Footballer_HasBall(f) && !(plan->flags & ACTIONPLAN_TOUCH_ANYWAY)) return;
        Footballer_SetContactTouch(f, plan->touchValue, plan->kick.direction);
        kind = 10;
        break;
    case 3:
    case 4:
    case 9:
        kind = 1;
        break;
    case 5: kind = 5; break;
    case 6: kind = 8; break;
    case 7: kind = 9; break;
    case 8: kind = 6; break;
    case 10: kind = 2; break;
    case 12:
        Footballer_SetContactEvent(f, Footballer_IsContactEventPending(f), 4);
        Footballer_SetEventTargets(f, plan->params.eventA, plan->params.eventB);
        return;
    case 13: kind = 7; break;
    case 14: kind = 11; break;
    default: return;
    }
    Footballer_SetContactEvent(f, 1, kind);
}

int ActionTimer_PlayEntry(const AnimInfoCopy *copy, Man *man, int startMode, int moveId)
{
    if (!copy) return 0;
    const int anim = AnimProp_ResolveId(moveId);
    AnimInfoCopy c = *copy;
    if (AnimProp_Flag99(anim) && AnimProp_IsMirroredMove(moveId)) AnimInfo_SetMirrored(&c, 1);
    float rate = 1.0f;
    AnimFlags_GetFloat(&rate, anim, 79);
    if (rate > 0.0f) AnimInfo_SetFrameCount(&c, (uint32_t)((float)c.info.frameCount / rate) & 0xffff);
    return ManAnim_Play(man, startMode, anim, &c);
}

void ActionTimer_UpdateMan(Footballer *f) { Man_Update(Footballer_GetMan(f)); }

#include "game/characters/ManAnim.h"

#include "game/actions/AnimProp.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/match/FrameTiming.h"

namespace {

float StepMs()
{
    int ms = FrameTiming_GetFrameMsInt();
    return (float)(ms > 0 ? ms : 34);
}

void Start(Man *man, int mode, int animId, const AnimInfoCopy &copy)
{
    ManAnimState &a = man->anim;
    if (a.animId >= 0) a.prevAnimId = a.animId;
    a.animId = animId;
    a.copy = copy;
    a.frame = 0.0f;
    a.length = (float)copy.info.frameCount;
    a.startMode = mode;
    a.played = 1;
}

void Next(Man *man)
{
    ManAnimState &a = man->anim;
    ManAnimSlot next = a.queue[0];
    for (int i = 1; i < a.queued; i++) a.queue[i - 1] = a.queue[i];
    a.queued--;
    Start(man, MANANIM_MODE_QUEUE, next.animId, next.copy);
}

} // namespace

int ManAnim_Play(Man *man, int mode, int animId, const AnimInfoCopy *copy)
{
    if (!man) return 0;
    AnimInfoCopy c{};
    if (copy) c = *copy;
    else if (!AnimBank_CopyInfo(&c, animId)) return 0;
    ManAnimState &a = man->anim;
    if (mode == MANANIM_MODE_QUEUE && a.animId >= 0) {
        if (a.queued >= MANANIM_QUEUE) return 0;
        a.queue[a.queued].animId = animId;
        a.queue[a.queued].copy = c;
        a.queued++;
        return 1;
    }
    a.queued = 0;
    Start(man, mode, animId, c);
    return 1;
}

int ManAnim_GetAnimId(const Man *man) { return man ? man->anim.animId : -1; }
int ManAnim_GetPrevAnimId(const Man *man) { return man ? man->anim.prevAnimId : -1; }
int ManAnim_GetQueued(const Man *man) { return man ? man->anim.queued : 0; }
const AnimInfoCopy *ManAnim_GetCopy(const Man *man) { return (man && man->anim.animId >= 0) ? &man->anim.copy : nullptr; }
int ManAnim_IsMirrored(const Man *man) { return man && man->anim.animId >= 0 && AnimInfo_IsMirrored(&man->anim.copy); }
int ManAnim_IsFresh(const Man *man) { return !man || !man->anim.played; }
float ManAnim_GetElapsed(const Man *man) { return man && man->anim.animId >= 0 ? man->anim.frame : 0.0f; }
float ManAnim_GetFrame(const Man *man) { return ManAnim_GetElapsed(man); }

float ManAnim_GetTimeLeft(const Man *man)
{
    if (!man || man->anim.animId < 0) return 0.0f;
    float left = man->anim.length - man->anim.frame;
    return left > 0.0f ? left : 0.0f;
}

int ManAnim_IsFinishing(const Man *man)
{
    if (!man || man->anim.animId < 0 || man->anim.queued) return 0;
    return ManAnim_GetTimeLeft(man) <= StepMs();
}

int ManAnim_StartDecision(const Man *man, int rule)
{
    switch (rule) {
    case 0:
        if (AnimProp_CurrentFlag3Checked(man)) return 0;
        return AnimProp_IsCurrentFinishing(man) ? 1 : 2;
    case 1:
        if (AnimProp_IsCurrentFlag4OrFresh(man)) return 1;
        return AnimProp_IsCurrentFinishing(man) ? 1 : 2;
    case 2:
        return 0;
    case 3:
        if (AnimProp_CurrentFlag3(man)) return 0;
        return AnimProp_IsCurrentFinishing(man) ? 1 : 2;
    case 4:
        if (AnimProp_IsManFresh(man)) return 1;
        return AnimProp_IsCurrentFinishing(man) ? 1 : 2;
    default:
        return 2;
    }
}

int ManAnim_StartModeOf(int decision) { return decision == 0 ? 1 : (decision == 1 ? 5 : 0); }

float ManAnim_Advance(Man *man)
{
    if (!man || man->anim.animId < 0) return 0.0f;
    ManAnimState &a = man->anim;
    if (a.frame >= a.length && a.queued) Next(man);
    float before = a.frame;
    a.frame += StepMs();
    if (a.frame > a.length) a.frame = a.length;
    return a.frame - before;
}

void ManAnim_PlayDefault(Man *man, int mode, int animId) { ManAnim_Play(man, mode, animId, nullptr); }
void ManAnim_FrameStart(Man *) {}
void ManAnim_ControlGained(Man *) {}
void ManAnim_Touched(Man *) {}
void ManAnim_RestartStep(Man *, int) {}
void ManAnim_Step(Man *) {}
void ManAnim_HeldStep(Man *) {}

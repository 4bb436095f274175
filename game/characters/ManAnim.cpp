#include "game/characters/ManAnim.h"

#include "game/actions/AnimProp.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/AnimPlayer.h"
#include "game/characters/Man.h"
#include "game/match/FrameTiming.h"

#include <cmath>
#include <cstring>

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

// ---- play records and the play queue --------------------------------------

void AnimPlayParams_Init(AnimPlayParams *params)
{
    if (!params) return;
    memset(params, 0, sizeof(*params));
    AnimInfo_Reset(&params->working.info);
    params->working.runtimeFlags = 0;
    params->xScale = params->zScale = params->timeScale = 1.0f;
}

namespace {

float Ratio(float num, float den) { return den != 0.0f ? num / den : 1.0f; }

} // namespace

void AnimPlayParams_Prepare(AnimQueueEntry *entry)
{
    if (!entry) return;
    AnimPlayParams &p = entry->params;
    const AnimInfo &w = p.working.info;
    const uint32_t r = p.working.runtimeFlags;
    p.xScale = p.zScale = p.timeScale = 1.0f;
    p.turnDelta = p.raise = p.contactShiftX = p.contactShiftZ = 0.0f;
    if (r & ANIMINFO_DISPLACEMENT_SET) p.xScale = p.zScale = 0.0f;
    if (!r) return;
    AnimInfo b;
    if (!AnimInfo_GetBySlot(&b, entry->slot)) AnimInfo_Reset(&b);
    const bool mirrored = (r & ANIMINFO_MIRRORED) != 0;
    if (r & (ANIMINFO_DISTANCE_SCALED | ANIMINFO_DISPLACEMENT_SCALED)) {
        if (r & ANIMINFO_DISTANCE_SCALED) {
            p.xScale = p.zScale = Ratio(w.distance, b.distance);
        } else if (r & ANIMINFO_DISPLACEMENT_SET) {
            p.xScale = w.displacement.x - b.displacement.x;
            p.zScale = w.displacement.z - b.displacement.z;
            if (mirrored) p.zScale = -p.zScale;
        } else {
            p.xScale = Ratio(w.displacement.x, b.displacement.x);
            p.zScale = Ratio(w.displacement.z, b.displacement.z);
        }
    }
    if (r & ANIMINFO_RAISED) p.raise = w.raise * 100.0f;
    if (r & ANIMINFO_TURN_SET) p.turnDelta = ManAnim_WrapAngleDiff(w.turn.y, b.turn.y);
    if (r & ANIMINFO_TURN_ADJUSTED) p.turnDelta = w.turnAdjustment;
    if (r & ANIMINFO_CONTACT_ALIGNED) {
        if (w.infoFlags & ANIMINFO_ALIGNED) {
            float ox = w.contact1.x - w.ballPosition1.x, oz = w.contact1.z - w.ballPosition1.z;
            float vx = w.ballPosition1.x, vz = w.ballPosition1.z;
            float angle = 0.0f;
            if (r & ANIMINFO_TURN_SET)
                angle = w.frameCount ? -(w.contactFrame1 / (float)w.frameCount) * p.turnDelta : 0.0f;
            if (r & ANIMINFO_TURN_ADJUSTED) angle = -p.turnDelta;
            AnimPlayer_RotateXZ(&vx, &vz, angle);
            p.contactShiftX = (ox + vx) - b.contact1.x;
            p.contactShiftZ = (oz + vz) - b.contact1.z;
        } else {
            p.contactShiftX = w.contact1.x - b.contact1.x;
            p.contactShiftZ = w.contact1.z - b.contact1.z;
        }
        if (mirrored) p.contactShiftZ = -p.contactShiftZ;
    }
    if (r & ANIMINFO_FRAMES_SET) p.timeScale = w.frameCount ? (float)b.frameCount / (float)w.frameCount : 1.0f;
}

int ManAnim_GetPlayParams(const Man *man, AnimPlayParams *out)
{
    const AnimInfoCopy *c = ManAnim_GetCopy(man);
    if (!c || !out) return 0;
    AnimQueueEntry e{};
    e.slot = AnimBank_GetSlot(man->anim.animId);
    e.mode = man->anim.startMode;
    AnimPlayParams_Init(&e.params);
    e.params.working = *c;
    AnimPlayParams_Prepare(&e);
    *out = e.params;
    return 1;
}

void AnimQueue_Reset(AnimQueue *q)
{
    if (!q) return;
    q->writeIndex = q->readIndex = q->count = 0;
    for (AnimQueueEntry &e : q->entries) {
        e.slot = -1;
        e.mode = 0;
        AnimPlayParams_Init(&e.params);
    }
}

int AnimQueue_IsFull(const AnimQueue *q) { return !q || q->count >= ANIMQUEUE_SIZE; }
int AnimQueue_IsEmpty(const AnimQueue *q) { return !q || q->count <= 0; }
int AnimQueue_NextIndex(int flag, int index) { return flag ? (index + 1) % ANIMQUEUE_SIZE : -1; }

int AnimQueue_Push(const AnimQueueEntry *entry, AnimQueue *q)
{
    if (!entry || AnimQueue_IsFull(q)) return 0;
    q->entries[q->writeIndex] = *entry;
    q->writeIndex = AnimQueue_NextIndex(1, q->writeIndex);
    q->count++;
    if (q->count > q->highWater) q->highWater = q->count;
    return 1;
}

int AnimQueue_Pop(AnimQueueEntry *out, AnimQueue *q)
{
    if (AnimQueue_IsEmpty(q)) return 0;
    if (out) *out = q->entries[q->readIndex];
    q->readIndex = AnimQueue_NextIndex(1, q->readIndex);
    q->count--;
    return 1;
}

AnimQueueEntry *AnimQueue_Peek(AnimQueue *q) { return AnimQueue_IsEmpty(q) ? nullptr : &q->entries[q->readIndex]; }

void ManAnim_ResetQueue(AnimQueue *q)
{
    AnimQueue_Reset(q);
    if (q) q->highWater = 0;
}

float ManAnim_WrapAngleDiff(float a, float b)
{
    // Through a binary angle so the wrap is exact at the turn.
    float d = fmodf(a - b, 6.28318531f);
    if (!std::isfinite(d)) return 0.0f;
    int32_t units = (int32_t)(d * 2670176.75f);
    int32_t binary = (int32_t)((uint32_t)units << 8);
    return (float)binary * 1.4629181e-9f;
}

float ManAnim_GetMaxBlendTime() { return 80.0f; }
int ManAnim_IsBlendEnabled() { return 1; }

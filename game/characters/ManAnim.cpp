/*
 * Turns animation requests for a Man into running player channels in three stages. A request
 * becomes a queue entry, the next entry becomes the current one with its bank parts copied into a
 * start ring, and each part taken from that ring starts a channel. A cut-in only changes the
 * current entry and refills the ring; the channel itself changes when ManAnim_StartNextPart is
 * called. Queue, current entry, ring and channel live in the Man, where the getters read them,
 * while the hooks and the clear switch are shared by the whole file.
 */
#include "game/characters/ManAnim.h"

#include "Core/file/LittleEndian.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/AnimPlayer.h"
#include "game/characters/Man.h"

#include <cmath>
#include <cstring>

namespace {

ManAnimHooks s_hooks;
int s_clearOnPlay;

int ValidSlot(int slot) { return slot >= 0 && slot < ANIMBANK_SLOTS; }

// The working copy a request without a play record carries: the bank's own
// info, changed in nothing, so the modifiers stay at their defaults.
void DefaultParams(AnimPlayParams *p, int slot)
{
    AnimPlayParams_Init(p);
    // ManAnim_StartNext passes the default animation's slot here without checking it, so a failed
    // copy falls back to a reset info.
    if (!AnimInfo_CopyBySlot(&p->working, slot)) AnimInfo_Reset(&p->working.info);
    p->working.runtimeFlags = 0;
}

// 1 when one of the clip's event frames lies in (from, to].
int EventPassed(const AnimClip *clip, int type, float from, float to)
{
    if (!clip) return 0;
    // Any type other than 2 selects the second list. ManAnim_CheckCutIn passes the queue mode
    // itself as the type, so the mode constants and this test must agree.
    const uint8_t *frames = type == 2 ? clip->events2 : clip->events3;
    const int count = type == 2 ? clip->eventCount2 : clip->eventCount3;
    if (!frames) return 0;
    for (int i = 0; i < count; i++) {
        const float e = (float)(int16_t)LittleEndian_U16(frames + 2 * i);
        // Half open, so adjoining steps never report one event twice: with steps (10, 12] and (12,
        // 14], an event on 12 counts in the first only.
        if (from < e && e <= to) return 1;
    }
    return 0;
}

} // namespace

void ManAnim_SetClearQueueOnPlay(int on) { s_clearOnPlay = on ? 1 : 0; }

// The struct is copied, so the caller's need not outlive the call. Null removes the player, after
// which ManAnim_StartMove answers 0.
void ManAnim_SetHooks(const ManAnimHooks *hooks) { s_hooks = hooks ? *hooks : ManAnimHooks{}; }

int ManAnim_StartMove(const AnimInfoCopy *record, Man *man, int mode, int moveId)
{
    return s_hooks.playMove ? s_hooks.playMove(record, man, mode, moveId) : 0;
}

int ManAnim_Play(Man *man, int mode, int animId, const AnimInfoCopy *copy)
{
    if (!man) return 0;
    const int slot = AnimBank_GetSlot(animId);
    if (!ValidSlot(slot)) return 0;
    // Done after the slot check, so an unknown id does not use up the fresh state, and before the
    // entry is built, so the changed mode is the one stored and tested below.
    if (man->fresh) {
        man->fresh = 0;
        mode = MANANIM_MODE_NOW;
    }
    AnimQueueEntry entry;
    entry.slot = slot;
    entry.mode = mode;
    DefaultParams(&entry.params, slot);
    // Replaces the whole working copy, runtime flags included. It must be in place before the
    // prepare call, since the playback modifiers are derived from it.
    if (copy) entry.params.working = *copy;
    AnimPlayParams_Prepare(&entry);
    // Every mode but the queued one drops the waiting requests, even one that waits for an event
    // frame: the current animation runs on with just the new entry behind it. Only the queued mode
    // can meet a full queue.
    if (mode != MANANIM_MODE_QUEUE) {
        if (s_clearOnPlay) AnimQueue_Clear(&man->queue);
        else AnimQueue_Reset(&man->queue);
    }
    else if (AnimQueue_IsFull(&man->queue)) return 0;
    return AnimQueue_Push(&entry, &man->queue);
}

void ManAnim_PlayDefault(Man *man, int mode, int animId) { ManAnim_Play(man, mode, animId, nullptr); }

int ManAnim_CheckCutIn(Man *man)
{
    if (!man) return 0;
    const AnimQueueEntry *e = AnimQueue_Peek(&man->queue);
    if (!e) return 0;
    if (e->mode == MANANIM_MODE_AT_EVENT2 || e->mode == MANANIM_MODE_AT_EVENT3) {
        const float c = AnimChannel_GetTime(&man->player, man->channel);
        // Steps back to where the channel stood one update ago. With a step of 20, a time scale of
        // 1.5 and c at 100, p is 70, so an event on 85 fires. Without a channel p equals c, the
        // interval is empty and the entry keeps waiting.
        const float p = man->channel ? c - (float)Man_GetAnimStep() * man->channel->params.timeScale : c;
        if (!EventPassed(man->clip, e->mode, p, c)) return 0;
    } else if (e->mode != MANANIM_MODE_NOW) {
        return 0;
    }
    if (e->slot == -1) return 0;
    ManAnim_StartNext(man);
    return 1;
}

void ManAnim_StartNext(Man *man)
{
    if (!man) return;
    // A dry queue falls back to the default animation and marks the Man fresh, so the next valid
    // request replaces it at once.
    if (!AnimQueue_Pop(&man->current, &man->queue)) {
        man->fresh = 1;
        man->current.slot = AnimBank_GetSlot(Man_GetDefaultAnim());
        man->current.mode = MANANIM_MODE_NOW;
        DefaultParams(&man->current.params, man->current.slot);
    }
    // Drops the parts the previous animation had not started yet; with every clip set to -1, a
    // leftover can't be taken for a part of the new one.
    man->ringWrite = man->ringRead = 0;
    for (AnimPart &e : man->startRing) e = AnimPart{-1, 0, 0, 0, 0};
    const AnimSlotRecord *rec = ValidSlot(man->current.slot) ? AnimBank_GetSlotRecord(man->current.slot) : nullptr;
    if (rec) {
        int n = rec->partCount;
        if (n > ANIMBANK_MAX_PARTS) n = ANIMBANK_MAX_PARTS;
        for (int i = 0; i < n; i++) ManAnim_PushStart(man, &rec->parts[i]);
    }
    const AnimPart terminator = {-1, 0, 0, 0, 0};
    // ManAnim_StartNextPart moves on to the next animation when it reads this -1. The ring must be
    // larger than ANIMBANK_MAX_PARTS, or the terminator would overwrite the first part.
    ManAnim_PushStart(man, &terminator);
    man->started = 1;
}

void ManAnim_PushStart(Man *man, const AnimPart *part)
{
    if (!man || !part) return;
    // There is no check for a full ring: a push past its size overwrites the oldest entry.
    man->startRing[man->ringWrite] = *part;
    man->ringWrite = (man->ringWrite + 1) % MAN_START_RING;
}

void ManAnim_StartNextPart(Man *man, float delay, int starting)
{
    if (!man) return;
    AnimPart *e = &man->startRing[man->ringRead];
    if (e->clip == -1) {
        ManAnim_StartNext(man);
        e = &man->startRing[man->ringRead];
        // Still empty after the refill means the new animation has no parts, so the running
        // channel is left as it is.
        if (e->clip == -1) return;
    }
    man->ringRead = (man->ringRead + 1) % MAN_START_RING;
    man->pending = e;
    // Copied before the ring entry is marked used. man->pending keeps pointing at that entry, so
    // its clip reads -1 from here on.
    const AnimPart part = *e;
    e->clip = -1;
    const AnimClip *clip = AnimBank_GetClip((uint32_t)part.clip);
    if (!clip) return;
    man->clip = clip;
    man->prevBankIndex = man->bankIndex;
    man->bankIndex = clip->bankIndex;
    const BankAnim *anim = AnimBank_GetBankAnim(clip->bankIndex);
    if (!anim) return;

    const AnimPlayParams &pp = man->current.params;
    const AnimInfoCopy &w = pp.working;
    const uint32_t r = w.runtimeFlags;
    AnimChannelParams p;
    AnimChannel_InitParams(&p);
    p.startDelay = delay;
    p.startFrame = (float)part.startFrame;
    // The trim counts back from the end: a duration of 90 with an end frame of 75 cuts 15.
    p.endTrim = BankAnim_GetDuration(anim) - (float)part.endFrame;
    p.timeScale = pp.timeScale;
    p.xScale = pp.xScale;
    p.zScale = pp.zScale;
    p.turnDelta = pp.turnDelta;
    p.raise = pp.raise;
    if (r & ANIMINFO_CONTACT_ALIGNED) {
        p.contactShiftX = pp.contactShiftX;
        p.contactShiftZ = pp.contactShiftZ;
    }
    AnimInfo bank;
    // Read from the bank's info, not the working copy, so a caller's change to contactFrame1 has
    // no effect here.
    if (AnimInfo_GetBySlot(&bank, man->current.slot)) p.contactFrame = bank.contactFrame1;
    if (r & ANIMINFO_FACING_OVERRIDE) {
        p.facingOverride = w.info.facingOverride;
        p.hasFacingOverride = 1;
    }
    if (r & ANIMINFO_TARGET) {
        p.targetX = w.info.target.x;
        p.targetZ = w.info.target.z;
        p.hasTarget = 1;
    }
    Vector4 local;
    AnimInfo_GetContactOffsetLocal(&local, &w, Man_GetHeight(man));
    // The axes swap as well as scale: a local offset of x 0.5 and z 0.2 gives root x -20 and root
    // z 50.
    p.contactRootX = -100.0f * local.z;
    p.contactRootZ = 100.0f * local.x;
    p.interpolationMode = 0;
    p.mirrored = (r & ANIMINFO_MIRRORED) ? 1 : 0;
    p.starting = starting;
    p.absoluteDisplacement = (r & ANIMINFO_DISPLACEMENT_SET) ? 1 : 0;
    p.contactAligned = (r & ANIMINFO_CONTACT_ALIGNED) ? 1 : 0;
    p.turnAdjusted = (r & ANIMINFO_TURN_ADJUSTED) ? 1 : 0;
    man->channel = AnimPlayer_StartChannel(&man->player, anim, &p, man->current.slot, &man->rotation[1],
                                           &man->position.x, &man->position.z);
}

int ManAnim_GetAnimId(const Man *man)
{
    if (!man || !ValidSlot(man->current.slot)) return -1;
    return AnimBank_GetAnimId(man->current.slot);
}

int ManAnim_GetPrevAnimId(const Man *man)
{
    if (!man) return -1;
    return AnimBank_GetAnimId(man->player.lastReleasedSlot);
}

int ManAnim_GetQueued(const Man *man) { return man ? man->queue.count : 0; }

// Points into the Man's current entry, so the contents change when ManAnim_StartNext loads another
// animation.
const AnimInfoCopy *ManAnim_GetCopy(const Man *man)
{
    return (man && ValidSlot(man->current.slot)) ? &man->current.params.working : nullptr;
}

int ManAnim_IsMirrored(const Man *man)
{
    return man && (man->current.params.working.runtimeFlags & ANIMINFO_MIRRORED) ? 1 : 0;
}

int ManAnim_IsFresh(const Man *man) { return !man || man->fresh; }
int ManAnim_HasStarted(const Man *man) { return man ? man->started : 0; }

float ManAnim_GetElapsed(const Man *man) { return man && man->channel ? man->channel->time : 0.0f; }
void ManAnim_GetContactOffset(Vector4 *out, const AnimInfoCopy *info, float height)
{
    if (!out) return;
    if (!info) {
        *out = Vector4{0, 0, 0, 0};
        return;
    }
    AnimInfo_GetContactOffset(out, info, height);
}

float ManAnim_GetFrame(const Man *man) { return man && man->channel ? AnimChannel_GetTime(&man->player, man->channel) : 0.0f; }
float ManAnim_GetTimeScale(const Man *man) { return man && man->channel ? man->channel->params.timeScale : 1.0f; }

int ManAnim_EndsWithinStep(const Man *man)
{
    if (!man) return 0;
    return AnimChannel_WillEnd(&man->player, man->channel, (float)Man_GetAnimStep(), nullptr);
}

int ManAnim_IsFinishing(const Man *man)
{
    if (!man) return 0;
    // A waiting request means the Man is not running dry, however close the current channel is to
    // its end.
    if (!AnimQueue_IsEmpty(&man->queue)) return 0;
    return ManAnim_EndsWithinStep(man);
}

float ManAnim_GetTimeLeft(const Man *man)
{
    if (!man || !man->channel) return 0.0f;
    const float left = man->channel->playLength - man->channel->time;
    return left > 0.0f ? left : 0.0f;
}

float ManAnim_GetProgress(const Man *man)
{
    if (!man || !ValidSlot(man->current.slot)) return 0.0f;
    const float length = AnimBank_GetLengthBySlot(man->current.slot);
    // Guards the division. The result is not clamped: a time of 20 over a length of 80 gives 0.25,
    // and a time past the length gives more than 1.
    if (length <= 0.0f) return 0.0f;
    return ManAnim_GetElapsed(man) / length;
}

int ManAnim_GetPlayParams(const Man *man, AnimPlayParams *out)
{
    if (!man || !out || !ValidSlot(man->current.slot)) return 0;
    *out = man->current.params;
    return 1;
}

void ManAnim_GetInfoExtra(const Man *man, float outWords[7], uint32_t *outFlags)
{
    const AnimPlayParams *p = man ? &man->current.params : nullptr;
    if (outWords) {
        // The word order is fixed here rather than by the layout of AnimPlayParams, so readers of
        // the array depend on this list.
        const float words[7] = {p ? p->xScale : 0.0f,     p ? p->zScale : 0.0f,        p ? p->turnDelta : 0.0f,
                                p ? p->raise : 0.0f,      p ? p->timeScale : 0.0f,     p ? p->contactShiftX : 0.0f,
                                p ? p->contactShiftZ : 0.0f};
        memcpy(outWords, words, sizeof words);
    }
    if (outFlags) *outFlags = p ? p->working.runtimeFlags : 0;
}

void ManAnim_ResetQueue(AnimQueue *q)
{
    AnimQueue_Clear(q);
    if (q) q->highWater = 0;
}

float ManAnim_WrapAngleDiff(float a, float b)
{
    // Through a binary angle so the wrap is exact at the turn.
    float d = fmodf(a - b, 6.28318531f);
    // An infinite or NaN input ends here, because converting such a value to an integer is
    // undefined.
    if (!std::isfinite(d)) return 0.0f;
    // A full turn is 2^24 units, so the shift by 8 makes it 2^32 and whole turns fall out of the
    // top. Three quarters of a turn (4.712) becomes about 0xC0000000, which reads as negative and
    // returns about -1.571. The shift is done unsigned because d may be negative.
    int32_t units = (int32_t)(d * 2670176.75f);
    int32_t binary = (int32_t)((uint32_t)units << 8);
    return (float)binary * 1.4629181e-9f;
}

float ManAnim_GetMaxBlendTime() { return 80.0f; }
int ManAnim_IsBlendEnabled() { return 1; }

int ManAnim_GetQueueFlag(const Man *man) { return man && !AnimQueue_IsEmpty(&man->queue) ? 1 : 0; }

int ManAnim_GetPlayClass(const Man *, int *outPair, int)
{
    if (outPair) outPair[0] = outPair[1] = 0;
    return 0;
}

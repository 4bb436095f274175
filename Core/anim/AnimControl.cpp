/*
 * Plays stacks of animation layers and merges them into one pose buffer that all controllers
 * share, so a result lasts only until the next evaluation. AnimControl_Evaluate resets that pose,
 * works out the elapsed time and takes the layers in list order through timing, sampling, optional
 * retargeting, root adjustment and blending. Samples pass through the Anim module's own shared
 * pose, and this module sizes its pose from that module's capacity, so Anim_Init belongs before
 * AnimControl_Init. Marker callbacks may add or remove layers in the middle of an evaluation; an
 * evaluation stamp on each layer and a removal counter on the controller keep the walk valid.
 */
#include "Core/anim/AnimControl.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <cmath>
#include <cstring>

namespace {

// The pose here is the blend target and is separate from the buffer Anim_Sample fills. Each
// layer's sample can therefore overwrite the last one without touching what has been blended so
// far.
struct ControlState {
    int initialised;
    AnimControlParams params;
    NodePool controllers;
    void *controllerMemory;
    BonePose pose;
    int32_t poseCapacity;
};

ControlState s;

// More wraps than this in one step are taken at once (a huge step over a tiny
// length would otherwise loop for ages).
constexpr uint32_t kMaxWrapSteps = 1u << 16;

// A duration of 2 with a start offset of 0.5 and an end trim of 0.25 plays 1.25. Large trims can
// make it zero or negative, which Advance handles.
float EffectiveLength(const AnimLayer *l)
{
    return l->anim->duration - (l->params.startOffset + l->params.endTrim);
}

// A null controller finds nothing, so the functions that take an id need no check of their own.
AnimLayer *Find(AnimController *c, int32_t id)
{
    if (!c) return nullptr;
    for (AnimLayer *l = (AnimLayer *)NodePool_First(&c->layers); l; l = (AnimLayer *)NodePool_Next(l))
        if (l->id == id) return l;
    return nullptr;
}

// Followers are detached before the node goes back to the pool, since their master pointer would
// otherwise refer to a free or reused node. The animation record is not destroyed; it stays with
// the caller.
void FreeLayer(AnimController *c, AnimLayer *layer)
{
    // Layers that followed it play on by themselves.
    for (AnimLayer *l = (AnimLayer *)NodePool_First(&c->layers); l; l = (AnimLayer *)NodePool_Next(l))
        if (l->master == layer) l->master = nullptr;
    layer->id = 0;
    NodePool_Free(&c->layers, layer);
    // AnimControl_Evaluate compares this counter around a callback to learn whether its saved next
    // layer may be gone.
    c->removals++;
}

// Runs once for each end of the animation crossed. An accumulating layer gains the loop's root
// motion going forwards and gives it back going backwards.
void Wrapped(AnimLayer *l, int forward)
{
    if (l->params.accumulate) {
        AnimRecord *a = l->anim;
        if (forward) {
            Quaternion_Multiply(&l->offsetRotation, &l->offsetRotation, &a->loopRotation);
            VectaDLL_Vector4Add(&l->offsetTranslation, &l->offsetTranslation, &a->loopTranslation);
        } else {
            Quaternion_MultiplyConjugate(&l->offsetRotation, &l->offsetRotation, &a->loopRotation);
            VectaDLL_Vector4Sub(&l->offsetTranslation, &l->offsetTranslation, &a->loopTranslation);
        }
    }
    int32_t &loops = l->params.loopCount;
    if (loops == ANIMLAYER_LOOP_FOREVER) return;
    // Going forwards, a loopCount of 3 drops to 2, then 1, and the third crossing finishes the
    // layer. Going backwards the count may reach 0 first, so a loopCount of 1 allows one crossing
    // below zero and finishes on the second.
    if (loops < (forward ? 2 : 1)) l->state = ANIMLAYER_FINISHED;
    else --loops;
}

// Moves the layer's local time, wraps it into its length and returns whether the marker was
// passed. The animation's start offset is not part of this time; it is added when sampling.
int Advance(AnimLayer *l, float length, float step)
{
    float old = l->localTime, t;
    int fired = 0;
    if (l->master) {
        float md = l->master->anim->duration;
        // A follower ignores step and maps its master's time onto its own length: master time 0.5
        // of a duration of 2, with no offset and a length of 1, gives 0.25. A master of zero
        // duration yields infinity or NaN, which is reset to 0 below.
        t = (l->master->localTime + l->syncOffset) / md * length;
        // Folding here keeps a follower out of the forward wrap loop, so running past its end
        // neither uses up loops nor adds root motion.
        if (std::isfinite(t) && length > 0.0f && t > length) t = std::fmod(t, length);
    } else {
        t = l->localTime + step;
    }
    if (!std::isfinite(t)) t = 0.0f;
    const int atWrap = l->markerTime == ANIMLAYER_MARKER_AT_WRAP;
    // Either direction counts, and the interval excludes its starting end. A step that lands
    // exactly on the marker fires, and the next step onward from there does not fire again.
    if (!atWrap)
        fired = (l->markerTime <= t && old < l->markerTime) || (t < l->markerTime && l->markerTime <= old);
    // Written as a negation so that a NaN length comes in here too.
    if (!(length > 0.0f)) {
        // Nothing to play: it holds its start, and a counted layer ends.
        t = 0.0f;
        if (l->params.loopCount != ANIMLAYER_LOOP_FOREVER) l->state = ANIMLAYER_FINISHED;
        l->localTime = t;
        return fired;
    }
    uint32_t wraps = 0;
    // The comparison is strict, so a time equal to length stays on the final frame. With length 1,
    // a time of 2.5 wraps twice and ends at 0.5.
    while (t > length) {
        if (++wraps > kMaxWrapSteps) {
            // The wraps folded away here do not reach Wrapped, so they change neither the loop
            // count nor the accumulated offset.
            t = std::fmod(t, length);
            break;
        }
        t -= length;
        Wrapped(l, 1);
        if (atWrap) fired = 1;
    }
    wraps = 0;
    while (t < 0.0f) {
        if (++wraps > kMaxWrapSteps) {
            // fmod keeps the sign of t, so adding length brings the result back into range: -0.25
            // with length 1 becomes 0.75.
            t = length + std::fmod(t, length);
            break;
        }
        t += length;
        Wrapped(l, 0);
        if (atWrap) fired = 1;
    }
    l->localTime = t;
    return fired;
}

// Works on entry 0 of the packed sample, which is the first bone of the first range. The order
// matters: weight and scale act on the sampled motion, then the loop offset is added, then locks
// clear axes including that offset, and last the deltas are taken from the finished values.
void AdjustRoot(AnimController *c, AnimLayer *l, BonePose *p)
{
    const AnimLayerParams &lp = l->params;
    Quat &r = p->rotations[0];
    Vector4 &t = p->translations[0];
    if (lp.rootRotationWeight != 1.0f) Quaternion_BlendIdentity(&r, &r, lp.rootRotationWeight);
    t.x *= lp.rootScale[0];
    t.y *= lp.rootScale[1];
    t.z *= lp.rootScale[2];
    if (lp.accumulate) {
        Quaternion_Multiply(&r, &r, &l->offsetRotation);
        VectaDLL_Vector4Add(&t, &t, &l->offsetTranslation);
    }
    if (lp.rootLock == ANIMROOT_LOCK_XZ) t.x = t.z = 0.0f;
    else if (lp.rootLock == ANIMROOT_LOCK_X) t.x = 0.0f;
    else if (lp.rootLock == ANIMROOT_LOCK_Z) t.z = 0.0f;
    if (c->flags & ANIMCONTROL_DELTA_ROTATION) {
        // The full rotation is saved before r is overwritten by the difference, since the next
        // evaluation must compare against the absolute value.
        Quat now = r;
        Quaternion_MultiplyConjugate(&r, &now, &l->previousRootRotation);
        l->previousRootRotation = now;
    }
    if (c->flags & ANIMCONTROL_DELTA_XZ) {
        // With x at 3 and a previous value of 2, the pose receives 1 and 3 is remembered. The
        // previous values start at zero, so the first delta is the whole position.
        float x = t.x, z = t.z;
        t.x -= l->previousRootTranslation.x;
        t.z -= l->previousRootTranslation.z;
        l->previousRootTranslation.x = x;
        l->previousRootTranslation.z = z;
    }
    if (c->flags & ANIMCONTROL_DELTA_Y) {
        float y = t.y;
        t.y -= l->previousRootTranslation.y;
        l->previousRootTranslation.y = y;
    }
}

// Touches only the bones in this animation's ranges, so layers over different bones do not disturb
// each other. The weight matters to the weighted mode alone.
void Combine(AnimLayer *l, const BonePose *sample, float weight)
{
    uint16_t rangeCount = 0;
    const BoneRange *ranges = Anim_GetRanges(l->anim, &rangeCount);
    switch (l->blendMode) {
    case ANIMBLEND_COPY: Anim_PoseCopy(&s.pose, sample, ranges, rangeCount); break;
    case ANIMBLEND_ADD: Anim_PoseAdd(&s.pose, sample, ranges, rangeCount); break;
    case ANIMBLEND_SUBTRACT: Anim_PoseSubtract(&s.pose, sample, ranges, rangeCount); break;
    case ANIMBLEND_WEIGHTED: Anim_PoseBlend(&s.pose, sample, ranges, rangeCount, weight); break;
    default: break;
    }
}

// One layer's part of an evaluation; returns whether its marker fired.
int ProcessLayer(AnimController *c, AnimLayer *l, float elapsed)
{
    // The delay below is consumed by this scaled step, so a layer at rate 2 uses up its delay
    // twice as fast.
    float step = elapsed * l->params.rate;
    float length = EffectiveLength(l);
    if (l->state == ANIMLAYER_WAITING) {
        // A delay of 0.3 and a step of 0.1 leave 0.2 to wait. With a step of 0.5 the layer starts
        // now and the remaining 0.2 becomes its first advance.
        if (l->delay > step) {
            l->delay -= step;
        } else if (l->params.loopCount == ANIMLAYER_LOOP_FOREVER ||
                   step < l->delay + (float)l->params.loopCount * length) {
            l->state = ANIMLAYER_PLAYING;
            step -= l->delay;
            l->delay = 0.0f;
        } else {
            // The step outran the delay and every loop together, for example a step of 3 against a
            // delay of 0.5 and two loops of length 1. The layer ends without being sampled.
            l->state = ANIMLAYER_FINISHED;
        }
    }
    if (l->state != ANIMLAYER_PLAYING) return 0;
    // Time moves before the weight is looked at, so a layer faded to nothing still runs, loops and
    // fires its marker. A layer that finishes here is blended one last time.
    int fired = Advance(l, length, step);
    float weight = 1.0f;
    if (l->blendMode == ANIMBLEND_WEIGHTED) {
        weight = AnimControl_GetLayerWeight(l, length);
        if (!(weight > 0.0f)) return fired;
    }
    BonePose *sample = Anim_Sample(l->anim, l->localTime + l->params.startOffset, l->params.interpolation);
    // The rotations pointer is null while the Anim module is not initialised.
    if (!sample || !sample->rotations) return fired;
    uint16_t rangeCount = 0;
    const BoneRange *ranges = Anim_GetRanges(l->anim, &rangeCount);
    // Comes before AdjustRoot, so root scale, locks and deltas apply to the retargeted motion.
    if (l->retarget)
        Anim_Retarget(sample, ranges, rangeCount, l->retarget->indices, &l->retarget->a, &l->retarget->b,
                      &l->retarget->c);
    if (l->anim->trackCount) AdjustRoot(c, l, sample);
    Combine(l, sample, weight);
    return fired;
}

} // namespace

int32_t AnimControl_GetDefaults(AnimControlParams *params)
{
    int32_t tag = System_GetModuleTag("AnimControl.cpp");
    if (params) {
        params->tag = tag;
        params->controllerCapacity = 32;
    }
    return tag;
}

int AnimControl_Init(AnimControlParams *params)
{
    if (s.initialised) AnimControl_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else AnimControl_GetDefaults(&s.params);
    if (s.params.controllerCapacity <= 0) s.params.controllerCapacity = 32;
    // Anim_GetMaxBones returns 0 until Anim_Init has run, and then the default is used. Both poses
    // are indexed by the same bone numbers, so their capacities should agree.
    s.poseCapacity = Anim_GetMaxBones() > 0 ? Anim_GetMaxBones() : ANIM_DEFAULT_MAX_BONES;
    uint32_t bones = (uint32_t)s.poseCapacity, n = (uint32_t)s.params.controllerCapacity;
    s.pose.rotations = (Quat *)Heap_AllocAligned(bones * (uint32_t)sizeof(Quat), 16);
    s.pose.translations = (Vector4 *)Heap_AllocAligned(bones * (uint32_t)sizeof(Vector4), 16);
    s.controllerMemory = Heap_AllocAligned(n * (uint32_t)sizeof(AnimController), 16);
    if (!s.pose.rotations || !s.pose.translations || !s.controllerMemory) {
        Heap_FreeIfNotNull(s.controllerMemory);
        Heap_FreeIfNotNull(s.pose.translations);
        Heap_FreeIfNotNull(s.pose.rotations);
        memset(&s, 0, sizeof s);
        return 1;
    }
    for (uint32_t i = 0; i < bones; ++i) {
        s.pose.rotations[i] = Quat{0, 0, 0, 1};
        s.pose.translations[i] = Vector4{0, 0, 0, 0};
    }
    NodePool_Init(&s.controllers, n, sizeof(AnimController), s.controllerMemory, 0);
    Destruct_Push(Destruct_GetMainStack(), AnimControl_DeInit);
    s.initialised = 1;
    return 0;
}

void AnimControl_DeInit()
{
    if (!s.initialised) return;
    while (AnimController *c = (AnimController *)NodePool_First(&s.controllers)) AnimControl_Destroy(c);
    // The pool memory goes after the loop above, because that loop still walks the controllers
    // stored in it and releases each one's layer block.
    Heap_FreeIfNotNull(s.controllerMemory);
    Heap_FreeIfNotNull(s.pose.translations);
    Heap_FreeIfNotNull(s.pose.rotations);
    memset(&s, 0, sizeof s);
}

int AnimControl_IsInitialised() { return s.initialised; }

AnimController *AnimControl_Create(int32_t layerCapacity, int32_t boneCount)
{
    // boneCount is checked here because AnimControl_Evaluate resets that many pose entries without
    // testing again. A layer capacity of 0 is accepted and simply allocates no layer memory.
    if (!s.initialised || layerCapacity < 0 || boneCount < 0 || boneCount > s.poseCapacity) return nullptr;
    AnimController *c = (AnimController *)NodePool_Alloc(&s.controllers, nullptr);
    if (!c) return nullptr;
    void *memory = layerCapacity ? Heap_AllocAligned((uint32_t)layerCapacity * (uint32_t)sizeof(AnimLayer), 16)
                                 : nullptr;
    if (layerCapacity && !memory) {
        NodePool_Free(&s.controllers, c);
        return nullptr;
    }
    // The pool's link word is carried across the memset that clears what an earlier user of the
    // node left behind.
    AnimController *link = c->poolLink;
    memset(c, 0, sizeof *c);
    c->poolLink = link;
    c->layerMemory = memory;
    NodePool_Init(&c->layers, (uint32_t)layerCapacity, sizeof(AnimLayer), memory, 0);
    c->speed = 1.0f;
    // Ids start at 1, which leaves 0 free as the failure result of AnimControl_AddLayer.
    c->nextId = 1;
    c->boneCount = boneCount;
    return c;
}

// The layers vanish with their memory block, without a FreeLayer for each, and their animation
// records are left alone.
void AnimControl_Destroy(AnimController *c)
{
    if (!c || !s.initialised) return;
    Heap_FreeIfNotNull(c->layerMemory);
    c->layerMemory = nullptr;
    NodePool_Free(&s.controllers, c);
}

void AnimControl_DefaultLayerParams(AnimLayerParams *p)
{
    p->rate = 1.0f;
    p->loopCount = ANIMLAYER_LOOP_FOREVER;
    p->rootLock = ANIMROOT_LOCK_NONE;
    p->accumulate = 0;
    p->rootScale[0] = p->rootScale[1] = p->rootScale[2] = 1.0f;
    p->rootRotationWeight = 1.0f;
    p->interpolation = ANIM_INTERP_SPHERICAL;
    p->w0 = p->w1 = p->w2 = 1.0f;
    p->fadeIn = 0.0f;
    p->fadeOut = 0.0f;
    p->startOffset = 0.0f;
    p->endTrim = 0.0f;
}

// Stores the animation pointer, so the record must outlive the layer. The layer starts out waiting
// even with a delay of 0, and 0 is returned when the controller has no free layer.
int32_t AnimControl_AddLayer(AnimController *c, AnimRecord *anim, float delay, int32_t blendMode,
                             const AnimLayerParams *params)
{
    if (!c || !anim) return 0;
    AnimLayer *l = (AnimLayer *)NodePool_Alloc(&c->layers, c->layers.usedTail);
    if (!l) return 0;
    AnimLayer *link = l->poolLink;
    memset(l, 0, sizeof *l);
    l->poolLink = link;
    l->id = c->nextId++;
    l->anim = anim;
    l->delay = delay;
    l->state = ANIMLAYER_WAITING;
    l->blendMode = blendMode;
    if (params) l->params = *params;
    else AnimControl_DefaultLayerParams(&l->params);
    l->offsetRotation = Quat{0, 0, 0, 1};
    l->offsetTranslation = Vector4{0, 0, 0, 0};
    l->previousRootRotation = Quat{0, 0, 0, 1};
    l->previousRootTranslation = Vector4{0, 0, 0, 0};
    // Added while an evaluation runs (from a callback): it starts with the next.
    l->evaluation = c->evaluation;
    return l->id;
}

void AnimControl_RemoveLayer(AnimController *c, int32_t id)
{
    AnimLayer *l = Find(c, id);
    if (l) FreeLayer(c, l);
}

// Replaces the whole block, including the loop count that playback counts down in place. Writing
// back an old copy therefore also restores the loops already used up.
void AnimControl_SetLayerParams(AnimController *c, int32_t id, const AnimLayerParams *params)
{
    AnimLayer *l = Find(c, id);
    if (!l) return;
    if (params) l->params = *params;
    else AnimControl_DefaultLayerParams(&l->params);
}

void AnimControl_GetLayerParams(AnimController *c, int32_t id, AnimLayerParams *out)
{
    AnimLayer *l = Find(c, id);
    if (l && out) *out = l->params;
}

// Keeps only the pointer, so the record has to stay alive while the layer uses it; null turns
// retargeting off.
void AnimControl_SetLayerRetarget(AnimController *c, int32_t id, const RetargetRecord *record)
{
    AnimLayer *l = Find(c, id);
    if (l) l->retarget = record;
}

// The time is in the layer's local time, without the start offset, unless it is
// ANIMLAYER_MARKER_AT_WRAP, which fires when the layer wraps.
void AnimControl_SetLayerMarker(AnimController *c, int32_t id, float time, AnimLayerCallback callback, void *user)
{
    AnimLayer *l = Find(c, id);
    if (!l) return;
    l->markerTime = time;
    l->callback = callback;
    l->user = user;
}

// A follower reads its master's time when its own turn comes. If the master stands earlier in the
// list that is the new time, otherwise it is the time from the previous evaluation. A layer cannot
// follow itself.
AnimLayer *AnimControl_SyncLayer(AnimController *c, int32_t id, int32_t masterId, float offset)
{
    AnimLayer *l = Find(c, id), *m = Find(c, masterId);
    if (!l || !m || l == m) return nullptr;
    l->master = m;
    l->syncOffset = offset;
    return m;
}

AnimRecord *AnimControl_GetLayerAnim(AnimController *c, int32_t id)
{
    AnimLayer *l = Find(c, id);
    return l ? l->anim : nullptr;
}

float AnimControl_GetLayerTime(AnimController *c, int32_t id)
{
    AnimLayer *l = Find(c, id);
    return l ? l->localTime : 0.0f;
}

// Time within the animation itself: a local time of 0.25 with a start offset of 0.5 gives 0.75.
float AnimControl_GetLayerAnimTime(AnimController *c, int32_t id)
{
    AnimLayer *l = Find(c, id);
    return l ? l->localTime + l->params.startOffset : 0.0f;
}

int AnimControl_IsLayerGone(AnimController *c, int32_t id) { return Find(c, id) ? 0 : 1; }

void AnimControl_RemoveAllLayers(AnimController *c)
{
    if (!c) return;
    while (AnimLayer *l = (AnimLayer *)NodePool_First(&c->layers)) FreeLayer(c, l);
}

int32_t AnimControl_GetLayerCount(AnimController *c) { return c ? (int32_t)NodePool_GetUsedCount(&c->layers) : 0; }

// Calling it with a null out only counts, which tells the caller how many ids the array must hold.
int32_t AnimControl_GetLayerIds(AnimController *c, int32_t *out)
{
    int32_t n = 0;
    for (AnimLayer *l = AnimControl_FirstLayer(c); l; l = AnimControl_NextLayer(l)) {
        if (out) out[n] = l->id;
        ++n;
    }
    return n;
}

void AnimControl_SetFlags(AnimController *c, uint32_t flags) { c->flags = flags; }
uint32_t AnimControl_GetFlags(AnimController *c) { return c->flags; }
void AnimControl_SetManualTime(AnimController *c, int32_t manual) { c->manualTime = manual; }
int32_t AnimControl_GetManualTime(AnimController *c) { return c->manualTime; }
void AnimControl_SetSpeed(AnimController *c, float speed) { c->speed = speed; }
float AnimControl_GetSpeed(AnimController *c) { return c->speed; }
// Takes effect at the next AnimControl_Evaluate, which plays the difference between current and
// previous time. With manual time set, that function adds nothing to the clock itself.
void AnimControl_AddTime(AnimController *c, float step) { c->currentTime += step; }
float AnimControl_GetTime(AnimController *c) { return c->currentTime; }

// The answer is that of the layer with the longest time left. One endless or practically stopped
// layer makes the whole controller endless.
float AnimControl_GetTimeLeft(AnimController *c)
{
    if (!c || AnimControl_NoLayers(c)) return 0.0f;
    float left = 0.0f;
    for (AnimLayer *l = AnimControl_FirstLayer(c); l; l = AnimControl_NextLayer(l)) {
        float rate = l->params.rate * c->speed;
        if (l->params.loopCount == ANIMLAYER_LOOP_FOREVER || std::fabs(rate) < 0.0001f) return ANIMCONTROL_TIME_ENDLESS;
        float length = EffectiveLength(l);
        float r = rate > 0.0f ? length - l->localTime : l->localTime;
        // Adds the full passes still to come. With length 2, local time 0.5, three loops and a
        // rate of 2, that is 1.5 + 4 = 5.5, or 2.75 after dividing by the rate.
        float rest = r + (float)(l->params.loopCount - 1) * length;
        float t = l->delay + (rest > 0.0f ? rest : 0.0f) / std::fabs(rate);
        if (t > left) left = t;
    }
    return left;
}

BonePose *AnimControl_Evaluate(AnimController *c, float frameTime)
{
    if (!s.initialised) return nullptr;
    // Without a controller the caller gets the pose as the last evaluation left it.
    if (!c) return &s.pose;
    // Bones that no layer writes end up at identity and zero, and the additive modes need this
    // neutral start.
    for (int32_t i = 0; i < c->boneCount; ++i) {
        s.pose.rotations[i] = Quat{0, 0, 0, 1};
        s.pose.translations[i] = Vector4{0, 0, 0, 0};
    }
    if (!c->manualTime) c->currentTime += frameTime * c->speed;
    // Measured from the stored times and not from frameTime, so steps from AnimControl_AddTime are
    // included.
    float elapsed = c->currentTime - c->previousTime;
    c->previousTime = c->currentTime;
    const uint32_t evaluation = ++c->evaluation;
    AnimLayer *l = AnimControl_FirstLayer(c);
    while (l) {
        // Fetched in advance, because l may go back to the pool before the loop moves on.
        AnimLayer *next = AnimControl_NextLayer(l);
        // Skips layers already handled when the walk restarts, and layers a callback has just
        // added, which carry the current stamp from birth.
        if (l->evaluation == evaluation) {
            l = next;
            continue;
        }
        l->evaluation = evaluation;
        int fired = ProcessLayer(c, l, elapsed);
        // Copied out before FreeLayer, which clears the id and gives up the node, so the callback
        // can still be told which layer fired.
        int32_t id = l->id;
        AnimLayerCallback callback = l->callback;
        void *user = l->user;
        // Happens before the callback, so inside it a finished layer is already reported as gone.
        if (l->state == ANIMLAYER_FINISHED) FreeLayer(c, l);
        if (fired && callback) {
            // Read after the FreeLayer above, so that only removals made by the callback force a
            // restart.
            uint32_t removals = c->removals;
            callback(c, id, user);
            // The callback removed layers: the next one may be gone, so walk
            // again from the start, past those already done.
            if (c->removals != removals) next = AnimControl_FirstLayer(c);
        }
        l = next;
    }
    return &s.pose;
}

// The matrices live in the Anim module's shared buffer, and the result is null when either module
// is not initialised.
Matrix *AnimControl_EvaluateToMatrices(AnimController *c, float frameTime)
{
    BonePose *pose = AnimControl_Evaluate(c, frameTime);
    if (!pose) return nullptr;
    return Anim_PoseToMatrices(pose, c ? (uint32_t)c->boneCount : 0);
}

// Writes to the caller's array and needs neither module initialised; nothing caps count, so out
// and pose must both hold that many entries.
void AnimControl_PoseToMatrices(Matrix *out, const BonePose *pose, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        Anim_RotationToMatrix(&out[i], &pose->rotations[i], &pose->translations[i]);
}

// Ramps from w0 to w1 over fadeIn, holds w1, then ramps to w2 over fadeOut. With length 2, both
// fades 0.5 and weights 0, 1, 0, a time of 0.25 gives 0.5 and so does 1.75. If the fades overlap,
// the fade-in wins, and since local time wraps, the ramps repeat in each loop.
float AnimControl_GetLayerWeight(const AnimLayer *l, float length)
{
    const AnimLayerParams &p = l->params;
    float tau = l->localTime;
    // A zero fade time has no ramp (and divides by nothing).
    if (p.fadeIn > 0.0f && tau < p.fadeIn) return p.w0 + tau * (p.w1 - p.w0) / p.fadeIn;
    if (p.fadeOut > 0.0f && tau >= length - p.fadeOut)
        return p.w1 + (tau - (length - p.fadeOut)) * (p.w2 - p.w1) / p.fadeOut;
    return p.w1;
}

// Null gives null here and in AnimControl_NextLayer, so a loop over a null controller runs zero
// times.
AnimLayer *AnimControl_FirstLayer(AnimController *c) { return c ? (AnimLayer *)NodePool_First(&c->layers) : nullptr; }
AnimLayer *AnimControl_LastLayer(AnimController *c) { return c ? (AnimLayer *)c->layers.usedTail : nullptr; }
AnimLayer *AnimControl_NextLayer(AnimLayer *l) { return l ? (AnimLayer *)NodePool_Next(l) : nullptr; }
int AnimControl_NoLayers(AnimController *c) { return !c || NodePool_GetUsedCount(&c->layers) == 0; }

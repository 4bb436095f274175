/*
 * Stores motion clips as one complete pose per frame at a fixed period and turns a time into a
 * pose by blending two neighbouring frames. Clips come from a fixed-size pool, and each has one
 * heap block for its keys, bone ranges and pointer tables. AnimMocap_Init has to run first;
 * creating, loading and cloning give null without it. Setters mark a clip dirty, and the next
 * update or sample rebuilds the spline controls and loop motion before they are used. The class
 * table carries the clone, destroy and sample functions, and its address is how a record is
 * recognised as a clip.
 */
#include "Core/anim/AnimMocap.h"

#include "Core/anim/AnimKeyframe.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cmath>
#include <cstring>

namespace {

// Bytes of one track of one frame in an "ANM " chunk: rotation and translation.
constexpr uint32_t ANM_TRACK_BYTES = 32;

struct MocapState {
    int initialised;
    AnimMocapParams params;
    NodePool clips;
    // Backing storage of the pool. Clips lie inside it, so it may be released only after they are
    // destroyed.
    void *clipMemory;
    MocapStats stats;
};

MocapState s;

const AnimClassTable kClass = {ANIM_CLASS_MOCAP, AnimMocap_Clone, AnimMocap_Destroy, AnimMocap_Sample};

// Gives null for a null record or one of another class. AnimMocap_Destroy clears classTable, so a
// destroyed record is refused too until its slot is used again.
MocapClip *Clip(AnimRecord *a) { return a && a->classTable == &kClass ? (MocapClip *)a : nullptr; }

// Loop motion is worked out only for clips in which some range begins at bone 0.
int StartsAtRoot(const AnimRecord *a)
{
    for (uint32_t r = 0; r < a->rangeCount; ++r)
        if (a->ranges[r].first == 0) return 1;
    return 0;
}

// Rebuilds what is derived from the keys: a control point and a tangent per frame and track, then
// the motion of one loop. The first and last frames lack a neighbour on one side, so one is made
// up as if the clip repeated, each pass starting where the one before ended.
void UpdateNow(MocapClip *c)
{
    AnimRecord *a = &c->head;
    uint32_t f = c->frameCount, tracks = a->trackCount;
    if (c->splines && f) {
        for (uint32_t j = 0; j < tracks; ++j) {
            const Quat &first = c->frames[0].rotations[j], &last = c->frames[f - 1].rotations[j];
            Quat d, prevFirst, nextLast;
            Quaternion_MultiplyConjugate(&d, &last, &first);
            // A clip of one frame has no seam: the frame is its own neighbour.
            Quat beforeLast = f > 1 ? c->frames[f - 2].rotations[j] : first;
            Quat second = f > 1 ? c->frames[1].rotations[j] : first;
            Quaternion_MultiplyConjugate(&prevFirst, &beforeLast, &d);
            Quaternion_Multiply(&nextLast, &second, &d);
            const Vector4 &tf = c->frames[0].translations[j], &tl = c->frames[f - 1].translations[j];
            // With x values 0, 1, 3 in three frames, td is 3, so the frame before the first
            // becomes 1 - 3 = -2 and the frame after the last 1 + 3 = 4. The step into 0 then
            // equals the step from 1 to 3, and the step out of 3 equals the step from 0 to 1.
            Vector4 td{tl.x - tf.x, tl.y - tf.y, tl.z - tf.z, tl.w - tf.w};
            Vector4 tbl = f > 1 ? c->frames[f - 2].translations[j] : tf;
            Vector4 ts = f > 1 ? c->frames[1].translations[j] : tf;
            Vector4 tPrevFirst{tbl.x - td.x, tbl.y - td.y, tbl.z - td.z, tbl.w - td.w};
            Vector4 tNextLast{ts.x + td.x, ts.y + td.y, ts.z + td.z, ts.w + td.w};
            if (f == 1) prevFirst = nextLast = first, tPrevFirst = tNextLast = tf;
            for (uint32_t i = 0; i < f; ++i) {
                Quat p = i == 0 ? prevFirst : c->frames[i - 1].rotations[j];
                Quat n = i + 1 == f ? nextLast : c->frames[i + 1].rotations[j];
                Quat k = c->frames[i].rotations[j];
                Quaternion_SquadControlPoint(&c->splines[i].controls[j], &p, &k, &n);
                Vector4 tp = i == 0 ? tPrevFirst : c->frames[i - 1].translations[j];
                Vector4 tn = i + 1 == f ? tNextLast : c->frames[i + 1].translations[j];
                Vector4 tk = c->frames[i].translations[j];
                MathFunctions_Vector4Tangent(&c->splines[i].tangents[j], &tp, &tk, &tn, 0.0f);
            }
        }
    }
    // When this is skipped, the loop fields keep the identity and zero set in AnimMocap_Create.
    // Otherwise they hold the last frame of track 0 relative to its first.
    if (tracks && f && StartsAtRoot(a)) {
        Quaternion_MultiplyConjugate(&a->loopRotation, &c->frames[f - 1].rotations[0], &c->frames[0].rotations[0]);
        const Vector4 &l = c->frames[f - 1].translations[0], &first = c->frames[0].translations[0];
        a->loopTranslation = Vector4{l.x - first.x, l.y - first.y, l.z - first.z, l.w - first.w};
    }
}

} // namespace

int32_t AnimMocap_GetDefaults(AnimMocapParams *params)
{
    int32_t tag = System_GetModuleTag("AnimMocap.cpp");
    if (params) {
        params->tag = tag;
        params->clipCapacity = 128;
    }
    return tag;
}

// Returns 0 on success and 1 when the pool memory cannot be had, which leaves the module
// uninitialised. A repeated call tears the module down first, destroying the clips that exist.
int AnimMocap_Init(AnimMocapParams *params)
{
    if (s.initialised) AnimMocap_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else AnimMocap_GetDefaults(&s.params);
    // A negative capacity would become an enormous count in the unsigned cast below.
    if (s.params.clipCapacity <= 0) s.params.clipCapacity = 128;
    uint32_t n = (uint32_t)s.params.clipCapacity;
    s.clipMemory = Heap_AllocAligned(n * (uint32_t)sizeof(MocapClip), 16);
    if (!s.clipMemory) {
        memset(&s, 0, sizeof s);
        return 1;
    }
    NodePool_Init(&s.clips, n, sizeof(MocapClip), s.clipMemory, 0);
    Destruct_Push(Destruct_GetMainStack(), AnimMocap_DeInit);
    s.initialised = 1;
    return 0;
}

// Destroys the pool's first clip until none is left. initialised has to stay set meanwhile, since
// AnimMocap_Destroy does nothing without it and the loop would not end. A second call returns at
// once, so an explicit one may come before the destruct stack's.
void AnimMocap_DeInit()
{
    if (!s.initialised) return;
    while (AnimRecord *a = (AnimRecord *)NodePool_First(&s.clips)) AnimMocap_Destroy(a);
    Heap_FreeIfNotNull(s.clipMemory);
    memset(&s, 0, sizeof s);
}

int AnimMocap_IsInitialised() { return s.initialised; }
MocapStats *AnimMocap_GetStats() { return &s.stats; }

AnimRecord *AnimMocap_Create(uint32_t frameCount, float framePeriod, const BoneRange *ranges, uint16_t rangeCount,
                             uint32_t flags)
{
    if (!s.initialised || frameCount == 0) return nullptr;
    int32_t tracks = Anim_CountTracks(ranges, rangeCount);
    if (tracks < 0) return nullptr;
    const int spline = !(flags & ANIM_FLAG_NO_SPLINE);
    // Doubled with splines, because controls and tangents take as much room as rotations and
    // translations. Two tracks at 32 bytes make 64 per frame without splines and 128 with them, so
    // three frames need 384.
    uint64_t perFrame = (uint64_t)tracks * (sizeof(Quat) + sizeof(Vector4)) * (spline ? 2 : 1);
    uint64_t framesBytes = perFrame * frameCount;
    // Rounded up to 16 to keep the pointer tables behind the ranges aligned: 20 bytes of ranges
    // take 32.
    uint64_t rangeBytes = ((uint64_t)rangeCount * sizeof(BoneRange) + 15u) & ~15ull;
    uint64_t tableBytes = (uint64_t)frameCount * sizeof(MocapFrame);
    uint64_t splineBytes = spline ? (uint64_t)frameCount * sizeof(MocapSpline) : 0;
    uint64_t size = framesBytes + rangeBytes + tableBytes + splineBytes;
    // The sizes are kept in 64 bits so that too big a clip is turned down here, before the size is
    // narrowed for the heap.
    if (size > 0x7FFFFFF0u) return nullptr;
    MocapClip *c = (MocapClip *)NodePool_Alloc(&s.clips, nullptr);
    if (!c) return nullptr;
    uint8_t *data = (uint8_t *)Heap_AllocAligned((uint32_t)size, 16);
    if (!data) {
        NodePool_Free(&s.clips, c);
        return nullptr;
    }
    // The pool's link lives inside the record, so it is carried over the clear.
    AnimRecord *link = c->head.poolLink;
    memset(c, 0, sizeof *c);
    AnimRecord *a = &c->head;
    a->poolLink = link;
    a->classTable = &kClass;
    a->data = data;
    a->dataSize = (uint32_t)size;
    a->flags = flags;
    // Frames are points in time, so n of them span n - 1 periods: 5 frames at 0.5 last 2.0, and a
    // single frame lasts 0.
    a->duration = framePeriod * (float)(frameCount - 1);
    a->rangeCount = rangeCount;
    a->trackCount = (uint16_t)tracks;
    a->loopRotation = Quat{0, 0, 0, 1};
    a->loopTranslation = Vector4{0, 0, 0, 0};
    a->dirty = 1;
    c->frameCount = frameCount;
    c->framePeriod = framePeriod;
    // The block holds the key arrays, then the ranges, the frame table and, if present, the spline
    // table.
    uint8_t *at = data + framesBytes;
    a->ranges = (BoneRange *)at;
    if (rangeCount) memcpy(a->ranges, ranges, rangeCount * sizeof(BoneRange));
    at += rangeBytes;
    c->frames = (MocapFrame *)at;
    at += tableBytes;
    // Updating and sampling test this pointer, not the flags, to see whether the clip has splines.
    c->splines = spline ? (MocapSpline *)at : nullptr;
    uint8_t *frame = data;
    for (uint32_t i = 0; i < frameCount; ++i) {
        c->frames[i].rotations = (Quat *)frame;
        frame += tracks * sizeof(Quat);
        c->frames[i].translations = (Vector4 *)frame;
        frame += tracks * sizeof(Vector4);
        if (spline) {
            c->splines[i].controls = (Quat *)frame;
            frame += tracks * sizeof(Quat);
            c->splines[i].tangents = (Vector4 *)frame;
            frame += tracks * sizeof(Vector4);
        }
        for (int32_t j = 0; j < tracks; ++j) {
            c->frames[i].rotations[j] = Quat{0, 0, 0, 1};
            c->frames[i].translations[j] = Vector4{0, 0, 0, 0};
            if (spline) {
                c->splines[i].controls[j] = Quat{0, 0, 0, 1};
                c->splines[i].tangents[j] = Vector4{0, 0, 0, 0};
            }
        }
    }
    a->tracks = c->frames;
    s.stats.clips++;
    // AnimMocap_Destroy subtracts the same sum, so dataSize must not change while the clip lives.
    s.stats.bytes += (uint32_t)sizeof(MocapClip) + a->dataSize;
    return a;
}

// Reads the period, range count, ranges, frame count and keys, in that order. The layout is
// checked against the chunk size before a clip is created, so a chunk that does not fit takes no
// pool slot.
AnimRecord *AnimMocap_LoadANM(const void *chunk, uint32_t size, uint32_t flags)
{
    if (!s.initialised || !AnimKeyframe_CheckChunk(chunk, size, ANIM_CHUNK_ANM)) return nullptr;
    AnimChunkReader r;
    AnimChunkReader_Begin(&r, chunk, size, ANIM_CHUNK_HEADER_SIZE);
    float period = AnimChunkReader_F32(&r);
    uint32_t rangeCount = AnimChunkReader_U32(&r);
    BoneRange ranges[0x100];
    if (!r.ok || rangeCount > sizeof ranges / sizeof ranges[0] ||
        (uint64_t)rangeCount * sizeof(BoneRange) > size - r.at)
        return nullptr;
    for (uint32_t i = 0; i < rangeCount; ++i) {
        ranges[i].first = AnimChunkReader_U16(&r);
        ranges[i].last = AnimChunkReader_U16(&r);
    }
    int32_t tracks = Anim_CountTracks(ranges, rangeCount);
    uint32_t frames = AnimChunkReader_U32(&r);
    if (tracks < 0 || !r.ok) return nullptr;
    uint32_t framesAt = r.at;
    // Only tests that the keys fit: 10 frames of 20 tracks need 6400 bytes. The reader is set back
    // to framesAt before they are read.
    if (!AnimChunkReader_Skip(&r, (uint64_t)frames * (uint32_t)tracks, ANM_TRACK_BYTES)) return nullptr;
    AnimRecord *a = AnimMocap_Create(frames, period, ranges, (uint16_t)rangeCount, flags);
    if (!a) return nullptr;
    MocapClip *c = (MocapClip *)a;
    AnimChunkReader_Begin(&r, chunk, size, framesAt);
    for (uint32_t i = 0; i < frames; ++i)
        for (int32_t j = 0; j < tracks; ++j) {
            Quat &q = c->frames[i].rotations[j];
            q.x = AnimChunkReader_F32(&r);
            q.y = AnimChunkReader_F32(&r);
            q.z = AnimChunkReader_F32(&r);
            q.w = AnimChunkReader_F32(&r);
            Vector4 &t = c->frames[i].translations[j];
            t.x = AnimChunkReader_F32(&r);
            t.y = AnimChunkReader_F32(&r);
            t.z = AnimChunkReader_F32(&r);
            t.w = AnimChunkReader_F32(&r);
        }
    // The keys went straight into the arrays, so the derived data is built here and the clip
    // starts with dirty at 0.
    UpdateNow(c);
    a->dirty = 0;
    return a;
}

// values must hold a rotation and a translation for each track of the clip; both arrays are copied
// in.
void AnimMocap_SetFrame(AnimRecord *clip, uint32_t frame, const MocapFrame *values)
{
    MocapClip *c = Clip(clip);
    if (!c || frame >= c->frameCount || !values) return;
    memcpy(c->frames[frame].rotations, values->rotations, clip->trackCount * sizeof(Quat));
    memcpy(c->frames[frame].translations, values->translations, clip->trackCount * sizeof(Vector4));
    clip->dirty = 1;
}

// Hands out the clip's own arrays, valid until it is destroyed. Writing through them leaves dirty
// as it is, so such a write does not by itself cause a rebuild.
MocapFrame *AnimMocap_GetFrame(AnimRecord *clip, uint32_t frame)
{
    MocapClip *c = Clip(clip);
    return c && frame < c->frameCount ? &c->frames[frame] : nullptr;
}

void AnimMocap_SetFrameRotation(AnimRecord *clip, uint32_t frame, uint32_t track, const Quat *rotation)
{
    Quat *q = AnimMocap_GetFrameRotation(clip, frame, track);
    if (!q || !rotation) return;
    *q = *rotation;
    clip->dirty = 1;
}

void AnimMocap_SetFrameTranslation(AnimRecord *clip, uint32_t frame, uint32_t track, const Vector4 *translation)
{
    Vector4 *v = AnimMocap_GetFrameTranslation(clip, frame, track);
    if (!v || !translation) return;
    *v = *translation;
    clip->dirty = 1;
}

Quat *AnimMocap_GetFrameRotation(AnimRecord *clip, uint32_t frame, uint32_t track)
{
    MocapClip *c = Clip(clip);
    if (!c || frame >= c->frameCount || track >= clip->trackCount) return nullptr;
    return &c->frames[frame].rotations[track];
}

Vector4 *AnimMocap_GetFrameTranslation(AnimRecord *clip, uint32_t frame, uint32_t track)
{
    MocapClip *c = Clip(clip);
    if (!c || frame >= c->frameCount || track >= clip->trackCount) return nullptr;
    return &c->frames[frame].translations[track];
}

uint32_t AnimMocap_GetFrameCount(const AnimRecord *clip)
{
    return clip && clip->classTable == &kClass ? ((const MocapClip *)clip)->frameCount : 0;
}

void AnimMocap_Update(AnimRecord *clip)
{
    MocapClip *c = Clip(clip);
    if (!c) return;
    if (clip->dirty) UpdateNow(c);
    clip->dirty = 0;
}

// Copies the keys but not the controls, tangents or loop motion, which are rebuilt when the clone
// is first updated or sampled.
AnimRecord *AnimMocap_Clone(AnimRecord *clip)
{
    MocapClip *src = Clip(clip);
    if (!src) return nullptr;
    AnimRecord *a = AnimMocap_Create(src->frameCount, src->framePeriod, clip->ranges, clip->rangeCount, clip->flags);
    if (!a) return nullptr;
    for (uint32_t i = 0; i < src->frameCount; ++i) AnimMocap_SetFrame(a, i, &src->frames[i]);
    a->dirty = 1;
    return a;
}

void AnimMocap_Destroy(AnimRecord *clip)
{
    MocapClip *c = Clip(clip);
    if (!c || !s.initialised) return;
    s.stats.clips--;
    s.stats.bytes -= (uint32_t)sizeof(MocapClip) + clip->dataSize;
    // Keys, ranges and tables share this one block, so nothing else needs freeing.
    Heap_Free(clip->data);
    clip->data = nullptr;
    clip->classTable = nullptr;
    NodePool_Free(&s.clips, c);
}

// pose needs room for every track of the clip. It is left untouched when the record is not a clip,
// or when spline mode is asked of a clip without splines.
void AnimMocap_Sample(BonePose *pose, AnimRecord *clip, float time, int32_t mode)
{
    MocapClip *c = Clip(clip);
    if (!c) return;
    if (clip->dirty) AnimMocap_Update(clip);
    if (mode == ANIM_INTERP_SPLINE && !c->splines) return;
    // The frame holding the time, kept inside the clip.
    float period = c->framePeriod;
    float f = period > 0.0f ? time / period : 0.0f;
    uint32_t k = 0;
    // With 5 frames at 0.5, time 1.25 gives f = 2.5, so k is 2 and u below is 0.25 / 0.5 = 0.5,
    // halfway to frame 3. The upper bound is tested before the cast, which is undefined for a
    // float too large for uint32_t.
    if (f >= (float)(c->frameCount - 1)) k = c->frameCount - 1;
    else if (f > 0.0f) k = (uint32_t)f;
    uint32_t tracks = clip->trackCount;
    const MocapFrame &fk = c->frames[k];
    if (mode == ANIM_INTERP_STEP) {
        memcpy(pose->rotations, fk.rotations, tracks * sizeof(Quat));
        memcpy(pose->translations, fk.translations, tracks * sizeof(Vector4));
        return;
    }
    uint32_t n = k + 1;
    float u = period > 0.0f && time > 0.0f ? std::fmod(time, period) / period : 0.0f;
    // The last frame has no successor: index 0 keeps the reads in range and u = 0 gives it no
    // weight. Time 2.0 in the example above ends here with k = 4.
    if (n >= c->frameCount) {
        n = 0;
        u = 0.0f;
    }
    const MocapFrame &fn = c->frames[n];
    for (uint32_t j = 0; j < tracks; ++j) {
        if (mode == ANIM_INTERP_SPLINE) {
            Anim_SplineRotation(&pose->rotations[j], &fk.rotations[j], &c->splines[k].controls[j], &fn.rotations[j],
                                &c->splines[n].controls[j], u);
            Anim_HermiteTranslation(&pose->translations[j], &fk.translations[j], &fn.translations[j],
                                    &c->splines[k].tangents[j], &c->splines[n].tangents[j], u);
            continue;
        }
        // Modes other than step, spline and linear get the spherical blend. Translations are
        // blended linearly in both cases.
        if (mode == ANIM_INTERP_LINEAR) Anim_LerpRotation(&pose->rotations[j], &fk.rotations[j], &fn.rotations[j], u);
        else Anim_SphericalRotation(&pose->rotations[j], &fk.rotations[j], &fn.rotations[j], u);
        Anim_LerpTranslation(&pose->translations[j], &fk.translations[j], &fn.translations[j], u);
    }
}

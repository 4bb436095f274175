/*
 * Plays keyframe animations whose keys sit in fixed arrays. One heap block per animation holds the
 * keys, and each track points at its own run of rotations and of translations inside it. Loading a
 * chunk or cloning fills that block; afterwards a key's value and times can change, but keys
 * cannot be added or deleted. An edit marks the animation dirty, and the next sample or update
 * rebuilds spline values, intervals and loop motion before they are read. Records come from one
 * module-wide pool, so Init must run before an animation is created.
 */
#include "Core/anim/AnimKeyframeStatic.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

// Size of one key in the chunk: two 32-bit times (8 bytes) and four floats (16). The load loop
// must read exactly this much per key, or the counting pass and the reading pass drift apart.
constexpr uint32_t ANK_KEY_BYTES = 24;

// Everything the module owns. Init and DeInit clear it as a whole, so the statistics restart at
// zero with each Init.
struct StaticState {
    int initialised;
    AnimKeyframeStaticParams params;
    NodePool anims;
    void *animMemory;
    StaticStats stats;
};

StaticState s;

// Its address also serves as the type mark: Clone refuses a record whose classTable is not this
// one, and DeInit destroys records through it.
const AnimClassTable kClass = {ANIM_CLASS_KEYFRAME, AnimKeyframeStatic_Clone, AnimKeyframeStatic_Destroy,
                               AnimKeyframeStatic_Sample};

// Filled by position, so the entries must keep the order of KeyframeTable's members. The add and
// delete entries are functions that refuse, which lets callers use the table without testing for
// null.
const KeyframeTable kTable = {
    KEYFRAME_TABLE_STATIC,
    AnimKeyframeStatic_GetTrack,
    AnimKeyframeStatic_AddRotationKey,
    AnimKeyframeStatic_DeleteRotationKey,
    AnimKeyframeStatic_SetRotationKey,
    AnimKeyframeStatic_GetRotationKey,
    AnimKeyframeStatic_FindRotationKey,
    AnimKeyframeStatic_CountRotationKeys,
    AnimKeyframeStatic_AddTranslationKey,
    AnimKeyframeStatic_DeleteTranslationKey,
    AnimKeyframeStatic_SetTranslationKey,
    AnimKeyframeStatic_GetTranslationKey,
    AnimKeyframeStatic_FindTranslationKey,
    AnimKeyframeStatic_CountTranslationKeys,
};

// The cast holds only for records made by Create, which passes sizeof(StaticTrack) as the track
// size.
StaticTrack *Tracks(AnimRecord *a) { return (StaticTrack *)a->tracks; }
// A key stores both kinds of value in a Quat; these two convert component by component, so a
// translation keeps its w.
Vector4 AsVector(const Quat &q) { return Vector4{q.x, q.y, q.z, q.w}; }
Quat AsQuat(const Vector4 &v) { return Quat{v.x, v.y, v.z, v.w}; }

// Computes the spline value of every key in a run from the key and its two neighbours. The run is
// treated as a loop with motion: the first and last keys get neighbours shifted by the change over
// the whole run, so the curve does not kink where the loop closes.
void RunSplines(StaticKey *run, uint32_t n, int rotation)
{
    // An empty run may be a null pointer, and the next lines read run[0].
    if (!n) return;
    const Quat &f = run[0].value, &l = run[n - 1].value;
    // With one key both fall back to that key. With two, second is the last key and beforeLast the
    // first.
    const Quat &second = run[n > 1 ? 1 : 0].value, &beforeLast = run[n > 1 ? n - 2 : 0].value;
    if (rotation) {
        Quat d, prevFirst, nextLast, a, b, c;
        if (n == 1) {
            a = f, b = f, c = f;
            Quaternion_SquadControlPoint(&run[0].spline, &a, &b, &c);
            return;
        }
        // d is the rotation from the first key to the last. Taking it off the next-to-last key
        // gives a neighbour before the first; applying it to the second key gives one after the
        // last.
        Quaternion_MultiplyConjugate(&d, &l, &f);
        Quaternion_MultiplyConjugate(&prevFirst, &beforeLast, &d);
        Quaternion_Multiply(&nextLast, &second, &d);
        a = prevFirst, b = f, c = second;
        Quaternion_SquadControlPoint(&run[0].spline, &a, &b, &c);
        for (uint32_t i = 1; i + 1 < n; ++i) {
            a = run[i - 1].value, b = run[i].value, c = run[i + 1].value;
            Quaternion_SquadControlPoint(&run[i].spline, &a, &b, &c);
        }
        a = beforeLast, b = l, c = nextLast;
        Quaternion_SquadControlPoint(&run[n - 1].spline, &a, &b, &c);
        return;
    }
    Vector4 fv = AsVector(f), lv = AsVector(l), sv = AsVector(second), pv = AsVector(beforeLast), out;
    if (n == 1) {
        MathFunctions_Vector4Tangent(&out, &fv, &fv, &fv, 0.0f);
        run[0].spline = AsQuat(out);
        return;
    }
    // The same shift for translations, by addition. With x values 0, 4 and 10, d is 10, the
    // neighbour before the first key is 4 - 10 = -6 and the one after the last is 4 + 10 = 14.
    Vector4 d{lv.x - fv.x, lv.y - fv.y, lv.z - fv.z, lv.w - fv.w};
    Vector4 prevFirst{pv.x - d.x, pv.y - d.y, pv.z - d.z, pv.w - d.w};
    Vector4 nextLast{sv.x + d.x, sv.y + d.y, sv.z + d.z, sv.w + d.w};
    MathFunctions_Vector4Tangent(&out, &prevFirst, &fv, &sv, 0.0f);
    run[0].spline = AsQuat(out);
    for (uint32_t i = 1; i + 1 < n; ++i) {
        Vector4 p = AsVector(run[i - 1].value), k = AsVector(run[i].value), nx = AsVector(run[i + 1].value);
        MathFunctions_Vector4Tangent(&out, &p, &k, &nx, 0.0f);
        run[i].spline = AsQuat(out);
    }
    MathFunctions_Vector4Tangent(&out, &pv, &lv, &nextLast, 0.0f);
    run[n - 1].spline = AsQuat(out);
}

// Stores one over the time between a key's end and the next key's start, so that sampling
// multiplies instead of dividing.
void RunIntervals(StaticKey *run, uint32_t n, float duration)
{
    for (uint32_t i = 0; i < n; ++i) {
        // The last key's next is the first, whose start lies earlier, so the duration is added.
        // With duration 100, a last key ending at 90 and a first key starting at 0, the gap is 0 -
        // 90 + 100 = 10 and the inverse 0.1.
        const StaticKey &next = run[i + 1 < n ? i + 1 : 0];
        float gap = next.start - run[i].end;
        if (next.start < run[i].end) gap += duration;
        // Keys that touch have no gap; zero stands in for the division and keeps infinity out of
        // the blend.
        run[i].inverseInterval = gap == 0.0f ? 0.0f : 1.0f / gap;
    }
}

// Rebuilds everything derived from the keys, whether or not the record is dirty. Clearing the flag
// is left to the caller.
void UpdateNow(AnimRecord *a)
{
    StaticTrack *tracks = Tracks(a);
    for (uint32_t i = 0; i < a->trackCount; ++i) {
        // Only the spline values are skipped under this flag; linear and spherical sampling still
        // need the intervals.
        if (!(a->flags & ANIM_FLAG_NO_SPLINE)) {
            RunSplines(tracks[i].rotations, tracks[i].rotationCount, 1);
            RunSplines(tracks[i].translations, tracks[i].translationCount, 0);
        }
        RunIntervals(tracks[i].rotations, tracks[i].rotationCount, a->duration);
        RunIntervals(tracks[i].translations, tracks[i].translationCount, a->duration);
    }
    // Loop motion is taken from track 0, and only when some range starts at bone 0. Otherwise the
    // loop fields keep what they had.
    int root = 0;
    for (uint32_t r = 0; r < a->rangeCount; ++r) root |= a->ranges[r].first == 0;
    if (!root || !a->trackCount) return;
    const StaticTrack &t = tracks[0];
    if (t.rotationCount)
        Quaternion_MultiplyConjugate(&a->loopRotation, &t.rotations[t.rotationCount - 1].value, &t.rotations[0].value);
    if (t.translationCount) {
        const Quat &l = t.translations[t.translationCount - 1].value, &f = t.translations[0].value;
        a->loopTranslation = Vector4{l.x - f.x, l.y - f.y, l.z - f.z, l.w - f.w};
    }
}

// The fraction past k's end toward the next key; -1 while k holds.
float Fraction(const StaticKey &k, uint32_t count, float time)
{
    if (time <= k.end || count == 1) return -1.0f;
    // With k ending at 90 and an inverse interval of 0.1, time 95 gives 0.5. The result is not
    // clamped: time 110 would give 2, so the caller has to bring time into the animation's
    // duration first.
    return (time - k.end) * k.inverseInterval;
}

// Finds the key at or before time, then either holds its value or blends toward the next key. With
// no such key, because the run is empty or time lies before its first start, the result is the
// identity rotation.
void SampleRotation(Quat *out, const StaticTrack &t, float time, int32_t mode)
{
    int32_t i = AnimKeyframeStatic_Search(t.rotations, t.rotationCount, time);
    if (i < 0) {
        *out = Quat{0, 0, 0, 1};
        return;
    }
    const StaticKey &k = t.rotations[i];
    // Step mode borrows the -1 that means "hold", so it never reaches the blend.
    float u = mode == ANIM_INTERP_STEP ? -1.0f : Fraction(k, t.rotationCount, time);
    if (u < 0.0f) {
        *out = k.value;
        return;
    }
    // Past the last key the blend heads for the first, matching the wrapped gap in RunIntervals.
    const StaticKey &n = t.rotations[(uint32_t)i + 1 < t.rotationCount ? i + 1 : 0];
    if (mode == ANIM_INTERP_LINEAR) Anim_LerpRotation(out, &k.value, &n.value, u);
    else if (mode == ANIM_INTERP_SPHERICAL) Anim_SphericalRotation(out, &k.value, &n.value, u);
    else Anim_SplineRotation(out, &k.value, &k.spline, &n.value, &n.spline, u);
}

// Works like SampleRotation, with zero as the result when no key is found. Spherical mode has no
// meaning of its own here and falls into the linear branch.
void SampleTranslation(Vector4 *out, const StaticTrack &t, float time, int32_t mode)
{
    int32_t i = AnimKeyframeStatic_Search(t.translations, t.translationCount, time);
    if (i < 0) {
        *out = Vector4{0, 0, 0, 0};
        return;
    }
    const StaticKey &k = t.translations[i];
    float u = mode == ANIM_INTERP_STEP ? -1.0f : Fraction(k, t.translationCount, time);
    Vector4 kv = AsVector(k.value);
    if (u < 0.0f) {
        *out = kv;
        return;
    }
    const StaticKey &n = t.translations[(uint32_t)i + 1 < t.translationCount ? i + 1 : 0];
    Vector4 nv = AsVector(n.value);
    if (mode == ANIM_INTERP_SPLINE) {
        Vector4 mk = AsVector(k.spline), mn = AsVector(n.spline);
        Anim_HermiteTranslation(out, &kv, &nv, &mk, &mn, u);
    } else {
        Anim_LerpTranslation(out, &kv, &nv, u);
    }
}

// Shared by both kinds of key. Returns 0 and changes nothing for a null track or an index outside
// the run.
int32_t SetKey(StaticTrack *t, int rotation, int32_t index, const Quat &value, float start, float end)
{
    if (!t || index < 0) return 0;
    StaticKey *run = rotation ? t->rotations : t->translations;
    uint32_t n = rotation ? t->rotationCount : t->translationCount;
    StaticKey *k = AnimKeyframeStatic_KeyAt(run, n, (uint32_t)index);
    if (!k) return 0;
    // Keeps starts ascending, which the binary search depends on. If the previous key ends at 10,
    // a start of 8 becomes 11.
    if (index > 0 && start <= run[index - 1].end) start = run[index - 1].end + 1.0f;
    if ((uint32_t)index + 1 < n && end >= run[index + 1].end) end = run[index + 1].end - 1.0f;
    k->value = value;
    k->start = start;
    k->end = end;
    // The key's spline value, its neighbours' and the intervals are now stale; the flag makes the
    // next sample rebuild them.
    t->anim->dirty = 1;
    return 1;
}

// Each output pointer may be null, and none is written when the result is 0.
int32_t GetKey(StaticTrack *t, int rotation, int32_t index, Quat *value, float *start, float *end)
{
    if (!t || index < 0) return 0;
    StaticKey *k = AnimKeyframeStatic_KeyAt(rotation ? t->rotations : t->translations,
                                            rotation ? t->rotationCount : t->translationCount, (uint32_t)index);
    if (!k) return 0;
    if (value) *value = k->value;
    if (start) *start = k->start;
    if (end) *end = k->end;
    return 1;
}

} // namespace

int32_t AnimKeyframeStatic_GetDefaults(AnimKeyframeStaticParams *params)
{
    int32_t tag = System_GetModuleTag("AnimKeyframeStatic.cpp");
    if (params) {
        params->tag = tag;
        params->animCapacity = 128;
    }
    return tag;
}

int AnimKeyframeStatic_Init(AnimKeyframeStaticParams *params)
{
    // A second Init starts over: animations still alive are destroyed, and pointers to them become
    // invalid.
    if (s.initialised) AnimKeyframeStatic_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else AnimKeyframeStatic_GetDefaults(&s.params);
    if (s.params.animCapacity <= 0) s.params.animCapacity = 128;
    uint32_t n = (uint32_t)s.params.animCapacity;
    s.animMemory = Heap_AllocAligned(n * (uint32_t)sizeof(StaticAnim), 16);
    if (!s.animMemory) {
        memset(&s, 0, sizeof s);
        return 1;
    }
    NodePool_Init(&s.anims, n, sizeof(StaticAnim), s.animMemory, 0);
    // If DeInit has already been called by hand, the stacked call finds the flag clear and
    // returns.
    Destruct_Push(Destruct_GetMainStack(), AnimKeyframeStatic_DeInit);
    s.initialised = 1;
    return 0;
}

void AnimKeyframeStatic_DeInit()
{
    // The flag must stay set until the loop below has emptied the pool: Destroy does nothing
    // without it, and the loop would not end.
    if (!s.initialised) return;
    while (AnimRecord *a = (AnimRecord *)NodePool_First(&s.anims)) a->classTable->destroy(a);
    Heap_FreeIfNotNull(s.animMemory);
    memset(&s, 0, sizeof s);
}

int AnimKeyframeStatic_IsInitialised() { return s.initialised; }
StaticStats *AnimKeyframeStatic_GetStats() { return &s.stats; }

AnimRecord *AnimKeyframeStatic_Create(float duration, const BoneRange *ranges, uint16_t rangeCount, uint32_t flags)
{
    if (!s.initialised) return nullptr;
    AnimRecord *a = Anim_NewKeyframeRecord(&s.anims, (uint32_t)sizeof(StaticAnim), &kClass, &kTable,
                                           (uint32_t)sizeof(StaticTrack), duration, ranges, rangeCount, flags);
    if (!a) return nullptr;
    const int32_t tracks = a->trackCount;
    const uint32_t size = a->dataSize;
    // SetKey receives only a track, so it needs this link back to mark the animation dirty.
    for (int32_t i = 0; i < tracks; ++i) Tracks(a)[i].anim = a;
    s.stats.anims++;
    s.stats.bytes += (uint32_t)sizeof(StaticAnim) + size;
    return a;
}

// Reads the chunk twice: first to check and add up the key counts, then, once a single block of
// the right size exists, to fill it. Nothing is allocated before the counts have passed.
AnimRecord *AnimKeyframeStatic_LoadANK(const void *chunk, uint32_t size, uint32_t flags)
{
    if (!s.initialised || !AnimKeyframe_CheckChunk(chunk, size, ANIM_CHUNK_ANK)) return nullptr;
    AnimChunkReader r;
    AnimChunkReader_Begin(&r, chunk, size, ANIM_CHUNK_HEADER_SIZE);
    uint32_t duration = AnimChunkReader_U32(&r);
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
    if (tracks < 0) return nullptr;
    uint32_t keysAt = r.at;
    uint64_t total = 0;
    // Each track has two lists, rotations then translations, each a count followed by its keys.
    for (int32_t t = 0; t < tracks * 2; ++t) {
        uint32_t n = AnimChunkReader_U32(&r);
        if (!AnimChunkReader_Skip(&r, n, ANK_KEY_BYTES)) return nullptr;
        total += n;
    }
    // Bounded by the chunk's size: every key takes 24 bytes of it.
    uint64_t keyBytes = total * sizeof(StaticKey);
    if (!r.ok || keyBytes > 0x7FFFFFFF) return nullptr;
    AnimRecord *a = AnimKeyframeStatic_Create((float)duration, ranges, (uint16_t)rangeCount, flags);
    if (!a) return nullptr;
    StaticAnim *sa = (StaticAnim *)a;
    if (total) {
        sa->keys = (StaticKey *)Heap_AllocAligned((uint32_t)keyBytes, 16);
        if (!sa->keys) {
            AnimKeyframeStatic_Destroy(a);
            return nullptr;
        }
        sa->keyBytes = (uint32_t)keyBytes;
        s.stats.bytes += sa->keyBytes;
    }
    AnimChunkReader_Begin(&r, chunk, size, keysAt);
    // Runs are laid end to end in file order. With counts 3, 2 and 4 they begin at keys 0, 3 and
    // 5.
    StaticKey *k = sa->keys;
    for (int32_t t = 0; t < tracks; ++t)
        for (int kind = 0; kind < 2; ++kind) {
            uint32_t n = AnimChunkReader_U32(&r);
            StaticTrack &tr = Tracks(a)[t];
            // An empty list gets a null run; otherwise it would point at the following list's
            // keys, or past the block.
            if (kind == 0) tr.rotations = n ? k : nullptr, tr.rotationCount = n;
            else tr.translations = n ? k : nullptr, tr.translationCount = n;
            for (uint32_t i = 0; i < n; ++i, ++k) {
                memset(k, 0, sizeof *k);
                k->start = (float)AnimChunkReader_U32(&r);
                k->end = (float)AnimChunkReader_U32(&r);
                k->value.x = AnimChunkReader_F32(&r);
                k->value.y = AnimChunkReader_F32(&r);
                k->value.z = AnimChunkReader_F32(&r);
                k->value.w = AnimChunkReader_F32(&r);
            }
        }
    // Derived values are built now, so the first sample has nothing to rebuild.
    UpdateNow(a);
    a->dirty = 0;
    return a;
}

AnimRecord *AnimKeyframeStatic_Clone(AnimRecord *src)
{
    if (!src || src->classTable != &kClass) return nullptr;
    StaticAnim *ss = (StaticAnim *)src;
    AnimRecord *a = AnimKeyframeStatic_Create(src->duration, src->ranges, src->rangeCount, src->flags);
    if (!a) return nullptr;
    StaticAnim *sa = (StaticAnim *)a;
    if (ss->keyBytes) {
        sa->keys = (StaticKey *)Heap_AllocAligned(ss->keyBytes, 16);
        if (!sa->keys) {
            AnimKeyframeStatic_Destroy(a);
            return nullptr;
        }
        memcpy(sa->keys, ss->keys, ss->keyBytes);
        sa->keyBytes = ss->keyBytes;
        s.stats.bytes += sa->keyBytes;
    }
    for (uint32_t t = 0; t < a->trackCount; ++t) {
        const StaticTrack &from = Tracks(src)[t];
        StaticTrack &to = Tracks(a)[t];
        to.rotationCount = from.rotationCount;
        to.translationCount = from.translationCount;
        // Tracks point into their own animation's block, so each run keeps its offset but moves to
        // the new base: a run at ss->keys + 5 becomes sa->keys + 5.
        to.rotations = from.rotations ? sa->keys + (from.rotations - ss->keys) : nullptr;
        to.translations = from.translations ? sa->keys + (from.translations - ss->keys) : nullptr;
    }
    a->loopRotation = src->loopRotation;
    a->loopTranslation = src->loopTranslation;
    return a;
}

void AnimKeyframeStatic_Destroy(AnimRecord *a)
{
    if (!a || !s.initialised) return;
    StaticAnim *sa = (StaticAnim *)a;
    if (sa->keys) Heap_Free(sa->keys);
    // Takes off what Create and the key allocation added. It has to come before the node returns
    // to the pool, as the sizes are read from the record.
    s.stats.bytes -= sa->keyBytes + (uint32_t)sizeof(StaticAnim) + a->dataSize;
    s.stats.anims--;
    Heap_Free(a->data);
    sa->keys = nullptr;
    a->data = nullptr;
    a->classTable = nullptr;
    NodePool_Free(&s.anims, sa);
}

void AnimKeyframeStatic_Update(AnimRecord *a)
{
    if (!a) return;
    if (a->dirty) UpdateNow(a);
    a->dirty = 0;
}

// Brings derived values up to date, then writes one rotation and one translation per track, so
// pose needs room for trackCount of each. Unlike Update, it does not accept a null animation.
void AnimKeyframeStatic_Sample(BonePose *pose, AnimRecord *a, float time, int32_t mode)
{
    if (a->dirty) AnimKeyframeStatic_Update(a);
    // Without spline values there is nothing to blend with, and the pose is left as it was.
    if (mode == ANIM_INTERP_SPLINE && (a->flags & ANIM_FLAG_NO_SPLINE)) return;
    StaticTrack *tracks = Tracks(a);
    for (uint32_t i = 0; i < a->trackCount; ++i) {
        SampleRotation(&pose->rotations[i], tracks[i], time, mode);
        SampleTranslation(&pose->translations[i], tracks[i], time, mode);
    }
}

StaticKey *AnimKeyframeStatic_KeyAt(StaticKey *run, uint32_t count, uint32_t index)
{
    return run && index < count ? &run[index] : nullptr;
}

// Binary search for the last key that starts at or before time; -1 if there is none. With starts
// 0, 10, 20, 30 and time 15, it tries key 2 (too late), narrows to the first two keys and returns
// 1.
int32_t AnimKeyframeStatic_Search(const StaticKey *run, uint32_t count, float time)
{
    if (!run) return -1;
    uint32_t base = 0, n = count;
    while (n) {
        uint32_t m = n / 2;
        const StaticKey &k = run[base + m];
        // The last key of the window matches on its start alone, since a key just after the window
        // is already known to start later. Testing that first also keeps run[base + m + 1] inside
        // the run.
        if (k.start <= time && (m + 1 == n || time <= k.end || time < run[base + m + 1].start))
            return (int32_t)(base + m);
        if (n < 2) return -1;
        if (k.start > time) {
            n = m;
        } else {
            base += m + 1;
            n -= m + 1;
        }
    }
    return -1;
}

void *AnimKeyframeStatic_GetTrack(AnimRecord *a, int32_t index)
{
    if (!a || index < 0 || index >= a->trackCount) return nullptr;
    return &Tracks(a)[index];
}

// The runs are packed in one block with no spare room, so adding always fails with -1 and deleting
// with 0.
int32_t AnimKeyframeStatic_AddRotationKey(void *, const Quat *, float, float) { return -1; }
int32_t AnimKeyframeStatic_DeleteRotationKey(void *, int32_t) { return 0; }
// The value is read before the track is checked, so it must not be null even when the track is.
int32_t AnimKeyframeStatic_SetRotationKey(void *track, int32_t index, const Quat *value, float start, float end)
{
    return SetKey((StaticTrack *)track, 1, index, *value, start, end);
}
int32_t AnimKeyframeStatic_GetRotationKey(void *track, int32_t index, Quat *value, float *start, float *end)
{
    return GetKey((StaticTrack *)track, 1, index, value, start, end);
}
int32_t AnimKeyframeStatic_FindRotationKey(void *track, float time)
{
    StaticTrack *t = (StaticTrack *)track;
    return t ? AnimKeyframeStatic_Search(t->rotations, t->rotationCount, time) : -1;
}
int32_t AnimKeyframeStatic_CountRotationKeys(void *track)
{
    return track ? (int32_t)((StaticTrack *)track)->rotationCount : 0;
}
int32_t AnimKeyframeStatic_AddTranslationKey(void *, const Vector4 *, float, float) { return -1; }
int32_t AnimKeyframeStatic_DeleteTranslationKey(void *, int32_t) { return 0; }
int32_t AnimKeyframeStatic_SetTranslationKey(void *track, int32_t index, const Vector4 *value, float start, float end)
{
    return SetKey((StaticTrack *)track, 0, index, AsQuat(*value), start, end);
}
int32_t AnimKeyframeStatic_GetTranslationKey(void *track, int32_t index, Vector4 *value, float *start, float *end)
{
    // Goes through a local so that the caller's value stays untouched when the key does not exist.
    Quat q;
    int32_t ok = GetKey((StaticTrack *)track, 0, index, &q, start, end);
    if (ok && value) *value = AsVector(q);
    return ok;
}
int32_t AnimKeyframeStatic_FindTranslationKey(void *track, float time)
{
    StaticTrack *t = (StaticTrack *)track;
    return t ? AnimKeyframeStatic_Search(t->translations, t->translationCount, time) : -1;
}
int32_t AnimKeyframeStatic_CountTranslationKeys(void *track)
{
    return track ? (int32_t)((StaticTrack *)track)->translationCount : 0;
}

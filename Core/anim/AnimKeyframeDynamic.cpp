/*
 * Keeps keyframe animations whose keys can be added, changed and removed at any time. Each track
 * has one circular, singly linked ring of keys for rotation and one for translation, with nodes
 * drawn from a pool shared by all animations. An edit marks the animation dirty, and the next
 * update or sample recomputes the spline values, the inverse gaps and the root's loop motion.
 * Sampling searches from a cursor left by the previous sample, then blends the key found with its
 * successor, the last key blending into the first across the loop seam.
 */
#include "Core/anim/AnimKeyframeDynamic.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

// Loops run from rotation to translation in this order, which is also the order of the two key
// lists of a track in the chunk.
enum KeyKind { KIND_ROTATION = 0, KIND_TRANSLATION = 1 };

// Bytes of one key in an "ANK " chunk: start, end, x, y, z, w.
constexpr uint32_t ANK_KEY_BYTES = 24;

struct DynamicState {
    int initialised;
    AnimKeyframeDynamicParams params;
    NodePool anims;
    // Shared by all animations, so a load or clone compares its key total with the free count
    // before it starts.
    NodePool keys;
    void *animMemory;
    void *keyMemory;
    DynamicStats stats;
};

DynamicState s;

// Its address also identifies the encoding: the clone accepts only records that point to this
// table.
const AnimClassTable kClass = {ANIM_CLASS_KEYFRAME, AnimKeyframeDynamic_Clone, AnimKeyframeDynamic_Destroy,
                               AnimKeyframeDynamic_Sample};

// Filled by position, so the entries must stay in the order of the fields of KeyframeTable.
const KeyframeTable kTable = {
    KEYFRAME_TABLE_DYNAMIC,
    AnimKeyframeDynamic_GetTrack,
    AnimKeyframeDynamic_AddRotationKey,
    AnimKeyframeDynamic_DeleteRotationKey,
    AnimKeyframeDynamic_SetRotationKey,
    AnimKeyframeDynamic_GetRotationKey,
    AnimKeyframeDynamic_FindRotationKey,
    AnimKeyframeDynamic_CountRotationKeys,
    AnimKeyframeDynamic_AddTranslationKey,
    AnimKeyframeDynamic_DeleteTranslationKey,
    AnimKeyframeDynamic_SetTranslationKey,
    AnimKeyframeDynamic_GetTranslationKey,
    AnimKeyframeDynamic_FindTranslationKey,
    AnimKeyframeDynamic_CountTranslationKeys,
};

DynamicTrack *Tracks(AnimRecord *a) { return (DynamicTrack *)a->tracks; }
// Returns the address of the head pointer so that callers can replace the first key itself.
DynamicKey **First(DynamicTrack *t, int kind) { return kind == KIND_ROTATION ? &t->firstRotation : &t->firstTranslation; }
DynamicKey **Cursor(DynamicTrack *t, int kind)
{
    return kind == KIND_ROTATION ? &t->rotationCursor : &t->translationCursor;
}

// The ring has no back links, so the last key is found by a full walk. The ring must not be empty;
// a lone key is its own last.
DynamicKey *LastOf(DynamicKey *first)
{
    DynamicKey *k = first;
    while (k->next != first) k = k->next;
    return k;
}

// The key must be on this ring or the walk does not end. For the first key the answer is the last
// one, and a lone key precedes itself.
DynamicKey *PredecessorOf(DynamicKey *first, DynamicKey *key)
{
    DynamicKey *k = first;
    while (k->next != key) k = k->next;
    return k;
}

// The search rule: the key holding `time`, walking from `start`; its position
// counted from `start` goes to *index.
DynamicKey *Search(DynamicKey *start, float time, int32_t *index)
{
    if (!start) return nullptr;
    DynamicKey *k = start;
    int32_t i = 0;
    for (;;) {
        DynamicKey *n = k->next;
        // A key holds the time from its start until the next key starts. The last two tests let
        // the last key take any later time: its successor starts earlier, or the walk has come
        // round. With keys at 0, 10 and 20, time 15 gives the second key and 25 the third, and
        // from the second key time 5 walks round to the first.
        if (time >= k->start && (time <= k->end || time < n->start || n->start < k->end || n == start)) {
            if (index) *index = i;
            return k;
        }
        // A full circle without a match means that the time lies before the earliest key.
        if (n == start) return nullptr;
        k = n;
        ++i;
    }
}

// Run after each edit. The cursor goes back to the first key because it may point at a node just
// returned to the pool, and the dirty mark puts off the recomputation until the next update or
// sample, so a run of edits costs one.
void Touch(DynamicTrack *t, int kind)
{
    *Cursor(t, kind) = *First(t, kind);
    t->anim->dirty = 1;
}

// Inserts a key after the one that holds its start and returns its index, or -1 with the ring
// unchanged.
int32_t AddKey(DynamicTrack *t, int kind, const Quat &value, float start, float end)
{
    if (!t) return -1;
    DynamicKey **first = First(t, kind);
    int32_t index = -1;
    DynamicKey *r = Search(*first, start, &index);
    // Only a key placed between two others is trimmed here; keys appended in time order keep their
    // times. With keys 0 to 4 and 10 to 10, adding 3 to 15 finds the first key, moves the start to
    // 5 and the end to 9, and returns index 1.
    if (r && r->next != *first) {
        if (start <= r->end) start = r->end + 1.0f;
        if (end >= r->next->end) end = r->next->end - 1.0f;
    } else if (!r && *first) {
        // Before the first key: it becomes the new first key, its end kept
        // short of the old first key's end like any key before another.
        if (end >= (*first)->end) end = (*first)->end - 1.0f;
    }
    // Trimming can leave no room, and the key is refused before a node is taken. Between keys 0 to
    // 4 and 5 to 5, a key 2 to 3 would start at 5 and end at 3.
    if (start > end) return -1;
    DynamicKey *k = AnimKeyframeDynamic_LinkKey(first, r);
    if (!k) return -1;
    k->start = start;
    k->end = end;
    k->value = value;
    Touch(t, kind);
    return r ? index + 1 : 0;
}

int32_t DeleteKey(DynamicTrack *t, int kind, int32_t index)
{
    if (!t) return 0;
    DynamicKey **first = First(t, kind);
    DynamicKey *k = AnimKeyframeDynamic_KeyAt(*first, index);
    if (!k) return 0;
    if (k->next == k) {
        *first = nullptr;
    } else {
        // The predecessor has to be found while the key is still linked, since the walk stops at
        // it.
        DynamicKey *prev = PredecessorOf(*first, k);
        prev->next = k->next;
        if (k == *first) *first = k->next;
    }
    NodePool_Free(&s.keys, k);
    s.stats.keyNodes--;
    s.stats.bytes -= DYNAMIC_KEY_NODE_BYTES;
    // Must follow the removal, so that the cursor takes the new first key, or null when the ring
    // is now empty.
    Touch(t, kind);
    return 1;
}

// Changes the key in place, so it keeps its index and the ring is not reordered. The start is kept
// behind the previous key's end and the end short of the next key's end; after a key ending at 4,
// a start of 3 becomes 5.
int32_t SetKey(DynamicTrack *t, int kind, int32_t index, const Quat &value, float start, float end)
{
    if (!t) return 0;
    DynamicKey *first = *First(t, kind);
    DynamicKey *k = AnimKeyframeDynamic_KeyAt(first, index);
    if (!k) return 0;
    if (k != first) {
        DynamicKey *prev = PredecessorOf(first, k);
        if (start <= prev->end) start = prev->end + 1.0f;
    }
    if (k->next != first && end >= k->next->end) end = k->next->end - 1.0f;
    k->value = value;
    k->start = start;
    k->end = end;
    Touch(t, kind);
    return 1;
}

// Each output pointer may be null when the caller does not want that part.
int32_t GetKey(DynamicTrack *t, int kind, int32_t index, Quat *value, float *start, float *end)
{
    if (!t) return 0;
    DynamicKey *k = AnimKeyframeDynamic_KeyAt(*First(t, kind), index);
    if (!k) return 0;
    if (value) *value = k->value;
    if (start) *start = k->start;
    if (end) *end = k->end;
    return 1;
}

// Searches from the first key rather than the cursor, because the position counts from where the
// search starts and has to match the index used by the other calls.
int32_t FindKey(DynamicTrack *t, int kind, float time)
{
    if (!t) return -1;
    int32_t index = -1;
    return Search(*First(t, kind), time, &index) ? index : -1;
}

int32_t CountKeys(DynamicTrack *t, int kind)
{
    if (!t) return 0;
    DynamicKey *first = *First(t, kind);
    if (!first) return 0;
    int32_t n = 1;
    for (DynamicKey *k = first->next; k != first; k = k->next) ++n;
    return n;
}

// Both kinds of key store their value as a Quat, so translations are carried across component by
// component, w included.
Vector4 AsVector(const Quat &q) { return Vector4{q.x, q.y, q.z, q.w}; }
Quat AsQuat(const Vector4 &v) { return Quat{v.x, v.y, v.z, v.w}; }

// Squad control values of a rotation ring, the seam moved across by D.
void RotationSplines(DynamicKey *first)
{
    DynamicKey *second = first->next;
    DynamicKey *last = LastOf(first);
    DynamicKey *beforeLast = PredecessorOf(first, last);
    Quat d, prevFirst, nextLast, a, b, c;
    // The turn between the first and last key is used to carry the key before the last in front of
    // the first, and the second key behind the last. The ends then see neighbours as if the motion
    // ran on instead of jumping back.
    Quaternion_MultiplyConjugate(&d, &last->value, &first->value);
    Quaternion_MultiplyConjugate(&prevFirst, &beforeLast->value, &d);
    Quaternion_Multiply(&nextLast, &second->value, &d);
    // The control point may flip its neighbours: it gets copies.
    a = prevFirst, b = first->value, c = second->value;
    Quaternion_SquadControlPoint(&first->spline, &a, &b, &c);
    // The inner keys use their ring neighbours; with two keys there are none
    // and the first key keeps its seam-moved neighbour, as in the static
    // encoding.
    for (DynamicKey *prev = first, *k = second; k != last && k != first; prev = k, k = k->next) {
        a = prev->value, b = k->value, c = k->next->value;
        Quaternion_SquadControlPoint(&k->spline, &a, &b, &c);
    }
    a = beforeLast->value, b = last->value, c = nextLast;
    Quaternion_SquadControlPoint(&last->spline, &a, &b, &c);
}

// The translation form of the same seam rule, with differences in place of rotations. For x values
// 0, 4, 8 and 10 the offset is 10, so the first key sees -2 before it and the last sees 14 after
// it. With two keys the loop does nothing, as the second key is also the last.
void TranslationTangents(DynamicKey *first)
{
    DynamicKey *second = first->next;
    DynamicKey *last = LastOf(first);
    DynamicKey *beforeLast = PredecessorOf(first, last);
    Vector4 fv = AsVector(first->value), sv = AsVector(second->value), lv = AsVector(last->value),
            pv = AsVector(beforeLast->value);
    Vector4 d{lv.x - fv.x, lv.y - fv.y, lv.z - fv.z, lv.w - fv.w};
    Vector4 prevFirst{pv.x - d.x, pv.y - d.y, pv.z - d.z, pv.w - d.w};
    Vector4 nextLast{sv.x + d.x, sv.y + d.y, sv.z + d.z, sv.w + d.w};
    Vector4 out;
    MathFunctions_Vector4Tangent(&out, &prevFirst, &fv, &sv, 0.0f);
    first->spline = AsQuat(out);
    DynamicKey *prev = first;
    DynamicKey *k = second;
    while (k != last) {
        Vector4 pv2 = AsVector(prev->value), kv = AsVector(k->value), nv = AsVector(k->next->value);
        MathFunctions_Vector4Tangent(&out, &pv2, &kv, &nv, 0.0f);
        k->spline = AsQuat(out);
        prev = k;
        k = k->next;
    }
    MathFunctions_Vector4Tangent(&out, &pv, &lv, &nextLast, 0.0f);
    last->spline = AsQuat(out);
}

// Stores one over the gap between a key's end and the next key's start, so that sampling
// multiplies instead of dividing.
void Intervals(DynamicKey *first, float duration)
{
    if (!first) return;
    DynamicKey *k = first;
    do {
        float gap = k->next->start - k->end;
        // A next start before this end marks the step over the seam, where the duration is added.
        // With a last key ending at 20, a first key at 0 and a duration of 30, the gap is 0 - 20 +
        // 30 = 10.
        if (k->next->start < k->end) gap += duration;
        // Keys that touch have no gap, and 0 is stored to avoid dividing by zero.
        k->inverseInterval = gap == 0.0f ? 0.0f : 1.0f / gap;
        k = k->next;
    } while (k != first);
}

// The loop motion is computed only when some range begins at bone 0; track 0 is then read as the
// root's.
int StartsAtRoot(const AnimRecord *a)
{
    for (uint32_t r = 0; r < a->rangeCount; ++r)
        if (a->ranges[r].first == 0) return 1;
    return 0;
}

// Brings all derived values up to date from the keys, whatever the dirty flag says; callers clear
// the flag themselves. With the no-spline flag the control values are left alone, since the
// sampler does not use them then.
void UpdateNow(AnimRecord *a)
{
    DynamicTrack *tracks = Tracks(a);
    if (!(a->flags & ANIM_FLAG_NO_SPLINE))
        for (uint32_t i = 0; i < a->trackCount; ++i) {
            if (tracks[i].firstRotation) RotationSplines(tracks[i].firstRotation);
            if (tracks[i].firstTranslation) TranslationTangents(tracks[i].firstTranslation);
        }
    for (uint32_t i = 0; i < a->trackCount; ++i) {
        Intervals(tracks[i].firstRotation, a->duration);
        Intervals(tracks[i].firstTranslation, a->duration);
    }
    if (a->trackCount && StartsAtRoot(a)) {
        DynamicKey *fr = tracks[0].firstRotation;
        if (fr) Quaternion_MultiplyConjugate(&a->loopRotation, &LastOf(fr)->value, &fr->value);
        DynamicKey *ft = tracks[0].firstTranslation;
        if (ft) {
            const Quat &l = LastOf(ft)->value;
            // The distance covered in one loop: a root going from x 2 to x 50 gives 48. A root
            // ring without keys leaves the stored value as it was.
            a->loopTranslation = Vector4{l.x - ft->value.x, l.y - ft->value.y, l.z - ft->value.z, l.w - ft->value.w};
        }
    }
}

// The fraction past k's end toward its next key; -1 while k holds.
float Fraction(const DynamicKey *k, float time)
{
    // A lone key has nothing to blend toward and holds for any later time. Otherwise a key ending
    // at 4 with the next starting at 12 has an inverse of 0.125, so time 6 gives 0.25.
    if (time <= k->end || k->next == k) return -1.0f;
    return (time - k->end) * k->inverseInterval;
}

void SampleRotation(Quat *out, DynamicTrack *t, float time, int32_t mode)
{
    // Starting from the last key used keeps the search short while time moves forward in small
    // steps. Any starting key finds the answer because the ring is walked right round.
    DynamicKey *start = t->rotationCursor ? t->rotationCursor : t->firstRotation;
    DynamicKey *k = Search(start, time, nullptr);
    // An empty ring, or a time before the first key, gives the identity rotation.
    if (!k) {
        *out = Quat{0, 0, 0, 1};
        return;
    }
    // Sampling writes to the track, even though its keys stay the same.
    t->rotationCursor = k;
    // Step mode takes the path of a held key, so the value stays until the next key starts.
    float u = mode == ANIM_INTERP_STEP ? -1.0f : Fraction(k, time);
    if (u < 0.0f) {
        *out = k->value;
        return;
    }
    const DynamicKey *n = k->next;
    // A mode that is not step, linear or spherical is sampled as a spline.
    if (mode == ANIM_INTERP_LINEAR) Anim_LerpRotation(out, &k->value, &n->value, u);
    else if (mode == ANIM_INTERP_SPHERICAL) Anim_SphericalRotation(out, &k->value, &n->value, u);
    else Anim_SplineRotation(out, &k->value, &k->spline, &n->value, &n->spline, u);
}

void SampleTranslation(Vector4 *out, DynamicTrack *t, float time, int32_t mode)
{
    DynamicKey *start = t->translationCursor ? t->translationCursor : t->firstTranslation;
    DynamicKey *k = Search(start, time, nullptr);
    // As with rotations, no key for this time gives a neutral value, here zero in all four
    // components.
    if (!k) {
        *out = Vector4{0, 0, 0, 0};
        return;
    }
    t->translationCursor = k;
    float u = mode == ANIM_INTERP_STEP ? -1.0f : Fraction(k, time);
    Vector4 kv = AsVector(k->value);
    if (u < 0.0f) {
        *out = kv;
        return;
    }
    Vector4 nv = AsVector(k->next->value);
    // Only spline mode uses the tangents; spherical mode has no separate form for translations and
    // blends linearly.
    if (mode == ANIM_INTERP_SPLINE) {
        Vector4 mk = AsVector(k->spline), mn = AsVector(k->next->spline);
        Anim_HermiteTranslation(out, &kv, &nv, &mk, &mn, u);
    } else {
        Anim_LerpTranslation(out, &kv, &nv, u);
    }
}

void FreeRing(DynamicKey **first)
{
    DynamicKey *k = *first;
    if (!k) return;
    do {
        // The next link is read before the node goes back to the pool, which may then reuse its
        // memory. The head pointer keeps its value until the loop is done because it marks the end
        // of the circle.
        DynamicKey *next = k->next;
        NodePool_Free(&s.keys, k);
        s.stats.keyNodes--;
        s.stats.bytes -= DYNAMIC_KEY_NODE_BYTES;
        k = next;
    } while (k != *first);
    *first = nullptr;
}

} // namespace

// The tag is returned even when no record is given to fill.
int32_t AnimKeyframeDynamic_GetDefaults(AnimKeyframeDynamicParams *params)
{
    int32_t tag = System_GetModuleTag("AnimKeyframeDynamic.cpp");
    if (params) {
        params->tag = tag;
        params->animCapacity = 128;
        params->keyCapacity = 16384;
    }
    return tag;
}

int AnimKeyframeDynamic_Init(AnimKeyframeDynamicParams *params)
{
    if (s.initialised) AnimKeyframeDynamic_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else AnimKeyframeDynamic_GetDefaults(&s.params);
    // An animation capacity of zero or less falls back to 128, while a key capacity of zero is
    // allowed: no key memory is taken then, and animations can exist without keys.
    if (s.params.animCapacity <= 0) s.params.animCapacity = 128;
    if (s.params.keyCapacity < 0) s.params.keyCapacity = 0;
    uint32_t anims = (uint32_t)s.params.animCapacity, keys = (uint32_t)s.params.keyCapacity;
    s.animMemory = Heap_AllocAligned(anims * (uint32_t)sizeof(AnimRecord), 16);
    s.keyMemory = keys ? Heap_AllocAligned(keys * (uint32_t)sizeof(DynamicKey), 16) : nullptr;
    // Either block may be the one that failed, so both go through the null-tolerant free. Clearing
    // the state leaves the encoding uninitialised, and creation then returns null.
    if (!s.animMemory || (keys && !s.keyMemory)) {
        Heap_FreeIfNotNull(s.animMemory);
        Heap_FreeIfNotNull(s.keyMemory);
        memset(&s, 0, sizeof s);
        return 1;
    }
    NodePool_Init(&s.anims, anims, sizeof(AnimRecord), s.animMemory, 0);
    NodePool_Init(&s.keys, keys, sizeof(DynamicKey), s.keyMemory, 0);
    Destruct_Push(Destruct_GetMainStack(), AnimKeyframeDynamic_DeInit);
    s.initialised = 1;
    return 0;
}

void AnimKeyframeDynamic_DeInit()
{
    // Lets the entry on the destruct stack run harmlessly after an explicit shutdown. The flag
    // must stay set until the animations are gone: destroy returns at once without it, and the
    // loop below would not end.
    if (!s.initialised) return;
    while (AnimRecord *a = (AnimRecord *)NodePool_First(&s.anims)) a->classTable->destroy(a);
    // The pool memory goes last, because destroying an animation still reads its record and
    // returns its nodes.
    Heap_FreeIfNotNull(s.keyMemory);
    Heap_FreeIfNotNull(s.animMemory);
    memset(&s, 0, sizeof s);
}

int AnimKeyframeDynamic_IsInitialised() { return s.initialised; }
DynamicStats *AnimKeyframeDynamic_GetStats() { return &s.stats; }

AnimRecord *AnimKeyframeDynamic_Create(float duration, const BoneRange *ranges, uint16_t rangeCount, uint32_t flags)
{
    if (!s.initialised) return nullptr;
    AnimRecord *a = Anim_NewKeyframeRecord(&s.anims, (uint32_t)sizeof(AnimRecord), &kClass, &kTable,
                                           (uint32_t)sizeof(DynamicTrack), duration, ranges, rangeCount, flags);
    if (!a) return nullptr;
    const int32_t tracks = a->trackCount;
    const uint32_t size = a->dataSize;
    // Each track points back to its animation; the front end finds the keyframe table through this
    // pointer, and edits use it to set the dirty flag.
    for (int32_t i = 0; i < tracks; ++i) Tracks(a)[i].anim = a;
    s.stats.anims++;
    // Destroy subtracts the same sum, so dataSize must not change during the animation's life.
    s.stats.bytes += (uint32_t)sizeof(AnimRecord) + size;
    return a;
}

// Works in two passes: the first checks the ranges and counts and creates nothing, the second
// reads the keys. After the framing come the duration, the range count, the ranges, and then for
// each track a counted rotation list and a counted translation list.
AnimRecord *AnimKeyframeDynamic_LoadANK(const void *chunk, uint32_t size, uint32_t flags)
{
    if (!s.initialised || !AnimKeyframe_CheckChunk(chunk, size, ANIM_CHUNK_ANK)) return nullptr;
    AnimChunkReader r;
    AnimChunkReader_Begin(&r, chunk, size, ANIM_CHUNK_HEADER_SIZE);
    uint32_t duration = AnimChunkReader_U32(&r);
    uint32_t rangeCount = AnimChunkReader_U32(&r);
    // Bounds the count before it is used, both to the 16 bits passed on to create and to the bytes
    // left in the chunk.
    if (!r.ok || rangeCount > 0xFFFF || (uint64_t)rangeCount * sizeof(BoneRange) > size - r.at) return nullptr;
    BoneRange ranges[0x100];
    // More ranges than bones of the pose cannot be valid (each holds one).
    if (rangeCount > sizeof ranges / sizeof ranges[0]) return nullptr;
    for (uint32_t i = 0; i < rangeCount; ++i) {
        ranges[i].first = AnimChunkReader_U16(&r);
        ranges[i].last = AnimChunkReader_U16(&r);
    }
    int32_t tracks = Anim_CountTracks(ranges, rangeCount);
    if (tracks < 0) return nullptr;
    // Every count must fit the chunk, and all keys the free nodes.
    uint32_t keysAt = r.at;
    // Kept in 64 bits so that the sum of many 32-bit counts cannot wrap past the free-node test.
    uint64_t total = 0;
    for (int32_t t = 0; t < tracks * 2; ++t) {
        uint32_t n = AnimChunkReader_U32(&r);
        // Steps over the keys without reading them. A track with two rotation keys and one
        // translation key takes 4 + 48 + 4 + 24 = 80 bytes.
        if (!AnimChunkReader_Skip(&r, n, ANK_KEY_BYTES)) return nullptr;
        total += n;
    }
    // With enough free nodes known beforehand, the second pass cannot run out of them halfway
    // through.
    if (!r.ok || total > NodePool_GetFreeCount(&s.keys)) return nullptr;
    AnimRecord *a = AnimKeyframeDynamic_Create((float)duration, ranges, (uint16_t)rangeCount, flags);
    if (!a) return nullptr;
    // Goes back to the first key count for the second pass.
    AnimChunkReader_Begin(&r, chunk, size, keysAt);
    for (int32_t t = 0; t < tracks; ++t)
        for (int kind = KIND_ROTATION; kind <= KIND_TRANSLATION; ++kind) {
            uint32_t n = AnimChunkReader_U32(&r);
            for (uint32_t i = 0; i < n; ++i) {
                // Key times are stored as whole numbers, unlike the value components, which are
                // stored as floats.
                float start = (float)AnimChunkReader_U32(&r);
                float end = (float)AnimChunkReader_U32(&r);
                Quat v;
                v.x = AnimChunkReader_F32(&r);
                v.y = AnimChunkReader_F32(&r);
                v.z = AnimChunkReader_F32(&r);
                v.w = AnimChunkReader_F32(&r);
                // A key the add refuses (it overlaps its neighbours) is left out.
                AddKey(&Tracks(a)[t], kind, v, start, end);
            }
        }
    UpdateNow(a);
    // Adding the keys set the flag; clearing it after the update saves the first sample from
    // repeating the work.
    a->dirty = 0;
    return a;
}

AnimRecord *AnimKeyframeDynamic_Clone(AnimRecord *src)
{
    if (!src || src->classTable != &kClass) return nullptr;
    uint32_t total = 0;
    for (uint32_t t = 0; t < src->trackCount; ++t)
        total += (uint32_t)(CountKeys(&Tracks(src)[t], KIND_ROTATION) + CountKeys(&Tracks(src)[t], KIND_TRANSLATION));
    // Tested before anything is created, so a shortage of nodes does not leave a partial copy.
    if (total > NodePool_GetFreeCount(&s.keys)) return nullptr;
    AnimRecord *a = AnimKeyframeDynamic_Create(src->duration, src->ranges, src->rangeCount, src->flags);
    if (!a) return nullptr;
    for (uint32_t t = 0; t < src->trackCount; ++t)
        for (int kind = KIND_ROTATION; kind <= KIND_TRANSLATION; ++kind) {
            DynamicKey *first = *First(&Tracks(src)[t], kind);
            if (!first) continue;
            DynamicKey *k = first;
            do {
                // Keys are added in ring order, each after the ones before it. This leaves the
                // copy dirty, so its spline values, gaps and loop motion are computed at its first
                // sample instead of being copied.
                AddKey(&Tracks(a)[t], kind, k->value, k->start, k->end);
                k = k->next;
            } while (k != first);
        }
    return a;
}

void AnimKeyframeDynamic_Destroy(AnimRecord *a)
{
    if (!a || !s.initialised) return;
    // The rings are released first, while the tracks that lead to them can still be read.
    for (uint32_t t = 0; t < a->trackCount; ++t) {
        FreeRing(&Tracks(a)[t].firstRotation);
        FreeRing(&Tracks(a)[t].firstTranslation);
    }
    // Read from the record before it goes back to the pool.
    s.stats.bytes -= (uint32_t)sizeof(AnimRecord) + a->dataSize;
    s.stats.anims--;
    Heap_Free(a->data);
    a->data = nullptr;
    a->classTable = nullptr;
    NodePool_Free(&s.anims, a);
}

// Lets a caller do the pending work ahead of time; a clean animation costs only the test.
void AnimKeyframeDynamic_Update(AnimRecord *a)
{
    if (!a) return;
    if (a->dirty) UpdateNow(a);
    a->dirty = 0;
}

void AnimKeyframeDynamic_Sample(BonePose *pose, AnimRecord *a, float time, int32_t mode)
{
    if (a->dirty) AnimKeyframeDynamic_Update(a);
    // Without control values there is no spline to follow, so the pose is left untouched.
    if (mode == ANIM_INTERP_SPLINE && (a->flags & ANIM_FLAG_NO_SPLINE)) return;
    DynamicTrack *tracks = Tracks(a);
    // Pose entries are written by track number, so entry i comes from track i and not from bone i.
    for (uint32_t i = 0; i < a->trackCount; ++i) {
        SampleRotation(&pose->rotations[i], &tracks[i], time, mode);
        SampleTranslation(&pose->translations[i], &tracks[i], time, mode);
    }
}

void *AnimKeyframeDynamic_GetTrack(AnimRecord *a, int32_t index)
{
    if (!a || index < 0 || index >= a->trackCount) return nullptr;
    return &Tracks(a)[index];
}

// Dereferences the value straight away, so callers that do not come through the front end must not
// pass null. The other add and set calls do the same.
int32_t AnimKeyframeDynamic_AddRotationKey(void *track, const Quat *value, float start, float end)
{
    return AddKey((DynamicTrack *)track, KIND_ROTATION, *value, start, end);
}
int32_t AnimKeyframeDynamic_DeleteRotationKey(void *track, int32_t index)
{
    return DeleteKey((DynamicTrack *)track, KIND_ROTATION, index);
}
int32_t AnimKeyframeDynamic_SetRotationKey(void *track, int32_t index, const Quat *value, float start, float end)
{
    return SetKey((DynamicTrack *)track, KIND_ROTATION, index, *value, start, end);
}
int32_t AnimKeyframeDynamic_GetRotationKey(void *track, int32_t index, Quat *value, float *start, float *end)
{
    return GetKey((DynamicTrack *)track, KIND_ROTATION, index, value, start, end);
}
int32_t AnimKeyframeDynamic_FindRotationKey(void *track, float time)
{
    return FindKey((DynamicTrack *)track, KIND_ROTATION, time);
}
int32_t AnimKeyframeDynamic_CountRotationKeys(void *track) { return CountKeys((DynamicTrack *)track, KIND_ROTATION); }

int32_t AnimKeyframeDynamic_AddTranslationKey(void *track, const Vector4 *value, float start, float end)
{
    return AddKey((DynamicTrack *)track, KIND_TRANSLATION, AsQuat(*value), start, end);
}
int32_t AnimKeyframeDynamic_DeleteTranslationKey(void *track, int32_t index)
{
    return DeleteKey((DynamicTrack *)track, KIND_TRANSLATION, index);
}
int32_t AnimKeyframeDynamic_SetTranslationKey(void *track, int32_t index, const Vector4 *value, float start,
                                              float end)
{
    return SetKey((DynamicTrack *)track, KIND_TRANSLATION, index, AsQuat(*value), start, end);
}
int32_t AnimKeyframeDynamic_GetTranslationKey(void *track, int32_t index, Vector4 *value, float *start, float *end)
{
    // The key holds a Quat, so it is read into a local one first; the caller's vector is written
    // only on success.
    Quat q;
    int32_t ok = GetKey((DynamicTrack *)track, KIND_TRANSLATION, index, &q, start, end);
    if (ok && value) *value = AsVector(q);
    return ok;
}
int32_t AnimKeyframeDynamic_FindTranslationKey(void *track, float time)
{
    return FindKey((DynamicTrack *)track, KIND_TRANSLATION, time);
}
int32_t AnimKeyframeDynamic_CountTranslationKeys(void *track)
{
    return CountKeys((DynamicTrack *)track, KIND_TRANSLATION);
}

// Takes a node from the pool and links it behind the given key, or in front of the first key when
// none is given. The node comes back with times and value zero; the caller fills them in and marks
// the track, as AddKey does.
DynamicKey *AnimKeyframeDynamic_LinkKey(DynamicKey **first, DynamicKey *after)
{
    if (!s.initialised) return nullptr;
    DynamicKey *k = (DynamicKey *)NodePool_Alloc(&s.keys, nullptr);
    if (!k) return nullptr;
    s.stats.keyNodes++;
    s.stats.bytes += DYNAMIC_KEY_NODE_BYTES;
    // The pool's own link lives inside the node, so it is saved across the clearing; wiping it
    // would damage the pool's list.
    DynamicKey *link = k->poolLink;
    memset(k, 0, sizeof *k);
    k->poolLink = link;
    if (after) {
        k->next = after->next;
        after->next = k;
    } else if (*first) {
        // A new first key also needs the last key to point to it, or the ring would still close on
        // the old first key.
        DynamicKey *last = LastOf(*first);
        k->next = *first;
        last->next = k;
        *first = k;
    } else {
        // A lone key points to itself, so the walks above need no null test on the next link.
        k->next = k;
        *first = k;
    }
    return k;
}

DynamicKey *AnimKeyframeDynamic_KeyAt(DynamicKey *first, int32_t index)
{
    if (!first || index < 0) return nullptr;
    DynamicKey *k = first;
    for (int32_t i = 0; i < index; ++i) {
        k = k->next;
        // Coming back to the first key means the index is too large: with three keys, index 3
        // returns there on its third step and gives null.
        if (k == first) return nullptr;
    }
    return k;
}

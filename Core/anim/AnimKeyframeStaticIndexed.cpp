/*
 * Serves keyframe animations whose keys hold small indices into shared value tables instead of the
 * values themselves. A load checks a key chunk and a value chunk, copies the keys into one block
 * per record and keeps pointers into the value chunk. Sampling then finds the key at a time, looks
 * its value up and blends towards the next key. A record has one of two key forms, packed 32-bit
 * words or float keys with start and end times, and most functions branch on that form. Records
 * come from a fixed pool in the module state, so Init must run before one can be created, and
 * DeInit destroys those still alive.
 */
#include "Core/anim/AnimKeyframeStaticIndexed.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstring>

namespace {

// Module-wide state, zero while the module is down. animMemory is the block the anims pool hands
// records out of, so it may be freed only after every record has been destroyed.
struct IndexedState {
    int initialised;
    AnimKeyframeStaticIndexedParams params;
    NodePool anims;
    void *animMemory;
    IndexedStats stats;
};

IndexedState s;

// Clone compares a record's classTable with the address of this table to recognise its own
// records, so there must be just one instance.
const AnimClassTable kClass = {ANIM_CLASS_KEYFRAME, AnimKeyframeStaticIndexed_Clone,
                               AnimKeyframeStaticIndexed_Destroy, AnimKeyframeStaticIndexed_Sample};

// The editing entries for adding, deleting and setting keys refuse, because keys are fixed once
// loaded. The reading and searching entries do the work.
const KeyframeTable kTable = {
    KEYFRAME_TABLE_STATIC,
    AnimKeyframeStaticIndexed_GetTrack,
    AnimKeyframeStaticIndexed_AddRotationKey,
    AnimKeyframeStaticIndexed_DeleteRotationKey,
    AnimKeyframeStaticIndexed_SetRotationKey,
    AnimKeyframeStaticIndexed_GetRotationKey,
    AnimKeyframeStaticIndexed_FindRotationKey,
    AnimKeyframeStaticIndexed_CountRotationKeys,
    AnimKeyframeStaticIndexed_AddTranslationKey,
    AnimKeyframeStaticIndexed_DeleteTranslationKey,
    AnimKeyframeStaticIndexed_SetTranslationKey,
    AnimKeyframeStaticIndexed_GetTranslationKey,
    AnimKeyframeStaticIndexed_FindTranslationKey,
    AnimKeyframeStaticIndexed_CountTranslationKeys,
};

// The record's tracks pointer is generic; Create asks for room for IndexedTrack elements, which
// makes this cast valid.
IndexedTrack *Tracks(AnimRecord *a) { return (IndexedTrack *)a->tracks; }
// Works only while the AnimRecord head is the first member of IndexedAnim, so that both share one
// address.
IndexedAnim *Indexed(AnimRecord *a) { return (IndexedAnim *)a; }
int IsFloatKeys(AnimRecord *a) { return Indexed(a)->format == INDEXED_FORMAT_FLOAT_KEYS; }

// Looks at every range, not just the first, since bone 0 may be in any of them. The loop deltas
// are worked out only when this returns 1.
int StartsAtRoot(const AnimRecord *a)
{
    for (uint32_t r = 0; r < a->rangeCount; ++r)
        if (a->ranges[r].first == 0) return 1;
    return 0;
}

// Packed values.
Quat Rotation(const IndexedAnim *ia, uint32_t key)
{
    uint32_t i = PackedKey_Index(key);
    // A missing table or an index past its end yields the identity rotation, so a bad key leaves
    // the bone unrotated instead of reading out of bounds.
    if (!ia->rotationTable || i >= ia->rotationEntries) return Quat{0, 0, 0, 1};
    // Values are read byte-wise as little-endian, so the table needs no alignment and the host's
    // byte order does not matter.
    const uint8_t *p = ia->rotationTable + i * AND_ROTATION_ENTRY_BYTES;
    return Quat{LittleEndian_S16(p) / PACKED_ROTATION_SCALE, LittleEndian_S16(p + 2) / PACKED_ROTATION_SCALE,
                LittleEndian_S16(p + 4) / PACKED_ROTATION_SCALE, LittleEndian_S16(p + 6) / PACKED_ROTATION_SCALE};
}

Vector4 Translation(const IndexedAnim *ia, uint32_t key)
{
    uint32_t i = PackedKey_Index(key);
    // The fallback has w = 0, while a translation found in the table gets w = 1.
    if (!ia->translationTable || i >= ia->translationEntries) return Vector4{0, 0, 0, 0};
    const uint8_t *p = ia->translationTable + i * AND_TRANSLATION_ENTRY_BYTES;
    return Vector4{LittleEndian_F32(p), LittleEndian_F32(p + 4), LittleEndian_F32(p + 8), 1.0f};
}

// Older form: entry of the float table (zero past the table).
Quat Entry(const IndexedAnim *ia, uint32_t i)
{
    // Rotations, translations and control values of the float form all come from this one table,
    // which is kept in rotationTable; translationTable stays null for that form. The fallback is
    // all zeros here, not the identity, because the entry may be either kind.
    if (!ia->rotationTable || i >= ia->rotationEntries) return Quat{0, 0, 0, 0};
    const uint8_t *p = ia->rotationTable + i * AND_FLOAT_ENTRY_BYTES;
    return Quat{LittleEndian_F32(p), LittleEndian_F32(p + 4), LittleEndian_F32(p + 8), LittleEndian_F32(p + 12)};
}
Vector4 AsVector(const Quat &q) { return Vector4{q.x, q.y, q.z, q.w}; }

// Recomputes what is derived from the keys: the inverse gaps of float keys, then the root's change
// over one loop. The value tables must be set before this runs, because the loop change is read
// through them.
void UpdateNow(AnimRecord *a)
{
    IndexedAnim *ia = Indexed(a);
    if (IsFloatKeys(a)) {
        for (uint32_t t = 0; t < a->trackCount; ++t)
            for (int kind = 0; kind < 2; ++kind) {
                IndexedFloatKey *run = (IndexedFloatKey *)(kind ? Tracks(a)[t].translations : Tracks(a)[t].rotations);
                uint32_t n = kind ? Tracks(a)[t].translationCount : Tracks(a)[t].rotationCount;
                for (uint32_t i = 0; i < n; ++i) {
                    // The last key's successor is the first key, so a float run blends across the
                    // loop point.
                    const IndexedFloatKey &next = run[i + 1 < n ? i + 1 : 0];
                    float gap = next.start - run[i].end;
                    // Across the loop point the next start lies before this end, so the duration
                    // is added. With duration 30, a last key ending at 25 and a first key starting
                    // at 0, the gap is -25 + 30 = 5 and the inverse 0.2.
                    if (next.start < run[i].end) gap += a->duration;
                    // Keys that touch have no gap to blend over. Zero avoids the division and
                    // makes the blend factor come out as 0.
                    run[i].inverseInterval = gap == 0.0f ? 0.0f : 1.0f / gap;
                }
            }
    }
    // The loop change describes root motion, so it is taken from track 0 and left alone when no
    // range starts at bone 0.
    if (!a->trackCount || !StartsAtRoot(a)) return;
    const IndexedTrack &t = Tracks(a)[0];
    if (IsFloatKeys(a)) {
        const IndexedFloatKey *r = (const IndexedFloatKey *)t.rotations, *tr = (const IndexedFloatKey *)t.translations;
        if (t.rotationCount && ia->rotationTable) {
            // The first and last keys stand for the start and end of the loop; their difference is
            // the rotation gained by one pass.
            Quat l = Entry(ia, r[t.rotationCount - 1].valueIndex), f = Entry(ia, r[0].valueIndex);
            Quaternion_MultiplyConjugate(&a->loopRotation, &l, &f);
        }
        if (t.translationCount && ia->rotationTable) {
            Quat l = Entry(ia, tr[t.translationCount - 1].valueIndex), f = Entry(ia, tr[0].valueIndex);
            // If the root starts at x = 2 and ends at x = 12, one pass moves it by 10.
            a->loopTranslation = Vector4{l.x - f.x, l.y - f.y, l.z - f.z, 1.0f};
        }
        return;
    }
    const uint32_t *r = (const uint32_t *)t.rotations, *tr = (const uint32_t *)t.translations;
    if (t.rotationCount && ia->rotationTable) {
        Quat l = Rotation(ia, r[t.rotationCount - 1]), f = Rotation(ia, r[0]);
        Quaternion_MultiplyConjugate(&a->loopRotation, &l, &f);
    }
    if (t.translationCount && ia->translationTable) {
        Vector4 l = Translation(ia, tr[t.translationCount - 1]), f = Translation(ia, tr[0]);
        a->loopTranslation = Vector4{l.x - f.x, l.y - f.y, l.z - f.z, 1.0f};
    }
}

// Binary search for the key that owns a time. A key owns its own start to end and also the gap up
// to the next start, and the last key owns everything after it. Returns -1 for a null or empty run
// or a time before the first start. Keys must be sorted by start.
int32_t SearchFloatKeys(const IndexedFloatKey *run, uint32_t count, float time)
{
    if (!run) return -1;
    uint32_t base = 0, n = count;
    while (n) {
        uint32_t m = n / 2;
        const IndexedFloatKey &k = run[base + m];
        // The m + 1 == n test must come first, since it stops the read of the next key at the end
        // of the run. It is also right in a narrowed window, because n shrinks only to a key that
        // starts after the time. With keys 0-5 and 10-12 and time 7, key 1 starts too late, n
        // becomes 1 and key 0 is returned.
        if (k.start <= time && (m + 1 == n || time <= k.end || time < run[base + m + 1].start))
            return (int32_t)(base + m);
        // One key is left and it starts after the time, so the time lies before the whole run.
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

// Packed track sampling in modes 0-2.
void SamplePackedTrack(BonePose *pose, IndexedAnim *ia, uint32_t i, float time, int32_t mode)
{
    const IndexedTrack &t = Tracks(&ia->head)[i];
    const uint32_t *run = (const uint32_t *)t.rotations;
    int32_t k = AnimKeyframeStaticIndexed_Search(run, t.rotationCount, time);
    if (k < 0 || !ia->rotationTable) {
        pose->rotations[i] = Quat{0, 0, 0, 1};
    } else {
        Quat kv = Rotation(ia, run[k]);
        // The last key gets 0 as its successor, which the test below reads as "no next key".
        // Packed runs therefore hold their last value and do not blend round to the first.
        uint32_t next = (uint32_t)k + 1 < t.rotationCount ? (uint32_t)k + 1 : 0;
        float span = AnimKeyframeStaticIndexed_FrameSpan(run[k], run[next]);
        // A span of zero or less would make the division below meaningless, so two keys on one
        // frame simply yield the value of the key found.
        if (mode == ANIM_INTERP_STEP || next == 0 || span <= 0.0f) {
            pose->rotations[i] = kv;
        } else {
            Quat nv = Rotation(ia, run[next]);
            // With keys on frames 10 and 20 and time 15, u = 5 / 10 = 0.5.
            float u = (time - (float)PackedKey_Frame(run[k])) / span;
            if (mode == ANIM_INTERP_LINEAR) Anim_LerpRotation(&pose->rotations[i], &kv, &nv, u);
            else Anim_SphericalRotation(&pose->rotations[i], &kv, &nv, u);
        }
    }
    const uint32_t *trun = (const uint32_t *)t.translations;
    int32_t tk = AnimKeyframeStaticIndexed_Search(trun, t.translationCount, time);
    // Loading keeps packed translations for track 0 alone, so the other tracks normally end here
    // with a zero translation.
    if (tk < 0 || !ia->translationTable) {
        pose->translations[i] = Vector4{0, 0, 0, 0};
        return;
    }
    Vector4 kv = Translation(ia, trun[tk]);
    uint32_t next = (uint32_t)tk + 1 < t.translationCount ? (uint32_t)tk + 1 : 0;
    float span = AnimKeyframeStaticIndexed_FrameSpan(trun[tk], trun[next]);
    if (mode == ANIM_INTERP_STEP || next == 0 || span <= 0.0f) {
        pose->translations[i] = kv;
        return;
    }
    Vector4 nv = Translation(ia, trun[next]);
    Anim_LerpTranslation(&pose->translations[i], &kv, &nv, (time - (float)PackedKey_Frame(trun[tk])) / span);
}

// Older form, all four modes with the hold test.
void SampleFloatTrack(BonePose *pose, IndexedAnim *ia, uint32_t i, float time, int32_t mode)
{
    // Runs the same steps twice, for rotations and then for translations, since both kinds use the
    // same key layout and the same table.
    const IndexedTrack &t = Tracks(&ia->head)[i];
    for (int kind = 0; kind < 2; ++kind) {
        const IndexedFloatKey *run = (const IndexedFloatKey *)(kind ? t.translations : t.rotations);
        uint32_t n = kind ? t.translationCount : t.rotationCount;
        int32_t k = SearchFloatKeys(run, n, time);
        if (k < 0 || !ia->rotationTable) {
            if (kind) pose->translations[i] = Vector4{0, 0, 0, 0};
            else pose->rotations[i] = Quat{0, 0, 0, 1};
            continue;
        }
        const IndexedFloatKey &key = run[k];
        Quat kv = Entry(ia, key.valueIndex);
        // A negative u means "hold the key's value". It stays negative in step mode, for a run of
        // one key, and while the time is still inside the key's start to end.
        float u = -1.0f;
        // With a key ending at 10 and the next starting at 14, the inverse is 0.25, so time 12
        // gives u = 0.5. This relies on UpdateNow having filled inverseInterval.
        if (mode != ANIM_INTERP_STEP && time > key.end && n > 1) u = (time - key.end) * key.inverseInterval;
        if (u < 0.0f) {
            if (kind) pose->translations[i] = AsVector(kv);
            else pose->rotations[i] = kv;
            continue;
        }
        const IndexedFloatKey &nk = run[(uint32_t)k + 1 < n ? k + 1 : 0];
        Quat nv = Entry(ia, nk.valueIndex);
        if (kind == 0) {
            Quat *out = &pose->rotations[i];
            if (mode == ANIM_INTERP_LINEAR) Anim_LerpRotation(out, &kv, &nv, u);
            else if (mode == ANIM_INTERP_SPHERICAL) Anim_SphericalRotation(out, &kv, &nv, u);
            else {
                // Control values are read only in spline mode, which Sample refuses for records
                // without them, so the placeholder index 0 stored by the loader is never followed
                // here.
                Quat kc = Entry(ia, key.controlIndex), nc = Entry(ia, nk.controlIndex);
                Anim_SplineRotation(out, &kv, &kc, &nv, &nc, u);
            }
        } else {
            Vector4 a = AsVector(kv), b = AsVector(nv);
            if (mode == ANIM_INTERP_SPLINE) {
                Vector4 mk = AsVector(Entry(ia, key.controlIndex)), mn = AsVector(Entry(ia, nk.controlIndex));
                Anim_HermiteTranslation(&pose->translations[i], &a, &b, &mk, &mn, u);
            } else {
                // Spherical mode has no separate meaning for translations, so they are blended
                // linearly in both of these modes.
                Anim_LerpTranslation(&pose->translations[i], &a, &b, u);
            }
        }
    }
}

// The cursor search: forward from *cursor (back to 0 when time went back).
int32_t CursorSearch(const uint32_t *run, uint32_t n, float time, uint16_t *cursor)
{
    // The cursor is only a starting hint: the answer is written back for the next call, which
    // makes steady forward playback cheap. A null cursor searches from key 0. Unlike the binary
    // search, a time before the first key gives key 0, and -1 means just an empty run.
    if (!n) return -1;
    uint32_t c = cursor ? *cursor : 0;
    // Reset a hint that is out of range, perhaps left by a longer run, or that lies after the
    // time, because the walk below goes forward only.
    if (c >= n || time < (float)PackedKey_Frame(run[c])) c = 0;
    uint32_t answer;
    if (c + 1 >= n || time < (float)PackedKey_Frame(run[c + 1])) {
        answer = c;
    } else {
        // With frames 0, 10 and 20, cursor 0 and time 15, i stops at 2 and the answer is 1. At
        // time 10 exactly, i stops at 1 and the answer is key 0 with u = 1, which still lands on
        // key 1's value.
        uint32_t i = c + 1;
        while (i < n && (float)PackedKey_Frame(run[i]) < time) ++i;
        answer = i - 1;
    }
    if (cursor) *cursor = (uint16_t)answer;
    return (int32_t)answer;
}

// Shared body of the linear and spherical cursor samplers. The pose is left untouched for a null
// argument or a float-key record. A dirty record needs no update first, since only keys and tables
// are read here, not derived values. rotationCursors, if given, needs one entry per track sampled,
// while translationCursor is a single value for track 0.
void SampleCursor(BonePose *pose, AnimRecord *a, float time, uint16_t *rotationCursors, uint16_t *translationCursor,
                  int rootOnly, int spherical)
{
    if (!a || !pose || IsFloatKeys(a)) return;
    IndexedAnim *ia = Indexed(a);
    // With rootOnly set, just entry 0 of the pose is written and the other bones keep what they
    // held.
    uint32_t tracks = rootOnly ? (a->trackCount ? 1u : 0u) : a->trackCount;
    for (uint32_t i = 0; i < tracks; ++i) {
        const IndexedTrack &t = Tracks(a)[i];
        const uint32_t *run = (const uint32_t *)t.rotations;
        int32_t k = CursorSearch(run, t.rotationCount, time, rotationCursors ? &rotationCursors[i] : nullptr);
        if (k < 0 || !ia->rotationTable) {
            pose->rotations[i] = Quat{0, 0, 0, 1};
        } else {
            Quat kv = Rotation(ia, run[k]);
            // A span of 0 for the last key sends it to the hold branch, which also keeps run[k +
            // 1] inside the run.
            float span = (uint32_t)k + 1 < t.rotationCount ? AnimKeyframeStaticIndexed_FrameSpan(run[k], run[k + 1]) : 0;
            if (span <= 0.0f) {
                pose->rotations[i] = kv;
            } else {
                Quat nv = Rotation(ia, run[k + 1]);
                float u = (time - (float)PackedKey_Frame(run[k])) / span;
                if (spherical) {
                    Anim_SphericalRotation(&pose->rotations[i], &kv, &nv, u);
                } else {
                    // A plain blend per component: the result is not normalised, nor is the sign
                    // of either quaternion changed.
                    pose->rotations[i] = Quat{kv.x + u * (nv.x - kv.x), kv.y + u * (nv.y - kv.y),
                                              kv.z + u * (nv.z - kv.z), kv.w + u * (nv.w - kv.w)};
                }
            }
        }
        // Translation is sampled for the root track alone; the other tracks are given zero.
        if (i != 0) {
            pose->translations[i] = Vector4{0, 0, 0, 0};
            continue;
        }
        const uint32_t *trun = (const uint32_t *)t.translations;
        int32_t tk = CursorSearch(trun, t.translationCount, time, translationCursor);
        if (tk < 0 || !ia->translationTable) {
            pose->translations[0] = Vector4{0, 0, 0, 0};
            continue;
        }
        Vector4 kv = Translation(ia, trun[tk]);
        float span =
            (uint32_t)tk + 1 < t.translationCount ? AnimKeyframeStaticIndexed_FrameSpan(trun[tk], trun[tk + 1]) : 0;
        if (span <= 0.0f) {
            pose->translations[0] = kv;
        } else {
            Vector4 nv = Translation(ia, trun[tk + 1]);
            Anim_LerpTranslation(&pose->translations[0], &kv, &nv, (time - (float)PackedKey_Frame(trun[tk])) / span);
        }
    }
}

IndexedTrack *TrackOf(void *track) { return (IndexedTrack *)track; }

// Reads one key of a float run, kind 0 for rotations and 1 for translations. Returns 0 and writes
// nothing for a null track, an index out of range or a packed record, whose keys have no end time.
// Each output pointer may be null.
int32_t GetFloatKey(void *track, int kind, int32_t index, Quat *value, float *start, float *end)
{
    IndexedTrack *t = TrackOf(track);
    // The negative test must come before the unsigned comparison below.
    if (!t || index < 0 || !IsFloatKeys(t->anim)) return 0;
    uint32_t n = kind ? t->translationCount : t->rotationCount;
    if ((uint32_t)index >= n) return 0;
    const IndexedFloatKey &k = ((const IndexedFloatKey *)(kind ? t->translations : t->rotations))[index];
    if (value) *value = Entry(Indexed(t->anim), k.valueIndex);
    if (start) *start = k.start;
    if (end) *end = k.end;
    return 1;
}

// Picks the search that fits the record's key form, which it reaches through the track's back
// pointer. Returns -1 when no key holds the time.
int32_t FindKey(void *track, int kind, float time)
{
    IndexedTrack *t = TrackOf(track);
    if (!t) return -1;
    void *run = kind ? t->translations : t->rotations;
    uint32_t n = kind ? t->translationCount : t->rotationCount;
    if (IsFloatKeys(t->anim)) return SearchFloatKeys((const IndexedFloatKey *)run, n, time);
    return AnimKeyframeStaticIndexed_Search((const uint32_t *)run, n, time);
}

} // namespace

// The tag is returned even when params is null, so a caller can ask for it alone.
int32_t AnimKeyframeStaticIndexed_GetDefaults(AnimKeyframeStaticIndexedParams *params)
{
    int32_t tag = System_GetModuleTag("AnimKeyframeStaticIndexed.cpp");
    if (params) {
        params->tag = tag;
        params->animCapacity = 128;
        params->format = INDEXED_FORMAT_PACKED;
    }
    return tag;
}

// Returns 0 on success and 1 when the pool's memory can't be had, in which case the state is zero
// again. Calling it while running shuts the module down first, which destroys every live record.
int AnimKeyframeStaticIndexed_Init(AnimKeyframeStaticIndexedParams *params)
{
    if (s.initialised) AnimKeyframeStaticIndexed_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else AnimKeyframeStaticIndexed_GetDefaults(&s.params);
    // Out-of-range settings are replaced, not refused: a capacity of zero or less becomes 128, and
    // a format other than float keys becomes packed.
    if (s.params.animCapacity <= 0) s.params.animCapacity = 128;
    if (s.params.format != INDEXED_FORMAT_FLOAT_KEYS) s.params.format = INDEXED_FORMAT_PACKED;
    uint32_t n = (uint32_t)s.params.animCapacity;
    s.animMemory = Heap_AllocAligned(n * (uint32_t)sizeof(IndexedAnim), 16);
    if (!s.animMemory) {
        memset(&s, 0, sizeof s);
        return 1;
    }
    NodePool_Init(&s.anims, n, sizeof(IndexedAnim), s.animMemory, 0);
    // Registered only after the allocation succeeds. A DeInit that runs again later finds
    // initialised at 0 and returns.
    Destruct_Push(Destruct_GetMainStack(), AnimKeyframeStaticIndexed_DeInit);
    s.initialised = 1;
    return 0;
}

// Each destroy returns its record to the pool, so the loop keeps taking the first one until none
// is left. initialised must stay set until then, because Destroy does nothing once it is 0.
void AnimKeyframeStaticIndexed_DeInit()
{
    if (!s.initialised) return;
    while (AnimRecord *a = (AnimRecord *)NodePool_First(&s.anims)) a->classTable->destroy(a);
    Heap_FreeIfNotNull(s.animMemory);
    memset(&s, 0, sizeof s);
}

int AnimKeyframeStaticIndexed_IsInitialised() { return s.initialised; }
IndexedStats *AnimKeyframeStaticIndexed_GetStats() { return &s.stats; }

// Makes a record without keys; LoadANP and Clone attach them afterwards. Returns null when the
// module is down or no record can be made. The format is stored per record, and later calls go by
// that.
AnimRecord *AnimKeyframeStaticIndexed_Create(float duration, const BoneRange *ranges, uint16_t rangeCount,
                                             uint32_t flags)
{
    if (!s.initialised) return nullptr;
    AnimRecord *a = Anim_NewKeyframeRecord(&s.anims, (uint32_t)sizeof(IndexedAnim), &kClass, &kTable,
                                           (uint32_t)sizeof(IndexedTrack), duration, ranges, rangeCount, flags);
    if (!a) return nullptr;
    const int32_t tracks = a->trackCount;
    const uint32_t size = a->dataSize;
    ((IndexedAnim *)a)->format = s.params.format;
    // The key functions are handed only a track, so each track needs the way back to its record
    // for the format and the tables.
    for (int32_t i = 0; i < tracks; ++i) Tracks(a)[i].anim = a;
    s.stats.anims++;
    // Destroy subtracts these same amounts, so the two sums must be changed together. Key bytes
    // are added separately by whoever allocates them.
    s.stats.bytes += (uint32_t)sizeof(IndexedAnim) + size;
    return a;
}

// Finds the rotation table through an offset stored in the chunk. The offset must lie between the
// start of the translation table and the chunk's end; one equal to the size is accepted and gives
// a table with no entries.
const uint8_t *AnimKeyframeStaticIndexed_GetRotationTable(const void *values, uint32_t size)
{
    if (!AnimKeyframe_CheckChunk(values, size, ANIM_CHUNK_AND) || size < AND_ROTATION_OFFSET_AT + 4) return nullptr;
    uint32_t at = LittleEndian_U32((const uint8_t *)values + AND_ROTATION_OFFSET_AT);
    if (at < AND_TABLE_AT || at > size) return nullptr;
    return (const uint8_t *)values + at;
}

const uint8_t *AnimKeyframeStaticIndexed_GetTranslationTable(const void *values, uint32_t size)
{
    if (!AnimKeyframe_CheckChunk(values, size, ANIM_CHUNK_AND) || size < AND_TABLE_AT) return nullptr;
    return (const uint8_t *)values + AND_TABLE_AT;
}

const uint8_t *AnimKeyframeStaticIndexed_GetValueTable(const void *values, uint32_t size)
{
    return AnimKeyframeStaticIndexed_GetTranslationTable(values, size);
}

// Works in two passes over the keys: the first checks and counts, the second copies. All checks
// come before Create, so a rejected chunk leaves nothing to release. The packed chunk may go once
// this returns, but the record points into the values chunk, which must outlive the record and its
// clones.
AnimRecord *AnimKeyframeStaticIndexed_LoadANP(const void *packed, uint32_t packedSize, const void *values,
                                              uint32_t valuesSize)
{
    if (!s.initialised || !AnimKeyframe_CheckChunk(packed, packedSize, ANIM_CHUNK_ANP)) return nullptr;
    const int floatKeys = s.params.format == INDEXED_FORMAT_FLOAT_KEYS;
    AnimChunkReader r;
    AnimChunkReader_Begin(&r, packed, packedSize, ANIM_CHUNK_HEADER_SIZE);
    uint32_t duration = AnimChunkReader_U32(&r);
    uint32_t fileFlags = AnimChunkReader_U32(&r);
    uint32_t rangeCount = AnimChunkReader_U32(&r);
    BoneRange ranges[0x100];
    // The cap protects the fixed array and also makes the later cast of rangeCount to 16 bits
    // lossless.
    if (!r.ok || rangeCount > sizeof ranges / sizeof ranges[0] ||
        (uint64_t)rangeCount * sizeof(BoneRange) > packedSize - r.at)
        return nullptr;
    for (uint32_t i = 0; i < rangeCount; ++i) {
        ranges[i].first = AnimChunkReader_U16(&r);
        ranges[i].last = AnimChunkReader_U16(&r);
    }
    int32_t tracks = Anim_CountTracks(ranges, rangeCount);
    if (tracks < 0) return nullptr;
    const int second = (fileFlags & ANP_FLAG_SECOND_WORD) != 0;
    // Bytes per key in the chunk. A packed key is one word and a float key three, and the flag
    // adds one more to either. The extra word is kept for float keys and skipped for packed ones.
    const uint32_t stride = floatKeys ? (second ? 16u : 12u) : (second ? 8u : 4u);

    // The value tables and how many entries each holds.
    const uint8_t *rotationTable = nullptr, *translationTable = nullptr;
    uint32_t rotationEntries = 0, translationEntries = 0;
    const int haveValues = AnimKeyframe_CheckChunk(values, valuesSize, ANIM_CHUNK_AND);
    // Without a valid values chunk the load still succeeds: the indices go unchecked, the tables
    // stay null, and sampling gives identity rotations and zero translations.
    if (haveValues) {
        if (floatKeys) {
            rotationTable = AnimKeyframeStaticIndexed_GetValueTable(values, valuesSize);
            if (rotationTable) rotationEntries = (valuesSize - AND_TABLE_AT) / AND_FLOAT_ENTRY_BYTES;
        } else {
            rotationTable = AnimKeyframeStaticIndexed_GetRotationTable(values, valuesSize);
            translationTable = AnimKeyframeStaticIndexed_GetTranslationTable(values, valuesSize);
            uint32_t translationEnd = valuesSize;
            if (rotationTable) {
                uint32_t at = (uint32_t)(rotationTable - (const uint8_t *)values);
                rotationEntries = (valuesSize - at) / AND_ROTATION_ENTRY_BYTES;
                // Translations come first in the chunk and end where rotations begin, so their
                // entry count must stop at that point.
                translationEnd = at;
            }
            if (translationTable)
                translationEntries = (translationEnd - AND_TABLE_AT) / AND_TRANSLATION_ENTRY_BYTES;
        }
    }

    // Counts against the chunk's size, and value indices against the tables.
    uint32_t keysAt = r.at;
    uint64_t kept = 0;
    for (int32_t t = 0; t < tracks; ++t)
        for (int kind = 0; kind < 2; ++kind) {
            uint32_t n = AnimChunkReader_U32(&r);
            // The product is taken in 64 bits, so a huge count can't wrap round and pass the test.
            if (!r.ok || (uint64_t)n * stride > packedSize - r.at) return nullptr;
            // Packed records keep translations for track 0 only. The second pass repeats this rule
            // and must agree with it, or the copy would run past the block sized from kept. With
            // three tracks of 4 rotation and 2 translation keys each, kept is 12 + 2 = 14, which
            // takes 56 bytes.
            const int keep = floatKeys || kind == 0 || t == 0;
            for (uint32_t i = 0; keep && haveValues && i < n; ++i) {
                const uint8_t *k = (const uint8_t *)packed + r.at + i * stride;
                if (floatKeys) {
                    if (LittleEndian_U32(k + 8) >= rotationEntries) return nullptr;
                    if (second && LittleEndian_U32(k + 12) >= rotationEntries) return nullptr;
                } else if (PackedKey_Index(LittleEndian_U32(k)) >= (kind ? translationEntries : rotationEntries)) {
                    return nullptr;
                }
            }
            if (keep) kept += n;
            AnimChunkReader_Skip(&r, n, stride);
        }
    const uint32_t recordBytes = floatKeys ? (uint32_t)sizeof(IndexedFloatKey) : 4u;
    // Keeps the block size within 32 bits, so the casts below lose nothing.
    if (kept * recordBytes > 0x7FFFFFFF) return nullptr;

    AnimRecord *a = AnimKeyframeStaticIndexed_Create((float)duration, ranges, (uint16_t)rangeCount,
                                                     second ? 0u : ANIM_FLAG_NO_SPLINE);
    if (!a) return nullptr;
    IndexedAnim *ia = Indexed(a);
    if (kept) {
        ia->keys = Heap_AllocAligned((uint32_t)(kept * recordBytes), 16);
        if (!ia->keys) {
            AnimKeyframeStaticIndexed_Destroy(a);
            return nullptr;
        }
        ia->keyBytes = (uint32_t)(kept * recordBytes);
        s.stats.bytes += ia->keyBytes;
    }
    ia->rotationTable = rotationTable;
    ia->translationTable = translationTable;
    ia->rotationEntries = rotationEntries;
    ia->translationEntries = translationEntries;

    // Back to the first track's key count for the copying pass.
    AnimChunkReader_Begin(&r, packed, packedSize, keysAt);
    // Runs are laid end to end in one block, rotations then translations for each track, so a
    // single allocation and a single free cover them all.
    uint8_t *out = (uint8_t *)ia->keys;
    for (int32_t t = 0; t < tracks; ++t)
        for (int kind = 0; kind < 2; ++kind) {
            uint32_t n = AnimChunkReader_U32(&r);
            IndexedTrack &tr = Tracks(a)[t];
            if (!(floatKeys || kind == 0 || t == 0)) {
                AnimChunkReader_Skip(&r, n, stride);
                continue;
            }
            // An empty run gets a null pointer, so that it does not point at the start of the
            // following run.
            if (kind == 0) tr.rotations = n ? out : nullptr, tr.rotationCount = n;
            else tr.translations = n ? out : nullptr, tr.translationCount = n;
            for (uint32_t i = 0; i < n; ++i) {
                const uint8_t *k = (const uint8_t *)packed + r.at;
                if (floatKeys) {
                    IndexedFloatKey *fk = (IndexedFloatKey *)out;
                    fk->start = (float)LittleEndian_U32(k);
                    fk->end = (float)LittleEndian_U32(k + 4);
                    fk->valueIndex = LittleEndian_U32(k + 8);
                    fk->controlIndex = second ? LittleEndian_U32(k + 12) : 0;
                    fk->inverseInterval = 0;
                } else {
                    *(uint32_t *)out = LittleEndian_U32(k);
                }
                out += recordBytes;
                AnimChunkReader_Skip(&r, 1, stride);
            }
        }
    // Must come after the keys and tables are in place; it fills the inverse gaps left at 0 above.
    UpdateNow(a);
    a->dirty = 0;
    return a;
}

// Copies the keys but shares the value tables with the source. Returns null for a record of
// another class or when memory runs out.
AnimRecord *AnimKeyframeStaticIndexed_Clone(AnimRecord *src)
{
    if (!src || src->classTable != &kClass) return nullptr;
    IndexedAnim *is = Indexed(src);
    AnimRecord *a = AnimKeyframeStaticIndexed_Create(src->duration, src->ranges, src->rangeCount, src->flags);
    if (!a) return nullptr;
    IndexedAnim *ia = Indexed(a);
    // Create used the module's current format, but the copied keys are in the source's format.
    ia->format = is->format;
    if (is->keyBytes) {
        ia->keys = Heap_AllocAligned(is->keyBytes, 16);
        if (!ia->keys) {
            AnimKeyframeStaticIndexed_Destroy(a);
            return nullptr;
        }
        memcpy(ia->keys, is->keys, is->keyBytes);
        ia->keyBytes = is->keyBytes;
        s.stats.bytes += ia->keyBytes;
    }
    for (uint32_t t = 0; t < a->trackCount; ++t) {
        const IndexedTrack &from = Tracks(src)[t];
        IndexedTrack &to = Tracks(a)[t];
        to.rotationCount = from.rotationCount;
        to.translationCount = from.translationCount;
        // Each run keeps its offset within the block: one that began 64 bytes into the source's
        // keys begins 64 bytes into the copy's.
        to.rotations = from.rotations ? (uint8_t *)ia->keys + ((uint8_t *)from.rotations - (uint8_t *)is->keys) : nullptr;
        to.translations =
            from.translations ? (uint8_t *)ia->keys + ((uint8_t *)from.translations - (uint8_t *)is->keys) : nullptr;
    }
    ia->rotationTable = is->rotationTable;
    ia->translationTable = is->translationTable;
    ia->rotationEntries = is->rotationEntries;
    ia->translationEntries = is->translationEntries;
    a->loopRotation = src->loopRotation;
    a->loopTranslation = src->loopTranslation;
    // An update still pending on the source stays pending on the copy, since its derived values
    // were copied as they stood.
    a->dirty = src->dirty;
    return a;
}

// Frees the key block and the record's data, but not the value tables, which belong to the caller.
// The node goes back to the pool last, after its fields have been read and cleared. Once the
// module is down this does nothing, as the record's memory is already gone.
void AnimKeyframeStaticIndexed_Destroy(AnimRecord *a)
{
    if (!a || !s.initialised) return;
    IndexedAnim *ia = Indexed(a);
    if (ia->keys) Heap_Free(ia->keys);
    s.stats.bytes -= ia->keyBytes + (uint32_t)sizeof(IndexedAnim) + a->dataSize;
    s.stats.anims--;
    Heap_Free(a->data);
    ia->keys = nullptr;
    a->data = nullptr;
    a->classTable = nullptr;
    NodePool_Free(&s.anims, ia);
}

// Recomputes only when the record is marked dirty, so repeated calls cost little.
void AnimKeyframeStaticIndexed_Update(AnimRecord *a)
{
    if (!a) return;
    if (a->dirty) UpdateNow(a);
    a->dirty = 0;
}

// Samples every track into the pose. Both pointers must be valid, since neither is tested. Spline
// mode leaves the pose untouched for packed records and for float records flagged as having no
// control values.
void AnimKeyframeStaticIndexed_Sample(BonePose *pose, AnimRecord *a, float time, int32_t mode)
{
    if (a->dirty) AnimKeyframeStaticIndexed_Update(a);
    IndexedAnim *ia = Indexed(a);
    if (IsFloatKeys(a)) {
        if (mode == ANIM_INTERP_SPLINE && (a->flags & ANIM_FLAG_NO_SPLINE)) return;
        for (uint32_t i = 0; i < a->trackCount; ++i) SampleFloatTrack(pose, ia, i, time, mode);
        return;
    }
    if (mode == ANIM_INTERP_SPLINE) return;
    for (uint32_t i = 0; i < a->trackCount; ++i) SamplePackedTrack(pose, ia, i, time, mode);
}

void AnimKeyframeStaticIndexed_SampleLinearCursor(BonePose *pose, AnimRecord *anim, float time,
                                                  uint16_t *rotationCursors, uint16_t *translationCursor,
                                                  int rootOnly)
{
    SampleCursor(pose, anim, time, rotationCursors, translationCursor, rootOnly, 0);
}

void AnimKeyframeStaticIndexed_SampleSphericalCursor(BonePose *pose, AnimRecord *anim, float time,
                                                     uint16_t *rotationCursors, uint16_t *translationCursor,
                                                     int rootOnly)
{
    SampleCursor(pose, anim, time, rotationCursors, translationCursor, rootOnly, 1);
}

// Packed keys carry no control values, so there is nothing to blend with; the pose stays as it
// was.
void AnimKeyframeStaticIndexed_SampleSplineCursor(BonePose *, AnimRecord *, float, uint16_t *, uint16_t *, int) {}

// The zero written first is the answer for every early return, so out must not be null even though
// the record may be. The cursor search runs without a cursor, which makes a time before the first
// key use key 0.
void AnimKeyframeStaticIndexed_GetRootTranslation(AnimRecord *a, float time, Vector4 *out)
{
    *out = Vector4{0, 0, 0, 0};
    if (!a || !a->trackCount || IsFloatKeys(a)) return;
    IndexedAnim *ia = Indexed(a);
    const IndexedTrack &t = Tracks(a)[0];
    const uint32_t *run = (const uint32_t *)t.translations;
    int32_t k = CursorSearch(run, t.translationCount, time, nullptr);
    if (k < 0 || !ia->translationTable) return;
    Vector4 kv = Translation(ia, run[k]);
    float span = (uint32_t)k + 1 < t.translationCount ? AnimKeyframeStaticIndexed_FrameSpan(run[k], run[k + 1]) : 0;
    if (span <= 0.0f) {
        *out = kv;
        return;
    }
    Vector4 nv = Translation(ia, run[k + 1]);
    Anim_LerpTranslation(out, &kv, &nv, (time - (float)PackedKey_Frame(run[k])) / span);
}

// The frames are subtracted as signed numbers, so going from frame 20 back to frame 0 gives -20
// and not a huge positive value. Callers treat zero or less as "do not blend".
float AnimKeyframeStaticIndexed_FrameSpan(uint32_t a, uint32_t b)
{
    return (float)((int32_t)PackedKey_Frame(b) - (int32_t)PackedKey_Frame(a));
}

// Finds the last key whose frame is not after the time, so of several keys on one frame the last
// wins. Returns -1 for a null or empty run or a time before the first key. With frames 0, 10, 20,
// 30 and time 5, the window shrinks from 4 to 2 to 1 and key 0 is returned.
int32_t AnimKeyframeStaticIndexed_Search(const uint32_t *run, uint32_t count, float time)
{
    if (!run) return -1;
    uint32_t base = 0, n = count;
    while (n) {
        uint32_t m = n / 2;
        float frame = (float)PackedKey_Frame(run[base + m]);
        if (frame <= time && (m + 1 == n || time < (float)PackedKey_Frame(run[base + m + 1])))
            return (int32_t)(base + m);
        if (n < 2) return -1;
        if (frame > time) {
            n = m;
        } else {
            base += m + 1;
            n -= m + 1;
        }
    }
    return -1;
}

// The pointer returned is the handle the key functions take; it points into the record and is
// valid only as long as the record is.
void *AnimKeyframeStaticIndexed_GetTrack(AnimRecord *a, int32_t index)
{
    if (!a || index < 0 || index >= a->trackCount) return nullptr;
    return &Tracks(a)[index];
}

// Add reports failure with -1 because 0 would be a valid key index; delete and set report it with
// 0.
int32_t AnimKeyframeStaticIndexed_AddRotationKey(void *, const Quat *, float, float) { return -1; }
int32_t AnimKeyframeStaticIndexed_DeleteRotationKey(void *, int32_t) { return 0; }
int32_t AnimKeyframeStaticIndexed_SetRotationKey(void *, int32_t, const Quat *, float, float) { return 0; }
int32_t AnimKeyframeStaticIndexed_GetRotationKey(void *track, int32_t index, Quat *value, float *start, float *end)
{
    return GetFloatKey(track, 0, index, value, start, end);
}
int32_t AnimKeyframeStaticIndexed_FindRotationKey(void *track, float time) { return FindKey(track, 0, time); }
int32_t AnimKeyframeStaticIndexed_CountRotationKeys(void *track)
{
    return track ? (int32_t)TrackOf(track)->rotationCount : 0;
}
int32_t AnimKeyframeStaticIndexed_AddTranslationKey(void *, const Vector4 *, float, float) { return -1; }
int32_t AnimKeyframeStaticIndexed_DeleteTranslationKey(void *, int32_t) { return 0; }
int32_t AnimKeyframeStaticIndexed_SetTranslationKey(void *, int32_t, const Vector4 *, float, float) { return 0; }
// Goes through a quaternion because the shared table holds four floats per entry for either kind.
// value is written only when the key was found.
int32_t AnimKeyframeStaticIndexed_GetTranslationKey(void *track, int32_t index, Vector4 *value, float *start,
                                                    float *end)
{
    Quat q;
    int32_t ok = GetFloatKey(track, 1, index, &q, start, end);
    if (ok && value) *value = AsVector(q);
    return ok;
}
int32_t AnimKeyframeStaticIndexed_FindTranslationKey(void *track, float time) { return FindKey(track, 1, time); }
int32_t AnimKeyframeStaticIndexed_CountTranslationKeys(void *track)
{
    return track ? (int32_t)TrackOf(track)->translationCount : 0;
}

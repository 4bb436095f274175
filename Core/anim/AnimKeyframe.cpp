/*
 * Routes keyframe work to the encoding that owns an animation. Creation and ANK loading pick the
 * encoding by the static flag, ANP loading goes to the indexed one, and key calls find theirs
 * through the track handle: from the handle to its animation, from there to the keyframe table,
 * and then to the table's function. AnimKeyframe_Init starts the encodings and so has to come
 * before any animation is created or loaded. The bounded chunk reader also lives here, for loaders
 * that walk a chunk field by field.
 */
#include "Core/anim/AnimKeyframe.h"

#include "Core/anim/AnimKeyframeDynamic.h"
#include "Core/anim/AnimKeyframeStatic.h"
#include "Core/anim/AnimKeyframeStaticIndexed.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstring>

namespace {

struct KeyframeState {
    int initialised;
    AnimKeyframeParams params;
    // Holds no running count of its own; AnimKeyframe_GetStats refills it from the encodings.
    AnimKeyframeStats stats;
};

KeyframeState s;

// Reads the track's first field as its owning animation, so the track record of every encoding
// must keep that pointer first. A null track, a null owner or an animation without a keyframe
// table gives null, which the dispatchers below turn into their failure answer.
const KeyframeTable *TableOf(void *track)
{
    if (!track) return nullptr;
    AnimRecord *anim = *(AnimRecord **)track;
    return anim ? anim->keyframeTable : nullptr;
}

} // namespace

int AnimKeyframe_CheckChunk(const void *chunk, uint32_t size, uint32_t kind)
{
    // The size test comes before the two words are read, so a chunk shorter than 8 bytes is
    // refused unread.
    if (!chunk || size < ANIM_CHUNK_HEADER_SIZE) return 0;
    const uint8_t *p = (const uint8_t *)chunk;
    return LittleEndian_U32(p) == kind && LittleEndian_U32(p + 4) == ANIM_CHUNK_VERSION;
}

void AnimChunkReader_Begin(AnimChunkReader *r, const void *data, uint32_t size, uint32_t at)
{
    r->data = (const uint8_t *)data;
    r->size = size;
    r->at = at;
    // A start equal to size is accepted and the next read then fails. While ok is set, at never
    // exceeds size, which keeps the size - at subtractions below from wrapping.
    r->ok = data && at <= size;
}

uint32_t AnimChunkReader_U32(AnimChunkReader *r)
{
    // Compares the bytes left rather than at + 4, which could wrap near the top of the range. Once
    // ok is cleared it stays cleared, so later reads also answer 0 without moving.
    if (!r->ok || r->size - r->at < 4) {
        r->ok = 0;
        return 0;
    }
    uint32_t v = LittleEndian_U32(r->data + r->at);
    r->at += 4;
    return v;
}

uint16_t AnimChunkReader_U16(AnimChunkReader *r)
{
    if (!r->ok || r->size - r->at < 2) {
        r->ok = 0;
        return 0;
    }
    uint16_t v = LittleEndian_U16(r->data + r->at);
    r->at += 2;
    return v;
}

float AnimChunkReader_F32(AnimChunkReader *r)
{
    // A failed read gives zero bits, which is 0.0f. The bits are copied with memcpy because
    // reading them through a float pointer would break the aliasing rules.
    uint32_t bits = AnimChunkReader_U32(r);
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

int AnimChunkReader_Skip(AnimChunkReader *r, uint64_t count, uint32_t unit)
{
    // The product is taken in 64 bits, so a 32-bit count cannot wrap it: 0xFFFFFFFF keys of 24
    // bytes compare as about 103 billion and are refused. A refused skip leaves the position where
    // it was.
    if (!r->ok || count * unit > r->size - r->at) {
        r->ok = 0;
        return 0;
    }
    r->at += (uint32_t)(count * unit);
    return 1;
}

int32_t AnimKeyframe_GetDefaults(AnimKeyframeParams *params)
{
    int32_t tag = System_GetModuleTag("AnimKeyframe.cpp");
    if (params) {
        params->tag = tag;
        params->dynamicCapacity = 128;
        params->staticCapacity = 128;
        params->indexedCapacity = 128;
        params->keyNodeCapacity = 16384;
    }
    return tag;
}

int AnimKeyframe_Init(AnimKeyframeParams *params)
{
    // A second call starts over, and the encodings are initialised again with the new capacities.
    if (s.initialised) AnimKeyframe_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else AnimKeyframe_GetDefaults(&s.params);

    AnimKeyframeDynamicParams dynamicParams;
    // The encoding's defaults are taken first so that its tag is filled in; the capacities are
    // then replaced by the ones given here.
    AnimKeyframeDynamic_GetDefaults(&dynamicParams);
    dynamicParams.animCapacity = s.params.dynamicCapacity;
    dynamicParams.keyCapacity = s.params.keyNodeCapacity;
    int failed = AnimKeyframeDynamic_Init(&dynamicParams);
    AnimKeyframeStaticParams staticParams;
    AnimKeyframeStatic_GetDefaults(&staticParams);
    staticParams.animCapacity = s.params.staticCapacity;
    // The results are gathered with |=, so a failure in one encoding does not keep the next from
    // being started.
    failed |= AnimKeyframeStatic_Init(&staticParams);
    AnimKeyframeStaticIndexedParams indexedParams;
    AnimKeyframeStaticIndexed_GetDefaults(&indexedParams);
    indexedParams.animCapacity = s.params.indexedCapacity;
    failed |= AnimKeyframeStaticIndexed_Init(&indexedParams);

    Destruct_Push(Destruct_GetMainStack(), AnimKeyframe_DeInit);
    s.initialised = 1;
    return failed ? 1 : 0;
}

// Clears only the front end's flag. The encodings are not shut down from here; the dynamic one,
// for instance, pushes its own shutdown on the destruct stack.
void AnimKeyframe_DeInit() { s.initialised = 0; }
int AnimKeyframe_IsInitialised() { return s.initialised; }

// Copies the current counters into one shared record and returns its address, so an earlier result
// changes with the next call and is out of date until then.
AnimKeyframeStats *AnimKeyframe_GetStats()
{
    const DynamicStats *d = AnimKeyframeDynamic_GetStats();
    const StaticStats *st = AnimKeyframeStatic_GetStats();
    const IndexedStats *in = AnimKeyframeStaticIndexed_GetStats();
    s.stats.dynamicAnims = d->anims;
    s.stats.staticAnims = st->anims;
    s.stats.indexedAnims = in->anims;
    s.stats.dynamicKeyNodes = d->keyNodes;
    s.stats.dynamicBytes = d->bytes;
    s.stats.staticBytes = st->bytes;
    s.stats.indexedBytes = in->bytes;
    return &s.stats;
}

AnimRecord *AnimKeyframe_Create(float duration, const BoneRange *ranges, uint16_t rangeCount, uint32_t flags)
{
    if (flags & ANIM_FLAG_STATIC) return AnimKeyframeStatic_Create(duration, ranges, rangeCount, flags);
    return AnimKeyframeDynamic_Create(duration, ranges, rangeCount, flags);
}

AnimRecord *AnimKeyframe_LoadANK(const void *chunk, uint32_t size, uint32_t flags)
{
    if (flags & ANIM_FLAG_STATIC) return AnimKeyframeStatic_LoadANK(chunk, size, flags);
    return AnimKeyframeDynamic_LoadANK(chunk, size, flags);
}

AnimRecord *AnimKeyframe_LoadANP(const void *packed, uint32_t packedSize, const void *values, uint32_t valuesSize)
{
    return AnimKeyframeStaticIndexed_LoadANP(packed, packedSize, values, valuesSize);
}

void AnimKeyframe_SetDuration(AnimRecord *anim, float duration)
{
    if (anim) anim->duration = duration;
}

// An animation without a keyframe table gives null here, so one of another kind can be passed.
void *AnimKeyframe_GetTrack(AnimRecord *anim, int32_t index)
{
    return anim && anim->keyframeTable ? anim->keyframeTable->getTrack(anim, index) : nullptr;
}

// The value is tested here because the dynamic encoding dereferences it at once. Failure is -1
// since 0 is the index of a first key.
int32_t AnimKeyframe_AddRotationKey(void *track, const Quat *value, float start, float end)
{
    const KeyframeTable *t = TableOf(track);
    return t && value ? t->addRotationKey(track, value, start, end) : -1;
}
// Answers 0 on failure, as do the set, get and count calls, where 0 cannot be mistaken for a key
// index.
int32_t AnimKeyframe_DeleteRotationKey(void *track, int32_t index)
{
    const KeyframeTable *t = TableOf(track);
    return t ? t->deleteRotationKey(track, index) : 0;
}
int32_t AnimKeyframe_SetRotationKey(void *track, int32_t index, const Quat *value, float start, float end)
{
    const KeyframeTable *t = TableOf(track);
    return t && value ? t->setRotationKey(track, index, value, start, end) : 0;
}
int32_t AnimKeyframe_GetRotationKey(void *track, int32_t index, Quat *value, float *start, float *end)
{
    const KeyframeTable *t = TableOf(track);
    return t ? t->getRotationKey(track, index, value, start, end) : 0;
}
// A result of -1 covers both a missing track and, in the dynamic encoding, a time before the first
// key.
int32_t AnimKeyframe_FindRotationKey(void *track, float time)
{
    const KeyframeTable *t = TableOf(track);
    return t ? t->findRotationKey(track, time) : -1;
}
int32_t AnimKeyframe_CountRotationKeys(void *track)
{
    const KeyframeTable *t = TableOf(track);
    return t ? t->countRotationKeys(track) : 0;
}
int32_t AnimKeyframe_AddTranslationKey(void *track, const Vector4 *value, float start, float end)
{
    const KeyframeTable *t = TableOf(track);
    return t && value ? t->addTranslationKey(track, value, start, end) : -1;
}
int32_t AnimKeyframe_DeleteTranslationKey(void *track, int32_t index)
{
    const KeyframeTable *t = TableOf(track);
    return t ? t->deleteTranslationKey(track, index) : 0;
}
int32_t AnimKeyframe_SetTranslationKey(void *track, int32_t index, const Vector4 *value, float start, float end)
{
    const KeyframeTable *t = TableOf(track);
    return t && value ? t->setTranslationKey(track, index, value, start, end) : 0;
}
int32_t AnimKeyframe_GetTranslationKey(void *track, int32_t index, Vector4 *value, float *start, float *end)
{
    const KeyframeTable *t = TableOf(track);
    return t ? t->getTranslationKey(track, index, value, start, end) : 0;
}
int32_t AnimKeyframe_FindTranslationKey(void *track, float time)
{
    const KeyframeTable *t = TableOf(track);
    return t ? t->findTranslationKey(track, time) : -1;
}
int32_t AnimKeyframe_CountTranslationKeys(void *track)
{
    const KeyframeTable *t = TableOf(track);
    return t ? t->countTranslationKeys(track) : 0;
}

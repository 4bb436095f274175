// The compact read-only keyframe encoding: each key is one 32-bit word packing
// a frame number (bits 18-31) and an index (bits 0-17) into value tables
// shared by many keys, rotations quantised to 16 bits a component. Built from
// an "ANP " chunk (keys per track) and an "AND " chunk (value tables); the
// value chunk is referenced, not copied, and must outlive every animation and
// clone built on it. Only the root track keeps translation keys.
//
// The launcher's build reads the older form of the chunks (format word
// INDEXED_FORMAT_FLOAT_KEYS): keys with start and end frames, value and
// control indices into one table of four floats, sampled in all four modes.
#pragma once
#include "Core/anim/AnimKeyframe.h"

#include <cstdint>

enum IndexedFormat : int32_t {
    INDEXED_FORMAT_PACKED = 0,     // the game's packed keys
    INDEXED_FORMAT_FLOAT_KEYS = 1, // the launcher build's older records
};

struct AnimKeyframeStaticIndexedParams {
    int32_t tag;
    int32_t animCapacity; // default 128
    int32_t format;       // IndexedFormat, default INDEXED_FORMAT_PACKED
};

struct IndexedStats {
    uint32_t anims;
    uint32_t bytes;
};

constexpr uint32_t PACKED_KEY_FRAME_SHIFT = 18;
constexpr uint32_t PACKED_KEY_INDEX_MASK = (1u << PACKED_KEY_FRAME_SHIFT) - 1;
constexpr float PACKED_ROTATION_SCALE = 32767.0f;
// "ANP " file flags: every key is followed by a second word.
constexpr uint32_t ANP_FLAG_SECOND_WORD = 1u << 0;
// "AND " layout.
constexpr uint32_t AND_ROTATION_OFFSET_AT = 24;
constexpr uint32_t AND_TABLE_AT = 32;
constexpr uint32_t AND_ROTATION_ENTRY_BYTES = 8;
constexpr uint32_t AND_TRANSLATION_ENTRY_BYTES = 12;
constexpr uint32_t AND_FLOAT_ENTRY_BYTES = 16;

inline uint32_t PackedKey_Frame(uint32_t key) { return key >> PACKED_KEY_FRAME_SHIFT; }
inline uint32_t PackedKey_Index(uint32_t key) { return key & PACKED_KEY_INDEX_MASK; }

// Key record of the older form.
struct IndexedFloatKey {
    uint32_t valueIndex;
    uint32_t controlIndex; // 0 when the chunk has none
    float start;
    float end;
    float inverseInterval;
};

// Runs point at packed words, or at IndexedFloatKey records in the older form.
struct IndexedTrack {
    AnimRecord *anim;
    void *rotations;
    void *translations;
    uint32_t rotationCount;
    uint32_t translationCount;
};

struct IndexedAnim {
    AnimRecord head;
    void *keys;
    uint32_t keyBytes;
    const uint8_t *rotationTable;    // packed: 8-byte entries; older form: the float table
    const uint8_t *translationTable; // packed: 12-byte entries
    uint32_t rotationEntries;
    uint32_t translationEntries;
    int32_t format;
};

int32_t AnimKeyframeStaticIndexed_GetDefaults(AnimKeyframeStaticIndexedParams *params);
int AnimKeyframeStaticIndexed_Init(AnimKeyframeStaticIndexedParams *params);
void AnimKeyframeStaticIndexed_DeInit();
int AnimKeyframeStaticIndexed_IsInitialised();
IndexedStats *AnimKeyframeStaticIndexed_GetStats();

AnimRecord *AnimKeyframeStaticIndexed_Create(float duration, const BoneRange *ranges, uint16_t rangeCount,
                                             uint32_t flags);
// Null unless the first chunk is "ANP "/"1.00" with counts that fit its size
// and every value index inside the "AND " chunk's tables. A value chunk that
// is not "AND "/"1.00" gives an animation with no tables (it samples the
// identity and zero).
AnimRecord *AnimKeyframeStaticIndexed_LoadANP(const void *packed, uint32_t packedSize, const void *values,
                                              uint32_t valuesSize);
// Table addresses inside an "AND " chunk, or null when it is not one (or the
// table lies outside it).
const uint8_t *AnimKeyframeStaticIndexed_GetRotationTable(const void *values, uint32_t size);
const uint8_t *AnimKeyframeStaticIndexed_GetTranslationTable(const void *values, uint32_t size);
// Older form: the float table at offset 32.
const uint8_t *AnimKeyframeStaticIndexed_GetValueTable(const void *values, uint32_t size);

AnimRecord *AnimKeyframeStaticIndexed_Clone(AnimRecord *anim);
void AnimKeyframeStaticIndexed_Destroy(AnimRecord *anim);
void AnimKeyframeStaticIndexed_Update(AnimRecord *anim);
void AnimKeyframeStaticIndexed_Sample(BonePose *pose, AnimRecord *anim, float time, int32_t mode);

// Forward playback with a remembered key per track: rotationCursors holds one
// index per track (null: every search starts at 0), translationCursor the
// root's; rootOnly samples track 0 alone.
void AnimKeyframeStaticIndexed_SampleLinearCursor(BonePose *pose, AnimRecord *anim, float time,
                                                  uint16_t *rotationCursors, uint16_t *translationCursor,
                                                  int rootOnly);
void AnimKeyframeStaticIndexed_SampleSphericalCursor(BonePose *pose, AnimRecord *anim, float time,
                                                     uint16_t *rotationCursors, uint16_t *translationCursor,
                                                     int rootOnly);
// Packed keys have no spline data: does nothing.
void AnimKeyframeStaticIndexed_SampleSplineCursor(BonePose *pose, AnimRecord *anim, float time,
                                                  uint16_t *rotationCursors, uint16_t *translationCursor,
                                                  int rootOnly);
// Track 0's translation at `time` (zero when it has none).
void AnimKeyframeStaticIndexed_GetRootTranslation(AnimRecord *anim, float time, Vector4 *out);
// Frame of b minus frame of a.
float AnimKeyframeStaticIndexed_FrameSpan(uint32_t a, uint32_t b);
// Index of the packed key holding `time`, or -1.
int32_t AnimKeyframeStaticIndexed_Search(const uint32_t *run, uint32_t count, float time);

void *AnimKeyframeStaticIndexed_GetTrack(AnimRecord *anim, int32_t index);
int32_t AnimKeyframeStaticIndexed_AddRotationKey(void *track, const Quat *value, float start, float end);
int32_t AnimKeyframeStaticIndexed_DeleteRotationKey(void *track, int32_t index);
int32_t AnimKeyframeStaticIndexed_SetRotationKey(void *track, int32_t index, const Quat *value, float start,
                                                 float end);
// Packed form: 0. Older form: the table entry and the key's start and end.
int32_t AnimKeyframeStaticIndexed_GetRotationKey(void *track, int32_t index, Quat *value, float *start, float *end);
int32_t AnimKeyframeStaticIndexed_FindRotationKey(void *track, float time);
int32_t AnimKeyframeStaticIndexed_CountRotationKeys(void *track);
int32_t AnimKeyframeStaticIndexed_AddTranslationKey(void *track, const Vector4 *value, float start, float end);
int32_t AnimKeyframeStaticIndexed_DeleteTranslationKey(void *track, int32_t index);
int32_t AnimKeyframeStaticIndexed_SetTranslationKey(void *track, int32_t index, const Vector4 *value, float start,
                                                    float end);
int32_t AnimKeyframeStaticIndexed_GetTranslationKey(void *track, int32_t index, Vector4 *value, float *start,
                                                    float *end);
int32_t AnimKeyframeStaticIndexed_FindTranslationKey(void *track, float time);
int32_t AnimKeyframeStaticIndexed_CountTranslationKeys(void *track);

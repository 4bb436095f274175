// Front end of the three keyframe encodings (dynamic key lists, static key
// arrays, indexed packed keys): starts them with one parameter record, creates
// and loads keyframe animations and hands each to its encoding, and offers one
// key editing and query interface that each encoding fills in its own way.
// Also the framing every animation chunk starts with: four characters of
// kind, then the version "1.00".
#pragma once
#include "Core/anim/Anim.h"

#include <cstdint>

struct AnimKeyframeParams {
    int32_t tag;
    int32_t dynamicCapacity;  // default 128
    int32_t staticCapacity;   // default 128
    int32_t indexedCapacity;  // default 128
    int32_t keyNodeCapacity;  // default 16384
};

struct AnimKeyframeStats {
    uint32_t dynamicAnims;
    uint32_t staticAnims;
    uint32_t indexedAnims;
    uint32_t dynamicKeyNodes;
    uint32_t dynamicBytes;
    uint32_t staticBytes;
    uint32_t indexedBytes;
};

// Table word of each encoding's keyframe table.
constexpr uint32_t KEYFRAME_TABLE_DYNAMIC = 0;
constexpr uint32_t KEYFRAME_TABLE_STATIC = 1;

// A track handle is the address of a track record whose first field is the
// owning animation.
struct KeyframeTable {
    uint32_t word;
    void *(*getTrack)(AnimRecord *anim, int32_t index);
    int32_t (*addRotationKey)(void *track, const Quat *value, float start, float end);
    int32_t (*deleteRotationKey)(void *track, int32_t index);
    int32_t (*setRotationKey)(void *track, int32_t index, const Quat *value, float start, float end);
    int32_t (*getRotationKey)(void *track, int32_t index, Quat *value, float *start, float *end);
    int32_t (*findRotationKey)(void *track, float time);
    int32_t (*countRotationKeys)(void *track);
    int32_t (*addTranslationKey)(void *track, const Vector4 *value, float start, float end);
    int32_t (*deleteTranslationKey)(void *track, int32_t index);
    int32_t (*setTranslationKey)(void *track, int32_t index, const Vector4 *value, float start, float end);
    int32_t (*getTranslationKey)(void *track, int32_t index, Vector4 *value, float *start, float *end);
    int32_t (*findTranslationKey)(void *track, float time);
    int32_t (*countTranslationKeys)(void *track);
};

// Four bytes as one word, the first in the lowest byte.
constexpr uint32_t AnimKeyframe_MakeWord(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return (a & 0xFF) | (b & 0xFF) << 8 | (c & 0xFF) << 16 | (d & 0xFF) << 24;
}

constexpr uint32_t ANIM_CHUNK_ANK = AnimKeyframe_MakeWord('A', 'N', 'K', ' ');
constexpr uint32_t ANIM_CHUNK_ANP = AnimKeyframe_MakeWord('A', 'N', 'P', ' ');
constexpr uint32_t ANIM_CHUNK_AND = AnimKeyframe_MakeWord('A', 'N', 'D', ' ');
constexpr uint32_t ANIM_CHUNK_ANM = AnimKeyframe_MakeWord('A', 'N', 'M', ' ');
constexpr uint32_t ANIM_CHUNK_VERSION = AnimKeyframe_MakeWord('1', '.', '0', '0');
constexpr uint32_t ANIM_CHUNK_HEADER_SIZE = 8;

// 1 when the chunk holds at least its framing, of this kind, version "1.00".
int AnimKeyframe_CheckChunk(const void *chunk, uint32_t size, uint32_t kind);

// Bounded little-endian reads over a chunk: a read past the end answers 0
// and clears ok, so a loader checks ok once after a run of reads.
struct AnimChunkReader {
    const uint8_t *data;
    uint32_t size;
    uint32_t at;
    int ok;
};
void AnimChunkReader_Begin(AnimChunkReader *r, const void *data, uint32_t size, uint32_t at);
uint32_t AnimChunkReader_U32(AnimChunkReader *r);
uint16_t AnimChunkReader_U16(AnimChunkReader *r);
float AnimChunkReader_F32(AnimChunkReader *r);
// Moves on by count x unit bytes; refused (ok cleared) when they are not there.
int AnimChunkReader_Skip(AnimChunkReader *r, uint64_t count, uint32_t unit);

int32_t AnimKeyframe_GetDefaults(AnimKeyframeParams *params);
// Starts the dynamic, static and indexed encodings (in that order) with these
// capacities; 0, or 1 when an encoding could not start.
int AnimKeyframe_Init(AnimKeyframeParams *params);
void AnimKeyframe_DeInit();
int AnimKeyframe_IsInitialised();
AnimKeyframeStats *AnimKeyframe_GetStats();

// Flags bit 1 set: static, else dynamic. Null when the ranges are bad (see
// Anim_CountTracks) or the encoding's pool is full.
AnimRecord *AnimKeyframe_Create(float duration, const BoneRange *ranges, uint16_t rangeCount, uint32_t flags);
// An "ANK " chunk of `size` bytes, static with flags bit 1, else dynamic.
AnimRecord *AnimKeyframe_LoadANK(const void *chunk, uint32_t size, uint32_t flags);
// An "ANP " chunk with its "AND " value chunk, which must outlive the animation.
AnimRecord *AnimKeyframe_LoadANP(const void *packed, uint32_t packedSize, const void *values, uint32_t valuesSize);
void AnimKeyframe_SetDuration(AnimRecord *anim, float duration);

// Dispatchers through the animation's keyframe table; a null track answers
// -1 (add, find) or 0.
void *AnimKeyframe_GetTrack(AnimRecord *anim, int32_t index);
int32_t AnimKeyframe_AddRotationKey(void *track, const Quat *value, float start, float end);
int32_t AnimKeyframe_DeleteRotationKey(void *track, int32_t index);
int32_t AnimKeyframe_SetRotationKey(void *track, int32_t index, const Quat *value, float start, float end);
int32_t AnimKeyframe_GetRotationKey(void *track, int32_t index, Quat *value, float *start, float *end);
int32_t AnimKeyframe_FindRotationKey(void *track, float time);
int32_t AnimKeyframe_CountRotationKeys(void *track);
int32_t AnimKeyframe_AddTranslationKey(void *track, const Vector4 *value, float start, float end);
int32_t AnimKeyframe_DeleteTranslationKey(void *track, int32_t index);
int32_t AnimKeyframe_SetTranslationKey(void *track, int32_t index, const Vector4 *value, float start, float end);
int32_t AnimKeyframe_GetTranslationKey(void *track, int32_t index, Vector4 *value, float *start, float *end);
int32_t AnimKeyframe_FindTranslationKey(void *track, float time);
int32_t AnimKeyframe_CountTranslationKeys(void *track);

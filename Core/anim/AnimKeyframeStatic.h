// The static keyframe encoding: the dynamic encoding's keys in fixed arrays,
// one key block per animation, each track pointing at a run of rotation keys
// and a run of translation keys in time order. Keys are changed in place,
// never added or deleted; lookups are a binary search.
#pragma once
#include "Core/anim/AnimKeyframe.h"

#include <cstdint>

struct AnimKeyframeStaticParams {
    int32_t tag;
    int32_t animCapacity; // default 128
};

struct StaticStats {
    uint32_t anims;
    uint32_t bytes;
};

struct StaticKey {
    Quat value;  // rotation, or translation x, y, z, w
    Quat spline; // squad control value, or tangent
    float start;
    float end;
    float inverseInterval;
};

struct StaticTrack {
    AnimRecord *anim;
    StaticKey *rotations;
    StaticKey *translations;
    uint32_t rotationCount;
    uint32_t translationCount;
};

struct StaticAnim {
    AnimRecord head;
    StaticKey *keys;
    uint32_t keyBytes;
};

int32_t AnimKeyframeStatic_GetDefaults(AnimKeyframeStaticParams *params);
int AnimKeyframeStatic_Init(AnimKeyframeStaticParams *params);
void AnimKeyframeStatic_DeInit();
int AnimKeyframeStatic_IsInitialised();
StaticStats *AnimKeyframeStatic_GetStats();

AnimRecord *AnimKeyframeStatic_Create(float duration, const BoneRange *ranges, uint16_t rangeCount, uint32_t flags);
AnimRecord *AnimKeyframeStatic_LoadANK(const void *chunk, uint32_t size, uint32_t flags);
AnimRecord *AnimKeyframeStatic_Clone(AnimRecord *anim);
void AnimKeyframeStatic_Destroy(AnimRecord *anim);
void AnimKeyframeStatic_Sample(BonePose *pose, AnimRecord *anim, float time, int32_t mode);
void AnimKeyframeStatic_Update(AnimRecord *anim);
// The key at an index of a run, null when the index is not below the count.
StaticKey *AnimKeyframeStatic_KeyAt(StaticKey *run, uint32_t count, uint32_t index);
// Index of the key holding `time` in a run, or -1.
int32_t AnimKeyframeStatic_Search(const StaticKey *run, uint32_t count, float time);

void *AnimKeyframeStatic_GetTrack(AnimRecord *anim, int32_t index);
int32_t AnimKeyframeStatic_AddRotationKey(void *track, const Quat *value, float start, float end);
int32_t AnimKeyframeStatic_DeleteRotationKey(void *track, int32_t index);
int32_t AnimKeyframeStatic_SetRotationKey(void *track, int32_t index, const Quat *value, float start, float end);
int32_t AnimKeyframeStatic_GetRotationKey(void *track, int32_t index, Quat *value, float *start, float *end);
int32_t AnimKeyframeStatic_FindRotationKey(void *track, float time);
int32_t AnimKeyframeStatic_CountRotationKeys(void *track);
int32_t AnimKeyframeStatic_AddTranslationKey(void *track, const Vector4 *value, float start, float end);
int32_t AnimKeyframeStatic_DeleteTranslationKey(void *track, int32_t index);
int32_t AnimKeyframeStatic_SetTranslationKey(void *track, int32_t index, const Vector4 *value, float start, float end);
int32_t AnimKeyframeStatic_GetTranslationKey(void *track, int32_t index, Vector4 *value, float *start, float *end);
int32_t AnimKeyframeStatic_FindTranslationKey(void *track, float time);
int32_t AnimKeyframeStatic_CountTranslationKeys(void *track);

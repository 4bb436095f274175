// The editable keyframe encoding: every track keeps its rotation keys and its
// translation keys in two circular singly linked lists of key nodes from one
// module-wide pool, so keys can be added, moved and deleted at any time. Spline
// control values, key intervals and loop motion are rebuilt lazily by the next
// sample after an edit.
#pragma once
#include "Core/anim/AnimKeyframe.h"

#include <cstdint>

struct AnimKeyframeDynamicParams {
    int32_t tag;
    int32_t animCapacity; // default 128
    int32_t keyCapacity;  // default 16384; 0: no key pool
};

struct DynamicStats {
    uint32_t anims;
    uint32_t keyNodes;
    uint32_t bytes;
};

// Pool node of one key. Holds its value from start to end; between its end
// and the next key's start the value moves toward the next key.
struct DynamicKey {
    DynamicKey *poolLink;
    DynamicKey *next; // ring: the last key's next is the first
    float start;
    float end;
    Quat value;  // rotation, or translation x, y, z, w
    Quat spline; // squad control value, or tangent
    float inverseInterval;
};

struct DynamicTrack {
    AnimRecord *anim;
    DynamicKey *firstRotation;
    DynamicKey *firstTranslation;
    DynamicKey *rotationCursor; // the key found last; reset by every edit
    DynamicKey *translationCursor;
};

// Bytes a key node counts in the statistics.
constexpr uint32_t DYNAMIC_KEY_NODE_BYTES = 64;

int32_t AnimKeyframeDynamic_GetDefaults(AnimKeyframeDynamicParams *params);
// 0, or 1 when the pools cannot be allocated.
int AnimKeyframeDynamic_Init(AnimKeyframeDynamicParams *params);
void AnimKeyframeDynamic_DeInit();
int AnimKeyframeDynamic_IsInitialised();
DynamicStats *AnimKeyframeDynamic_GetStats();

// Null when the ranges are bad or the pool is full.
AnimRecord *AnimKeyframeDynamic_Create(float duration, const BoneRange *ranges, uint16_t rangeCount, uint32_t flags);
// Null unless an "ANK "/"1.00" chunk whose counts fit its size and whose keys
// fit the free key nodes.
AnimRecord *AnimKeyframeDynamic_LoadANK(const void *chunk, uint32_t size, uint32_t flags);
AnimRecord *AnimKeyframeDynamic_Clone(AnimRecord *anim);
void AnimKeyframeDynamic_Destroy(AnimRecord *anim);
void AnimKeyframeDynamic_Sample(BonePose *pose, AnimRecord *anim, float time, int32_t mode);
void AnimKeyframeDynamic_Update(AnimRecord *anim);

void *AnimKeyframeDynamic_GetTrack(AnimRecord *anim, int32_t index);
// Position of the new key, or -1 (start after end once clamped, no free node).
int32_t AnimKeyframeDynamic_AddRotationKey(void *track, const Quat *value, float start, float end);
int32_t AnimKeyframeDynamic_DeleteRotationKey(void *track, int32_t index);
int32_t AnimKeyframeDynamic_SetRotationKey(void *track, int32_t index, const Quat *value, float start, float end);
int32_t AnimKeyframeDynamic_GetRotationKey(void *track, int32_t index, Quat *value, float *start, float *end);
int32_t AnimKeyframeDynamic_FindRotationKey(void *track, float time);
int32_t AnimKeyframeDynamic_CountRotationKeys(void *track);
int32_t AnimKeyframeDynamic_AddTranslationKey(void *track, const Vector4 *value, float start, float end);
int32_t AnimKeyframeDynamic_DeleteTranslationKey(void *track, int32_t index);
int32_t AnimKeyframeDynamic_SetTranslationKey(void *track, int32_t index, const Vector4 *value, float start, float end);
int32_t AnimKeyframeDynamic_GetTranslationKey(void *track, int32_t index, Vector4 *value, float *start, float *end);
int32_t AnimKeyframeDynamic_FindTranslationKey(void *track, float time);
int32_t AnimKeyframeDynamic_CountTranslationKeys(void *track);

// Takes a key node and links it after `after` (null: a ring of one, or the
// new first key of *first); null when the pool is empty.
DynamicKey *AnimKeyframeDynamic_LinkKey(DynamicKey **first, DynamicKey *after);
// The key at a position of a ring, null beyond its end.
DynamicKey *AnimKeyframeDynamic_KeyAt(DynamicKey *first, int32_t index);

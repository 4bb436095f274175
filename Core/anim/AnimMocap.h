// Motion-capture clips: a full pose (rotation and translation of every track)
// for every frame at a fixed frame period, sampled like any animation through
// its class table with the four interpolation modes between neighbouring
// frames.
#pragma once
#include "Core/anim/Anim.h"

#include <cstdint>

struct AnimMocapParams {
    int32_t tag;
    int32_t clipCapacity; // default 128
};

struct MocapStats {
    uint32_t clips;
    uint32_t bytes;
};

struct MocapFrame {
    Quat *rotations;
    Vector4 *translations;
};

struct MocapSpline {
    Quat *controls;
    Vector4 *tangents;
};

// duration = frame period x (frame count - 1).
struct MocapClip {
    AnimRecord head;
    MocapFrame *frames;
    MocapSpline *splines; // null with flags bit 0
    uint32_t frameCount;
    float framePeriod;
};

int32_t AnimMocap_GetDefaults(AnimMocapParams *params);
int AnimMocap_Init(AnimMocapParams *params);
void AnimMocap_DeInit();
int AnimMocap_IsInitialised();
MocapStats *AnimMocap_GetStats();

// Every frame identity and zero. Null for no frames, bad ranges or a full pool.
AnimRecord *AnimMocap_Create(uint32_t frameCount, float framePeriod, const BoneRange *ranges, uint16_t rangeCount,
                             uint32_t flags);
// Null unless an "ANM "/"1.00" chunk whose counts fit its size.
AnimRecord *AnimMocap_LoadANM(const void *chunk, uint32_t size, uint32_t flags);
// Frame and track outside the clip: nothing is stored, gets answer null.
void AnimMocap_SetFrame(AnimRecord *clip, uint32_t frame, const MocapFrame *values);
MocapFrame *AnimMocap_GetFrame(AnimRecord *clip, uint32_t frame);
void AnimMocap_SetFrameRotation(AnimRecord *clip, uint32_t frame, uint32_t track, const Quat *rotation);
void AnimMocap_SetFrameTranslation(AnimRecord *clip, uint32_t frame, uint32_t track, const Vector4 *translation);
Quat *AnimMocap_GetFrameRotation(AnimRecord *clip, uint32_t frame, uint32_t track);
Vector4 *AnimMocap_GetFrameTranslation(AnimRecord *clip, uint32_t frame, uint32_t track);
uint32_t AnimMocap_GetFrameCount(const AnimRecord *clip);
void AnimMocap_Update(AnimRecord *clip);

AnimRecord *AnimMocap_Clone(AnimRecord *clip);
void AnimMocap_Destroy(AnimRecord *clip);
// Times outside [0, duration] hold the first or last frame.
void AnimMocap_Sample(BonePose *pose, AnimRecord *clip, float time, int32_t mode);

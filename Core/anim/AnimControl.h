// Animation controllers: a controller owns a clock and an ordered list of
// layers, each playing one animation of any kind with its own delay, rate,
// loop count, time window, fade envelope, root-motion treatment and blend
// mode. Each evaluation advances the clock and every layer, samples the
// playing layers, adjusts their root bone and combines them into the
// controller pose (shared by all controllers) in the order they were added.
// Finished layers are removed; markers and loop ends call back.
#pragma once
#include "Core/anim/Anim.h"
#include "Core/system/NodePool.h"

#include <cstdint>

struct AnimControlParams {
    int32_t tag;
    int32_t controllerCapacity; // default 32
};

enum AnimLayerState : int32_t {
    ANIMLAYER_WAITING = 0,
    ANIMLAYER_PLAYING = 1,
    ANIMLAYER_FINISHED = 2,
};

enum AnimBlendMode : int32_t {
    ANIMBLEND_COPY = 0,
    ANIMBLEND_ADD = 1,
    ANIMBLEND_SUBTRACT = 2,
    ANIMBLEND_WEIGHTED = 3,
};

enum AnimRootLock : int32_t {
    ANIMROOT_LOCK_NONE = 0,
    ANIMROOT_LOCK_XZ = 1,
    ANIMROOT_LOCK_X = 2,
    ANIMROOT_LOCK_Z = 3,
};

// Controller flags: the root's motion as a per-evaluation delta.
constexpr uint32_t ANIMCONTROL_DELTA_ROTATION = 1u << 0;
constexpr uint32_t ANIMCONTROL_DELTA_XZ = 1u << 1;
constexpr uint32_t ANIMCONTROL_DELTA_Y = 1u << 2;

constexpr int32_t ANIMLAYER_LOOP_FOREVER = -1;
// The marker time that fires at every wrap instead.
constexpr float ANIMLAYER_MARKER_AT_WRAP = 3.4028235e38f;
constexpr float ANIMCONTROL_TIME_ENDLESS = 3.4028235e38f;

struct AnimLayerParams {
    float rate;                 // 1.0
    int32_t loopCount;          // -1: forever
    int32_t rootLock;           // AnimRootLock
    int32_t accumulate;         // root motion carried across loops
    float rootScale[3];         // root translation scale x, y, z
    float rootRotationWeight;   // 1.0
    int32_t interpolation;      // passed to Anim_Sample, 2
    float w0, w1, w2;           // fade envelope weights, 1.0
    float fadeIn;               // 0
    float fadeOut;              // 0
    float startOffset;          // 0
    float endTrim;              // 0
};

struct AnimController;
typedef void (*AnimLayerCallback)(AnimController *controller, int32_t id, void *user);

struct AnimLayer {
    AnimLayer *poolLink;
    int32_t id;
    AnimRecord *anim;
    AnimLayer *master;
    float syncOffset;
    float delay;
    float localTime;
    int32_t state;     // AnimLayerState
    int32_t blendMode; // AnimBlendMode
    AnimLayerParams params;
    Quat offsetRotation;
    Vector4 offsetTranslation;
    Quat previousRootRotation;
    Vector4 previousRootTranslation;
    const RetargetRecord *retarget;
    float markerTime;
    AnimLayerCallback callback;
    void *user;
    uint32_t evaluation; // the evaluation that last processed it
};

struct AnimController {
    AnimController *poolLink;
    void *layerMemory;
    NodePool layers;
    float speed;
    int32_t manualTime;
    float previousTime;
    float currentTime;
    uint32_t flags;
    int32_t nextId;
    int32_t boneCount;
    uint32_t evaluation;
    uint32_t removals;
};

int32_t AnimControl_GetDefaults(AnimControlParams *params);
// After Anim_Init (the pose has its bone capacity). 0, or 1 on no memory.
int AnimControl_Init(AnimControlParams *params);
void AnimControl_DeInit();
int AnimControl_IsInitialised();

// Null when the pool is full or the bone count does not fit the pose.
AnimController *AnimControl_Create(int32_t layerCapacity, int32_t boneCount);
void AnimControl_Destroy(AnimController *controller);

// Identifier of the new layer (from 1), or 0 when the layer pool is full.
int32_t AnimControl_AddLayer(AnimController *controller, AnimRecord *anim, float delay, int32_t blendMode,
                             const AnimLayerParams *params);
void AnimControl_RemoveLayer(AnimController *controller, int32_t id);
void AnimControl_SetLayerParams(AnimController *controller, int32_t id, const AnimLayerParams *params);
void AnimControl_GetLayerParams(AnimController *controller, int32_t id, AnimLayerParams *out);
void AnimControl_SetLayerRetarget(AnimController *controller, int32_t id, const RetargetRecord *record);
void AnimControl_SetLayerMarker(AnimController *controller, int32_t id, float time, AnimLayerCallback callback,
                                void *user);
// The master layer, or null when either layer is missing.
AnimLayer *AnimControl_SyncLayer(AnimController *controller, int32_t id, int32_t masterId, float offset);
AnimRecord *AnimControl_GetLayerAnim(AnimController *controller, int32_t id);
float AnimControl_GetLayerTime(AnimController *controller, int32_t id);
float AnimControl_GetLayerAnimTime(AnimController *controller, int32_t id);
int AnimControl_IsLayerGone(AnimController *controller, int32_t id);
void AnimControl_RemoveAllLayers(AnimController *controller);
int32_t AnimControl_GetLayerCount(AnimController *controller);
// Writes the identifiers in list order; returns how many.
int32_t AnimControl_GetLayerIds(AnimController *controller, int32_t *out);

void AnimControl_SetFlags(AnimController *controller, uint32_t flags);
uint32_t AnimControl_GetFlags(AnimController *controller);
void AnimControl_SetManualTime(AnimController *controller, int32_t manual);
int32_t AnimControl_GetManualTime(AnimController *controller);
void AnimControl_SetSpeed(AnimController *controller, float speed);
float AnimControl_GetSpeed(AnimController *controller);
void AnimControl_AddTime(AnimController *controller, float step);
float AnimControl_GetTime(AnimController *controller);
// Time until every layer has finished; ANIMCONTROL_TIME_ENDLESS when one never does.
float AnimControl_GetTimeLeft(AnimController *controller);

BonePose *AnimControl_Evaluate(AnimController *controller, float frameTime);
Matrix *AnimControl_EvaluateToMatrices(AnimController *controller, float frameTime);
void AnimControl_PoseToMatrices(Matrix *out, const BonePose *pose, uint32_t count);
// The fade envelope at the layer's local time.
float AnimControl_GetLayerWeight(const AnimLayer *layer, float length);
void AnimControl_DefaultLayerParams(AnimLayerParams *params);

// Layer list walking.
AnimLayer *AnimControl_FirstLayer(AnimController *controller);
AnimLayer *AnimControl_LastLayer(AnimController *controller);
AnimLayer *AnimControl_NextLayer(AnimLayer *layer);
int AnimControl_NoLayers(AnimController *controller);

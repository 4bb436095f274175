// Force-feedback effects on game pads: a small effect description becomes a
// device effect, kept in a fixed pool until released.
#pragma once
#include <cstdint>

struct ControllerRecord;
struct InputEffect;

struct ForceFeedbackParams {
    int32_t tag;
    int32_t maxEffects; // default 16
};

// Result codes: success is 9.
enum ForceFeedbackResult {
    FF_INVALID_PARAM = 0,
    FF_NOT_ACQUIRED = 1,     // device not acquired, input lost or not initialised
    FF_DEVICE_FULL = 3,      // device full or out of memory
    FF_NOT_SUPPORTED = 4,
    FF_INCOMPLETE_EFFECT = 5,
    FF_NO_DEVICE = 6,        // the controller has no device
    FF_NO_FORCE_FEEDBACK = 7,
    FF_FAILED = 8,
    FF_OK = 9,
};

enum ForceFeedbackType {
    FF_TYPE_CONSTANT = 0,
    FF_TYPE_RAMP = 1,
    FF_TYPE_SINE = 2,
    FF_TYPE_SQUARE = 3,
    FF_TYPE_TRIANGLE = 4,
    FF_TYPE_SAWTOOTH_UP = 5,
    FF_TYPE_SAWTOOTH_DOWN = 6,
    FF_TYPE_SPRING = 7,
    FF_TYPE_DAMPER = 8,
};

// Twelve words whose meaning depends on the type:
//  envelope (constant and periodic): w0 attack ms, w1 attack level, w2 fade ms, w3 fade level;
//  constant: w4 direction in degrees, w5 magnitude (signed);
//  ramp: w1 start, w2 end (signed);
//  periodic: w4|w5<<16 period ms, w6|w7<<16 phase degrees, w8 direction, w9 magnitude, w10 offset;
//  spring, damper: two conditions of w0..w5 and w6..w11: dead band, negative and positive
//  saturation, offset, negative and positive coefficient.
struct ForceFeedbackDesc {
    uint16_t w[12];
    int32_t duration;   // ms, -1 endless
    int32_t startDelay; // ms
    int32_t type;       // ForceFeedbackType
};

struct ForceFeedbackEffect {
    void *link;
    ControllerRecord *controller;
    InputEffect *effect;
    ForceFeedbackDesc desc;
};

int32_t ForceFeedback_GetDefaults(ForceFeedbackParams *params);
// Allocates the effect pool and pushes ForceFeedback_DeInit on the main shutdown stack.
void ForceFeedback_Init(ForceFeedbackParams *params);
// Unloads and releases every effect still held, frees the pool.
void ForceFeedback_DeInit();
int ForceFeedback_IsInitialised();

// 7 when the controller is not present or has no force feedback; 3 when the
// pool is full; otherwise the device's answer. *out gets the effect on success, null otherwise.
int ForceFeedback_CreateEffect(ForceFeedbackEffect **out, ControllerRecord *controller, const ForceFeedbackDesc *desc);
// Keeps the description and sends the new parameters (not the axes) without
// restarting a playing effect.
int ForceFeedback_UpdateEffect(ForceFeedbackEffect *effect, const ForceFeedbackDesc *desc);
// Plays the effect once.
int ForceFeedback_StartEffect(ForceFeedbackEffect *effect);
int ForceFeedback_StopEffect(ForceFeedbackEffect *effect);
// Unloads and releases the device effect, returns the record to the pool; the unload's answer.
int ForceFeedback_ReleaseEffect(ForceFeedbackEffect *effect);

// Device-wide settings; 7 for a controller without force feedback.
int ForceFeedback_SetAutoCenter(ControllerRecord *controller, int32_t on);
// *on = 1 only for a successful read of "on".
int ForceFeedback_GetAutoCenter(ControllerRecord *controller, int32_t *on);
int ForceFeedback_SetGain(ControllerRecord *controller, uint16_t gain); // 0..10000
// *gain = 0 on failure.
int ForceFeedback_GetGain(ControllerRecord *controller, int32_t *gain);
int ForceFeedback_Pause(ControllerRecord *controller, int32_t pause);
int ForceFeedback_Reset(ControllerRecord *controller);

// The module's code for a device result.
int ForceFeedback_TranslateResult(int inputResult);

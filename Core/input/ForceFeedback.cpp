/*
 * Plays force-feedback effects on game pads and adjusts the pads' device-wide settings. An effect
 * starts as a description of 16-bit words, which Build turns into device parameters; the resulting
 * device effect is kept, with a copy of the description, in a node of a fixed pool.
 * ForceFeedback_Init must run before effects can be created, since it sets up that pool. Updating,
 * starting, stopping and releasing then work on the node, while auto-centre, gain, pause and reset
 * address the pad itself through DeviceOf. Device results are narrowed to the module's own codes
 * by ForceFeedback_TranslateResult.
 */
#include "Core/input/ForceFeedback.h"

#include "Core/input/Controller.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/input/InputDevice.h"

#include <cmath>
#include <cstring>

namespace {
struct ForceFeedbackState {
    ForceFeedbackParams params;
    // Can be 1 while memory is null, so code that needs the pool tests memory as well.
    int initialised;
    NodePool pool;
    void *memory;
};

ForceFeedbackState s_ff;

int Present(const ControllerRecord *c)
{
    // A deactivated record (status 3) still passes; only status 0 and 1 count as absent.
    return c && c->status != CONTROLLER_STATUS_NOT_PRESENT && c->status != CONTROLLER_STATUS_INITIALISING;
}

// The word is read as signed: 65446 becomes -90 degrees, about -1.571 radians.
float Radians(uint16_t degrees) { return (float)(int16_t)degrees * 0.017453292f; }

// Turns a description into device parameters for a pad with `axes` (1 or 2)
// force-feedback axes.
void Build(const ForceFeedbackDesc *d, int32_t axes, InputEffectParams *p)
{
    memset(p, 0, sizeof *p);
    p->type = d->type;
    // Milliseconds become microseconds, so 500 gives 500000, and -1 means endless. The product is
    // 32 bits wide; 4294967 ms is the longest finite duration that fits.
    p->durationUs = d->duration == -1 ? INPUT_INFINITE : (uint32_t)d->duration * 1000u;
    p->samplePeriodUs = 0;
    p->gain = 10000;
    p->triggerButton = -1;
    p->triggerRepeatUs = INPUT_INFINITE;
    p->axisCount = axes;
    p->startDelayUs = (uint32_t)d->startDelay * 1000u;
    const uint16_t *w = d->w;
    // The range test relies on the periodic types being numbered consecutively from sine to
    // sawtooth down. Other types must skip the envelope because they use the same leading words
    // differently: a ramp keeps its start and end in w[1] and w[2], a spring its first condition
    // in w[0] to w[5].
    int envelope = d->type == FF_TYPE_CONSTANT || (d->type >= FF_TYPE_SINE && d->type <= FF_TYPE_SAWTOOTH_DOWN);
    if (envelope) {
        p->hasEnvelope = 1;
        p->attackLevel = w[1];
        p->attackTimeUs = (uint32_t)w[0] * 1000u;
        p->fadeLevel = w[3];
        p->fadeTimeUs = (uint32_t)w[2] * 1000u;
    }
    switch (d->type) {
    case FF_TYPE_CONSTANT: {
        float theta = Radians(w[4]);
        int32_t magnitude = (int16_t)w[5];
        if (axes < 2) {
            // With one axis only the sine part of the force can be felt, so it becomes the
            // magnitude. For 30 degrees and 10000 that is about 5000; for 270 degrees it is about
            // -10000. The sign stays in the magnitude, as both direction components are made
            // non-negative.
            int32_t m = (int32_t)(std::sin(theta) * (float)magnitude);
            p->magnitude = m;
            p->direction[0] = (int32_t)std::fabs((float)m * std::sin(theta));
            p->direction[1] = (int32_t)std::fabs((float)m * std::cos(theta));
        } else {
            // The direction is scaled by the absolute value so that the sign counts once: -5000 at
            // 90 degrees gives magnitude -5000 and direction (5000, 0).
            float a = (float)std::abs(magnitude);
            p->magnitude = magnitude;
            p->direction[0] = (int32_t)(a * std::sin(theta));
            p->direction[1] = (int32_t)(a * std::cos(theta));
        }
        break;
    }
    case FF_TYPE_RAMP:
        p->rampStart = (int16_t)w[1];
        p->rampEnd = (int16_t)w[2];
        p->direction[0] = 0;
        // The second component is free; pointing along it keeps the force on the pad's main axis.
        p->direction[1] = 1;
        break;
    case FF_TYPE_SINE:
    case FF_TYPE_SQUARE:
    case FF_TYPE_TRIANGLE:
    case FF_TYPE_SAWTOOTH_UP:
    case FF_TYPE_SAWTOOTH_DOWN: {
        // Period and phase each span two words, low word first: 0x86A0 and 1 make 100000 ms.
        uint32_t period = (uint32_t)w[4] | (uint32_t)w[5] << 16;
        uint32_t phase = (uint32_t)w[6] | (uint32_t)w[7] << 16;
        float theta = Radians(w[8]);
        int32_t magnitude = (int16_t)w[9];
        p->magnitude = magnitude;
        p->offset = (int16_t)w[10];
        // Whole degrees are wrapped into one turn and scaled to hundredths: 450 becomes 90, then
        // 9000.
        p->phase = (phase % 360u) * 100u;
        p->periodUs = period * 1000u;
        p->direction[0] = (int32_t)((float)magnitude * std::sin(theta));
        p->direction[1] = (int32_t)((float)magnitude * std::cos(theta));
        break;
    }
    case FF_TYPE_SPRING:
    case FF_TYPE_DAMPER:
        // Each condition takes six words, w[0] to w[5] for the first and w[6] to w[11] for the
        // second. Both are filled even when the pad has one axis.
        for (int i = 0; i < 2; i++) {
            const uint16_t *c = w + 6 * i;
            InputCondition &k = p->conditions[i];
            k.deadBand = c[0];
            k.negativeSaturation = c[1];
            k.positiveSaturation = c[2];
            k.offset = (int16_t)c[3];
            k.negativeCoefficient = (int16_t)c[4];
            k.positiveCoefficient = (int16_t)c[5];
        }
        p->direction[0] = 1;
        p->direction[1] = 0;
        break;
    default: break;
    }
}

int ValidEffect(const ForceFeedbackEffect *e) { return e && e->effect; }
} // namespace

int ForceFeedback_TranslateResult(int r)
{
    // Results that report a partial success, such as truncated parameters, also map to FF_OK, so
    // callers need only compare with that one code.
    switch (r) {
    case INPUT_OK:
    case INPUT_DOWNLOAD_SKIPPED:
    case INPUT_EFFECT_RESTARTED:
    case INPUT_TRUNCATED:
    case INPUT_TRUNCATED_AND_RESTARTED: return FF_OK;
    case INPUT_ERR_INVALID_PARAM: return FF_INVALID_PARAM;
    case INPUT_ERR_INPUT_LOST:
    case INPUT_ERR_NOT_EXCLUSIVE_ACQUIRED:
    case INPUT_ERR_NOT_INITIALISED: return FF_NOT_ACQUIRED;
    case INPUT_ERR_DEVICE_FULL:
    case INPUT_ERR_REPORT_FULL:
    case INPUT_ERR_OUT_OF_MEMORY: return FF_DEVICE_FULL;
    case INPUT_ERR_UNSUPPORTED: return FF_NOT_SUPPORTED;
    case INPUT_ERR_INCOMPLETE_EFFECT: return FF_INCOMPLETE_EFFECT;
    default: return FF_FAILED;
    }
}

int32_t ForceFeedback_GetDefaults(ForceFeedbackParams *params)
{
    int32_t tag = System_GetModuleTag("ForceFeedback.cpp");
    if (params) {
        params->tag = tag;
        params->maxEffects = 16;
    }
    return tag;
}

void ForceFeedback_Init(ForceFeedbackParams *params)
{
    if (params)
        s_ff.params = *params;
    else
        ForceFeedback_GetDefaults(&s_ff.params);
    // A negative count is treated as zero. With no memory the module still counts as initialised,
    // and ForceFeedback_CreateEffect answers FF_DEVICE_FULL.
    int32_t n = s_ff.params.maxEffects < 0 ? 0 : s_ff.params.maxEffects;
    s_ff.memory = n ? Heap_Alloc((uint32_t)(sizeof(ForceFeedbackEffect) * (size_t)n)) : nullptr;
    if (s_ff.memory)
        NodePool_Init(&s_ff.pool, (uint32_t)n, sizeof(ForceFeedbackEffect), s_ff.memory, 0);
    else
        memset(&s_ff.pool, 0, sizeof s_ff.pool);
    Destruct_Push(Destruct_GetMainStack(), ForceFeedback_DeInit);
    s_ff.initialised = 1;
}

void ForceFeedback_DeInit()
{
    if (s_ff.memory) {
        // Nodes are not returned to the pool here, so the walk stays valid. Device effects must go
        // first, because their only pointers lie in the block freed afterwards. Effect pointers
        // still held by callers are dangling from then on.
        for (void *node = NodePool_First(&s_ff.pool); node; node = NodePool_Next(node)) {
            ForceFeedbackEffect *e = (ForceFeedbackEffect *)node;
            if (e->effect) {
                InputDevice_EffectUnload(e->effect);
                InputDevice_EffectRelease(e->effect);
                e->effect = nullptr;
            }
        }
        Heap_Free(s_ff.memory);
    }
    s_ff.memory = nullptr;
    memset(&s_ff.pool, 0, sizeof s_ff.pool);
    s_ff.initialised = 0;
}

int ForceFeedback_IsInitialised() { return s_ff.initialised; }

int ForceFeedback_CreateEffect(ForceFeedbackEffect **out, ControllerRecord *controller, const ForceFeedbackDesc *desc)
{
    if (!out || !desc) return FF_INVALID_PARAM;
    *out = nullptr;
    if (!Present(controller) || !controller->forceFeedback) return FF_NO_FORCE_FEEDBACK;
    if (!controller->device) return FF_NO_DEVICE;
    if (!s_ff.initialised) return FF_NOT_ACQUIRED;
    // Room is checked before the device effect is made; otherwise a full pool would leave that
    // effect without a node to own it.
    if (!s_ff.memory || NodePool_GetFreeCount(&s_ff.pool) == 0) return FF_DEVICE_FULL;
    InputEffectParams p;
    Build(desc, controller->forceAxes, &p);
    InputEffect *effect = nullptr;
    int r = ForceFeedback_TranslateResult(InputDevice_EffectCreate(controller->device, &p, &effect));
    // Success without an effect pointer is reported as FF_FAILED.
    if (r != FF_OK || !effect) return r == FF_OK ? FF_FAILED : r;
    ForceFeedbackEffect *e = (ForceFeedbackEffect *)NodePool_Alloc(&s_ff.pool, nullptr);
    e->controller = controller;
    e->effect = effect;
    e->desc = *desc;
    *out = e;
    return FF_OK;
}

int ForceFeedback_UpdateEffect(ForceFeedbackEffect *effect, const ForceFeedbackDesc *desc)
{
    if (!ValidEffect(effect) || !desc) return FF_INVALID_PARAM;
    // Stored before the device is asked, so the node keeps the new description even if the device
    // refuses it.
    effect->desc = *desc;
    InputEffectParams p;
    Build(desc, effect->controller ? effect->controller->forceAxes : 1, &p);
    return ForceFeedback_TranslateResult(InputDevice_EffectSetParams(effect->effect, &p));
}

int ForceFeedback_StartEffect(ForceFeedbackEffect *effect)
{
    if (!ValidEffect(effect)) return FF_INVALID_PARAM;
    return ForceFeedback_TranslateResult(InputDevice_EffectStart(effect->effect, 1));
}

int ForceFeedback_StopEffect(ForceFeedbackEffect *effect)
{
    if (!ValidEffect(effect)) return FF_INVALID_PARAM;
    return ForceFeedback_TranslateResult(InputDevice_EffectStop(effect->effect));
}

int ForceFeedback_ReleaseEffect(ForceFeedbackEffect *effect)
{
    if (!ValidEffect(effect)) return FF_INVALID_PARAM;
    // The unload result is only reported; the effect is released and the node freed whatever it
    // says, so the caller must drop the pointer even after an error.
    int r = ForceFeedback_TranslateResult(InputDevice_EffectUnload(effect->effect));
    InputDevice_EffectRelease(effect->effect);
    effect->effect = nullptr;
    effect->controller = nullptr;
    if (s_ff.memory) NodePool_Free(&s_ff.pool, effect);
    return r;
}

namespace {
// Common guard of the pad-wide calls below; the out pointer is written only on FF_OK.
int DeviceOf(ControllerRecord *c, InputPad **device)
{
    if (!Present(c) || !c->forceFeedback) return FF_NO_FORCE_FEEDBACK;
    if (!c->device) return FF_NO_DEVICE;
    *device = c->device;
    return FF_OK;
}
} // namespace

int ForceFeedback_SetAutoCenter(ControllerRecord *controller, int32_t on)
{
    InputPad *d = nullptr;
    int r = DeviceOf(controller, &d);
    if (r != FF_OK) return r;
    // The property can only be set while the device is not acquired.
    InputDevice_PadUnacquire(d);
    r = ForceFeedback_TranslateResult(InputDevice_PadSetAutoCenter(d, on ? 1 : 0));
    // Acquired again even if the setting failed, and the caller receives the result of the
    // setting, not of this call.
    InputDevice_PadAcquire(d);
    return r;
}

int ForceFeedback_GetAutoCenter(ControllerRecord *controller, int32_t *on)
{
    if (!on) return FF_INVALID_PARAM;
    *on = 0;
    InputPad *d = nullptr;
    int r = DeviceOf(controller, &d);
    if (r != FF_OK) return r;
    int32_t v = 0;
    // Only a reading of exactly 1 counts as on; a failure reports 0.
    r = ForceFeedback_TranslateResult(InputDevice_PadGetAutoCenter(d, &v));
    *on = (r == FF_OK && v == 1) ? 1 : 0;
    return r;
}

int ForceFeedback_SetGain(ControllerRecord *controller, uint16_t gain)
{
    InputPad *d = nullptr;
    int r = DeviceOf(controller, &d);
    if (r != FF_OK) return r;
    return ForceFeedback_TranslateResult(InputDevice_PadSetGain(d, gain));
}

int ForceFeedback_GetGain(ControllerRecord *controller, int32_t *gain)
{
    if (!gain) return FF_INVALID_PARAM;
    *gain = 0;
    InputPad *d = nullptr;
    int r = DeviceOf(controller, &d);
    if (r != FF_OK) return r;
    int32_t v = 0;
    r = ForceFeedback_TranslateResult(InputDevice_PadGetGain(d, &v));
    // On failure the caller's value stays at the 0 written above.
    if (r == FF_OK) *gain = v;
    return r;
}

int ForceFeedback_Pause(ControllerRecord *controller, int32_t pause)
{
    InputPad *d = nullptr;
    int r = DeviceOf(controller, &d);
    if (r != FF_OK) return r;
    return ForceFeedback_TranslateResult(
        InputDevice_PadSendCommand(d, pause ? INPUT_COMMAND_PAUSE : INPUT_COMMAND_CONTINUE));
}

int ForceFeedback_Reset(ControllerRecord *controller)
{
    InputPad *d = nullptr;
    int r = DeviceOf(controller, &d);
    if (r != FF_OK) return r;
    // Only the device is told: the pool's nodes keep their effect pointers and still have to be
    // released.
    return ForceFeedback_TranslateResult(InputDevice_PadSendCommand(d, INPUT_COMMAND_RESET));
}

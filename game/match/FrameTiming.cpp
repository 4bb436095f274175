/*
 * Holds one shared set of timing values in which a few inputs (frame scale, game speed, two tuning
 * factors) determine the rest. The setters change an input and recompute at once, so the getters
 * read stored results. The per-tick check clears the changed flag and pulls the frame scale back
 * to the global base value. The calls must be installed before the init step, which asks them for
 * the game speed.
 */
#include "game/match/FrameTiming.h"

#include <cmath>

namespace {

FrameTimingHooks s_hooks = {};

} // namespace

void FrameTiming_SetHooks(const FrameTimingHooks *hooks) { s_hooks = hooks ? *hooks : FrameTimingHooks{}; }

// Writing here has no effect on the derived values until the next check or init copies it into the
// state.
float g_frameTimingBaseScale = 1.4f;

namespace {

constexpr float kBaseScale = 1.4f;

struct FrameTimingState {
    float frameScale;
    float ticksPerSecond;
    float secondsPerFrame;
    int32_t msPerFrame;
    float gameSpeed;
    float tuningA;
    float tuningB;
    float dt;
    int32_t frameMs;
    float scaledFrames;
    float frameMsFloat;
    float framesPerMs;
    float secondsPerMs;
    int32_t changed;
    int32_t initialised;
};

// Usable before the first match too: the values of a normal match.
FrameTimingState s_ft = {kBaseScale, 50.0f / kBaseScale, 1.0f / (50.0f / kBaseScale), 28, 1.0f, 1.22f, 1.0f,
                         0.028f, 34, kBaseScale * 1.22f, 34.0f, 1.0f / 34.0f, 0.028f / 34.0f, 0, 0};

// A speed of 0 or below (the "no match record" answer, or a bad option
// value) would make a tick last no time and the per-millisecond rates
// infinite: play at normal speed instead.
float SpeedFromPercent(int percent) { return percent > 0 ? (float)percent * 0.01f : 1.0f; }

} // namespace

void FrameTiming_Init()
{
    s_ft.initialised = 1;
    s_ft.frameScale = g_frameTimingBaseScale;
    s_ft.tuningA = 1.22f;
    s_ft.tuningB = 1.0f;
    s_ft.gameSpeed = SpeedFromPercent(s_hooks.matchInfoGameSpeed());
    FrameTiming_Recompute();
    FrameTiming_Recompute();
    // The recomputing above raised the flag; a fresh start is not reported as a change.
    s_ft.changed = 0;
}

void FrameTiming_Recompute()
{
    float s = s_ft.frameScale, g = s_ft.gameSpeed;
    s_ft.ticksPerSecond = 50.0f / s;
    s_ft.secondsPerFrame = 1.0f / s_ft.ticksPerSecond;
    // Adding 0.5 before the cast rounds to nearest: 1.4 / 50 s is 0.028 s, giving 28.
    s_ft.msPerFrame = (int32_t)(s_ft.secondsPerFrame * 1000.0f + 0.5f);
    s_ft.dt = s_ft.secondsPerFrame * g * s_ft.tuningB;
    // At normal speed 0.028 x 1.22 x 1000 is 34.16, stored as 34. The rates below divide by this
    // rounded value, so they agree with the whole milliseconds a tick counts.
    s_ft.frameMs = (int32_t)(s_ft.secondsPerFrame * g * s_ft.tuningA * 1000.0f + 0.5f);
    // Below half a millisecond a tick would round to no time at all.
    if (s_ft.frameMs < 1) s_ft.frameMs = 1;
    s_ft.changed = 1;
    s_ft.scaledFrames = s * (g * s_ft.tuningA);
    s_ft.frameMsFloat = (float)s_ft.frameMs;
    s_ft.framesPerMs = 1.0f / s_ft.frameMsFloat;
    s_ft.secondsPerMs = s_ft.secondsPerFrame * s_ft.framesPerMs;
}

void FrameTiming_CheckChange()
{
    // Cleared before the comparison, so a change made by a setter stays visible only until the
    // next check.
    s_ft.changed = 0;
    if (s_ft.frameScale != g_frameTimingBaseScale) {
        s_ft.frameScale = g_frameTimingBaseScale;
        FrameTiming_Recompute();
    }
}

void FrameTiming_ResetBase()
{
    g_frameTimingBaseScale = kBaseScale;
    FrameTiming_CheckChange();
}

int FrameTiming_HasChanged() { return s_ft.changed; }

void FrameTiming_SetTuning(float value)
{
    s_ft.tuningA = value;
    FrameTiming_Recompute();
}

void FrameTiming_SetTuningB(float value)
{
    s_ft.tuningB = value;
    FrameTiming_Recompute();
}

void FrameTiming_SetGameSpeed(int percent)
{
    s_ft.gameSpeed = SpeedFromPercent(percent);
    FrameTiming_Recompute();
}

void FrameTiming_SetGameSpeedRaw(float value)
{
    s_ft.gameSpeed = value > 0.0f ? value : 1.0f;
    FrameTiming_Recompute();
}

void FrameTiming_AddToFrameScale(float x)
{
    // Lasts only until the next check, which sees a scale unlike the base value and restores it.
    s_ft.frameScale += x;
    FrameTiming_Recompute();
}

float FrameTiming_GetDt() { return s_ft.dt; }
float FrameTiming_GetTicksPerSecond() { return s_ft.ticksPerSecond; }
int32_t FrameTiming_GetMsPerFrame() { return s_ft.msPerFrame; }
float FrameTiming_GetFrameMs() { return s_ft.frameMsFloat; }
int32_t FrameTiming_GetFrameMsInt() { return s_ft.frameMs; }
float FrameTiming_GetFrameScale() { return s_ft.frameScale; }
float FrameTiming_GetSecondsPerFrame() { return s_ft.secondsPerFrame; }
float FrameTiming_GetFramesPerMs() { return s_ft.framesPerMs; }
float FrameTiming_GetSecondsPerMs() { return s_ft.secondsPerMs; }
float FrameTiming_GetScaledFrames() { return s_ft.scaledFrames; }
float FrameTiming_GetTuning() { return s_ft.tuningA; }
float FrameTiming_GetTuningB() { return s_ft.tuningB; }
float FrameTiming_GetGameSpeed() { return s_ft.gameSpeed; }
int32_t FrameTiming_IsInitialised() { return s_ft.initialised; }

// A started tick counts whole: at 34 ms per tick, 100 ms is 2.94 ticks and gives 3.
int32_t FrameTiming_MsToFrames(float ms) { return (int32_t)std::ceil(s_ft.framesPerMs * ms); }

void FrameTiming_SplitMs(FrameTimingSplit *out, float ms)
{
    // For 100 ms at 34 ms per tick: 3 frames, overshoot 2, remainder 32, fraction about 0.94, so
    // the event falls near the end of the third tick.
    out->frames = FrameTiming_MsToFrames(ms);
    out->overshoot = (float)out->frames * s_ft.frameMsFloat - ms;
    out->remainder = s_ft.frameMsFloat - out->overshoot;
    out->fraction = out->remainder / s_ft.frameMsFloat;
    out->frameMs = s_ft.frameMsFloat;
    out->framesPerMs = s_ft.framesPerMs;
}

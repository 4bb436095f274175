// Frame timing of the match: how much time one simulation tick stands for
// (the frame scale, in 50 Hz frames: 1.4, i.e. 28 ms) and the game-speed
// option that slows or speeds up the whole match. Everything in the match
// that moves or counts time converts through here.
#pragma once
#include <cstdint>

// The base frame scale, a tuning variable; the per-tick check brings the
// frame scale back to it.
extern float g_frameTimingBaseScale;

// Frames of a duration split around the last tick.
struct FrameTimingSplit {
    int32_t frames;     // ceil(framesPerMs x ms)
    float overshoot;    // frames x frameMs - ms
    float remainder;    // frameMs - overshoot
    float fraction;     // remainder / frameMs
    float frameMs;
    float framesPerMs;
};

// Match init: frame scale from the base value, tuning factors 1.22 and 1.0,
// game speed from the match information (0 or below, as before any match
// record exists, counts as 100), then every derived value.
void FrameTiming_Init();
// Recomputes every derived value and sets the changed flag.
void FrameTiming_Recompute();
// Once per tick: clears the changed flag, then brings the frame scale back to
// the base value (recomputing) when they differ.
void FrameTiming_CheckChange();
// Base value back to 1.4, then the check.
void FrameTiming_ResetBase();
// 1 when the values were recomputed since the last check.
int FrameTiming_HasChanged();

// Setters; each recomputes.
void FrameTiming_SetTuning(float value);  // factor A: milliseconds of animation per tick
void FrameTiming_SetTuningB(float value); // factor B: seconds of movement per tick
// Game speed in percent; 0 or below counts as 100.
void FrameTiming_SetGameSpeed(int percent);
// Game speed as a factor (1 = normal); 0 or below counts as 1.
void FrameTiming_SetGameSpeedRaw(float value);
void FrameTiming_AddToFrameScale(float x);

float FrameTiming_GetDt();              // seconds of movement per tick
float FrameTiming_GetTicksPerSecond();  // 50 / frame scale
int32_t FrameTiming_GetMsPerFrame();    // whole milliseconds per tick (28)
float FrameTiming_GetFrameMs();         // animation milliseconds per tick, as a float
int32_t FrameTiming_GetFrameMsInt();    // the same, whole (34 at speed 100)
float FrameTiming_GetFrameScale();
float FrameTiming_GetSecondsPerFrame();
float FrameTiming_GetFramesPerMs();
float FrameTiming_GetSecondsPerMs();
float FrameTiming_GetScaledFrames();
float FrameTiming_GetTuning();
float FrameTiming_GetTuningB();
float FrameTiming_GetGameSpeed();       // as a factor
int32_t FrameTiming_IsInitialised();

// Ticks that a duration in milliseconds covers: ceil(framesPerMs x ms).
int32_t FrameTiming_MsToFrames(float ms);
// Splits a duration to place an event inside its last tick.
void FrameTiming_SplitMs(FrameTimingSplit *out, float ms);

// The game speed is read from the match information the game data keeps.
struct FrameTimingHooks {
    int (*matchInfoGameSpeed)();
};
// Installs the calls (null clears them).
void FrameTiming_SetHooks(const FrameTimingHooks *hooks);

// Stands in for the effects manager until the match effects are built: it
// is never set up, so its clock reports the fixed 20 ms frame and the
// per-frame time step has nothing to measure. Its per-match settings (rain
// level and floodlights) are worked out from the match record when the
// effect layer is built for a match, and forgotten when it is freed.
#pragma once
#include <cstdint>

// The frame time reported while the manager is not set up.
constexpr int16_t FXMANAGER_IDLE_FRAME_MS = 20;

// The effect clock's per-frame step (the menus run it every frame too).
void FxManager_UpdateTime();
int FxManager_IsSetUp();
// Scaled and raw frame milliseconds; 20 while not set up.
int16_t FxManager_GetFrameMs();
int16_t FxManager_GetFrameMsRaw();
// The raw frame milliseconds as a float.
float FxManager_GetFrameSeconds();

// The effect layer's per-match switches and rates.
struct FxSettings {
    int32_t confettiOn;
    int32_t cameraFlashesOn;
    float flashRate;
    int32_t rainLevel; // 0 none, 1 light, 2 heavy
    int32_t floodlit;
    int32_t flashTimer;
    int32_t confettiTimer;
    float wind[3];
    int32_t windCountdown;
};

// The settings; null while no match has reset them.
const FxSettings *FxManager_GetSettings();
// From the match record: rain level and floodlights by stadium, weather and
// time of day.
void FxManager_ResetForMatch();
// Forgets the match's settings.
void FxManager_DeInit();

// Stands in for the effects manager until the match effects are built: it
// is never set up, so its clock reports the fixed 20 ms frame and the
// per-frame time step has nothing to measure.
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

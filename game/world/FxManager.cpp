#include "game/world/FxManager.h"

// Nothing sets the manager up yet, so the clock has no timer to read.
void FxManager_UpdateTime() {}
int FxManager_IsSetUp() { return 0; }
int16_t FxManager_GetFrameMs() { return FXMANAGER_IDLE_FRAME_MS; }
int16_t FxManager_GetFrameMsRaw() { return FXMANAGER_IDLE_FRAME_MS; }
float FxManager_GetFrameSeconds() { return (float)FXMANAGER_IDLE_FRAME_MS; }

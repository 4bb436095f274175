#include "game/world/FxManager.h"

#include "game/data/MatchInfo.h"

namespace {
FxSettings s_settings;
int s_settingsReady;
} // namespace

// Nothing sets the manager up yet, so the clock has no timer to read.
void FxManager_UpdateTime() {}
int FxManager_IsSetUp() { return 0; }
int16_t FxManager_GetFrameMs() { return FXMANAGER_IDLE_FRAME_MS; }
int16_t FxManager_GetFrameMsRaw() { return FXMANAGER_IDLE_FRAME_MS; }
float FxManager_GetFrameSeconds() { return (float)FXMANAGER_IDLE_FRAME_MS; }

const FxSettings *FxManager_GetSettings() { return s_settingsReady ? &s_settings : nullptr; }

void FxManager_ResetForMatch()
{
    s_settings = FxSettings{};
    s_settings.cameraFlashesOn = 1;
    int32_t w = MatchInfo_GetWeather();
    int32_t stadium = MatchInfo_GetStadium();
    int32_t t = MatchInfo_GetTimeOfDay();
    // Stadium 19 plays any rain as a dry, floodlit match.
    int rainAt19 = stadium == 19 && w != 0;
    s_settings.rainLevel = rainAt19 ? 0 : w == 1 ? 1 : w == 2 ? 2 : 0;
    if (rainAt19) s_settings.floodlit = 1;
    else if (stadium == 10) s_settings.floodlit = 0;
    else if (t != 0) s_settings.floodlit = t == 1;
    else s_settings.floodlit = w == 2;
    s_settingsReady = 1;
}

void FxManager_DeInit()
{
    s_settingsReady = 0;
    s_settings = FxSettings{};
}

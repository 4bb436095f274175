#include "game/screens/Options.h"

#include "game/data/GameSettings.h"
#include "game/ui/menu/PadMap.h"
#include "game/world/camera/View.h"

int Options_VolumeToStep(int volume) { return volume <= 0 ? volume : (volume + 1) / 10; }
int Options_StepToVolume(int step) { return step <= 0 ? step : step * 10 - 1; }

void Options_SetCrowdVolumeStep(int step) { GameSettings_SetCrowdVolume(Options_StepToVolume(step)); }
int Options_GetCrowdVolumeStep() { return Options_VolumeToStep(GameSettings_GetCrowdVolume()); }
void Options_SetSfxVolumeStep(int step) { GameSettings_SetSfxVolume(Options_StepToVolume(step)); }
int Options_GetSfxVolumeStep() { return Options_VolumeToStep(GameSettings_GetSfxVolume()); }
void Options_SetMusicVolumeStep(int step) { GameSettings_SetMusicVolume(Options_StepToVolume(step)); }
int Options_GetMusicVolumeStep() { return Options_VolumeToStep(GameSettings_GetMusicVolume()); }

void Options_SetVibration(int value)
{
    for (int port = 0; port < OPTIONS_PORTS; port++) GameSettings_SetPortVibration(port, value);
    PadMap_ApplyVibrationSettings();
}

int Options_GetVibration() { return GameSettings_GetPortVibration(0); }
void Options_SetOverlaySwitch(int value) { GameSettings_SetOptionAt8(value); }
int Options_GetOverlaySwitch() { return GameSettings_GetOptionAt8(); }

void Options_SetCameraOption(int flag)
{
    const int value = flag ? 1 : 0;
    GameSettings_SetCameraOption(value);
    View_SetMatchCameraStyle(value);
}

int Options_IsCameraOptionOn() { return GameSettings_GetCameraOption() == 1 ? 1 : 0; }
void Options_SetPlayerArrows(int mode) { GameSettings_SetPlayerArrows(mode); }
int Options_GetPlayerArrows() { return GameSettings_GetPlayerArrows(); }
void Options_SetPortArrows(int port, int mode) { GameSettings_SetPortArrows(port, mode); }
void Options_SetScoreDisplay(int mode) { GameSettings_SetScoreDisplay(mode); }
int Options_GetScoreDisplay() { return GameSettings_GetScoreDisplay(); }

void Options_LoadSnapshot(OptionsSnapshot *snapshot)
{
    if (!snapshot) return;
    *snapshot = OptionsSnapshot{};
    snapshot->crowdStep = Options_GetCrowdVolumeStep();
    snapshot->musicStep = Options_GetMusicVolumeStep();
    snapshot->sfxStep = Options_GetSfxVolumeStep();
    snapshot->vibration = Options_GetVibration();
    snapshot->scoreDisplay = Options_GetScoreDisplay();
}

void Options_ApplySnapshot(const OptionsSnapshot *snapshot)
{
    if (!snapshot) return;
    Options_SetCameraOption(0);
    Options_SetOverlaySwitch(0);
    Options_SetVibration(snapshot->vibration);
    Options_SetCrowdVolumeStep(snapshot->crowdStep);
    Options_SetMusicVolumeStep(snapshot->musicStep);
    Options_SetSfxVolumeStep(snapshot->sfxStep);
    Options_SetScoreDisplay(snapshot->scoreDisplay);
}

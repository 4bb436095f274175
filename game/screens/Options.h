// The player options: the small accessors over the settings record that the
// in-match screens, the overlay, the controller choice and the match start
// use, and the options screen of the main menu (crowd, effects and music
// volume, player arrows, score display, vibration; "Save" keeps them).
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

// Volumes are stored 0..79 and shown as steps 0..8.
constexpr int OPTIONS_VOLUME_STEPS = 8;
// The score and clock display option.
enum OptionsScoreDisplay : int {
    OPTIONS_SCORE_ALWAYS_ON = 0,
    OPTIONS_SCORE_DEADBALLS = 1,
};
// The player-arrow modes.
enum OptionsArrowMode : int {
    OPTIONS_ARROWS_ALL_TIME = 0,
    OPTIONS_ARROWS_IN_POSSESSION = 1,
    OPTIONS_ARROWS_OFF = 2,
};
constexpr int OPTIONS_PORTS = 4;

// The options an in-match screen edits, in this order (seven words).
struct OptionsSnapshot {
    int32_t crowdStep;
    int32_t musicStep;
    int32_t sfxStep;
    int32_t unused[2]; // always 0
    int32_t vibration;
    int32_t scoreDisplay;
};
static_assert(sizeof(OptionsSnapshot) == 28, "the snapshot is seven words");

// A stored volume as a step (volumes at or below 0 stay as they are), and
// a step as a stored volume (step 8 is 79).
int Options_VolumeToStep(int volume);
int Options_StepToVolume(int step);

void Options_SetCrowdVolumeStep(int step);
int Options_GetCrowdVolumeStep();
void Options_SetSfxVolumeStep(int step);
int Options_GetSfxVolumeStep();
void Options_SetMusicVolumeStep(int step);
int Options_GetMusicVolumeStep();
// All four ports' switches, then applied to the connected devices / port 0's.
void Options_SetVibration(int value);
int Options_GetVibration();
void Options_SetOverlaySwitch(int value);
int Options_GetOverlaySwitch();
// Stores the camera option as 0 or 1 and hands it to the match camera.
void Options_SetCameraOption(int flag);
int Options_IsCameraOptionOn();
void Options_SetPlayerArrows(int mode);
int Options_GetPlayerArrows();
// A port's arrow mode for the match.
void Options_SetPortArrows(int port, int mode);
void Options_SetScoreDisplay(int mode);
int Options_GetScoreDisplay();
void Options_LoadSnapshot(OptionsSnapshot *snapshot);
// Camera option 0, overlay switch 0, the vibration for all ports, the three
// volumes and the score display from the snapshot.
void Options_ApplySnapshot(const OptionsSnapshot *snapshot);

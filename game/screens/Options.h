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

// ---- the options screen of the main menu

constexpr int OPTIONS_POPUP_CANCEL = 14;
constexpr int OPTIONS_ANSWER_YES = 1;
constexpr int OPTIONS_RUMBLE_KIND = 5;
constexpr float OPTIONS_POPUP_X = 320.0f;
constexpr float OPTIONS_POPUP_Y = 256.0f;
// The save request: a save of the settings into the main game folder,
// back to this screen, no team slot.
constexpr int OPTIONS_SAVE_DIRECTION = 0;
constexpr int OPTIONS_SAVE_RETURN = 1;
constexpr int OPTIONS_SAVE_FOLDER = 1;
constexpr int OPTIONS_SAVE_TEAM_NONE = 2;
// The six settings of panel "Main".
enum OptionsSetting : int {
    OPTIONS_CROWD = 0,
    OPTIONS_SFX,
    OPTIONS_MUSIC,
    OPTIONS_ARROWS,
    OPTIONS_DISPLAY,
    OPTIONS_VIBRATION,
    OPTIONS_SETTINGS,
};
struct SettingButton;

// Installs the handlers and keeps the screen.
void Options_Bind(Screen *screen);
// Colours, items and the stored values; the focus on "Display".
void Options_OnEnter(Screen *screen);
// Back (5) runs the back step and is consumed; other codes pass (1).
int Options_InputFilter(Screen *screen, int port, int code);
// Leaves at once when every setting shows its stored value, else asks
// "OPTCANCELASK".
void Options_OnBack();
// 1 when a setting no longer shows its stored value.
int Options_HasChanges();
// Popup 14 answered 1: the menu music back to its stored volume, the screen
// left without storing.
void Options_OnPopupResult(Screen *screen, int id, int answer);
// Stores the six values and saves the settings; the screen leaves once the
// save is done.
void Options_OnSave(SelectableButton *button);
// Stores the six values shown.
void Options_StoreSettings();
// The music heard at the chosen step at once.
void Options_OnMusicChanged();
// Switching vibration on rumbles the controller that moved it, once.
void Options_OnVibrationChanged();
SettingButton *Options_GetSetting(int which);

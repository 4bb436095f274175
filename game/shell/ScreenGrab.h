// Developer frame capture: the screen grab writes the current frame as a
// bitmap ("scrgrabs\img000.bmp", numbered on) when its controller button is
// pressed. Switched on in the developer settings ([screengrab]: enabled,
// pad, button) and polled at the start of every frame.
#pragma once
#include <cstdint>

struct ScreenGrabSettings {
    int32_t port;
    int32_t button;
    int32_t firstNumber;
};

// Reads [screengrab]; when enabled arms the grab and answers 1, else 0.
// Numbering goes on after the highest grab already in the folder.
int ScreenGrab_Init();
// Takes port, button and first number from the record (null: port 0, first
// number 0, the button unchanged) and arms the grab.
void ScreenGrab_Arm(const ScreenGrabSettings *settings);
int ScreenGrab_IsArmed();
void ScreenGrab_Disarm();
// The number the next grab is written under.
uint32_t ScreenGrab_GetCount();
// Sets a record's port and first number to 0.
void ScreenGrab_ClearSettings(ScreenGrabSettings *settings);
// Per frame: a press of the trigger grabs this frame. Answers 0 (the frame
// goes on with its updates).
int ScreenGrab_Update();
// The state: 0 off, 1 armed, 2 grab now.
int ScreenGrab_GetState();
int ScreenGrab_GetPort();
int ScreenGrab_GetButton();

// Whether the controller button `button` of `port` is pressed this frame
// (false for a port not connected or a button out of range).
bool ScreenGrab_IsTriggerPressed(int port, int button);
// The developer setting `key` of `section`, `fallback` when it is missing.
int ScreenGrab_ReadSetting(const char *key, const char *section, int32_t fallback);

// Developer frame capture. The screen grab writes the current frame as a
// bitmap ("scrgrabs\img000.bmp", numbered on) when its controller button is
// pressed; the video grab, switched by its own button, writes every frame
// while it records ("avigrabs\00000001.bmp", ...). Both are switched on in
// the developer settings ([screengrab] and [avigrab]: enabled, pad, button)
// and polled at the start of every frame.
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

// Clears the state and reads [avigrab] (only enabled = 1 switches it on).
void AviGrab_Init();
int AviGrab_IsEnabled();
int AviGrab_IsRecording();
uint32_t AviGrab_GetFrameCount();
// Per frame: a press of the trigger starts or stops recording; while
// recording the frame is captured into the free buffer and written.
void AviGrab_Update();
// Writes the current buffer's `length` bytes as the next numbered frame;
// its completion (at the next file poll) frees the buffer and flips to the
// other one. 0 when the write was started.
int AviGrab_WriteFrame(uint32_t length);

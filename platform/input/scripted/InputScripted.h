// Scripted input backend: tests select it with
// InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED) and then set the state of
// each device before every frame's update. The devices keep their state until
// changed, so a recording is fed by changing only what moves each frame.
#pragma once
#include "platform/input/InputDevice.h"

constexpr int INPUT_SCRIPTED_MAX_PADS = 20;
constexpr int INPUT_SCRIPTED_MAX_EFFECTS = 64;

// Clears every device, pad, effect, failure and the clipboard.
void InputScripted_Reset();

// Keyboard.
void InputScripted_SetKey(int32_t code, int down);
void InputScripted_SetCapsLock(int on);
// Reads answer INPUT_ERR_INPUT_LOST while readFails; acquiring answers
// INPUT_ERR_NOT_ACQUIRED while acquireFails.
void InputScripted_SetKeyboardFailure(int readFails, int acquireFails);

// Mouse. Movement and wheel are relative; the backend keeps absolute totals
// and buffers one event per change, like a real device.
void InputScripted_SetMouseCaps(int32_t buttons, int32_t axes);
void InputScripted_MoveMouse(int32_t dx, int32_t dy);
void InputScripted_TurnWheel(int32_t units); // 120 a notch
void InputScripted_SetMouseButton(int32_t button, int down);
void InputScripted_SetCursor(int32_t x, int32_t y);
// The next event read reports a buffer overflow (and drops the buffer).
void InputScripted_OverflowMouse();

// Pads: a pad is added attached; returns its slot (-1 when full). Pads are
// enumerated in slot order among the attached ones.
int InputScripted_AddPad(const InputPadInfo *info);
// A pad with `buttons` buttons, `hats` hats and the axes X, Y, Z, Z-rotation
// (at most `axes` of them), named `name`, with force feedback of `forceAxes`
// axes when non-zero; `serial` tells identical pads apart.
int InputScripted_AddSimplePad(const char *name, int32_t buttons, int32_t hats, int32_t axes,
                               int32_t forceAxes, int32_t serial);
void InputScripted_SetPadButton(int slot, int32_t button, int down);
void InputScripted_SetPadAxis(int slot, int32_t axisSlot, int32_t raw);
void InputScripted_SetPadHat(int slot, int32_t hat, int32_t hundredths);
void InputScripted_SetPadState(int slot, const InputPadState *state);
// Unplugging makes reads answer lost input; replugging lets the next acquire succeed.
void InputScripted_UnplugPad(int slot);
void InputScripted_ReplugPad(int slot);
// What polls answer (default INPUT_OK).
void InputScripted_SetPadPollResult(int slot, int result);
// The pad's picture description (InputDevice_PadGetImageInfo); a header
// with no views (or null) takes it away again.
void InputScripted_SetPadImage(int slot, const InputPadImageHeader *header, const InputPadImageEntry *entries,
                               int32_t count);
// How many reads the pad has answered with its state.
int32_t InputScripted_GetPadReadCount(int slot);

// Force feedback as the pads received it.
struct InputScriptedEffect {
    int32_t slot;          // the pad
    int32_t live;          // created and not released
    int32_t playing;
    int32_t starts;        // start calls
    int32_t updates;       // parameter updates
    InputEffectParams params;
};
// Result of the next effect creation (INPUT_OK normally).
void InputScripted_SetEffectCreateResult(int result);
int32_t InputScripted_GetEffectCount();
const InputScriptedEffect *InputScripted_GetEffect(int32_t index);
// Last command (InputDeviceCommand) sent to the pad, -1 none; gain and auto-centre.
int32_t InputScripted_GetPadCommand(int slot);
int32_t InputScripted_GetPadGain(int slot);
int32_t InputScripted_GetPadAutoCenter(int slot);

// The clipboard's Latin-1 text.
const char *InputScripted_GetClipboard();

// The attached game pads as the controller pages list them: opened in
// enumeration order (pads of two buttons or fewer are not listed), with
// their force feedback and axes, plus the rest position that axis capture
// measures movement from. One list shared by every page.
#pragma once
#include "launcher/Settings.h"
#include "platform/input/InputDevice.h"

#include <cstdint>

constexpr int PADS_MAX = 32;
// Axis flags per pad: X, Y, Z, Rx, Ry, Rz, slider (entry 7 stays 0).
constexpr int PADS_AXIS_FLAGS = 8;
enum PadsAxis {
    PADS_AXIS_X = 0,
    PADS_AXIS_Y = 1,
    PADS_AXIS_Z = 2,
    PADS_AXIS_RX = 3,
    PADS_AXIS_RY = 4,
    PADS_AXIS_RZ = 5,
    PADS_AXIS_SLIDER = 6,
};

// Opens every attached pad (up to 32) with Pads_AddDevice after releasing
// the ones held: INPUT_OK, or the input interface's error.
int Pads_Enumerate();
// Adds attached pad `index` of the input interface: 1 to go on enumerating
// (also when the pad was skipped).
int Pads_AddDevice(int32_t index);
// Closes every pad; the list is empty and not enumerated.
void Pads_Release();
int32_t Pads_Count();
int32_t Pads_IsEnumerated();
// Enumerates when needed, then releases all: the count seen.
int32_t Pads_CountAndRelease();

// Listed pad `index` (0 .. count-1): its handle and facts; null outside.
InputPad *Pads_GetDevice(int32_t index);
const InputPadInfo *Pads_GetInfo(int32_t index);
// Its GUIDs as the settings store spells devices (the bytes of the input
// layer's ids).
SettingsGuid Pads_GetInstanceGuid(int32_t index);
SettingsGuid Pads_GetProductGuid(int32_t index);
int32_t Pads_HasForceFeedback(int32_t index);
int32_t Pads_GetVibrationAllowed(int32_t index);
void Pads_SetVibrationAllowed(int32_t index, int32_t allowed);
// 1 when the pad has axis PadsAxis `axis`.
int32_t Pads_HasAxis(int32_t index, int axis);

// The rest position for axis capture and the request to take a new one.
InputPadState *Pads_GetReferenceState();
int32_t Pads_GetReferenceRequested();
void Pads_SetReferenceRequested(int32_t requested);

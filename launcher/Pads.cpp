/*
 * Keeps one static list of opened game pads together with what the input layer reported about
 * them. Enumeration opens the input interface, tries the attached pads in turn and fills parallel
 * arrays by list position, which the accessors read by that same index. Releasing closes the pads
 * first and the interface last. The reference state and its request flag sit beside the list and
 * are untouched by enumeration and release.
 */
#include "launcher/Pads.h"

#include <cstring>

namespace {

struct PadList {
    InputPad *devices[PADS_MAX];
    InputPadInfo info[PADS_MAX];
    int32_t padCount;
    int32_t enumerated;
    int32_t forceFeedback[PADS_MAX];
    int32_t vibrationAllowed[PADS_MAX];
    int32_t axisPresent[PADS_MAX][PADS_AXIS_FLAGS];
    InputPadState referenceState;
    int32_t referenceRequested;
    int32_t inputOpen; // the list holds a reference on the input interface while it has pads
};

PadList s_pads;

// Release leaves old info and flags in the arrays, and this check against the count keeps them
// from being read.
bool Valid(int32_t index) { return index >= 0 && index < s_pads.padCount; }

SettingsGuid GuidOf(const uint8_t bytes[16])
{
    SettingsGuid g;
    // The id bytes are read low byte first: 78 56 34 12 gives data1 0x12345678. The last eight
    // bytes are copied in order.
    g.data1 = (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24;
    g.data2 = (uint16_t)(bytes[4] | bytes[5] << 8);
    g.data3 = (uint16_t)(bytes[6] | bytes[7] << 8);
    std::memcpy(g.data4, bytes + 8, 8);
    return g;
}

} // namespace

int Pads_Enumerate()
{
    Pads_Release();
    int r = InputDevice_Open();
    if (r != INPUT_OK)
        return r;
    // Remembered so that Pads_Release closes the interface once for this open; a failed open
    // returns above with an empty list and nothing to close.
    s_pads.inputOpen = 1;
    int32_t attached = InputDevice_PadCount();
    for (int32_t i = 0; i < attached; i++) {
        if (!Pads_AddDevice(i))
            break;
    }
    s_pads.enumerated = 1;
    return INPUT_OK;
}

int Pads_AddDevice(int32_t index)
{
    if (s_pads.padCount >= PADS_MAX)
        return 1;
    InputPad *pad = InputDevice_PadOpen(index);
    if (!pad)
        return 1;
    InputPadInfo info;
    if (InputDevice_PadGetInfo(pad, &info) != INPUT_OK) {
        InputDevice_PadClose(pad);
        return 1;
    }
    // Entry n is filled before the pad is accepted. A pad rejected below leaves padCount alone, so
    // the next pad overwrites the same entry.
    int32_t n = s_pads.padCount;
    s_pads.forceFeedback[n] = info.effectCount > 0 ? 1 : 0;
    std::memset(s_pads.axisPresent[n], 0, sizeof(s_pads.axisPresent[n]));
    // Bounds the loop to the axisSlot entries when a pad reports more axes than that.
    int32_t axes = info.axisCount < INPUT_PAD_MAX_AXES ? info.axisCount : INPUT_PAD_MAX_AXES;
    for (int32_t a = 0; a < axes; a++) {
        // The slot number serves directly as the flag index, while both sliders share flag 6.
        int32_t slot = info.axisSlot[a];
        if (slot >= INPUT_AXIS_X && slot <= INPUT_AXIS_RZ)
            s_pads.axisPresent[n][slot] = 1;
        else if (slot == INPUT_AXIS_SLIDER0 || slot == INPUT_AXIS_SLIDER1)
            s_pads.axisPresent[n][PADS_AXIS_SLIDER] = 1;
    }
    s_pads.vibrationAllowed[n] = s_pads.forceFeedback[n];
    // Two buttons or fewer cannot play the game.
    if (info.buttonCount <= 2) {
        InputDevice_PadClose(pad);
        return 1;
    }
    // Names come from outside: always terminated.
    info.name[sizeof(info.name) - 1] = '\0';
    s_pads.devices[n] = pad;
    s_pads.info[n] = info;
    s_pads.padCount = n + 1;
    return 1;
}

void Pads_Release()
{
    for (int32_t i = 0; i < s_pads.padCount; i++) {
        InputDevice_PadClose(s_pads.devices[i]);
        s_pads.devices[i] = nullptr;
    }
    s_pads.padCount = 0;
    s_pads.enumerated = 0;
    if (s_pads.inputOpen) {
        InputDevice_Close();
        s_pads.inputOpen = 0;
    }
}

int32_t Pads_Count() { return s_pads.padCount; }
int32_t Pads_IsEnumerated() { return s_pads.enumerated; }

int32_t Pads_CountAndRelease()
{
    if (!s_pads.enumerated)
        Pads_Enumerate();
    // Read before the release, which resets it. Handles a caller got earlier are closed here too,
    // even when the list was enumerated before this call.
    int32_t count = s_pads.padCount;
    Pads_Release();
    return count;
}

InputPad *Pads_GetDevice(int32_t index) { return Valid(index) ? s_pads.devices[index] : nullptr; }
const InputPadInfo *Pads_GetInfo(int32_t index) { return Valid(index) ? &s_pads.info[index] : nullptr; }

SettingsGuid Pads_GetInstanceGuid(int32_t index)
{
    return Valid(index) ? GuidOf(s_pads.info[index].instanceId) : SettingsGuid{};
}

SettingsGuid Pads_GetProductGuid(int32_t index)
{
    return Valid(index) ? GuidOf(s_pads.info[index].productId) : SettingsGuid{};
}

int32_t Pads_HasForceFeedback(int32_t index) { return Valid(index) ? s_pads.forceFeedback[index] : 0; }
int32_t Pads_GetVibrationAllowed(int32_t index) { return Valid(index) ? s_pads.vibrationAllowed[index] : 0; }
void Pads_SetVibrationAllowed(int32_t index, int32_t allowed)
{
    if (Valid(index))
        s_pads.vibrationAllowed[index] = allowed;
}
int32_t Pads_HasAxis(int32_t index, int axis)
{
    return Valid(index) && axis >= 0 && axis < PADS_AXIS_FLAGS ? s_pads.axisPresent[index][axis] : 0;
}

InputPadState *Pads_GetReferenceState() { return &s_pads.referenceState; }
int32_t Pads_GetReferenceRequested() { return s_pads.referenceRequested; }
void Pads_SetReferenceRequested(int32_t requested) { s_pads.referenceRequested = requested; }

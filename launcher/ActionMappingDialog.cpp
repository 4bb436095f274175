/*
 * Waits for one pad button and reports which it was. Open readies the pad and starts the step,
 * Tick polls until a button is down, and Run drives the dialog through the page runner. Tick and
 * Cancel both finish in End, which stops the step and gives up the pad.
 */
#include "launcher/ActionMappingDialog.h"

#include "launcher/JoystickPage.h"
#include "launcher/Launcher.h"
#include "launcher/Pads.h"

#include <cstdio>
#include <cstdlib>

namespace {

// With timerRunning at 0, a Tick that arrives after the end returns before it touches the pad.
void End(ActionMappingDialog *dialog, int result)
{
    dialog->timerRunning = 0;
    if (InputPad *pad = Pads_GetDevice(dialog->deviceIndex))
        InputDevice_PadUnacquire(pad);
    dialog->ended = 1;
    dialog->result = result;
}

} // namespace

int ActionMappingDialog_Open(ActionMappingDialog *dialog, int32_t deviceIndex)
{
    dialog->deviceIndex = deviceIndex;
    dialog->button = -1;
    dialog->ended = 0;
    dialog->result = LAUNCHER_DIALOG_CANCEL;
    std::snprintf(dialog->feedback, sizeof(dialog->feedback), "(Press button)");
    int setup = JoystickPage_SetupDevice(deviceIndex, nullptr);
    if (setup != JOYSTICK_SETUP_OK) {
        Launcher_Message(JoystickPage_SetupText(setup), LAUNCHER_ICON_WARNING);
        return 0;
    }
    dialog->timerRunning = 1;
    return 1;
}

int ActionMappingDialog_Tick(ActionMappingDialog *dialog)
{
    if (!dialog->timerRunning)
        return 0;
    InputPad *pad = Pads_GetDevice(dialog->deviceIndex);
    if (!pad)
        return 0;
    // A failed poll is answered by acquiring again, at most 8 times and only while the input is
    // still reported lost; the read below decides whether this step goes on.
    if (InputDevice_PadPoll(pad) < 0) {
        for (int i = 0; i < 8 && InputDevice_PadAcquire(pad) == INPUT_ERR_INPUT_LOST; i++) {
        }
    }
    InputPadState state;
    InputPadInfo caps;
    if (InputDevice_PadRead(pad, &state) < 0) {
        InputDevice_PadAcquire(pad);
        return 0;
    }
    if (InputDevice_PadGetInfo(pad, &caps) < 0)
        return 0;
    int32_t buttons = caps.buttonCount < JOYSTICKPAGE_MAX_BUTTONS ? caps.buttonCount : JOYSTICKPAGE_MAX_BUTTONS;
    // The lowest pressed index wins: with buttons 2 and 5 down, 2 is stored and written to the
    // text that GetButton parses.
    for (int32_t b = 0; b < buttons; b++) {
        if (state.buttons[b] & 0x80) {
            dialog->button = b;
            std::snprintf(dialog->feedback, sizeof(dialog->feedback), "%d", b);
            End(dialog, LAUNCHER_DIALOG_OK);
            return 1;
        }
    }
    return 0;
}

void ActionMappingDialog_Cancel(ActionMappingDialog *dialog) { End(dialog, LAUNCHER_DIALOG_CANCEL); }

int32_t ActionMappingDialog_GetButton(const ActionMappingDialog *dialog)
{
    return (int32_t)std::strtol(dialog->feedback, nullptr, 10);
}

int ActionMappingDialog_Run(ActionMappingDialog *dialog, int32_t deviceIndex)
{
    ActionMappingDialog_Open(dialog, deviceIndex);
    const LauncherPageRunners *runners = Launcher_GetPageRunners();
    int result = runners->actionMapping ? runners->actionMapping(dialog) : LAUNCHER_DIALOG_CANCEL;
    // Covers a runner that returned without ending the dialog, and the case of no runner at all.
    if (!dialog->ended)
        End(dialog, result);
    return result;
}

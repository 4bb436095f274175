// The controller pages over scripted pads: the settings fixture, the
// scripted input backend, recorded messages, scripted Yes/No answers and
// page runners the test sets.
#pragma once
#include "launcher/Launcher.h"
#include "launcher/Pads.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "tests/launcher/SettingsFixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Holds what the launcher callbacks record and what they answer. A test fills in the page runners
// it needs; an empty one makes its page return 0 at once.
struct PadFixtureHooks {
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    int answer = 1; // Yes
    std::function<int(KeyboardPage *)> keyboard;
    std::function<int(JoystickPage *)> joystick;
    std::function<int(ActionMappingDialog *)> mapping;
};
// The function is inline, so its static object is the same one in every source file that includes
// this header.
inline PadFixtureHooks &PadHooks()
{
    static PadFixtureHooks hooks;
    return hooks;
}

class PadFixture : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // Assigning a fresh object clears the records, sets the answer back to Yes and drops page
        // runners that refer to locals of an earlier test.
        PadHooks() = PadFixtureHooks{};
        LauncherUi ui = {};
        // The callbacks are lambdas without captures, so they reach the test's data through
        // PadHooks.
        ui.message = [](const char *text, int) { PadHooks().messages.push_back(text ? text : ""); };
        ui.ask = [](const char *text, int) {
            PadHooks().questions.push_back(text ? text : "");
            return PadHooks().answer;
        };
        Launcher_SetUi(&ui);
        LauncherPageRunners runners = {};
        runners.keyboardPage = [](KeyboardPage *p) { return PadHooks().keyboard ? PadHooks().keyboard(p) : 0; };
        runners.joystickPage = [](JoystickPage *p) { return PadHooks().joystick ? PadHooks().joystick(p) : 0; };
        runners.actionMapping = [](ActionMappingDialog *d) { return PadHooks().mapping ? PadHooks().mapping(d) : 0; };
        Launcher_SetPageRunners(&runners);
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
        InputScripted_Reset();
        Settings_DefaultsApplied = 0;
    }

    void TearDown() override
    {
        // The pads are released while the scripted backend still holds them; only then is the
        // backend emptied.
        Pads_Release();
        InputScripted_Reset();
        Launcher_SetPageRunners(nullptr);
        Launcher_SetUi(nullptr);
        Settings_DefaultsApplied = 0;
        SettingsFixture::TearDown();
    }

    // A pad with its product GUID text, buttons, axes (InputAxisSlot values),
    // force feedback and a serial that tells identical pads apart.
    static int AddPad(const char *name, int32_t buttons, std::vector<int32_t> axes = {0, 1},
                      const char *product = "{56781234-0000-0000-0000-504944564944}", int forceFeedback = 0,
                      int serial = 1)
    {
        InputPadInfo info;
        std::memset(&info, 0, sizeof info);
        std::snprintf(info.name, sizeof info.name, "%s", name);
        info.buttonCount = buttons;
        info.axisCount = (int32_t)axes.size();
        for (size_t a = 0; a < axes.size(); a++)
            info.axisSlot[a] = axes[a];
        info.effectCount = forceFeedback ? 1 : 0;
        info.forceAxes = forceFeedback ? 2 : 0;
        SettingsGuid guid;
        DeviceGuid_Parse(product, &guid);
        // Both ids start as the product GUID, then three bytes of the instance id are replaced.
        // Serial 258 gives the bytes 2 and 1. Pads of one model thus share the product id and
        // differ in the instance id.
        std::memcpy(info.productId, &guid, 16);
        std::memcpy(info.instanceId, &guid, 16);
        info.instanceId[8] = (uint8_t)serial;
        info.instanceId[9] = (uint8_t)(serial >> 8);
        // The default product has 0x50 at this place, so the instance id differs from the product
        // id whatever the serial.
        info.instanceId[10] = 'I';
        return InputScripted_AddPad(&info);
    }
};

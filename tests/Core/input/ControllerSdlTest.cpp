// The controller module over the SDL backend, with an SDL virtual pad.
#include <gtest/gtest.h>

#include "Core/input/Controller.h"
#include "Core/input/ForceFeedback.h"
#include "Core/input/Keyboard.h"
#include "Core/input/Mouse.h"
#include "platform/input/InputDevice.h"
#include "tests/support/TestEngine.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The low and high strengths of each rumble call, in order; SDL fills it through the callback
// below.
std::vector<std::pair<int, int>> g_rumble;

int SDLCALL Rumble(void *, Uint16 low, Uint16 high)
{
    g_rumble.push_back({low, high});
    return 0;
}

const char *const kName = "Engine Test Pad";

int AttachPad()
{
    SDL_VirtualJoystickDesc d;
    memset(&d, 0, sizeof d);
    // SDL refuses a description whose version field doesn't match, so it is set after the memset.
    // The callbacks left null are simply not called.
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    d.naxes = 4;
    d.nbuttons = 10;
    d.nhats = 1;
    d.vendor_id = 0x3333;
    d.product_id = 0x4444;
    d.name = kName;
    d.Rumble = Rumble;
    return SDL_JoystickAttachVirtualEx(&d);
}

// Looks the pad up afresh each time, because SDL's device indices shift when devices come and go.
// Gives -1 when the pad is not attached.
int DeviceIndex()
{
    for (int i = 0; i < SDL_NumJoysticks(); i++) {
        const char *n = SDL_JoystickNameForIndex(i);
        if (SDL_JoystickIsVirtual(i) && n && strcmp(n, kName) == 0) return i;
    }
    return -1;
}

TEST(ControllerSdl, PadDrivesItsRecordAcrossUnplugAndRumbles)
{
    TestEngine_Start();
    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SDL), INPUT_OK);
    Keyboard_Init(nullptr);
    Mouse_Init(nullptr);
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) || AttachPad() < 0) {
        // The skip returns from the test at once, so the engine has to be stopped first.
        TestEngine_Stop();
        GTEST_SKIP() << "no SDL joystick support";
    }
    ForceFeedback_Init(nullptr);
    Controller_Init(nullptr);

    ControllerRecord *pad = nullptr;
    // Real joysticks may hold earlier records, so the pad is searched by name.
    for (int i = 3; i < 18 && !pad; i++)
        if (std::string(Controller_Get(i)->name) == kName) pad = Controller_Get(i);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->kind, CONTROLLER_KIND_PAD);
    EXPECT_EQ(pad->elementCount, 10 + 6 + 4);

    // SDL finds a joystick by instance only if it is open, so a non-null result shows that
    // Controller_Init opened it.
    SDL_Joystick *j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(DeviceIndex()));
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualButton(j, 3, 1);
    SDL_JoystickSetVirtualAxis(j, 0, 32767);
    Controller_Update();
    int32_t v = 0;
    EXPECT_EQ(Controller_IsButtonPressed(pad, 3, &v), CR_OK);
    EXPECT_EQ(v, 1);
    // Axis 0 is element 16, after 10 buttons and the 6 elements of the hat.
    EXPECT_EQ(Controller_GetButtonValue(pad, 16, &v), CR_OK);
    EXPECT_EQ(v, 32767);

    g_rumble.clear();
    EXPECT_EQ(Controller_StartRumble(pad), 0);
    ASSERT_FALSE(g_rumble.empty());
    EXPECT_EQ(g_rumble.back(), std::make_pair(65535, 0));

    ASSERT_EQ(SDL_JoystickDetachVirtual(DeviceIndex()), 0);
    Controller_Update();
    EXPECT_STREQ(pad->name, "<Disconnected>");
    EXPECT_EQ(pad->status, CONTROLLER_STATUS_NOT_PRESENT);
    EXPECT_EQ(Controller_StartRumble(pad), 1);

    // The pad comes back as a new SDL device, so j must not be used again, yet it must land in the
    // same record.
    ASSERT_GE(AttachPad(), 0);
    Controller_Update();
    EXPECT_STREQ(pad->name, kName);
    EXPECT_EQ(pad->status, CONTROLLER_STATUS_ACTIVE);
    g_rumble.clear();
    EXPECT_EQ(Controller_StartRumble(pad), 0);
    ASSERT_FALSE(g_rumble.empty());
    EXPECT_EQ(g_rumble.back(), std::make_pair(65535, 0));

    TestEngine_Stop();
    // Removes the pad so that it doesn't stay attached for later tests in this process.
    int i = DeviceIndex();
    if (i >= 0) SDL_JoystickDetachVirtual(i);
}

} // namespace

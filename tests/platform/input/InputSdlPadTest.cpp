// The SDL backend's pads, driven through SDL's virtual joysticks.
#include <gtest/gtest.h>

#include "platform/input/InputDevice.h"
#include "platform/os/OsPath.h"
#include "tests/support/TestEngine.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Keeps the motor strengths sent to a virtual pad in call order, so calls.back() is the latest
// command.
struct RumbleLog {
    std::vector<std::pair<int, int>> calls;
};

int SDLCALL RecordRumble(void *user, Uint16 low, Uint16 high)
{
    // Attach passes the fixture's own log as user, so the pointer type must match here. The
    // low-frequency motor is stored first, and the expected pairs below rely on that order.
    static_cast<RumbleLog *>(user)->calls.push_back({low, high});
    return 0;
}

// Opens the SDL backend afresh for each test and plugs in virtual pads afterwards, so tests find
// them by name rather than by a fixed index. Values go in through SDL's virtual setters and come
// out through the InputDevice calls.
class SdlPadTest : public ::testing::Test {
protected:
    RumbleLog rumble;
    void SetUp() override
    {
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SDL), INPUT_OK);
        ASSERT_EQ(InputDevice_Open(), INPUT_OK);
        // Open's result alone does not settle whether SDL's joystick subsystem is running. The
        // skip leaves out the test body, but TearDown still runs.
        if (!SDL_WasInit(SDL_INIT_JOYSTICK)) GTEST_SKIP() << "no SDL joystick support";
    }
    void TearDown() override
    {
        InputDevice_Close();
    }
    // Attaches a virtual pad; returns its device index.
    int Attach(const char *name, Uint16 type, int axes, int buttons, int hats, bool withRumble = false)
    {
        SDL_VirtualJoystickDesc d;
        memset(&d, 0, sizeof d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = type;
        d.naxes = (Uint16)axes;
        d.nbuttons = (Uint16)buttons;
        d.nhats = (Uint16)hats;
        d.vendor_id = 0x1111;
        d.product_id = 0x2222;
        d.name = name;
        if (withRumble) {
            d.userdata = &rumble;
            d.Rumble = RecordRumble;
        }
        return SDL_JoystickAttachVirtualEx(&d);
    }
    // The backend's index of the newest attached pad of that name.
    int32_t IndexOf(const char *name)
    {
        // Runs through all devices without stopping at the first match, so of two pads with one
        // name the higher index wins. Gives -1 when none matches.
        int32_t found = -1;
        for (int i = 0; i < SDL_NumJoysticks(); i++) {
            const char *n = SDL_JoystickNameForIndex(i);
            if (SDL_JoystickIsVirtual(i) && n && strcmp(n, name) == 0) found = i;
        }
        return found;
    }
    void Detach(const char *name)
    {
        // Looked up again at each call because SDL's device indices shift as pads come and go.
        int i = IndexOf(name);
        ASSERT_GE(i, 0);
        ASSERT_EQ(SDL_JoystickDetachVirtual(i), 0);
    }
    // SDL finds a joystick by instance id only while it is open, so this gives null until the
    // backend has opened the pad.
    SDL_Joystick *Joystick(int32_t index) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }
};

TEST_F(SdlPadTest, JoystickStateInRawRanges)
{
    ASSERT_GE(Attach("Test Stick", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 5, 1), 0);
    int32_t index = IndexOf("Test Stick");
    ASSERT_GE(index, 0);
    InputPad *pad = InputDevice_PadOpen(index);
    ASSERT_NE(pad, nullptr);
    InputPadInfo info;
    ASSERT_EQ(InputDevice_PadGetInfo(pad, &info), INPUT_OK);
    EXPECT_STREQ(info.name, "Test Stick");
    EXPECT_EQ(info.buttonCount, 5);
    EXPECT_EQ(info.hatCount, 1);
    EXPECT_EQ(info.axisCount, 3);
    EXPECT_EQ(info.axisSlot[2], INPUT_AXIS_Z);
    EXPECT_EQ(info.vendor, 0x1111);
    EXPECT_EQ(info.product, 0x2222);
    const uint8_t product[16] = {0x11, 0x11, 0x22, 0x22, 0, 0, 0, 0, 0, 0, 'P', 'I', 'D', 'V', 'I', 'D'};
    EXPECT_EQ(memcmp(info.productId, product, 16), 0);

    SDL_Joystick *j = Joystick(index);
    ASSERT_NE(j, nullptr);
    // The raw values fit (axis + 32768) * 255 / 65535 cut to a whole number: 0 gives about 127.5,
    // so 127, and 16384 gives about 191.25, so 191. Hats are in hundredths of a degree clockwise
    // from up, with -1 for centred.
    const struct {
        Sint16 axis;
        int32_t raw;
        Uint8 hat;
        int32_t hundredths;
    } rows[] = {
        {-32768, 0, SDL_HAT_CENTERED, -1}, {0, 127, SDL_HAT_UP, 0}, {32767, 255, SDL_HAT_RIGHT, 9000},
        {16384, 191, SDL_HAT_LEFTDOWN, 22500}, {-1, 127, SDL_HAT_LEFTUP, 31500},
    };
    for (const auto &r : rows) {
        SDL_JoystickSetVirtualAxis(j, 0, r.axis);
        SDL_JoystickSetVirtualHat(j, 0, r.hat);
        // The last of the five buttons is down for raw 255 and 191 only, so the final row also
        // checks that it is let go again.
        SDL_JoystickSetVirtualButton(j, 4, r.raw > 128);
        // A virtual pad hands over its set values at SDL's next joystick update, so the poll must
        // come between the sets and the read.
        ASSERT_EQ(InputDevice_PadPoll(pad), INPUT_OK);
        InputPadState st;
        ASSERT_EQ(InputDevice_PadRead(pad, &st), INPUT_OK);
        EXPECT_EQ(st.axes[INPUT_AXIS_X], r.raw) << r.axis;
        EXPECT_EQ(st.hats[0], r.hundredths) << (int)r.hat;
        EXPECT_EQ(st.buttons[4], r.raw > 128 ? 0x80 : 0) << r.axis;
    }
    InputDevice_PadClose(pad);
    Detach("Test Stick");
}

TEST_F(SdlPadTest, UnpluggedPadIsTakenBackWithItsIdentity)
{
    ASSERT_GE(Attach("Plug Pad", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4, 0), 0);
    InputPad *pad = InputDevice_PadOpen(IndexOf("Plug Pad"));
    ASSERT_NE(pad, nullptr);
    InputPadInfo before;
    InputDevice_PadGetInfo(pad, &before);
    InputPadState st;
    ASSERT_EQ(InputDevice_PadRead(pad, &st), INPUT_OK);

    Detach("Plug Pad");
    InputDevice_PadPoll(pad);
    // The handle outlives the device: a read reports the loss, and acquiring fails while no
    // matching pad is attached.
    EXPECT_EQ(InputDevice_PadRead(pad, &st), INPUT_ERR_INPUT_LOST);
    EXPECT_LT(InputDevice_PadAcquire(pad), 0);

    ASSERT_GE(Attach("Plug Pad", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4, 0), 0);
    // SDL gives a replugged pad a new instance id, so the old handle has to be matched to the new
    // device by other means and must keep the instanceId it reported before.
    EXPECT_EQ(InputDevice_PadAcquire(pad), INPUT_OK);
    InputPadInfo after;
    InputDevice_PadGetInfo(pad, &after);
    EXPECT_EQ(memcmp(before.instanceId, after.instanceId, 16), 0);
    EXPECT_STREQ(after.name, "Plug Pad");
    SDL_JoystickSetVirtualButton(Joystick(IndexOf("Plug Pad")), 1, 1);
    InputDevice_PadPoll(pad);
    ASSERT_EQ(InputDevice_PadRead(pad, &st), INPUT_OK);
    EXPECT_EQ(st.buttons[1], 0x80);
    InputDevice_PadClose(pad);
    Detach("Plug Pad");
}

TEST_F(SdlPadTest, IdenticalPadsHaveTheirOwnIdentities)
{
    ASSERT_GE(Attach("Twin", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2, 0), 0);
    // Must run before the second Attach: IndexOf returns the newest match, so afterwards it would
    // give the other twin.
    int32_t first = IndexOf("Twin");
    ASSERT_GE(Attach("Twin", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2, 0), 0);
    int32_t second = IndexOf("Twin");
    ASSERT_NE(first, second);
    InputPad *a = InputDevice_PadOpen(first);
    InputPad *b = InputDevice_PadOpen(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    InputPadInfo ia, ib;
    InputDevice_PadGetInfo(a, &ia);
    InputDevice_PadGetInfo(b, &ib);
    EXPECT_NE(memcmp(ia.instanceId, ib.instanceId, 16), 0);
    EXPECT_EQ(memcmp(ia.productId, ib.productId, 16), 0);
    EXPECT_EQ(InputDevice_PadOpen(first), a); // opening twice gives the same pad
    InputDevice_PadClose(a);
    InputDevice_PadClose(b);
    Detach("Twin");
    Detach("Twin");
}

TEST_F(SdlPadTest, ControllerLayoutFromTheDatabase)
{
    // Six axes and 15 buttons cover SDL's controller axes and its buttons up to the d-pad's right
    // one, so the controller enumerators can serve as raw indices below.
    ASSERT_GE(Attach("Mapped Pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0), 0);
    int32_t index = IndexOf("Mapped Pad");
    ASSERT_GE(index, 0);
    if (!SDL_IsGameController(index)) GTEST_SKIP() << "no mapping for virtual pads";
    InputPad *pad = InputDevice_PadOpen(index);
    ASSERT_NE(pad, nullptr);
    InputPadInfo info;
    InputDevice_PadGetInfo(pad, &info);
    // The four d-pad buttons become the one hat, and 10 of the other 11 are reported as buttons.
    EXPECT_EQ(info.buttonCount, 10);
    EXPECT_EQ(info.hatCount, 1);
    EXPECT_EQ(info.axisCount, 6);
    const int32_t slots[6] = {INPUT_AXIS_X, INPUT_AXIS_Y, INPUT_AXIS_Z, INPUT_AXIS_RZ, INPUT_AXIS_SLIDER0,
                              INPUT_AXIS_SLIDER1};
    EXPECT_EQ(memcmp(info.axisSlot, slots, sizeof slots), 0);

    SDL_Joystick *j = Joystick(index);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    InputDevice_PadPoll(pad);
    InputPadState st;
    ASSERT_EQ(InputDevice_PadRead(pad, &st), INPUT_OK);
    EXPECT_EQ(st.buttons[1], 0x80);
    EXPECT_EQ(st.buttons[0], 0);
    // Down (18000) and right (9000) together point halfway between, at 13500.
    EXPECT_EQ(st.hats[0], 13500);
    EXPECT_EQ(st.axes[INPUT_AXIS_RZ], 255);
    EXPECT_EQ(st.axes[INPUT_AXIS_SLIDER1], 255);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768); // released
    InputDevice_PadPoll(pad);
    ASSERT_EQ(InputDevice_PadRead(pad, &st), INPUT_OK);
    // SDL reports a released trigger as 0 rather than -32768, so it rests in the slider's middle
    // and uses only 128 to 255.
    EXPECT_EQ(st.axes[INPUT_AXIS_SLIDER1], 128);
    InputDevice_PadClose(pad);
    Detach("Mapped Pad");
}

TEST_F(SdlPadTest, RumbleReachesThePadMotors)
{
    ASSERT_GE(Attach("Rumble Pad", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4, 0, true), 0);
    InputPad *pad = InputDevice_PadOpen(IndexOf("Rumble Pad"));
    ASSERT_NE(pad, nullptr);
    InputPadInfo info;
    InputDevice_PadGetInfo(pad, &info);
    EXPECT_GT(info.effectCount, 0);
    EXPECT_EQ(info.forceAxes, 2);

    InputEffectParams p;
    memset(&p, 0, sizeof p);
    p.type = INPUT_EFFECT_CONSTANT;
    p.durationUs = 300000;
    p.gain = 10000;
    p.axisCount = 2;
    // Only the second axis is set, and it drives the low-frequency motor; full gain and magnitude
    // then give 65535 there and 0 on the other.
    p.direction[1] = 10000;
    p.magnitude = 10000;
    InputEffect *e = nullptr;
    ASSERT_EQ(InputDevice_EffectCreate(pad, &p, &e), INPUT_OK);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(InputDevice_EffectStart(e, 1), INPUT_OK);
    ASSERT_FALSE(rumble.calls.empty());
    EXPECT_EQ(rumble.calls.back(), std::make_pair(65535, 0)); // the heavy motor
    p.magnitude = 5000;
    p.direction[0] = 10000;
    ASSERT_EQ(InputDevice_EffectSetParams(e, &p), INPUT_OK);
    // Half the magnitude gives 65535 * 5000 / 10000 = 32767.5, cut to 32767. With both axes set,
    // each motor gets that whole amount, not a share, and the running effect changes without a new
    // start.
    EXPECT_EQ(rumble.calls.back(), std::make_pair(32767, 32767));
    ASSERT_EQ(InputDevice_EffectStop(e), INPUT_OK);
    EXPECT_EQ(rumble.calls.back(), std::make_pair(0, 0));
    p.type = INPUT_EFFECT_SPRING;
    InputEffect *spring = nullptr;
    EXPECT_EQ(InputDevice_EffectCreate(pad, &p, &spring), INPUT_ERR_UNSUPPORTED);
    InputDevice_EffectRelease(e);
    InputDevice_PadClose(pad);
    Detach("Rumble Pad");
}

// Pad mappings come from the data folder and the user's configuration
// folder, never from the folder the program was started in.
TEST(SdlPadMappings, ReadFromTheDataAndConfigFoldersOnly)
{
    TestTempDir dir;
    const char *guids[3] = {"030000001111000001e0000000000000", "030000001111000002e0000000000000",
                            "030000001111000003e0000000000000"};
    // SDL ignores a line whose platform field is not the running system, so these count on Linux
    // only.
    auto line = [](const char *guid, const char *name) {
        return std::string(guid) + "," + name + ",a:b0,b:b1,platform:Linux,\n";
    };
    std::string shipped = line(guids[0], "Data Pad"), user = line(guids[1], "User Pad"), cwd = line(guids[2], "Cwd Pad");
    ASSERT_TRUE(TestWriteFile(dir.File("data/gamecontrollerdb.txt"), shipped.data(), shipped.size()));
    ASSERT_TRUE(TestWriteFile(dir.File("config/gamecontrollerdb.txt"), user.data(), user.size()));
    ASSERT_TRUE(TestWriteFile(dir.File("cwd/gamecontrollerdb.txt"), cwd.data(), cwd.size()));
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.File("cwd").c_str()), 0);
    const char *oldConfig = getenv("TW_CONFIG_DIR");
    // Copied because setenv may invalidate the pointer from getenv; after that oldConfig only
    // tells whether the variable was set.
    std::string keptConfig = oldConfig ? oldConfig : "";
    // All three folders are in place before Open, since the mappings are looked up straight after
    // it.
    setenv("TW_CONFIG_DIR", dir.File("config").c_str(), 1);
    OsPath_SetDataFolder(dir.File("data").c_str());

    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SDL), INPUT_OK);
    ASSERT_EQ(InputDevice_Open(), INPUT_OK);
    // Asked before Close and kept for later: a skip at this point would leave the test before the
    // folders and the environment are put back.
    bool joystick = SDL_WasInit(SDL_INIT_JOYSTICK) != 0;
    bool known[3] = {};
    for (int i = 0; i < 3; i++) {
        char *mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guids[i]));
        known[i] = mapping != nullptr;
        SDL_free(mapping);
    }
    InputDevice_Close();

    OsPath_SetDataFolder(nullptr);
    if (oldConfig) setenv("TW_CONFIG_DIR", keptConfig.c_str(), 1);
    else unsetenv("TW_CONFIG_DIR");
    ASSERT_EQ(chdir(previous), 0);
    if (!joystick) GTEST_SKIP() << "no SDL joystick support";
    EXPECT_TRUE(known[0]);
    EXPECT_TRUE(known[1]);
    EXPECT_FALSE(known[2]);
}

} // namespace

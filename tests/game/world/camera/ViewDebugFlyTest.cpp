// The debug fly camera: off without the developer setting, the keys and the
// port's slots that steer it, freezing, the pad toggle, handing the camera
// back to the preset, and the men's identity rotation.
#include "tests/game/world/camera/CameraFixture.h"

#include "Core/input/Keyboard.h"
#include "game/characters/Man.h"
#include "game/common/Ini.h"
#include "game/match/MatchHost.h"
#include "game/world/camera/View.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"

#include <cstring>

namespace {

constexpr int kKeyI = 0x17, kKeyJ = 0x24, kKeyRight = 0xCD, kKeyUp = 0xC8;

class ViewDebugFlyTest : public CameraFixture {
protected:
    MatchPadRecord pads[4] = {};

    void SetUp() override
    {
        CameraFixture::SetUp();
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
        InputScripted_Reset();
        Keyboard_Init(nullptr);
    }
    void TearDown() override
    {
        View_StopDebugFly();
        Ini_FreeLayers();
        CameraFixture::TearDown();
        InputDevice_SelectBackend(INPUT_BACKEND_SDL);
    }
    // Developer settings with the fly camera on (and its port).
    void StartWithFly(const std::string &flySection)
    {
        const std::string tw = "[Fly]\r\n" + flySection;
        ASSERT_TRUE(TestWriteFile(dataDir + "/ini/tw.ini", tw.data(), tw.size()));
        Ini_Init();
        StartViews("");
    }
    void Key(int code, int down)
    {
        InputScripted_SetKey(code, down);
        Keyboard_Update();
    }
    void Steer(int frames = 1)
    {
        for (int i = 0; i < frames; i++) {
            View_SteerDebugFly(pads);
            for (MatchPadRecord &p : pads) memset(p.pressed, 0, sizeof p.pressed);
        }
    }
    const Vector4 &Fly() { return View_GetDebugFlyState()->position; }
};

TEST_F(ViewDebugFlyTest, OffWithoutTheDeveloperSetting)
{
    StartViews("");
    EXPECT_EQ(View_FindTarget("Fly"), -1);
    View_StartDebugFly();
    EXPECT_EQ(View_IsDebugFlyOn(), 0);
    EXPECT_EQ(View_DebugFlyHasPad(), 0);
    EXPECT_NE(View_GetDebugView(), nullptr);
}

TEST_F(ViewDebugFlyTest, KeysFlyTheCameraAndItRendersInsteadOfThePreset)
{
    StartWithFly("DebugFlyView=1\r\n");
    EXPECT_EQ(View_FindTarget("Fly"), 1);
    EXPECT_EQ(View_FindTarget("Ball"), 2);
    View_StartDebugFly();
    ASSERT_EQ(View_IsDebugFlyOn(), 1);
    EXPECT_EQ(View_DebugFlyHasPad(), 1);
    EXPECT_EQ(Fly().y, 5.0f);
    EXPECT_EQ(Fly().z, -5.0f);
    // I held for 10 frames: 3.2 m along +z, 0.032 m along +x.
    Key(kKeyI, 1);
    Steer(10);
    Key(kKeyI, 0);
    EXPECT_NEAR(Fly().z, -5.0f + 3.2f, 1e-4f);
    EXPECT_NEAR(Fly().x, 0.032f, 1e-5f);
    EXPECT_NEAR(Fly().y, 5.0f, 1e-5f);
    // J: sideways.
    Key(kKeyJ, 1);
    Steer();
    Key(kKeyJ, 0);
    EXPECT_NEAR(Fly().x, 0.032f - 0.32f, 1e-4f);
    // Slot 13 held: I rises.
    pads[0].held[13] = 1;
    Key(kKeyI, 1);
    Steer();
    Key(kKeyI, 0);
    pads[0].held[13] = 0;
    EXPECT_NEAR(Fly().y, 5.32f, 1e-4f);
    // The arrows turn; slot 11 levels the pitch.
    Key(kKeyRight, 1);
    Key(kKeyUp, 1);
    Steer(5);
    Key(kKeyRight, 0);
    Key(kKeyUp, 0);
    EXPECT_NEAR(View_GetDebugFlyState()->angles.y, 0.05f, 1e-6f);
    EXPECT_NEAR(View_GetDebugFlyState()->angles.x, -0.05f, 1e-6f);
    pads[0].held[11] = 1;
    Steer();
    pads[0].held[11] = 0;
    EXPECT_EQ(View_GetDebugFlyState()->angles.x, 0.0f);

    // The fly camera renders: its view follows the "Fly" target.
    View_Update();
    View_Select();
    CameraView *debug = View_GetDebugView();
    EXPECT_EQ(View_GetCamera(), CameraView_GetCamera(debug));
    EXPECT_EQ(View_GetView(), debug);
    EXPECT_EQ(Camera_GetCurrent(), CameraView_GetCamera(debug));
    Vector4 pos;
    Camera_GetPosition(CameraView_GetCamera(debug), &pos);
    EXPECT_FLOAT_EQ(pos.z, Fly().z);

    // Stopping hands the camera back to the preset at once, its view applied.
    View_StopDebugFly();
    EXPECT_EQ(View_IsDebugFlyOn(), 0);
    EXPECT_EQ(View_DebugFlyHasPad(), 0);
    EXPECT_EQ(View_GetCamera(), CameraView_GetCamera(PresetView(0)));
}

TEST_F(ViewDebugFlyTest, FreezeStopsSteeringButNotTheSlots)
{
    StartWithFly("DebugFlyView=1\r\nDebugFlyViewPad=2\r\n");
    View_StartDebugFly();
    pads[2].pressed[12] = 1;
    Steer();
    const Vector4 frozen = Fly();
    Key(kKeyI, 1);
    Key(kKeyRight, 1);
    Steer(5);
    Key(kKeyI, 0);
    Key(kKeyRight, 0);
    EXPECT_EQ(Fly().z, frozen.z);
    EXPECT_EQ(View_GetDebugFlyState()->angles.y, 0.0f);
    // Slot 10 still toggles the pad.
    pads[2].pressed[10] = 1;
    Steer();
    EXPECT_EQ(View_DebugFlyHasPad(), 0);
    // Port 0 does nothing here.
    pads[0].pressed[12] = 1;
    Steer();
    Key(kKeyI, 1);
    Steer();
    Key(kKeyI, 0);
    EXPECT_EQ(Fly().z, frozen.z);
    // Unfrozen, it flies again; stopping clears the freeze.
    pads[2].pressed[12] = 1;
    Steer();
    Key(kKeyI, 1);
    Steer();
    Key(kKeyI, 0);
    EXPECT_GT(Fly().z, frozen.z);
}

TEST_F(ViewDebugFlyTest, APortOutsideTheFourReadsPortZero)
{
    StartWithFly("DebugFlyView=1\r\nDebugFlyViewPad=7\r\n");
    View_StartDebugFly();
    pads[0].pressed[10] = 1;
    Steer();
    EXPECT_EQ(View_DebugFlyHasPad(), 0);
}

TEST_F(ViewDebugFlyTest, ToggleFreeCamSwitchStartsAndStops)
{
    StartWithFly("DebugFlyView=1\r\n");
    g_tweak.toggleFreeCam = 1;
    View_OnToggleFreeCam();
    EXPECT_EQ(View_IsDebugFlyOn(), 1);
    g_tweak.toggleFreeCam = 0;
    View_OnToggleFreeCam();
    EXPECT_EQ(View_IsDebugFlyOn(), 0);
}

TEST_F(ViewDebugFlyTest, SlotFourteenRotatesTheMensIdentitiesWithinEachSide)
{
    StartWithFly("DebugFlyView=1\r\n");
    Man_Load();
    struct Spec {
        int kind, noModels;
        const char *name;
    } specs[] = {{0, 0, "H1"}, {2, 0, "A1"}, {0, 0, "H2"}, {0, 1, "Bench"}, {0, 0, "H3"}, {2, 0, "A2"}, {1, 0, "Keeper"}};
    std::vector<Man *> men;
    for (const Spec &s : specs) {
        Man *m = Man_Allocate();
        ASSERT_NE(m, nullptr);
        m->desc.kind = s.kind;
        m->desc.noModels = s.noModels;
        snprintf(m->desc.name, sizeof m->desc.name, "%s", s.name);
        men.push_back(m);
    }
    // The active list runs newest first: walk it to see the order.
    std::vector<std::string> before;
    for (Man *m = Man_GetFirst(); m; m = m->next) before.push_back(m->desc.name);
    View_StartDebugFly();
    pads[0].pressed[12] = 1; // frozen: slot 14 still acts
    Steer();
    pads[0].pressed[14] = 1;
    Steer();
    std::vector<std::string> after;
    for (Man *m = Man_GetFirst(); m; m = m->next) after.push_back(m->desc.name);
    // List order: Keeper, A2, H3, Bench, H2, A1, H1. Home group H3, H2, H1
    // becomes H2, H1, H3; away A2, A1 becomes A1, A2; the rest stay.
    const std::vector<std::string> expected = {"Keeper", "A1", "H2", "Bench", "H1", "A2", "H3"};
    ASSERT_EQ(before, (std::vector<std::string>{"Keeper", "A2", "H3", "Bench", "H2", "A1", "H1"}));
    EXPECT_EQ(after, expected);
    Man_ShutDown();
}

} // namespace

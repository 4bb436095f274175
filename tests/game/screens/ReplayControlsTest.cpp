// The replay controls on a screen built in code: only the replay's port
// steers, the camera labels, the hold speeds of turning and winding, the
// followed player's name and the way back to the overlay at the replay's end.
#include "Core/system/Timer.h"
#include "game/match/ReplayControl.h"
#include "game/presentation/replay/Replay.h"
#include "game/screens/Dummy.h"
#include "game/screens/ReplayMenu.h"
#include "game/shell/MatchHooks.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/menu/PadMap.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A replay camera standing in for the replay: the preset, the rotation and
// the speeds asked for.
struct FakeReplay {
    int preset = 22;
    float rotation = 0.0f;
    // Every speed asked for, in call order, so a test can follow the growth frame by frame.
    std::vector<float> speeds;
    int stops = 0;
};
// The control's lambdas capture nothing, so they reach the running case's fake through this
// pointer. It is valid only between SetUp and TearDown.
FakeReplay *g_replay = nullptr;

// The rule that lets Replay_StartUserReplay go ahead in these tests.
int AllowUserReplay() { return 1; }

// Builds the menu's two panels from bare gadgets under the names the menu uses, and puts
// FakeReplay behind the replay control. Tests change the fake or the scripted pad, run frames,
// then read back what the menu showed or asked for.
class ReplayControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        TimerParams timers;
        Timer_GetDefaults(&timers);
        timers.timerCount = 4;
        Timer_Init(&timers);
        g_replay = &replay;
        ReplayControl control = {};
        // The replay belongs to port 1, so input from ports 0 and 2 has to be refused.
        control.startPort = [] { return 1; };
        control.cameraPreset = [] { return g_replay->preset; };
        control.rotation = [] { return g_replay->rotation; };
        control.setRotation = [](float v) { g_replay->rotation = v; };
        control.setPlaybackSpeed = [](float v) { g_replay->speeds.push_back(v); };
        control.stopFromMenu = [] { g_replay->stops++; };
        // A quarter of the way through: on a bar 200 wide the progress shows as 50.
        control.progress = [] { return 0.25f; };
        ReplayControl_Set(&control);
        ScriptedPads_Install();
        ScriptedPads_Connect(0, 1);
        ScriptedPads_ClearActions();
        PadMap_Update();

        screens.Make({"Dummy", "ReplayMenu", "Bare"});
        // A screen with none of the replay panels, for the test that runs the controls without
        // them.
        screens.AddPanel("Bare", "Body");
        full = screens.AddPanel("ReplayMenu", "ReplayButt");
        for (const char *n : {"PlayerName", "ExitBut", "RestartBut", "PlayPauseBut", "FFRWBut", "Bot_Col1_But2a_Icon",
                              "Bot_Col1_But2b_Icon"})
            screens.Add<TextBox>(full, n);
        for (const char *n : {"ProgressBar", "ProgressBG", "ArrowL", "ArrowR", "Rotate", "ZoomUD"})
            screens.Add<PlainBox>(full, n)->SetSize(200.0f, 10.0f);
        for (const char *n : {"MinimiseBox", "MinimiseBut", "CameraL", "CameraR", "Bot_Col1_But1a", "Bot_Col1_But1b",
                              "Bot_Col1_But2a", "Bot_Col1_But2b", "Bot_Col1_But3a", "Bot_Col1_But3b", "Bot_Col2_But1",
                              "Bot_Col2_But2", "Bot_Col3_But1", "Bot_Col3_But2a", "Bot_Col3_But2b"})
            screens.Add<SelectableButton>(full, n);
        Panel *mini = screens.AddPanel("ReplayMenu", "ReplayMin");
        for (const char *n : {"MinimiseBox", "MinimiseBut", "CameraL", "CameraR"}) screens.Add<SelectableButton>(mini, n);
        screens.Add<TextBox>(mini, "PlayerName");
        screen = Screen_FindByName("ReplayMenu");
        // Bound only once the panels and gadgets exist, and before the screen is pushed.
        ReplayMenu_Bind(screen);
        ScreenStack_Push("ReplayMenu");
    }
    void TearDown() override
    {
        // A replay that ends releases the screen's timer before the engine
        // goes.
        Replay_SetUserReplayRule(AllowUserReplay);
        Replay_StartUserReplay(1);
        // Called for its effect, not its answer: the start has to be noticed before the stop for
        // the next frame to see a replay that ended.
        Dummy_HasUserReplayStarted();
        Replay_Stop();
        ReplayMenu_OnFrame(screen);
        Replay_Reset();
        Replay_SetUserReplayRule(nullptr);
        screens.Free();
        ScriptedPads_Remove();
        // Comes before g_replay is cleared, as the fake's lambdas read through that pointer.
        MatchHooks_Install();
        g_replay = nullptr;
        TestEngine_Stop();
    }
    void Frame()
    {
        // The pads are read first, so a press scripted before Frame reaches the menu in that same
        // frame.
        PadMap_Update();
        ReplayMenu_OnFrame(screen);
    }
    // Looks in the full panel only; the minimised one has its own PlayerName. The cast is not
    // checked, so the gadget must stay a TextBox.
    const char *Label() { return dynamic_cast<TextBox *>(full->FindGadget("PlayerName"))->GetText(); }
    FakeReplay replay;
    ScreenSet screens;
    Screen *screen = nullptr;
    Panel *full = nullptr;
};

TEST_F(ReplayControlsTest, OnlyTheReplaysPortSteersAndBackStopsTheReplay)
{
    ReplayMenu_OnEnter(screen);
    EXPECT_EQ(ReplayMenu_InputFilter(screen, 0, 6), 0);
    EXPECT_EQ(ReplayMenu_InputFilter(screen, 2, 5), 0);
    EXPECT_EQ(replay.stops, 0);
    EXPECT_EQ(ReplayMenu_InputFilter(screen, 1, 6), 1);
    // Back answers 0, just like a refused input, so the stop count is what tells them apart.
    EXPECT_EQ(ReplayMenu_InputFilter(screen, 1, 5), 0);
    EXPECT_EQ(replay.stops, 1);
    EXPECT_FALSE(full->IsVisible());
}

TEST_F(ReplayControlsTest, CameraPresetsShowTheirLabels)
{
    const struct {
        int preset;
        const char *key;
    } cases[] = {{22, "CAMERA_1"}, {6, "CAMERA_2"}, {9, "CAMERA_3"}, {11, "CAMERA_4"},
                 {1, "CAMERA_5"},  {14, "CAMERA_6"}, {16, nullptr},   {3, nullptr}};
    for (const auto &c : cases) {
        if (c.key) EXPECT_STREQ(ReplayMenu_CameraLabel(c.preset), c.key) << c.preset;
        else EXPECT_EQ(ReplayMenu_CameraLabel(c.preset), nullptr) << c.preset;
    }
    replay.preset = 3;
    ReplayMenu_OnEnter(screen);
    // A preset without a label shows an empty text, although the label lookup itself gives null.
    EXPECT_STREQ(Label(), "");
    // Changed while the menu is open: the next frame picks it up and shows the followed player's
    // name in place of a camera label.
    replay.preset = REPLAYMENU_PLAYER_CAMERA;
    Frame();
    EXPECT_STREQ(Label(), ReplayMenu_GetName());
    // The progress bar follows the replay.
    EXPECT_FLOAT_EQ(full->FindGadget("ProgressBar")->width, 50.0f);
}

TEST_F(ReplayControlsTest, NamesTakeTheFirstLetterOrTheSurnameAlone)
{
    const struct {
        const char *first, *surname, *out;
    } cases[] = {{"Anton", "BRESKA", "A.BRESKA"}, {"", "BRESKA", "BRESKA"}, {" Lo", "BRESKA", "BRESKA"},
                 {nullptr, "BRESKA", "BRESKA"},   {"Anton", nullptr, "A."}};
    for (const auto &c : cases) {
        char out[REPLAYMENU_NAME_CHARS];
        ReplayMenu_FormatName(c.first, c.surname, out, sizeof out);
        // A null first name is replaced here because streaming a null char pointer is not allowed.
        EXPECT_STREQ(out, c.out) << (c.first ? c.first : "(null)");
    }
    char out[REPLAYMENU_NAME_CHARS];
    ReplayMenu_FormatName("A", "SURNAMEWITHFARMORETHANTHIRTYONECHARACTERS", out, sizeof out);
    // The initial, the dot and the 41-letter surname would make 43 characters; the result is cut
    // to 31 and still terminated.
    EXPECT_EQ(std::string(out).size(), 31u);
}

TEST_F(ReplayControlsTest, HoldingSelectOnTurnTurnsAtMostFiveHundredthsAFrame)
{
    ReplayMenu_OnEnter(screen);
    // Select acts on the focused button, so the turn button needs the focus before the press.
    full->SetFocus(full->FindGadget("Bot_Col1_But1a"));
    ScriptedPads_Press(0, REPLAYMENU_ACTION_SELECT);
    Frame(); // the hold starts
    for (int i = 0; i < 5; i++) {
        const float before = replay.rotation;
        Frame();
        EXPECT_NEAR(replay.rotation - before, -0.05f, 1e-6f) << i;
    }
    ScriptedPads_Release(0, REPLAYMENU_ACTION_SELECT);
    Frame();
    EXPECT_EQ(ReplayMenu_GetHold(REPLAYMENU_HOLD_ROTATE_LEFT), 0);
    // Releasing puts the speed back to 0.1, so the next hold starts slowly again.
    EXPECT_FLOAT_EQ(ReplayMenu_GetSpeed(), 0.1f);
}

TEST_F(ReplayControlsTest, FastForwardGrowsByAFifthAFrameUpToOne)
{
    ReplayMenu_OnEnter(screen);
    SelectableButton *ff = dynamic_cast<SelectableButton *>(full->FindGadget("Bot_Col3_But2b"));
    ASSERT_NE(ff->selectHandler, nullptr);
    ScriptedPads_Press(0, REPLAYMENU_ACTION_SELECT);
    // Calling the handler directly starts the hold without moving the focus; select is already
    // down, so the following frames see it held.
    ff->selectHandler(ff);
    for (int i = 0; i < 20; i++) Frame();
    // One speed per frame, and none from the handler itself.
    ASSERT_EQ(replay.speeds.size(), 20u);
    // The speed starts at 0.1 and is multiplied by 1.2 before it is sent. The 12th frame gives
    // about 0.89 and the 13th would pass 1, so 20 frames are enough to reach the cap.
    EXPECT_FLOAT_EQ(replay.speeds[0], 0.12f);
    EXPECT_FLOAT_EQ(replay.speeds[1], 0.144f);
    EXPECT_FLOAT_EQ(replay.speeds.back(), 1.0f); // the replay doubles it to 2
    for (float v : replay.speeds) EXPECT_LE(v, 1.0f);
}

TEST_F(ReplayControlsTest, TheReplaysEndGoesBackToTheOverlay)
{
    Replay_SetUserReplayRule(AllowUserReplay);
    Replay_StartUserReplay(1);
    ASSERT_EQ(Replay_IsActive(), REPLAY_USER);
    // Set to a non-zero state so that the 0 at the end proves the replay's end changed it.
    Dummy_SetState(1);
    Dummy_HasUserReplayStarted();
    ReplayMenu_OnEnter(screen);
    // A frame with the replay still active must not leave the menu; only the one after the stop
    // does.
    Frame();
    EXPECT_STREQ(ScreenStack_GetCurrentScreen()->name, "ReplayMenu");
    Replay_Stop();
    Frame();
    EXPECT_STREQ(ScreenStack_GetCurrentScreen()->name, "Dummy");
    EXPECT_EQ(Dummy_GetState(), 0);
}

TEST_F(ReplayControlsTest, MinimiseSwapsThePanels)
{
    ReplayMenu_OnEnter(screen);
    Panel *mini = screen->FindPanel("ReplayMin");
    EXPECT_FALSE(mini->IsVisible());
    ReplayMenu_ToggleMinimise();
    EXPECT_EQ(ReplayMenu_IsMinimised(), 1);
    EXPECT_TRUE(mini->IsVisible());
    EXPECT_FALSE(full->IsVisible());
    ReplayMenu_ToggleMinimise();
    EXPECT_TRUE(full->IsVisible());
}

TEST_F(ReplayControlsTest, TheControlsRunOnAScriptWithoutTheirPanels)
{
    Screen *bare = Screen_FindByName("Bare");
    // Every panel and gadget the menu looks for is absent here, so each path below has to cope
    // with a lookup that finds nothing.
    ReplayMenu_Bind(bare);
    ReplayMenu_OnEnter(bare);
    ReplayMenu_SetReplayState(REPLAYMENU_FOLLOW_CHANGED);
    replay.preset = REPLAYMENU_PLAYER_CAMERA;
    ScriptedPads_Press(0, REPLAYMENU_ACTION_SELECT);
    // Frame() would pass the full screen, so the two steps are written out for the bare one.
    for (int i = 0; i < 3; i++) {
        PadMap_Update();
        ReplayMenu_OnFrame(bare);
    }
    ReplayMenu_ToggleMinimise();
    ReplayMenu_ToggleMinimise();
    EXPECT_EQ(ReplayMenu_InputFilter(bare, 1, 5), 0);
    EXPECT_EQ(replay.stops, 1);
    // Bound back to the full screen, because TearDown runs one more menu frame on it.
    ReplayMenu_Bind(screen);
}

} // namespace

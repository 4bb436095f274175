// What holds the match tick while the frame goes on: a developer test bed
// positioning the keeper, a cutscene, a replay; the statistics screen's delay
// and the match length from the competition's rules.
#include "game/loop/Handler.h"

#include "tests/support/TestCutscene.h"
#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>

#include "game/common/Tweak.h"
#include "game/data/Competition.h"
#include "game/devtools/GKTestBed.h"
#include "game/common/MatchDevTool.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchStats.h"
#include "game/match/MatchTick.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/shell/FloorHooks.h"
#include "tests/Core/math/MathTestSupport.h"

namespace {

// Answers and counters behind the host record. They sit in a global because the lambdas in kHost
// capture nothing and so can reach only static state; SetUp zeroes them for each test.
struct HoldFrontEnd {
    int matchRunning;
    int statsScreenCurrent;
    int statsScreenPushes;
    int pendingCleared;
};
HoldFrontEnd g_host;

// The entries are filled by position, so their order has to follow MatchHost's members. Both port
// questions answer 1, which keeps a missing pad from being the reason a tick is held in these
// tests.
const MatchHost kHost = {
    [] { return g_host.matchRunning; },
    [] { return 0; },
    [](int) { return 1; },
    [] { return 1; },
    nullptr,
    [] { return g_host.statsScreenCurrent; },
    [] { g_host.statsScreenPushes++; },
    [] { g_host.pendingCleared++; },
    nullptr,
    nullptr,    nullptr,
    nullptr,
};

class HandlerHoldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FloorHooks_Install();
        MathTest_Start();
        TestRecord_Start(); // the match length lives in the tournament record
        Tweak_ResetValues();
        MatchDevTool_SetTool(0);
        g_host = HoldFrontEnd{};
        MatchHost_Set(&kHost);
        Handler_StartModules();
    }
    void TearDown() override
    {
        // These modules keep their state outside the fixture, so a test bed, cutscene or replay
        // left on would hold the tick of the next test.
        GKTestBed_SetPositioning(0);
        GKTestBed_Activate(0);
        Cutscene_Stop();
        Cutscene_LoadArchive(0);
        Replay_Reset();
        Presentation_Init();
        MatchHost_Set(nullptr);
        TestRecord_Stop();
        TestEngine_Stop();
    }
};

TEST_F(HandlerHoldTest, EverySwitchReadsZeroWhileTheKeeperTestBedPositions)
{
    GKTestBed_Activate(1);
    GKTestBed_SetPositioning(1);
    // The streamed kind names the switch that failed, since one loop checks the whole table.
    for (int kind = 0; kind < HANDLER_SWITCH_COUNT; kind++) EXPECT_EQ(Handler_GetUpdateSwitch(kind), 0) << kind;
    GKTestBed_SetPositioning(0);
    // Ending the positioning is enough to give the tick back; the test bed itself is still active
    // here.
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_TICK), 1);
}

TEST_F(HandlerHoldTest, MatchLengthSettingOfTheCompetitionSetsTheClock)
{
    // Each pair is a setting and its minutes: setting 3 gives 20 minutes, or 1,200,000 ms on the
    // clock.
    const int cases[][2] = {{0, 5}, {1, 10}, {2, 15}, {3, 20}};
    for (const auto &c : cases) {
        ASSERT_EQ(Competition_SetMatchLength(c[0]), 1);
        MatchClock_Init();
        Handler_SetupClock();
        EXPECT_EQ(MatchClock_GetClockLengthMs(), c[1] * 60000) << "setting " << c[0];
    }
    // A refused setting returns 0 and changes nothing, so the 3 of the last loop pass is still
    // there.
    EXPECT_EQ(Competition_SetMatchLength(5), 0);
    EXPECT_EQ(Competition_GetMatchLength(), 3);
    Competition_Reset();
}

// A cutscene or a replay holds the tick; the rest of the frame still runs.
TEST_F(HandlerHoldTest, CutsceneAndReplayHoldTheTickButNotTheFrame)
{
    ASSERT_TRUE(TestCutscene_Play());
    const uint64_t tick = MatchTick_Get();
    const int frames = MatchStats_GetFramesSince(0);
    Handler_Update();
    // Simulating stays 1 while the tick switch reads 0, which sets this hold apart from the one
    // for disconnected pads.
    EXPECT_EQ(Handler_IsSimulating(), 1);
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_TICK), 0);
    EXPECT_EQ(MatchTick_Get(), tick);
    EXPECT_EQ(MatchStats_GetFramesSince(0), frames + 1);
    Cutscene_Stop();

    Replay_StartGoal(0);
    ASSERT_NE(Replay_IsActive(), 0);
    Handler_Update();
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_TICK), 0);
    // Compared with the count taken before the cutscene, so neither hold let a single tick
    // through.
    EXPECT_EQ(MatchTick_Get(), tick);
    Replay_Stop();
    Handler_Update();
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_TICK), 1);
    EXPECT_EQ(MatchTick_Get(), tick + 1);
}

TEST_F(HandlerHoldTest, ARunningReplayDelaysARequestedRestart)
{
    // Mode 1 is the restart request. It has to survive the replay, and the first update after the
    // replay carries it out and sets the mode back to 0.
    Handler_SetFrameMode(1);
    Replay_StartGoal(1);
    Handler_Update();
    EXPECT_EQ(g_host.pendingCleared, 0);
    EXPECT_EQ(Handler_GetFrameMode(), 1);

    Replay_Stop();
    Handler_Update();
    EXPECT_EQ(g_host.pendingCleared, 1);
    EXPECT_EQ(Handler_GetFrameMode(), 0);
}

TEST_F(HandlerHoldTest, StatisticsScreenIsPushedAfterFifteenFramesOfDelay)
{
    g_host.matchRunning = 1;
    // The ball out with the match decided: a statistics scene asks for the screen.
    Presentation_BuildMatchDecidedScene();
    Presentation_StartScene(PRESSCENE_MATCH_DECIDED);
    ASSERT_EQ(Presentation_IsStatsScene(), 1);
    // Fifteen updates bring the delay to 15 without a push; the sixteenth pushes the screen once
    // and puts the delay back to 0.
    for (int frame = 1; frame <= 15; frame++) Handler_Update();
    EXPECT_EQ(g_host.statsScreenPushes, 0);
    EXPECT_EQ(Handler_GetStatsDelay(), 15);
    Handler_Update();
    EXPECT_EQ(g_host.statsScreenPushes, 1);
    EXPECT_EQ(Handler_GetStatsDelay(), 0);
    EXPECT_EQ(Presentation_GetStatsShown(), 0);

    // Already on the statistics screen: no second push.
    g_host.statsScreenCurrent = 1;
    // Twenty frames are more than the sixteen a push takes, so a second one would show in the
    // count.
    for (int frame = 0; frame < 20; frame++) Handler_Update();
    EXPECT_EQ(g_host.statsScreenPushes, 1);
    EXPECT_EQ(Handler_GetStatsDelay(), 0);
}

} // namespace

/*
 * Checks the match clock by driving it with hand-counted ticks and comparing clock time, game time
 * and period state. The clock, phase, set-piece and tweak state is reached through free functions
 * and a global, not through objects, so the fixture puts the first three back to a known start
 * before each test. One tick is worth 20 ms, so every expected time follows from a tick count and
 * the ratio of game length to clock length.
 */
#include "Core/system/CRand.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/common/Tweak.h"

#include <gtest/gtest.h>

namespace {
void PlayTicks(int n)
{
    for (int i = 0; i < n; i++) MatchClock_Tick();
}

class MatchClockTest : public testing::Test {
protected:
    void SetUp() override
    {
        MatchClock_Init();
        // 300,000 clock ms stand for 5,400,000 game ms, a ratio of 18 that most expected values
        // below rest on.
        MatchClock_Setup(MatchClock_TimeToMs(0, 5, 0), MatchClock_TimeToMs(0, 90, 0), 0);
        MatchPhase_Reset();
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        SetPieceState_Reset();
        MatchClock_Start();
    }
};
} // namespace

TEST_F(MatchClockTest, FiveMinuteMatchShowsGameTime)
{
    PlayTicks(1);
    EXPECT_EQ(MatchClock_GetElapsedMs(), 20);
    EXPECT_EQ(MatchClock_GetTickMs(), 20);
    // 20 clock ms are 360 game ms.
    PlayTicks(49);
    EXPECT_EQ(MatchClock_GetSeconds(), 18);
    // 7500 ticks in all x 20 ms = 150,000 ms, half the clock length; x 18 gives 2700 game seconds.
    PlayTicks(7500 - 50);
    EXPECT_EQ(MatchClock_GetElapsedMs(), 150000);
    EXPECT_EQ(MatchClock_GetSeconds(), 2700);
    char text[8];
    MatchClock_FormatTime(text, sizeof text, MatchClock_GetSeconds());
    EXPECT_STREQ(text, "45:00");
}

TEST_F(MatchClockTest, RunsOnlyInPlayOrWhileTheKeeperHolds)
{
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    PlayTicks(10);
    EXPECT_EQ(MatchClock_GetElapsedMs(), 0);
    // Tick time advances even while elapsed time stands still: 10 x 20 = 200.
    EXPECT_EQ(MatchClock_GetTickMs(), 200);
    MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
    SetPieceState_SetRestartType(RESTART_KEEPER_HOLDS);
    PlayTicks(10);
    EXPECT_EQ(MatchClock_GetElapsedMs(), 200);
    // The phase stays at restart pending, so the restart type alone stops the clock here.
    SetPieceState_SetRestartType(RESTART_CORNER);
    PlayTicks(10);
    EXPECT_EQ(MatchClock_GetElapsedMs(), 200);
    // Pausing must win over the in-play phase, which would otherwise add 200 ms.
    MatchClock_SetPaused(1);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    PlayTicks(10);
    EXPECT_EQ(MatchClock_GetElapsedMs(), 200);
}

TEST_F(MatchClockTest, StoppageTimeIsDrawnOnceAtTheHalf)
{
    CRand_Seed(99);
    MatchClock_SetElapsedMs(150000);
    EXPECT_FALSE(MatchClock_IsInStoppageTime());
    // Reaching the half is not enough; stoppage time begins on the next tick.
    PlayTicks(1);
    ASSERT_TRUE(MatchClock_IsInStoppageTime());
    int32_t stoppage = MatchClock_GetStoppageMs();
    // 60 to 210 game seconds, in clock ms of a 5-minute match (x 1/18).
    EXPECT_GE(stoppage, 60 * 1000 / 18);
    EXPECT_LE(stoppage, 210 * 1000 / 18 + 1);
    // 2000 ms more stays below the 3333 ms minimum, so the half is still in stoppage and a second
    // draw would show.
    PlayTicks(100);
    EXPECT_EQ(MatchClock_GetStoppageMs(), stoppage);
    EXPECT_GE(MatchClock_GetStoppageMinutes(), 1);
    EXPECT_LE(MatchClock_GetStoppageMinutes(), 4);
    MatchClock_EndHalf();
    PlayTicks(1);
    EXPECT_FALSE(MatchClock_IsRunning());
    EXPECT_TRUE(MatchClock_IsFirstHalfOver());
    MatchClock_StartSecondHalf();
    // The second half starts from exactly half the clock length, dropping the stoppage ticks
    // already played.
    EXPECT_EQ(MatchClock_GetElapsedMs(), 150000);
    EXPECT_FALSE(MatchClock_IsFirstHalf());
    EXPECT_FALSE(MatchClock_IsInStoppageTime());
}

TEST_F(MatchClockTest, RateZeroKeepsOnlyTheCarriedTime)
{
    MatchClock_SetElapsedMs(1000);
    MatchClock_Rescale(MatchClock_TimeToMs(0, 30, 0));
    // The ratio of 18 is kept: 1,800,000 game ms / 18 = 100,000.
    EXPECT_EQ(MatchClock_GetClockLengthMs(), 100000);
    MatchClock_SetRate(0);
    MatchClock_Start();
    PlayTicks(50);
    EXPECT_EQ(MatchClock_GetElapsedMs(), 0);
    EXPECT_EQ(MatchClock_GetPlayedSeconds(), 300);
}

TEST_F(MatchClockTest, RemainingSecondsUseAnIntegerRatio)
{
    MatchClock_Setup(MatchClock_TimeToMs(0, 20, 0), MatchClock_TimeToMs(0, 90, 0), 0);
    MatchClock_SetElapsedMs(0);
    // ratio 4 (not 4.5) x (stoppage + 600,000 ms of the first half)
    EXPECT_EQ(MatchClock_GetRemainingSeconds(), 4 * (MatchClock_GetStoppageMs() + 600000) / 1000);
    // This conversion uses the exact 4.5; a ratio of 4 would give 1125.
    EXPECT_EQ(MatchClock_GameToClockMs(4500), 1000);
}

TEST_F(MatchClockTest, WithoutRefereePeriodsTheClockEndsItself)
{
    MatchClock_Setup(1000, 5400000, 1);
    MatchClock_Start();
    // 60 ticks would make 1200 ms, so elapsed time has to be capped at the 1000 ms length.
    PlayTicks(60);
    EXPECT_EQ(MatchClock_GetElapsedMs(), 1000);
    EXPECT_TRUE(MatchClock_IsTimeUp());
    EXPECT_FALSE(MatchClock_IsRunning());
}

TEST_F(MatchClockTest, TweakItemsFreezeAndEndThePeriod)
{
    ASSERT_EQ(MatchClock_IsPaused(), 0);
    g_tweak.freezeTime = 1;
    MatchClock_DebugFreeze();
    EXPECT_EQ(MatchClock_IsPaused(), 1);
    // The tweak value is still 1, so a second call toggles the pause off.
    MatchClock_DebugFreeze();
    EXPECT_EQ(MatchClock_IsPaused(), 0);
    g_tweak.freezeTime = 0;
    g_tweak.endPeriod = 0;
    MatchClock_DebugEndPeriod(); // switched off: nothing
    EXPECT_EQ(MatchClock_GetElapsedMs(), 0);
    g_tweak.endPeriod = 1;
    MatchClock_DebugEndPeriod();
    EXPECT_EQ(MatchClock_GetElapsedMs(), 5400000);
    // The fixture does not reset g_tweak, so the test clears it to keep later tests unaffected.
    g_tweak.endPeriod = 0;
}

/*
 * Checks stopwatch timers and the millisecond clock against a fake counter that moves only when a
 * test advances it, so elapsed times can be compared exactly. The counter runs at 1 MHz: one count
 * is one microsecond.
 */
#include "Core/system/Clock.h"
#include "Core/system/Timer.h"
#include "platform/os/OsClock.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace {
class TimerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The fake comes before the engine and clock start, so both see it from the beginning. It
        // starts at 5000000 counts, the 5000 ms that the clock test expects.
        OsClock_SetFake(1, 5000000, 1000000); // 1 MHz counter
        TestEngine_Start(1 << 20);
        Clock_Init(0);
        TimerParams p;
        Timer_GetDefaults(&p);
        p.timerCount = 16;
        Timer_Init(&p);
    }
    void TearDown() override
    {
        TestEngine_Stop();
        OsClock_SetFake(0);
    }
};
} // namespace

// A new timer is already running. The 7 s that pass while it is stopped are not counted, and
// restarting adds to the kept time: 1500 + 500 = 2000 ms. Units are cut, not rounded, so 1.5 s
// reads as 1.
TEST_F(TimerTest, StoppedTimerKeepsItsTime)
{
    TimerRecord *t = Timer_Create();
    ASSERT_NE(t, nullptr);
    OsClock_AdvanceFake(1500000);
    Timer_Stop(t);
    OsClock_AdvanceFake(7000000);
    EXPECT_EQ(Timer_GetElapsed(t, TIMER_SECONDS), 1u);
    EXPECT_EQ(Timer_GetElapsed(t, TIMER_MILLISECONDS), 1500u);
    EXPECT_EQ(Timer_GetElapsed(t, TIMER_MICROSECONDS), 1500000u);
    EXPECT_FALSE(Timer_IsRunning(t));
    // Stopping twice adds nothing.
    Timer_Stop(t);
    EXPECT_EQ(Timer_GetElapsed(t, TIMER_MILLISECONDS), 1500u);
    Timer_Start(t);
    OsClock_AdvanceFake(500000);
    EXPECT_EQ(Timer_GetElapsed(t, TIMER_MILLISECONDS), 2000u);
}

TEST_F(TimerTest, RunningTimerFoldsTimeOnEveryRead)
{
    TimerRecord *t = Timer_Create();
    OsClock_AdvanceFake(1000);
    EXPECT_EQ(Timer_GetElapsed(t, TIMER_MICROSECONDS), 1000u);
    OsClock_AdvanceFake(2500);
    EXPECT_EQ(Timer_GetElapsed(t, TIMER_MICROSECONDS), 3500u);
    // Replaces the 3500 microseconds gathered so far and leaves the timer running.
    Timer_SetElapsed(t, TIMER_MILLISECONDS, 250);
    EXPECT_EQ(Timer_GetElapsed(t, TIMER_MILLISECONDS), 250u);
    EXPECT_TRUE(Timer_IsRunning(t));
}

// The pool was set up for 16 timers, so the next creation gives null. The peak stays at 16 after a
// destroy, and the freed place can be used again.
TEST_F(TimerTest, SixteenTimersAndStats)
{
    TimerRecord *t[16];
    for (auto &p : t) ASSERT_NE(p = Timer_Create(), nullptr);
    EXPECT_EQ(Timer_Create(), nullptr);
    EXPECT_EQ(Timer_GetStats()->mostInUse, 16);
    Timer_Destroy(&t[3]);
    Timer_Destroy(&t[3]); // the caller's variable still names it: no double count
    EXPECT_EQ(Timer_GetCount(), 15);
    EXPECT_EQ(Timer_GetStats()->mostInUse, 16);
    EXPECT_NE(Timer_Create(), nullptr);
}

TEST_F(TimerTest, ClockMilliseconds)
{
    EXPECT_EQ(Clock_GetFrequency(), 1000000u);
    EXPECT_EQ(Clock_GetMilliseconds(), 5000u);
    OsClock_AdvanceFake(999);
    EXPECT_EQ(Clock_GetMilliseconds(), 5000u);
    OsClock_AdvanceFake(1);
    EXPECT_EQ(Clock_GetMilliseconds(), 5001u);
}

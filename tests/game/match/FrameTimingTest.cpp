// Frame timing of the match at several game speeds and frame scales.
#include "game/match/FrameTiming.h"

#include "game/data/MatchInfo.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The base scale is a global, so each test sets it before the init that reads it, and the teardown
// puts it back for whatever runs next.
class FrameTimingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_frameTimingBaseScale = 1.4f;
        FrameTiming_Init();
    }
    void TearDown() override { FrameTiming_ResetBase(); }
};

TEST_F(FrameTimingTest, StartOfAMatchWithoutAMatchRecord)
{
    // Without game data the match information answers -1: normal speed.
    int percent = MatchInfo_GetGameSpeed();
    // If a record does give a speed, it is checked and then replaced by normal speed. The extra
    // check clears the changed flag that the setter raised, so the values below hold either way.
    if (percent > 0) {
        EXPECT_FLOAT_EQ(FrameTiming_GetGameSpeed(), (float)percent * 0.01f);
        FrameTiming_SetGameSpeed(100);
        FrameTiming_CheckChange();
    }
    EXPECT_EQ(FrameTiming_IsInitialised(), 1);
    EXPECT_EQ(FrameTiming_HasChanged(), 0);
    EXPECT_EQ(FrameTiming_GetGameSpeed(), 1.0f);
    EXPECT_EQ(FrameTiming_GetFrameScale(), 1.4f);
    EXPECT_EQ(FrameTiming_GetMsPerFrame(), 28);
    EXPECT_NEAR(FrameTiming_GetTicksPerSecond(), 35.714286f, 1e-4f);
    EXPECT_NEAR(FrameTiming_GetSecondsPerFrame(), 0.028f, 1e-7f);
    EXPECT_NEAR(FrameTiming_GetDt(), 0.028f, 1e-7f);
    // 28 ms x 1.22 = 34.16, rounded to a whole 34. The per-millisecond rates divide by this
    // rounded number.
    EXPECT_EQ(FrameTiming_GetFrameMsInt(), 34);
    EXPECT_EQ(FrameTiming_GetFrameMs(), 34.0f);
    EXPECT_FLOAT_EQ(FrameTiming_GetFramesPerMs(), 0.029411765f);     // 1 / 34
    EXPECT_NEAR(FrameTiming_GetSecondsPerMs(), 0.00082352941f, 1e-9f); // 0.028 / 34
    EXPECT_NEAR(FrameTiming_GetScaledFrames(), 1.708f, 1e-6f);        // 1.4 x 1.22
    EXPECT_EQ(FrameTiming_GetTuning(), 1.22f);
    EXPECT_EQ(FrameTiming_GetTuningB(), 1.0f);
}

TEST_F(FrameTimingTest, GameSpeeds)
{
    // The percentage scales dt and the frame's milliseconds before rounding: 50 gives 17.08 and so
    // 17, 200 gives 68.32 and so 68. Zero and negative values fall back to normal speed.
    const struct {
        int percent;
        float speed, dt;
        int frameMs;
        float framesPerMs;
    } cases[] = {
        {100, 1.0f, 0.028f, 34, 0.029411765f}, {50, 0.5f, 0.014f, 17, 0.058823529f},
        {200, 2.0f, 0.056f, 68, 0.014705882f}, {150, 1.5f, 0.042f, 51, 0.019607843f},
        {0, 1.0f, 0.028f, 34, 0.029411765f}, // no speed at all would make every per-millisecond rate infinite
        {-1, 1.0f, 0.028f, 34, 0.029411765f}, {-300, 1.0f, 0.028f, 34, 0.029411765f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.percent);
        FrameTiming_SetGameSpeed(c.percent);
        EXPECT_EQ(FrameTiming_HasChanged(), 1);
        EXPECT_FLOAT_EQ(FrameTiming_GetGameSpeed(), c.speed);
        EXPECT_NEAR(FrameTiming_GetDt(), c.dt, 1e-6f);
        EXPECT_EQ(FrameTiming_GetFrameMsInt(), c.frameMs);
        EXPECT_EQ(FrameTiming_GetMsPerFrame(), 28); // the tick itself does not change
        EXPECT_FLOAT_EQ(FrameTiming_GetFramesPerMs(), c.framesPerMs);
        EXPECT_TRUE(std::isfinite(FrameTiming_GetSecondsPerMs()));
    }
    // The raw setter takes the factor itself instead of a percentage, with the same fallback for
    // 0.
    FrameTiming_SetGameSpeedRaw(0.5f);
    EXPECT_EQ(FrameTiming_GetFrameMsInt(), 17);
    FrameTiming_SetGameSpeedRaw(0.0f);
    EXPECT_EQ(FrameTiming_GetFrameMsInt(), 34);
    // A speed too small to last half a millisecond still lasts one.
    FrameTiming_SetGameSpeed(1);
    // One percent of 34.16 ms would round to 0 and make the rate infinite; held at 1 ms, the rate
    // is 1.
    EXPECT_EQ(FrameTiming_GetFrameMsInt(), 1);
    EXPECT_EQ(FrameTiming_GetFramesPerMs(), 1.0f);
}

TEST_F(FrameTimingTest, DurationsInTicks)
{
    // A part of a tick counts as a whole one: 100 / 34 = 2.94 gives 3, 35 ms gives 2, and only 0
    // gives 0.
    EXPECT_EQ(FrameTiming_MsToFrames(100), 3);
    EXPECT_EQ(FrameTiming_MsToFrames(0), 0);
    EXPECT_EQ(FrameTiming_MsToFrames(35), 2);
    EXPECT_EQ(FrameTiming_MsToFrames(1), 1);

    FrameTimingSplit s;
    // Three ticks last 102 ms, 2 more than asked. Two full ticks take 68 ms, which leaves 32 for
    // the last one.
    FrameTiming_SplitMs(&s, 100);
    EXPECT_EQ(s.frames, 3);
    EXPECT_FLOAT_EQ(s.overshoot, 2.0f);
    EXPECT_FLOAT_EQ(s.remainder, 32.0f);
    EXPECT_FLOAT_EQ(s.fraction, 0.94117647f); // 32 of 34 ms
    EXPECT_EQ(s.frameMs, 34.0f);
    EXPECT_FLOAT_EQ(s.framesPerMs, 0.029411765f);

    FrameTiming_SetGameSpeed(50); // 17 ms a tick
    EXPECT_EQ(FrameTiming_MsToFrames(100), 6);
}

TEST_F(FrameTimingTest, TuningFactors)
{
    // The first factor stretches the frame's milliseconds and the scaled frames, the second
    // stretches dt (0.028 x 2). Neither touches the 28 ms tick.
    FrameTiming_SetTuning(1.0f);
    EXPECT_EQ(FrameTiming_GetFrameMsInt(), 28);
    EXPECT_NEAR(FrameTiming_GetScaledFrames(), 1.4f, 1e-6f);
    FrameTiming_SetTuningB(2.0f);
    EXPECT_NEAR(FrameTiming_GetDt(), 0.056f, 1e-6f);
    EXPECT_EQ(FrameTiming_GetMsPerFrame(), 28);
}

TEST_F(FrameTimingTest, BaseScaleChangeTakesEffectAtTheNextCheck)
{
    g_frameTimingBaseScale = 2.8f;
    // Nothing moves until the tick's check.
    EXPECT_EQ(FrameTiming_GetMsPerFrame(), 28);
    FrameTiming_CheckChange();
    EXPECT_EQ(FrameTiming_HasChanged(), 1); // the next tick refreshes its constants
    EXPECT_EQ(FrameTiming_GetFrameScale(), 2.8f);
    EXPECT_EQ(FrameTiming_GetMsPerFrame(), 56);
    EXPECT_NEAR(FrameTiming_GetTicksPerSecond(), 17.857143f, 1e-4f);
    EXPECT_EQ(FrameTiming_GetFrameMsInt(), 68);
    // The flag lasts for one check: a second one that finds the same base scale takes it down
    // again.
    FrameTiming_CheckChange();
    EXPECT_EQ(FrameTiming_HasChanged(), 0);

    // Unlike a plain write to the global, this call takes effect at once, without waiting for a
    // check.
    FrameTiming_ResetBase();
    EXPECT_EQ(g_frameTimingBaseScale, 1.4f);
    EXPECT_EQ(FrameTiming_HasChanged(), 1);
    EXPECT_EQ(FrameTiming_GetMsPerFrame(), 28);

    // A direct change of the frame scale lasts until the next check.
    FrameTiming_AddToFrameScale(1.4f);
    // The added 1.4 gives 2.8, or 56 ms. The base scale is still 1.4, and the check goes back to
    // it.
    EXPECT_EQ(FrameTiming_GetMsPerFrame(), 56);
    FrameTiming_CheckChange();
    EXPECT_EQ(FrameTiming_GetMsPerFrame(), 28);
}

TEST_F(FrameTimingTest, InitTakesTheBaseScale)
{
    // An init reads the base scale directly and reports no change, even though the scale differs
    // from the one before.
    g_frameTimingBaseScale = 2.8f;
    FrameTiming_Init();
    EXPECT_EQ(FrameTiming_GetFrameScale(), 2.8f);
    EXPECT_EQ(FrameTiming_GetMsPerFrame(), 56);
    EXPECT_EQ(FrameTiming_HasChanged(), 0);
}

} // namespace

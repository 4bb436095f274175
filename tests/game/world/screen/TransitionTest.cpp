// Screen transitions: the controls in each state, the timing of a fade in
// simulation frames, the freeze while the controllers are lost, and the
// fade's darkness on the headless GL device.
#include "game/world/screen/Transition.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Viewport.h"
#include "game/match/FrameTiming.h"
#include "game/shell/StateRender.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

// Steps the screen transition through idle, covering, covered and uncovering and checks its state,
// its covered amount from 0 to 1, its timing and the darkness it draws. Start, Cover and Finish
// change the state at once; Transition_Update moves the amount and ends the covering and
// uncovering phases. Time is measured in calls of Transition_Update, not by a clock. The
// transition is shared by the whole process, so the fixture sets it up and frees it around each
// test, and Reach resets it before each case.
class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        Transition_Init();
    }
    void TearDown() override
    {
        // This also runs after a test that has freed the transition itself, and StateRender_DeInit
        // also runs where StateRender_Init was not called, so both calls have to bear that.
        Transition_Free();
        StateRender_DeInit();
        TestEngine_Stop();
    }
    // Frames of updates until the state differs from `state` (at most 100).
    static int FramesWhile(int state)
    {
        int frames = 0;
        // The covered state lasts until it is finished; the limit turns such an endless wait into
        // a failed bound in the caller. The update that leaves the state is counted too.
        while (Transition_GetState() == state && frames < 100) {
            Transition_Update();
            frames++;
        }
        return frames;
    }
    // Puts the transition into the given state by the controls.
    static void Reach(int state)
    {
        Transition_Reset();
        if (state == TRANSITION_COVERING) Transition_Start();
        if (state == TRANSITION_COVERED) Transition_Cover();
        if (state == TRANSITION_UNCOVERING) {
            // Uncovering is reached only by way of covered. No update runs here, so the amount is
            // still 1.
            Transition_Cover();
            Transition_Finish();
        }
        ASSERT_EQ(Transition_GetState(), state);
    }
};

TEST_F(TransitionTest, InitLeavesAnIdleKindZeroFade)
{
    EXPECT_EQ(Transition_IsInitialised(), 1);
    EXPECT_EQ(Transition_GetState(), TRANSITION_IDLE);
    EXPECT_EQ(Transition_GetKind(), 0);
    EXPECT_EQ(Transition_GetValue(), 0.0f);
    Transition_Free();
    EXPECT_EQ(Transition_IsInitialised(), 0);
}

TEST_F(TransitionTest, EachControlInEachState)
{
    enum Control { START, COVER, FINISH };
    struct Case {
        int from;
        Control control;
        int to;
        float value;
        // Stays -1 in the rows that do not call Transition_Finish, and is 0 in the others,
        // whatever the state was.
        int finishResult;
    };
    // No update runs between the control and the checks, so each value is what the control itself
    // leaves. Starting from covered drops to idle at 0, while starting from uncovering keeps the
    // amount of 1.
    const Case cases[] = {
        {TRANSITION_IDLE, START, TRANSITION_COVERING, 0.0f, -1},
        {TRANSITION_COVERING, START, TRANSITION_COVERING, 0.0f, -1},
        {TRANSITION_COVERED, START, TRANSITION_IDLE, 0.0f, -1},
        {TRANSITION_UNCOVERING, START, TRANSITION_COVERING, 1.0f, -1}, // turns back from where it was
        {TRANSITION_IDLE, COVER, TRANSITION_COVERED, 1.0f, -1},
        {TRANSITION_COVERING, COVER, TRANSITION_COVERED, 1.0f, -1},
        {TRANSITION_COVERED, COVER, TRANSITION_COVERED, 1.0f, -1},
        {TRANSITION_UNCOVERING, COVER, TRANSITION_COVERED, 1.0f, -1},
        {TRANSITION_IDLE, FINISH, TRANSITION_IDLE, 0.0f, 0},
        {TRANSITION_COVERING, FINISH, TRANSITION_IDLE, 0.0f, 0},
        {TRANSITION_COVERED, FINISH, TRANSITION_UNCOVERING, 1.0f, 0},
        {TRANSITION_UNCOVERING, FINISH, TRANSITION_IDLE, 0.0f, 0},
    };
    for (const Case &c : cases) {
        Reach(c.from);
        int result = -1;
        if (c.control == START) Transition_Start();
        if (c.control == COVER) Transition_Cover();
        if (c.control == FINISH) result = Transition_Finish();
        EXPECT_EQ(Transition_GetState(), c.to) << c.from << " " << c.control;
        EXPECT_FLOAT_EQ(Transition_GetValue(), c.value) << c.from << " " << c.control;
        EXPECT_EQ(result, c.finishResult) << c.from << " " << c.control;
        EXPECT_EQ(Transition_GetKind(), 0);
    }
}

TEST_F(TransitionTest, AFinishWhileStillCoveringEndsTheFadeAtOnce)
{
    Transition_Start();
    // Five updates of about 0.1 bring the amount near 0.5, so the finish that follows drops a
    // visible cover straight to 0 without an uncovering phase.
    for (int i = 0; i < 5; i++) Transition_Update();
    EXPECT_GT(Transition_GetValue(), 0.4f);
    Transition_Finish();
    EXPECT_EQ(Transition_GetState(), TRANSITION_IDLE);
    EXPECT_EQ(Transition_GetValue(), 0.0f);
}

TEST_F(TransitionTest, KindZeroCoversAndUncoversInAboutTenSimulationFrames)
{
    Transition_Start();
    Transition_Update();
    EXPECT_NEAR(Transition_GetValue(), 0.1f, 0.001f);
    // The 1 is the update already made above.
    const int cover = 1 + FramesWhile(TRANSITION_COVERING);
    // Ten steps of about a tenth may end just short of 1 in floating point, so an eleventh frame
    // is allowed.
    EXPECT_GE(cover, 10);
    EXPECT_LE(cover, 11);
    EXPECT_EQ(Transition_GetState(), TRANSITION_COVERED);
    EXPECT_EQ(Transition_GetValue(), 1.0f);
    // Held covered until finished.
    for (int i = 0; i < 20; i++) Transition_Update();
    EXPECT_EQ(Transition_GetState(), TRANSITION_COVERED);
    EXPECT_EQ(Transition_Finish(), 0);
    const int uncover = FramesWhile(TRANSITION_UNCOVERING);
    EXPECT_GE(uncover, 10);
    EXPECT_LE(uncover, 11);
    EXPECT_EQ(Transition_GetState(), TRANSITION_IDLE);
    EXPECT_EQ(Transition_GetValue(), 0.0f);
}

TEST_F(TransitionTest, DurationsPerKindAndState)
{
    // The expected durations below are frame counts times 28, so this has to hold first.
    ASSERT_EQ(FrameTiming_GetMsPerFrame(), 28);
    // {cover, uncover} frames of kinds 0..7; a kind outside the table times as 0.
    const int frames[9][2] = {{10, 10}, {2, 10}, {2, 30}, {2, 20}, {2, 15}, {30, 20}, {26, 20}, {20, 20}, {10, 10}};
    const int kinds[9] = {0, 1, 2, 3, 4, 5, 6, 7, 12};
    for (int state = TRANSITION_IDLE; state <= TRANSITION_UNCOVERING; state++) {
        Reach(state);
        // The duration is that of the phase that comes next: the uncover time while covering or
        // covered, the cover time while idle or uncovering. Kind 1 gives 2 * 28 = 56 ms when idle
        // and 10 * 28 = 280 ms when covering.
        const bool uncoverTime = state == TRANSITION_COVERING || state == TRANSITION_COVERED;
        for (int k = 0; k < 9; k++)
            EXPECT_FLOAT_EQ(Transition_GetDurationMs(kinds[k]), 28.0f * (float)frames[k][uncoverTime ? 1 : 0])
                << "kind " << kinds[k] << " state " << state;
        EXPECT_FLOAT_EQ(Transition_GetDurationMs(0), 280.0f);
    }
}

TEST_F(TransitionTest, EveryStartTogglesTheDirection)
{
    // The starting direction is not fixed by this test; only the change from it counts.
    const int first = Transition_GetDirection();
    Transition_Start();
    EXPECT_EQ(Transition_GetDirection(), first ^ 1);
    // A start while already covering leaves the state alone but still turns the direction, so the
    // toggle belongs to the call and not to a new fade.
    Transition_Start();
    EXPECT_EQ(Transition_GetState(), TRANSITION_COVERING);
    EXPECT_EQ(Transition_GetDirection(), first);
}

TEST_F(TransitionTest, FrozenWhileTheControllersAreLost)
{
    StateRender_Init();
    Transition_Start();
    Transition_Update();
    const float v = Transition_GetValue();
    // State 6 holds the transition still and state 7 lets it go on.
    StateRender_SetState(6, nullptr);
    for (int i = 0; i < 5; i++) Transition_Update();
    // Exact equality is meant: a frozen update may not add even a small step.
    EXPECT_EQ(Transition_GetValue(), v);
    StateRender_SetState(7, nullptr);
    Transition_Update();
    EXPECT_GT(Transition_GetValue(), v);
}

// The black rectangle's alpha follows the covered amount.
TEST_F(TransitionTest, TheFadeDarkensTheFramePartWayThroughACover)
{
    std::string error;
    ASSERT_EQ(GlFixture_Start(GlFixtureOptions{}, &error), 0) << error;
    // SetUp initialised the transition before there was a device, so it has to be set up again.
    Transition_Free();
    Transition_Init(); // now with the "Copy" target on the device
    auto drawOverWhite = [] {
        Graphics_BeginScene();
        Viewport_Select(nullptr);
        Viewport_ClearAll(0xFFFFFFFFu);
        Transition_Render();
        Graphics_EndScene();
        // The lowest byte is blue; any channel would do, since black over white gives only greys.
        return GlFixture_Pixel(80, 64) & 0xFFu;
    };
    EXPECT_EQ(drawOverWhite(), 255u); // idle draws nothing
    Transition_Start();
    for (int i = 0; i < 3; i++) Transition_Update();
    const float v = Transition_GetValue();
    ASSERT_GT(v, 0.25f);
    ASSERT_LT(v, 0.35f);
    // An amount of 0.3 gives an alpha of 76, and black at that alpha over white leaves about 255 -
    // 76 = 179.
    const uint32_t alpha = (uint32_t)(v * 255.0f);
    EXPECT_NEAR((double)drawOverWhite(), 255.0 - alpha, 2.0);
    // Covered: black everywhere.
    Transition_Cover();
    EXPECT_EQ(drawOverWhite(), 0u);
    // The two opposite corners of the 160 by 128 frame show that the cover reaches its edges.
    EXPECT_EQ(GlFixture_Pixel(0, 0), 0u);
    EXPECT_EQ(GlFixture_Pixel(159, 127), 0u);
}

} // namespace

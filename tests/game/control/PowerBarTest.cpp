// Kick power bars: charging rates, releases, the kick and its touch, the
// display after it, wrong buttons and the shot-power full mark.
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PowerBar.h"
#include "game/actions/ManAction.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Button codes handed to the bar. Tests use the second one mainly as the wrong button, since a
// release or consume counts only when it names the button the bar is holding.
constexpr int kShoot = 2;
constexpr int kPass = 1;

class PowerBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PowerBar_Init();
        ActiveMan_Init();
        // Team 0 has a human man, team 1 is driven by the computer.
        ActiveMan_SetSlots(0, 1, 1);
        ActiveMan_Assign(0, 0, 9);
    }
    // Only the slot assignments are undone here; the bars themselves are set up afresh by each
    // SetUp.
    void TearDown() override { ActiveMan_Init(); }
    // One frame with or without a ball touch reported.
    static void Frame(bool touch = false)
    {
        // The touch has to be latched after the frame start and before the publish, so that the
        // bar's update sees it in this same frame.
        MatchEntities_FrameStart();
        if (touch) MatchEntities_LatchTouchEvent(2);
        MatchEntities_PublishTouchEvents();
        MatchClock_Tick();
        PowerBar_Update();
    }
    // Returns how many frames a held press needs to reach 1.0. The limit of 100 makes a bar that
    // never fills fail the test instead of hanging it. The button is left held, so the bar is
    // still charging on return.
    static int FramesToFill(int team)
    {
        PowerBar_Press(team, kShoot, nullptr);
        int frames = 0;
        while (PowerBar_GetPower(team) < 1.0f && frames < 100) {
            Frame();
            frames++;
        }
        return frames;
    }
    // Not used by name, but as a fixture member it is constructed before SetUp and lives until
    // after TearDown, around the static ActionScene calls in the tests.
    ActionScene scene;
};

TEST_F(PowerBarTest, ChargesAtTheTeamsRate)
{
    // The frame counts below hold only at this scale, so the test stops here if it differs.
    ASSERT_FLOAT_EQ(FrameTiming_GetFrameScale(), 1.4f);
    EXPECT_EQ(PowerBar_IsEnabled(0), 1);
    EXPECT_EQ(PowerBar_IsShown(0), 0);
    // The human team gains 0.07 a frame: 14 frames give 0.98 and the 15th passes 1.0. The
    // computer's bar fills faster, in 11.
    EXPECT_EQ(FramesToFill(0), 15);
    EXPECT_EQ(FramesToFill(1), 11);
    Frame();
    EXPECT_FLOAT_EQ(PowerBar_GetPower(0), 1.0f); // stops at full
    EXPECT_EQ(PowerBar_IsCharging(0), 1);
    EXPECT_EQ(PowerBar_IsShown(1), 1);
    EXPECT_EQ(PowerBar_GetPower(2), 0.0f);
}

TEST_F(PowerBarTest, HumanKickFromPressToHidden)
{
    PowerBar_Press(0, kShoot, nullptr);
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_NEAR(PowerBar_GetPower(0), 5 * 0.07f, 1e-5f);
    PowerBar_Release(0, kPass); // another button: still charging
    EXPECT_EQ(PowerBar_IsCharging(0), 1);
    PowerBar_Release(0, kShoot);
    EXPECT_EQ(PowerBar_IsReleased(0), 1);
    Frame();
    EXPECT_NEAR(PowerBar_GetPower(0), 5 * 0.07f, 1e-5f); // no charge once released
    PowerBar_ConsumeRelease(0, kPass);
    EXPECT_EQ(PowerBar_IsReleased(0), 1);
    PowerBar_ConsumeRelease(0, kShoot);
    EXPECT_EQ(PowerBar_IsKickMade(0), 1);
    // A frame without a touch neither ends this state nor changes the power.
    Frame();
    EXPECT_EQ(PowerBar_IsKickMade(0), 1); // waits for the touch
    EXPECT_NEAR(PowerBar_GetPower(0), 5 * 0.07f, 1e-5f);
    Frame(true);
    EXPECT_EQ(PowerBar_GetState(0), POWERBAR_SHOWN);
    // The display time counts from the touch, at 20 ms a frame: 24 frames make 480 ms, one short
    // of the limit.
    for (int i = 0; i < 24; i++) Frame();
    EXPECT_EQ(PowerBar_GetState(0), POWERBAR_SHOWN);
    EXPECT_EQ(PowerBar_IsShown(0), 1);
    Frame(); // 500 ms after the touch
    EXPECT_EQ(PowerBar_GetState(0), POWERBAR_IDLE);
    EXPECT_EQ(PowerBar_IsShown(0), 0);
    EXPECT_EQ(PowerBar_GetPower(0), 0.0f);
}

TEST_F(PowerBarTest, PressedAgainWhileShownWaitsForTheRelease)
{
    PowerBar_Press(1, kShoot, nullptr);
    Frame();
    PowerBar_Release(1, kShoot);
    // Goes straight to the display state, with no consumed release or ball touch needed first.
    PowerBar_ShowAfterKick(1);
    PowerBar_Press(1, kShoot, nullptr);
    // The display time runs out with the button still down, so the bar empties but stays shown
    // until that same button comes up.
    for (int i = 0; i < 25; i++) Frame();
    EXPECT_EQ(PowerBar_IsWaitingRelease(1), 1);
    EXPECT_EQ(PowerBar_GetPower(1), 0.0f);
    EXPECT_EQ(PowerBar_IsShown(1), 1);
    PowerBar_Press(1, kPass, nullptr);
    PowerBar_Release(1, kPass);
    EXPECT_EQ(PowerBar_IsWaitingRelease(1), 1);
    PowerBar_Release(1, kShoot);
    EXPECT_EQ(PowerBar_GetState(1), POWERBAR_IDLE);
    EXPECT_EQ(PowerBar_IsShown(1), 0);
}

TEST_F(PowerBarTest, OtherButtonWhileShownTakesOverOnlyWhenUp)
{
    PowerBar_ShowAfterKick(0);
    PowerBar_Press(0, kPass, nullptr);
    EXPECT_EQ(PowerBar_GetButton(0), kPass);
    // The first button is still held, so this press does not replace it.
    PowerBar_Press(0, kShoot, nullptr);
    EXPECT_EQ(PowerBar_GetButton(0), kPass);
    PowerBar_Release(0, kPass);
    // With the adopted button already up, the end of the display leads to idle and not to waiting
    // for a release.
    for (int i = 0; i < 25; i++) Frame();
    EXPECT_EQ(PowerBar_GetState(0), POWERBAR_IDLE);
}

TEST_F(PowerBarTest, ResetsAndStrayCalls)
{
    PowerBar_Press(0, kShoot, nullptr);
    PowerBar_Press(1, kShoot, nullptr);
    Frame();
    PowerBar_Press(0, kPass, nullptr); // a second press while charging changes nothing
    EXPECT_EQ(PowerBar_GetButton(0), kShoot);
    PowerBar_ResetAll();
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(PowerBar_GetState(t), POWERBAR_IDLE);
        EXPECT_EQ(PowerBar_GetPower(t), 0.0f);
        EXPECT_EQ(PowerBar_IsShown(t), 0);
    }
    // Teams outside 0..1 are ignored.
    PowerBar_Press(-1, kShoot, nullptr);
    PowerBar_Release(2, kShoot);
    PowerBar_SetPower(5, 1.0f);
    PowerBar_SetKickVariant(0, 1);
    EXPECT_EQ(PowerBar_GetKickVariant(0), 1);
    EXPECT_EQ(PowerBar_GetKickVariant(3), 0);
}

TEST_F(PowerBarTest, ShotPowerFullMark)
{
    Footballer *f = ActionScene::Man(0, 9);
    // The tweaks are global, so they are put back at the end; the EXPECT checks in between do not
    // leave the test early.
    TweakVars saved = g_tweak;
    g_tweak.forceShotPowerStat = 1;
    // With the equation on, the marks fit 0.65 + 0.35 x forced / 100: a value of 40 gives 0.65 +
    // 0.14 = 0.79. With it off the mark is 1.0 whatever the value.
    struct Case { int equation; float forced; float mark; } cases[] = {
        {1, 40.0f, 0.79f}, {1, 100.0f, 1.0f}, {1, 0.0f, 0.65f}, {0, 40.0f, 1.0f},
    };
    for (const Case &c : cases) {
        g_tweak.useShotPowerEquation = c.equation;
        g_tweak.forcedValue = c.forced;
        EXPECT_NEAR(PowerBar_GetFullMark(f), c.mark, 1e-5f) << c.forced;
    }
    EXPECT_FLOAT_EQ(PowerBar_GetFullMark(nullptr), 1.0f);
    g_tweak.useShotPowerEquation = 1;
    g_tweak.forcedValue = 40.0f;
    PowerBar_Press(0, kShoot, f);
    for (int i = 0; i < 11; i++) Frame(); // 0.77
    EXPECT_EQ(PowerBar_HasReachedMax(0, f), 0);
    Frame(); // 0.84
    EXPECT_EQ(PowerBar_HasReachedMax(0, f), 1);
    // Without a man the full mark is 1.0, as checked above, and 0.84 is short of it.
    EXPECT_EQ(PowerBar_HasReachedMax(0, nullptr), 0);
    PowerBar_Release(0, kShoot);
    // The mark counts only while charging: a release keeps the power but ends the report.
    EXPECT_EQ(PowerBar_HasReachedMax(0, f), 0);
    g_tweak = saved;
}

TEST_F(PowerBarTest, HeadingFromStickOrMove)
{
    Footballer *f = ActionScene::Man(0, 9);
    Vector4 stick{0.0f, 0.0f, 1.0f, 0.0f};
    ManAction_SetStick(f, &stick);
    PowerBar_Press(0, kShoot, f);
    // The press itself takes the heading from the stick, as the angle of z over x: here a quarter
    // turn.
    EXPECT_NEAR(PowerBar_GetHeading(), atan2f(1.0f, 0.0f), 1e-6f);
    Vector4 none{};
    ManAction_SetStick(f, &none);
    // A centred stick has no angle, so the heading falls back to the man's own move direction.
    PowerBar_TakeHeading(f);
    EXPECT_FLOAT_EQ(PowerBar_GetHeading(), Footballer_GetEndMoveDir(f));
}

} // namespace

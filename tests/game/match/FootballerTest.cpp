/*
 * Checks the footballer record on its own: the values a reset leaves, the setters that cap or
 * refuse a value, the play states, and how a new position or heading carries over to the animation
 * and model fields. The fixture resets one man of team 1, slot 7, at (3, 0, -4) before each of its
 * tests, which then drive him through the Footballer functions and sometimes write his fields
 * directly. Time comes from a fake OS clock and from match clock ticks, so no result hangs on the
 * machine's speed. The compass test needs no fixture, as it checks plain conversions.
 */
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/common/Tweak.h"
#include "game/shell/FloorHooks.h"
#include "tests/support/TestEngine.h"
#include "Core/system/Clock.h"
#include "platform/os/OsClock.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {
class FootballerTest : public testing::Test {
protected:
    void SetUp() override
    {
        FloorHooks_Install();
        OsClock_SetFake(1, 1000000000ull, 1000000);
        TestEngine_Start(1 << 20);
        Clock_Init(0);
        Footballer_Reset(&f, ManRef{1, 7}, 3.0f, 0.0f, -4.0f);
    }
    void TearDown() override
    {
        TestEngine_Stop();
        OsClock_SetFake(0);
    }
    Footballer f;
};
constexpr float kPi = 3.14159265358979f;
} // namespace

TEST_F(FootballerTest, ResetValues)
{
    EXPECT_EQ(Footballer_GetHeadingSector(&f), 4);
    EXPECT_EQ(Footballer_GetBallDistance(&f), 1000.0f);
    EXPECT_EQ(Footballer_GetTeam(&f), 1);
    EXPECT_EQ(Footballer_GetSlot(&f), 7);
    EXPECT_EQ(Footballer_GetPosition(&f)->x, 3.0f);
    EXPECT_EQ(Footballer_GetPosition(&f)->w, 1.0f);
    EXPECT_EQ(Footballer_GetPlayOption(&f), 17);
    EXPECT_EQ(Footballer_GetActionKind(&f), 32);
    EXPECT_EQ(Footballer_GetDuelRole(&f), 2);
    EXPECT_EQ(Footballer_GetChallengerId(&f).team, -1);
    EXPECT_EQ(Footballer_GetMoveSpeedScale(&f), 1.0f);
    EXPECT_TRUE(Footballer_IsOwnManSlot(&f));
    EXPECT_EQ(Footballer_GetHeadingRecord(&f), &f.heading);
    EXPECT_FALSE(Footballer_IsWatchTimerPending(&f));
    // The timer runs on match ticks (20 ms each), not on the wall clock.
    Footballer_SetWatchTimer(&f, 50);
    EXPECT_TRUE(Footballer_IsWatchTimerPending(&f));
    OsClock_AdvanceFake(51000);
    EXPECT_TRUE(Footballer_IsWatchTimerPending(&f));
    // Three ticks of 20 ms make 60 ms, the first whole number of ticks past the 50 ms set above.
    for (int i = 0; i < 3; i++) MatchClock_Tick();
    EXPECT_FALSE(Footballer_IsWatchTimerPending(&f));
}

TEST_F(FootballerTest, InputSectorTreatsNegativeZeroAsCentred)
{
    // -0.0f equals 0.0f in a comparison but has its sign bit set, so a test on the raw bits would
    // take it for a push. The y of 1 must not count either. 16 lies outside the sectors 0 to 15
    // and means no direction.
    Vector4 centred = {-0.0f, 1.0f, 0.0f, 1};
    Footballer_SetInputSector(&f, &centred);
    EXPECT_EQ(Footballer_GetInputSector(&f), 16);
    Vector4 plusX = {1, 0, 0, 1}, plusZ = {0, 0, 1, 1};
    Footballer_SetInputSector(&f, &plusX);
    EXPECT_EQ(Footballer_GetInputSector(&f), 4);
    Footballer_SetInputSector(&f, &plusZ);
    EXPECT_EQ(Footballer_GetInputSector(&f), 0);
}

TEST_F(FootballerTest, GuardedSetters)
{
    // One call feeds two readings: the first is capped at 127, the second keeps the full 200.
    Footballer_SetInterceptIndex(&f, 200);
    EXPECT_EQ(Footballer_GetInterceptIndex(&f, 0), 127);
    EXPECT_EQ(Footballer_GetInterceptIndex(&f, 1), 200);

    // Each row starts from 1, which is also what a refused value leaves behind. 0.005 is refused
    // as speed scale but taken as second scale, 9.99 is taken by both, 10 and 0 by neither.
    struct Case {
        float v;
        float speed, scale2;
    } cases[] = {{0.005f, 1.0f, 0.005f}, {10.0f, 1.0f, 1.0f}, {9.99f, 9.99f, 9.99f}, {0.0f, 1.0f, 1.0f}};
    for (const Case &c : cases) {
        f.moveSpeedScale = 1.0f;
        f.moveScale2 = 1.0f;
        Footballer_SetMoveSpeedScale(&f, c.v);
        Footballer_SetMoveScale2(&f, c.v);
        EXPECT_EQ(Footballer_GetMoveSpeedScale(&f), c.speed) << c.v;
        EXPECT_EQ(Footballer_GetMoveScale2(&f), c.scale2) << c.v;
    }

    // With the switch off the setter leaves the state alone. g_tweak is global, so the 1 set below
    // outlasts this test.
    g_tweak.allowBallUpdate = 0;
    Footballer_SetBrainState(&f, 5);
    EXPECT_EQ(Footballer_GetBrainState(&f), 0);
    g_tweak.allowBallUpdate = 1;
    Footballer_SetBrainState(&f, 5);
    EXPECT_EQ(Footballer_GetBrainState(&f), 5);
}

TEST_F(FootballerTest, PlayStates)
{
    // The held state 3 withstands the clear; the advance ends it and puts the option back to 17,
    // its reset value. The state 2 reached further down does yield to the same clear.
    Footballer_HoldPlayState(&f);
    Footballer_ClearPlayState(&f, 1);
    EXPECT_EQ(Footballer_GetPlayState(&f), 3);
    Footballer_SetPlayOption(&f, 4);
    Footballer_AdvancePlayState(&f);
    EXPECT_EQ(Footballer_GetPlayState(&f), 0);
    EXPECT_EQ(Footballer_GetPlayOption(&f), 17);
    Footballer_StartPlay(&f);
    EXPECT_TRUE(Footballer_IsAboutToPlay(&f));
    Footballer_AdvancePlayState(&f);
    EXPECT_EQ(Footballer_GetPlayState(&f), 2);
    Footballer_ClearPlayState(&f, 1);
    EXPECT_EQ(Footballer_GetPlayState(&f), 0);
}

TEST_F(FootballerTest, SetPositionCarriesTheAnimation)
{
    f.rootAnchor = Vector4{1, 0, 1, 1};
    f.animEndPosition = Vector4{5, 0, 5, 1};
    Vector4 same = f.position;
    Footballer_SetPosition(&f, &same);
    EXPECT_EQ(f.rootAnchor.x, 1.0f);
    EXPECT_EQ(f.animEndPosition.z, 5.0f);
    // The man moves by (+1, 0, +2), and both animation points move with him: the anchor from (1,
    // 1) to (2, 3) in x and z, the end point's x from 5 to 6.
    Vector4 moved = {4.0f, 0.0f, -2.0f, 1};
    Footballer_SetPosition(&f, &moved);
    EXPECT_EQ(f.rootAnchor.x, 2.0f);
    EXPECT_EQ(f.rootAnchor.z, 3.0f);
    EXPECT_EQ(f.animEndPosition.x, 6.0f);
    EXPECT_EQ(Footballer_GetPosition(&f)->z, -2.0f);
}

TEST_F(FootballerTest, FrameStepTurnsTheHeadingFromTheModelYaw)
{
    // The model's yaw is the negated heading; the frame step reads the heading back from it, so
    // the sign must change both ways.
    Footballer_SetHeading(&f, kPi / 2);
    EXPECT_FLOAT_EQ(f.rotation.yaw, -kPi / 2);
    f.reactionPending = 1;
    f.contactOpponent = 4;
    Footballer_FrameStep(&f);
    EXPECT_EQ(f.reactionLatched, 1);
    EXPECT_EQ(f.reactionPending, 0);
    EXPECT_EQ(f.contactOpponent, -1);
    EXPECT_FLOAT_EQ(Footballer_GetHeading(&f), kPi / 2);
    EXPECT_EQ(Footballer_GetHeadingSector(&f), 0);
    EXPECT_EQ(f.previousPosition.x, 3.0f);
}

TEST(HeadingCompass, Sectors)
{
    // Sixteen sectors of pi/8 count down as the angle grows, starting from 4 at angle 0: pi/2 is
    // four sectors on and gives 0, pi gives 4 - 8, wrapped to 12. A sector reaches pi/16 to either
    // side of its middle, so the last row still falls in 4.
    struct Case {
        float angle;
        int sector;
    } cases[] = {{0, 4}, {kPi / 2, 0}, {-kPi / 2, 8}, {kPi, 12}, {-kPi, 12}, {kPi / 8, 3}, {-kPi / 16 + 0.0001f, 4}};
    for (const Case &c : cases) EXPECT_EQ(Heading_AngleToSector(c.angle), c.sector) << c.angle;
    EXPECT_EQ(Footballer_BitToNumber(64), 0);
    EXPECT_EQ(Footballer_BitToNumber(128), 7);
    EXPECT_EQ(Footballer_BitToNumber(32), 6);
}

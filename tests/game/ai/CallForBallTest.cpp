// Calls for the ball: a call stands while the caller's team has the ball
// and ends on loss, on the caller's slot holding it, or at 50 m.
#include "game/ai/CallForBall.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh scene and a fresh Init, so no call carries over from the test before.
class CallForBallTest : public ::testing::Test {
protected:
    void SetUp() override { CallForBall_Init(); }
    ActionScene scene;
};

TEST_F(CallForBallTest, WindowsAndInit)
{
    EXPECT_EQ(CallForBall_IsInitialised(), 1);
    EXPECT_EQ(CallForBall_GetCaller(0), -1);
    EXPECT_EQ(CallForBall_GetCaller(1), -1);
    // There are two sides, 0 and 1; asking for a side 2 answers -1, the same as no caller.
    EXPECT_EQ(CallForBall_GetCaller(2), -1);
    EXPECT_FLOAT_EQ(CallForBall_GetMinPassDistance(), 0.0f);
    EXPECT_FLOAT_EQ(CallForBall_GetMaxPassDistance(), 30.0f);
    EXPECT_FLOAT_EQ(CallForBall_GetLongMinDistance(), 10.0f);
    EXPECT_FLOAT_EQ(CallForBall_GetLongMaxDistance(), 50.0f);
    CallForBall_Reset();
    EXPECT_EQ(CallForBall_IsInitialised(), 0);
}

TEST_F(CallForBallTest, StandsWhileTheTeamHasTheBall)
{
    // Team 0's man 4 holds the ball; man 7 calls from 20 m.
    ActionScene::Place(ActionScene::Man(0, 4), 0.0f, 0.0f, 0.0f);
    ActionScene::Place(ActionScene::Man(0, 7), 20.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(ActionScene::Man(0, 4));
    CallForBall_SetCaller(0, 7);
    EXPECT_EQ(CallForBall_GetCaller(0), 7);
    // Validating must leave a good call alone: the caller's own side holds the ball and 20 m is
    // well under the 50 m limit.
    CallForBall_Validate();
    EXPECT_EQ(CallForBall_GetCaller(0), 7);

    // A restart clears it.
    CallForBall_ClearCaller(0);
    EXPECT_EQ(CallForBall_GetCaller(0), -1);
}

TEST_F(CallForBallTest, DroppedCases)
{
    struct Case {
        const char *what;
        int holderTeam, holderSlot, callerTeam, callerSlot;
        float callerX;
    } cases[] = {
        {"the other team holds", 1, 4, 0, 7, 20.0f},
        {"the caller's slot holds", 0, 7, 0, 7, 0.0f},
        {"more than 50 m from the ball", 0, 4, 0, 7, 50.5f},
    };
    // Calls and possession are both initialised again for each row, so a refusal comes from that
    // row's own holder and distance.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CallForBall_Init();
        Possession_Init();
        Footballer *holder = ActionScene::Man(c.holderTeam, c.holderSlot);
        // The ball rests at the origin, so callerX is also the caller's distance from it: 50.5
        // lies just over the limit, 20 well within.
        ActionScene::LaunchBall(Vector4{0, 0.11f, 0, 1}, Vector4{0, 0, 0, 0});
        ActionScene::Place(holder, 0.0f, 0.0f, 0.0f);
        // In the second row caller and holder are the same man, already placed at the origin, so
        // he is not placed twice.
        if (!(c.callerTeam == c.holderTeam && c.callerSlot == c.holderSlot))
            ActionScene::Place(ActionScene::Man(c.callerTeam, c.callerSlot), c.callerX, 0.0f, 0.0f);
        Possession_GiveBallTo(holder);
        // No Validate runs between setting and reading, so a call that may not stand must read as
        // -1 straight away.
        CallForBall_SetCaller(c.callerTeam, c.callerSlot);
        EXPECT_EQ(CallForBall_GetCaller(c.callerTeam), -1);
    }
}

} // namespace

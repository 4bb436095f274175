// The ball path display: one green line per pair of predicted points, the
// whole path without a holder, nothing while disabled or unallocated.
#include "game/presentation/BallPathDisplay.h"

#include "game/common/Tweak.h"
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/presentation/replay/Replay.h"
#include "tests/Core/math/MathTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks the line list built from a predicted ball path. Before each test the fixture puts a ball
// on the ground, kicks it and predicts its path, so both tests start from the same stored points.
// The tests then allocate the display, switch it on and build, in that order, and compare the
// lines with those points.
class BallPathDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MathTest_Start();
        Tweak_ResetValues();
        FrameTiming_Init();
        Ball_ComputePhysicsConstants();
        BallParams_Reset();
        BallGuide_Init();
        BallPath_Init();
        Possession_Reset();
        *Replay_GetBallContactRecord() = ReplayBallContact{};
        BallState *ball = MatchEntities_GetBall();
        *ball = BallState{};
        // The centre sits one radius up, so the ball rests on the plane y = 0 when it is kicked.
        const float r = Ball_GetRadius();
        Vector4 spot = {0, r, 0, 1};
        Ball_Reset(ball, &spot);
        ball->onGround = 1;
        KickParams k = {22, 0.4f, 0.7f, 0.0f, 0.0f, 0};
        Ball_Kick(ball, &k);
        // Predicted last, since the path has to start from the kicked ball and not the resting
        // one.
        BallPath_Predict(ball);
    }
    void TearDown() override
    {
        // Also runs after a test that has already freed the display, so a second free must be
        // harmless.
        BallPathDisplay_Free();
        BallGuide_Cancel();
        TestEngine_Stop();
    }
};

TEST_F(BallPathDisplayTest, WithoutAHolderTheWholePathIsDrawnPointToPoint)
{
    ASSERT_EQ(BallPath_GetReleaseIndex(nullptr), 0) << "no holder releases the ball";
    ASSERT_EQ(BallPath_GetLength(), 128);
    ASSERT_EQ(BallPathDisplay_Init(), 0);
    BallPathDisplay_SetEnabled(1);
    BallPathDisplay_BuildIfOn();
    ASSERT_EQ(BallPathDisplay_GetLineCount(), 127);
    // Line i joins points i and i + 1, so 128 points give 127 lines; the last, 126, ends at point
    // 127.
    for (int i : {0, 63, 126}) {
        const Blitter3DLine *line = BallPathDisplay_GetLine(i);
        ASSERT_NE(line, nullptr);
        EXPECT_FLOAT_EQ(line->end1[0], BallPath_GetPoint(i)->position.x) << i;
        EXPECT_FLOAT_EQ(line->end1[1], BallPath_GetPoint(i)->position.y) << i;
        EXPECT_FLOAT_EQ(line->end2[2], BallPath_GetPoint(i + 1)->position.z) << i;
        EXPECT_FLOAT_EQ(line->end1[3], 1.0f);
        EXPECT_FLOAT_EQ(line->end2[3], 1.0f);
        EXPECT_EQ(line->colour1, 0xFF00FF00u);
        EXPECT_EQ(line->colour2, 0xFF00FF00u);
    }
    EXPECT_EQ(BallPathDisplay_GetLine(127), nullptr);
}

TEST_F(BallPathDisplayTest, NothingIsBuiltWhileDisabledOrUnallocated)
{
    // Not allocated: nothing, whatever the switch.
    BallPathDisplay_SetEnabled(1);
    // This build does not go through the switch, so the missing allocation alone must stop it.
    BallPathDisplay_Build();
    BallPathDisplay_Draw();
    EXPECT_EQ(BallPathDisplay_GetLineCount(), 0);
    // Allocated but disabled: the conditional build leaves the lines alone.
    ASSERT_EQ(BallPathDisplay_Init(), 0);
    // The switch set before allocation does not survive it: enabling has to follow a successful
    // init.
    EXPECT_EQ(BallPathDisplay_IsEnabled(), 0);
    BallPathDisplay_BuildIfOn();
    EXPECT_EQ(BallPathDisplay_GetLineCount(), 0);
    BallPathDisplay_SetEnabled(1);
    BallPathDisplay_BuildIfOn();
    EXPECT_EQ(BallPathDisplay_GetLineCount(), 127);
    BallPathDisplay_Free();
    EXPECT_EQ(BallPathDisplay_GetLineCount(), 0);
    EXPECT_EQ(BallPathDisplay_GetLine(0), nullptr);
}

} // namespace

// Offside with too few opponents for a line: nobody becomes a candidate and
// no offence is given, while the ordinary line still catches a man beyond it.
#include "game/rules/Offside.h"
#include "tests/game/rules/RefereeFixture.h"

#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/TeamStats.h"

#include <gtest/gtest.h>

namespace {

class OffsideTest : public RefereeFixture {
protected:
    static void PlaceMan(int team, int slot, float x, float z)
    {
        Vector4 p = {x, 0, z, 1};
        Footballer_SetPosition(MatchEntities_GetMan(team, slot), &p);
    }
    static void Touch(int team, int slot)
    {
        Footballer *f = MatchEntities_GetMan(team, slot);
        Footballer_SetTouchKind(f, 9);
        Possession_OnTouch(f);
    }
    // Team 0's man 6 passes (kick kind 1, which offside applies to) with
    // team 0's man 9 at x = a0 * runnerX; then man 9 gets the ball.
    void PassAndReceive(float runnerX)
    {
        BallPath_Init();
        PlaceMan(0, 9, a0 * runnerX, 5);
        TeamStats_Reset();
        TeamStats_RecordKick(MatchEntities_GetMan(0, 6), 1);
        Touch(0, 6);
        Possession_Update();
        Offside_Update();
        candidates = Offside_GetCandidateCount(0);
        Touch(0, 9);
        Possession_Update();
        Offside_Update();
    }
    int candidates = -1;
};

TEST_F(OffsideTest, FewerThanTwoOpponentsGiveNoLineNoCandidateAndNoOffence)
{
    struct Case {
        const char *what;
        int opponents; // active men of team 1 (from slot 0)
        float runnerX;
    } cases[] = {
        {"one opponent, runner in the attacked half", 1, 30.0f},
        {"one opponent, runner on the attacked goal line", 1, 52.0f},
        {"no opponent", 0, 30.0f},
        {"no opponent, runner in his own half", 0, -20.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int s = 0; s < 11; s++) MatchEntities_SetManActive(ManRef{1, s}, s < c.opponents ? 1 : 0);
        MatchEntities_BuildActiveList();
        PlaceMan(1, 0, a0 * 50.0f, 0);
        Offside_Update();
        EXPECT_FLOAT_EQ(Offside_GetLineDistance(0), 1049.2f);
        PassAndReceive(c.runnerX);
        EXPECT_EQ(candidates, 0);
        EXPECT_EQ(Offside_HasOffence(), 0);
    }
}

TEST_F(OffsideTest, TwoOpponentsStillMakeALineThatCatchesTheRunner)
{
    for (int s = 2; s < 11; s++) MatchEntities_SetManActive(ManRef{1, s}, 0);
    MatchEntities_BuildActiveList();
    PlaceMan(1, 0, a0 * 50.0f, 0);
    PlaceMan(1, 1, a0 * 10.0f, 0);
    Offside_Update();
    ASSERT_NEAR(Offside_GetLineX(0), a0 * 10.0f, 1e-4f);
    PassAndReceive(20.0f);
    EXPECT_EQ(candidates, 1);
    EXPECT_EQ(Offside_HasOffence(), 1);
    EXPECT_EQ(Offside_GetOffenceSlot(), 9);
}

} // namespace

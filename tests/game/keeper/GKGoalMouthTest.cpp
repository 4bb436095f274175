// The keeper's challenge test: how near an opponent holding the ball must be
// for the keeper to go for him, by the way the holder faces.
#include "game/keeper/GKGoalMouth.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

class GKGoalMouthTest : public ::testing::Test {
protected:
    ActionScene scene;
    Footballer *keeper = nullptr;
    Footballer *holder = nullptr;
    void SetUp() override
    {
        Possession_Init();
        keeper = ActionScene::Man(0, 0);
        holder = ActionScene::Man(1, 9);
        ActionScene::Place(keeper, -50.0f, 0.0f, 0.0f);
    }
    // The holder `distance` m from the keeper along +x with the ball at his
    // feet, ending his animation turned `turn` radians away from the keeper.
    int Test(float distance, float turn)
    {
        ActionScene::Place(holder, -50.0f + distance, 0.0f, kPi);
        Footballer_SetEndHeading(holder, kPi + turn);
        Possession_GiveBallTo(holder);
        MatchEntities_GetBall()->position = Vector4{-50.0f + distance, 0.1f, 0.0f, 1};
        return GKGoalMouth_CanChallengeHolder(0);
    }
};

TEST_F(GKGoalMouthTest, DistanceByTheWayTheHolderFaces)
{
    const struct {
        float distance, turn;
        int expected;
    } cases[] = {
        {2.85f, 0.0f, 1},          // facing the keeper: up to 2.9 m
        {2.95f, 0.0f, 0},
        {2.1f, kPi * 0.3f, 1},     // side-on: 2.175 m
        {2.25f, kPi * 0.3f, 0},
        {1.4f, kPi * 0.6f, 1},     // more than half turned: 1.45 m
        {1.5f, kPi * 0.6f, 0},
        {0.5f, kPi * 0.9f, 0},     // turned away: never
        {0.5f, kPi, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(Test(c.distance, c.turn), c.expected) << c.distance << " " << c.turn;
}

TEST_F(GKGoalMouthTest, LooseBallOrATeamMatesBallMayBeChallenged)
{
    Possession_ClearHolder();
    MatchEntities_GetBall()->position = Vector4{0, 0.1f, 0, 1};
    EXPECT_EQ(GKGoalMouth_CanChallengeHolder(0), 1);
    Footballer *mate = ActionScene::Man(0, 4);
    ActionScene::Place(mate, 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(mate);
    EXPECT_EQ(GKGoalMouth_CanChallengeHolder(0), 1);
}

} // namespace

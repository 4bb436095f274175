// The keeper's challenge test: how near an opponent holding the ball must be
// for the keeper to go for him, by the way the holder faces; and when a
// running rush is aimed again.
#include "game/characters/ManAnim.h"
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

namespace {

// A running rush is re-aimed only when the attacker's sector, speed class
// or animation changes (or the keeper's animation ends); cleared, it is
// built afresh. The speed class follows the attacker's animation.
TEST_F(GKGoalMouthTest, ARushIsReaimedOnlyWhenTheAttackerChanges)
{
    GKGoalMouth_SetRushConstants(1.0f, 4.2f, 0.84f);
    GKGoalMouth_ClearRush(0);
    ActionScene::Place(holder, -38.0f, 0.0f, kPi);
    Footballer_SetEndHeadingSector(holder, 12);
    Man *man = Footballer_GetMan(keeper);
    ASSERT_EQ(ManAnim_Play(man, MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STEP), nullptr), 1);
    ASSERT_FALSE(ManAnim_IsFinishing(man)) << "the keeper mid-animation";
    int changed = -1;
    Vector4 target{}, look{}, velocity{};
    auto Update = [&] {
        GKGoalMouth_UpdateRush(0, 9, &changed, &target, &look, &velocity);
        return changed;
    };
    EXPECT_EQ(Update(), 1) << "a new rush";
    EXPECT_EQ(Update(), 0) << "the same attacker running the same way";
    Footballer_SetEndHeadingSector(holder, 11);
    EXPECT_EQ(Update(), 1) << "another sector";
    EXPECT_EQ(Update(), 0);
    ASSERT_EQ(ManAnim_Play(Footballer_GetMan(holder), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_TURN), nullptr), 1);
    ActionScene::AnimStep(holder);
    ASSERT_EQ(ManAnim_GetAnimId(Footballer_GetMan(holder)), ActionScene::Anim(ACTIONBANK_TURN));
    EXPECT_EQ(Update(), 1) << "another animation of the attacker's";
    EXPECT_EQ(Update(), 0);
    // A keeper at the end of his animation is aimed afresh each frame.
    for (int i = 0; i < 40 && !ManAnim_IsFinishing(man); i++) ActionScene::AnimStep(keeper);
    ASSERT_TRUE(ManAnim_IsFinishing(man));
    EXPECT_EQ(Update(), 1) << "a finishing keeper";
    EXPECT_EQ(Update(), 1) << "still finishing";
    ASSERT_EQ(ManAnim_Play(man, MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STEP), nullptr), 1);
    ActionScene::AnimStep(keeper);
    ASSERT_FALSE(ManAnim_IsFinishing(man));
    EXPECT_EQ(Update(), 0) << "on his next animation the rush holds";
    GKGoalMouth_ClearRush(0);
    EXPECT_EQ(Update(), 1) << "cleared";
}

} // namespace

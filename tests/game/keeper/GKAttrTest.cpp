// The shot situation: the goal-line crossing and its classes, a path that
// stays on the pitch, a ball in the other half, and the keeper's frames.
#include "game/actions/ActionAnimData.h"
#include "game/actions/AnimProp.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GKAttrTest : public ::testing::Test {
protected:
    ActionScene scene{true};
    int sign = 1;
    float r = 0.11f;
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        AnimProp_Init();
        ActionAnimData_Init();
        GKShotWatch_Init();
        GKAttr_Init();
        Possession_Init();
        sign = MatchEntities_GetAttackSign(0);
        r = Ball_GetRadius();
        // Team 0's keeper on his line, facing up the pitch.
        ActionScene::Place(ActionScene::Man(0, 0), -sign * 51.5f, 0.0f, sign > 0 ? 0.0f : 3.1415927f);
    }
    // A ball struck from x (in team 0's own half) toward its goal line.
    void Strike(float fromX, float vy, float vz, float speed = 1.2f, float y = -1.0f)
    {
        ActionScene::LaunchBall(Vector4{-sign * fromX, y < 0.0f ? r : y, 0.0f, 1.0f},
                                Vector4{-sign * speed, vy, vz, 0.0f});
    }
};

TEST_F(GKAttrTest, CrossingClasses)
{
    const struct {
        float y, z;
        int onTarget, over, wideLow;
    } cases[] = {
        {1.0f, 0.0f, 1, 0, 0},  // in the goal
        {3.0f, 3.0f, 1, 1, 0},  // on target and just over at once
        {4.0f, 0.0f, 1, 1, 0},
        {5.0f, 0.0f, 0, 0, 0},  // well over
        {0.5f, 4.5f, 0, 0, 1},  // just wide and low
        {1.5f, 4.5f, 0, 0, 0},  // just wide, middle height
        {3.0f, 4.5f, 0, 1, 0},  // just wide and high
        {0.5f, 8.0f, 0, 0, 0},  // well wide
    };
    for (const auto &c : cases) {
        KeeperShotSituation s{};
        const Vector4 at{52.46f, c.y, c.z, 1.0f};
        GKAttr_ClassifyCrossing(&s, &at);
        EXPECT_EQ(s.shotOnTarget, c.onTarget) << c.y << " " << c.z;
        EXPECT_EQ(s.overBar, c.over) << c.y << " " << c.z;
        EXPECT_EQ(s.wideLow, c.wideLow) << c.y << " " << c.z;
    }
}

TEST_F(GKAttrTest, AShotAtGoalCrossesOnTarget)
{
    Strike(40.0f, 0.05f, 0.0f);
    GKAttr_Update();
    const KeeperShotSituation *s = GKAttr_GetSituation(0);
    EXPECT_EQ(s->pathEndsOnPitch, 0);
    EXPECT_EQ(GKAttr_PathLeavesPitch(0), 1);
    EXPECT_EQ(s->shotOnTarget, 1);
    EXPECT_EQ(s->pathNearGoal, 1);
    EXPECT_EQ(s->ballInFront, 1);
    EXPECT_EQ(s->reachAsFacing, 1);
    const Vector4 c = GKAttr_GetDebugCrossing();
    EXPECT_NEAR(std::fabs(c.x), 52.46f, 1e-3f);
    EXPECT_NEAR(c.z, 0.0f, 0.01f);
    // The other team's record: the ball is in its attacking half.
    const KeeperShotSituation *other = GKAttr_GetSituation(1);
    EXPECT_EQ(other->shotOnTarget | other->pathNearGoal | other->reachAsFacing | other->ballInFront, 0);
}

TEST_F(GKAttrTest, AShotWideOfThePost)
{
    Strike(40.0f, 0.02f, 0.3f * 1.2f / 12.46f * 4.8f / 0.3f);
    GKAttr_Update();
    EXPECT_EQ(GKAttr_GetShotOnTarget(0), 0);
    EXPECT_EQ(GKAttr_GetWideLow(0) | GKAttr_GetOverBar(0), 1);
}

TEST_F(GKAttrTest, APathThatStaysOnThePitchHasNoCrossing)
{
    Strike(20.0f, 0.0f, 0.0f, 0.2f);
    GKAttr_Update();
    EXPECT_EQ(GKAttr_GetSituation(0)->pathEndsOnPitch, 1);
    EXPECT_EQ(GKAttr_GetShotOnTarget(0), 0);
    EXPECT_EQ(GKAttr_GetOverBar(0) | GKAttr_GetWideLow(0), 0);
    Vector4 c;
    int ends = 0;
    EXPECT_EQ(GKAttr_FindGoalLineCrossing(&c, &ends), 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(GKAttrTest, BallInTheOtherHalfClearsEverything)
{
    Strike(40.0f, 0.05f, 0.0f);
    GKAttr_Update();
    ASSERT_EQ(GKAttr_GetShotOnTarget(0), 1);
    ActionScene::LaunchBall(Vector4{sign * 10.0f, r, 0.0f, 1.0f}, Vector4{-sign * 1.2f, 0.0f, 0.0f, 0.0f});
    GKAttr_Update();
    const KeeperShotSituation *s = GKAttr_GetSituation(0);
    const int32_t *w = &s->pathNearGoal;
    for (int i = 0; i < 11; i++) EXPECT_EQ(w[i], 0) << i;
    Strike(40.0f, 0.05f, 0.0f);
    GKAttr_Update();
    GKAttr_OnRestart();
    EXPECT_EQ(GKAttr_GetShotOnTarget(0), 0);
}

TEST_F(GKAttrTest, ReachBoxAndKeeperFrames)
{
    KeeperReachBox box;
    GKAttr_GetReachBox(&box);
    EXPECT_GT(box.maxX, box.minX);
    EXPECT_GT(box.maxY, box.minY);
    EXPECT_GT(box.maxAbsZ, 0.0f);
    EXPECT_LT(box.minY, r) << "a ball rolling along the ground is within reach";
    const Vector4 inside{0.5f * (box.maxX + box.minX), 0.5f * (box.maxY + box.minY), 0.0f, 1.0f};
    EXPECT_EQ(GKAttr_IsInReachBox(&inside), 1);
    const Vector4 atMax{box.maxX, inside.y, 0.0f, 1.0f}, atMin{box.minX, inside.y, 0.0f, 1.0f};
    EXPECT_EQ(GKAttr_IsInBox(&atMax, &box), 0);
    EXPECT_EQ(GKAttr_IsInBox(&atMin, &box), 1);
    // Facing +z (heading pi/2): a point 1 m along +z is 1 m ahead.
    Matrix m;
    GKAttr_FrameForHeading(&m, 1.5707964f);
    Vector4 p{3.0f, 0.5f, 1.0f, 1.0f};
    const Vector4 origin{3.0f, 0.0f, 0.0f, 1.0f};
    GKAttr_ToLocal(&p, &origin, &m);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.5f, 1e-6f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
}

} // namespace

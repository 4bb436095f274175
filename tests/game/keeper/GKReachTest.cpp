// The reach table's test and categories on the generated animation set.
// (Attribute-driven scaling is checked on a real match's keepers in
// KeeperMatchTest.)
#include "game/actions/ActionAnimData.h"
#include "game/actions/AnimProp.h"
#include "game/common/Tweak.h"
#include "game/keeper/GKReach.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

class GKReachTest : public ::testing::Test {
protected:
    ActionScene scene{true};
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        AnimProp_Init();
        ActionAnimData_Init();
        GKReach_Init();
    }
    // A save with a box of some extent on every axis. The keepers of this
    // fixture have no attribute records, so the scaled boxes may be flat
    // on the ground plane: then a scaled save with height to its box.
    static int WideSave()
    {
        for (int i = 0; i < GKREACH_SAVES; i++) {
            const ActionAnimData *r = GKReach_GetRecord(0, i);
            if (r->highCorner.x - r->lowCorner.x > 0.01f && r->highCorner.z - r->lowCorner.z > 0.01f &&
                r->highCorner.y - r->lowCorner.y > 0.01f)
                return i;
        }
        for (int i = 0; i < GKREACH_SAVES; i++) {
            const ActionAnimData *r = GKReach_GetRecord(0, i);
            const int id = AnimProp_GetKeeperSaveList()[i].animId;
            if (GKReach_GetCategory(id) != GKREACH_CATEGORY_NONE && r->highCorner.y - r->lowCorner.y > 0.01f)
                return i;
        }
        return -1;
    }
};

TEST_F(GKReachTest, CategoriesInTheirOrder)
{
    const struct {
        int id, category;
    } cases[] = {{1826, GKREACH_CATEGORY_1}, {1832, GKREACH_CATEGORY_1}, {1458, GKREACH_CATEGORY_1},
                 {402, GKREACH_CATEGORY_0},  {1414, GKREACH_CATEGORY_0}, {1461, GKREACH_CATEGORY_2},
                 {1820, GKREACH_CATEGORY_2}, {1808, GKREACH_CATEGORY_3}, {481, GKREACH_CATEGORY_3},
                 {1487, GKREACH_CATEGORY_NONE}};
    for (const auto &c : cases) EXPECT_EQ(GKReach_GetCategory(c.id), c.category) << c.id;
    EXPECT_EQ(GKReach_IsInitialised(), 1);
    EXPECT_EQ(GKReach_IsReady(), 1);
}

TEST_F(GKReachTest, UnscaledSaveKeepsItsAnimationRecord)
{
    ActionAnimData own;
    ActionAnimData_Get(1487, &own);
    const ActionAnimData *r = GKReach_GetRecord(0, 0);
    EXPECT_EQ(r->highFactorX, own.highFactorX);
    EXPECT_EQ(r->highFactorZ, own.highFactorZ);
}

TEST_F(GKReachTest, PointsOnTheCornersAreNotClampedOnEitherSide)
{
    const int i = WideSave();
    ASSERT_GE(i, 0);
    const ActionAnimData *r = GKReach_GetRecord(1, i);
    EXPECT_GE(r->highCorner.z, 0.0f);
    EXPECT_GE(r->lowCorner.z, 0.0f);
    for (float side : {1.0f, -1.0f}) {
        Vector4 hi{r->highCorner.x, r->highCorner.y, side * r->highCorner.z, 1.0f};
        EXPECT_EQ(GKReach_Test(1, i, GKREACH_AXES_ALL, &hi), 0) << side;
        Vector4 lo{r->lowCorner.x, r->lowCorner.y, side * r->lowCorner.z, 1.0f};
        EXPECT_EQ(GKReach_Test(1, i, GKREACH_AXES_ALL, &lo), 0) << side;
        // Beyond the far corner sideways: clamped back onto it, on its side.
        Vector4 out{r->highCorner.x, r->highCorner.y, side * (r->highCorner.z + 1.0f), 1.0f};
        EXPECT_EQ(GKReach_Test(1, i, GKREACH_AXES_ALL, &out), 1) << side;
        EXPECT_FLOAT_EQ(out.z, side * r->highCorner.z);
        // An axis left out of the test is never clamped.
        Vector4 high{r->highCorner.x, r->highCorner.y + 5.0f, 0.0f, 1.0f};
        EXPECT_EQ(GKReach_Test(1, i, GKREACH_AXIS_X | GKREACH_AXIS_Z, &high), 0);
        EXPECT_EQ(high.y, r->highCorner.y + 5.0f);
    }
    Vector4 p{0, 0, 0, 1};
    EXPECT_EQ(GKReach_Test(2, i, GKREACH_AXES_ALL, &p), 0);
    EXPECT_EQ(GKReach_Test(0, GKREACH_SAVES, GKREACH_AXES_ALL, &p), 0);
}

TEST_F(GKReachTest, RebuildFollowsTheShotStoppingLevel)
{
    const int i = WideSave();
    ASSERT_GE(i, 0);
    const float before = GKReach_GetRecord(0, i)->highFactorX;
    const float saved = g_tweak.shotStoppingLevel;
    g_tweak.shotStoppingLevel = 3.0f;
    Tweak_OnShotStoppingLevel(); // the tweak's change handler rebuilds
    const float after = GKReach_GetRecord(0, i)->highFactorX;
    g_tweak.shotStoppingLevel = saved;
    GKReach_Rebuild();
    EXPECT_GE(after, before);
    EXPECT_EQ(GKReach_GetRecord(0, i)->highFactorX, before);
}

} // namespace

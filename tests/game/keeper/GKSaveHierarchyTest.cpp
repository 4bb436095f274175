// The ranked save hierarchy: ranks from the table, the rank choice with its
// random spread, the distance choice's masks at the squared-distance bounds,
// and the class map.
#include "Core/system/CRand.h"
#include "game/actions/AnimProp.h"
#include "game/keeper/GKSaveHierarchy.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class GKSaveHierarchyTest : public ::testing::Test {
protected:
    ActionScene scene{true};
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        AnimProp_Init();
        GKSaveHierarchy_Init();
        Possession_Init();
    }
    // A holder at the origin and the ball at a ground distance from him.
    static void HolderWithBallAt(float d)
    {
        Footballer *f = ActionScene::Man(1, 5);
        ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
        Possession_GiveBallTo(f);
        const Vector4 at{d, Ball_GetRadius(), 0.0f, 1.0f};
        Ball_Place(MatchEntities_GetBall(), &at);
    }
};

TEST_F(GKSaveHierarchyTest, RanksAreLevelPlusFiveSublevels)
{
    EXPECT_EQ(GKSaveHierarchy_IsInitialised(), 1);
    const struct {
        int index, rank;
    } cases[] = {{0, 0}, {5, 6}, {7, 5}, {26, 3}, {36, 12}, {45, 19}, {51, 10}, {55, 14}};
    for (const auto &c : cases) EXPECT_EQ(GKSaveHierarchy_GetRank(c.index), c.rank) << c.index;
    EXPECT_EQ(GKSaveHierarchy_GetRank(56), -1);
    // The hierarchy and the save list hold the same id at each index.
    KeeperSaveList list;
    AnimProp_CopyKeeperSaveList(&list);
    for (int i = 0; i < GKSAVEHIERARCHY_ENTRIES; i++) EXPECT_EQ(GKSaveHierarchy_GetEntry(i)->animId, list.animIds[i]);
    GKSaveHierarchy_DeInit();
    EXPECT_EQ(GKSaveHierarchy_IsInitialised(), 0);
    EXPECT_EQ(GKSaveHierarchy_IsBalanced(), 1);
}

TEST_F(GKSaveHierarchyTest, RankChoiceSpreadsOnlyAmongEqualRanks)
{
    float rank = -1.0f;
    EXPECT_EQ(GKSaveHierarchy_ChooseByRank(nullptr, 0, &rank), -1);
    // One entry: chosen without a draw.
    const int one[] = {45};
    CRand_Seed(77);
    const uint32_t before = CRand_GetState();
    EXPECT_EQ(GKSaveHierarchy_ChooseByRank(one, 1, &rank), 45);
    EXPECT_EQ(CRand_GetState(), before);
    EXPECT_EQ(rank, 19.0f);
    // Rank 19 against rank 1: the spread below 1 never lets the worse win.
    const int mixed[] = {45, 3, 36};
    std::set<int> equal;
    for (uint32_t seed = 1; seed < 200; seed++) {
        CRand_Seed(seed);
        EXPECT_EQ(GKSaveHierarchy_ChooseByRank(mixed, 3, &rank), 3);
        EXPECT_EQ(rank, 1.0f) << "the rank without its random part";
        // Entries 1, 2 and 3 share rank 1: the draw decides.
        const int same[] = {1, 2, 3};
        equal.insert(GKSaveHierarchy_ChooseByRank(same, 3, nullptr));
    }
    EXPECT_EQ(equal.size(), 3u);
}

TEST_F(GKSaveHierarchyTest, DistanceMaskAtItsBounds)
{
    const struct {
        float d2;
        int mask;
    } cases[] = {{0.0f, 12}, {0.16f, 12}, {0.17f, 14}, {0.25f, 14}, {0.3f, 14},
                 {0.3001f, 6}, {0.36f, 6}, {0.42f, 6}, {0.4201f, 2}, {4.0f, 2}};
    for (const auto &c : cases) EXPECT_EQ(GKSaveHierarchy_DistanceMask(c.d2), c.mask) << c.d2;
}

TEST_F(GKSaveHierarchyTest, DistanceChoiceKeepsToTheMask)
{
    // 28 is 1402 (mask 8), 4 is 1802 (mask 2), 1 is 1808 (mask 1).
    const int entries[] = {1, 4, 28};
    HolderWithBallAt(0.5f); // d2 0.25: masks 8, 4 and 2 all fit; 1402 ranks 14, 1802 ranks 1
    EXPECT_EQ(GKSaveHierarchy_ChooseByDistance(entries, 3, nullptr), 4);
    HolderWithBallAt(0.4f); // d2 0.16: no mask-2 entry
    EXPECT_EQ(GKSaveHierarchy_ChooseByDistance(entries, 3, nullptr), 28);
    HolderWithBallAt(0.6f); // d2 0.36: no mask-8 entry
    EXPECT_EQ(GKSaveHierarchy_ChooseByDistance(entries, 3, nullptr), 4);
    // A single entry still has to fit; mask 1 never does.
    const int never[] = {1};
    EXPECT_EQ(GKSaveHierarchy_ChooseByDistance(never, 1, nullptr), -1);
    EXPECT_EQ(GKSaveHierarchy_Choose(never, 1, nullptr, 0), 1);
}

TEST_F(GKSaveHierarchyTest, ClassMap)
{
    const struct {
        int index, cls;
    } cases[] = {{0, GKSAVECLASS_STRAIGHT}, {1, GKSAVECLASS_RIGHT},    {3, GKSAVECLASS_LEFT}, {9, GKSAVECLASS_RIGHT},
                 {11, GKSAVECLASS_LEFT},    {12, GKSAVECLASS_STRAIGHT}, {56, GKSAVECLASS_OTHER}, {-1, GKSAVECLASS_OTHER}};
    for (const auto &c : cases) EXPECT_EQ(GKSaveHierarchy_GetClass(c.index), c.cls) << c.index;
    for (int i = 0; i < GKSAVEHIERARCHY_ENTRIES; i++)
        EXPECT_EQ(GKSaveHierarchy_GetProperty67(i), AnimProp_Flag67(GKSaveHierarchy_GetEntry(i)->animId));
}

// The side table gives every entry the side the table class named before:
// classes 0 and 1 right, 4 and 5 straight, 2, 3 and 6 left, any other none.
TEST_F(GKSaveHierarchyTest, ClassMapCoversEveryEntry)
{
    for (int i = 0; i < GKSAVEHIERARCHY_ENTRIES; i++) {
        int expected;
        switch (GKSaveHierarchy_GetEntry(i)->tableClass) {
        case 0: case 1: expected = GKSAVECLASS_RIGHT; break;
        case 4: case 5: expected = GKSAVECLASS_STRAIGHT; break;
        case 2: case 3: case 6: expected = GKSAVECLASS_LEFT; break;
        default: expected = GKSAVECLASS_OTHER; break;
        }
        EXPECT_EQ(GKSaveHierarchy_GetClass(i), expected) << i;
    }
}

} // namespace

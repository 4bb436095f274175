// The rules of the keeper's penalty dive: the goal mouth's cells and zones,
// the guess with and without an extra man, the save roll, the list picks
// and the mirroring by the zone's side; and the hand-over of code 241.
#include "Core/system/CRand.h"
#include "Core/system/Random.h"
#include "game/actions/ActionChain.h"
#include "game/common/Tweak.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKPenaltyDive.h"
#include "game/match/ActionPlan.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

TEST(GKPenaltyDiveTest, CrossingsFallIntoCellsAndZones)
{
    const struct {
        const char *name;
        float z, height;
        int kickingSign;
        int zone;
    } cases[] = {
        {"centre low", 0.3f, 0.2f, -1, 6},
        {"centre middle", -1.0f, 1.0f, -1, 7},
        {"centre high", 1.2f, 2.4f, -1, 8},
        {"negative side low", -2.0f, 0.5f, -1, 0},
        {"negative side high, by the post", -3.72f, 2.5f, -1, 2},
        {"positive side middle", 3.0f, 1.2f, -1, 4},
        {"positive side flipped for a team attacking +x", 3.0f, 1.2f, 1, 1},
        {"negative side flipped", -2.0f, 0.5f, 1, 3},
        {"wide of the post", 3.73f, 1.0f, -1, GKPENALTYZONE_NONE},
        {"over the bar", 0.5f, 2.51f, -1, GKPENALTYZONE_NONE},
        {"row edge 1.24 is row 1", 1.24f, 0.1f, -1, 3},
        {"column edge 0.8333 is column 1", -1.5f, 0.8333334f, -1, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GKPenaltyDive_ClassifyCrossing(c.z, c.height, c.kickingSign), c.zone) << c.name;
    EXPECT_EQ(GKPenaltyDive_ZoneOf(2, 0, 0), GKPENALTYZONE_NONE);
    EXPECT_EQ(GKPenaltyDive_ZoneOf(0, 3, 0), GKPENALTYZONE_NONE);
}

TEST(GKPenaltyDiveTest, ZonesGoBackToCells)
{
    const struct {
        int zone, row, column;
    } cases[] = {{0, 2, 0}, {2, 2, 2}, {4, 2, 1}, {5, 2, 2}, {6, 0, 0}, {8, 0, 2}};
    for (const auto &c : cases) {
        int row = -1, column = -1;
        GKPenaltyDive_ZoneToCell(c.zone, &row, &column);
        EXPECT_EQ(row, c.row) << c.zone;
        EXPECT_EQ(column, c.column) << c.zone;
    }
}

TEST(GKPenaltyDiveTest, GuessRules)
{
    const struct {
        const char *name;
        int keeper, shot, extraMan;
        int right, keeperAfter;
    } cases[] = {
        {"same zone", 4, 4, 0, 1, 4},
        {"side guess covers its low shot", 1, 0, 0, 1, 0},
        {"side guess covers its low shot, other side", 5, 3, 0, 1, 3},
        {"with an extra man only the same zone", 1, 0, 1, 0, 1},
        {"other side", 3, 0, 0, 0, 3},
        {"low guess does not cover a high shot", 0, 2, 0, 0, 0},
        {"centre low and middle match", 7, 6, 1, 1, 6},
        {"centre middle and low match", 6, 7, 0, 1, 7},
        {"centre high needs its own zone", 7, 8, 0, 0, 7},
        {"no guess", GKPENALTYZONE_NONE, 4, 0, 0, GKPENALTYZONE_NONE},
    };
    for (const auto &c : cases) {
        int keeper = c.keeper;
        EXPECT_EQ(GKPenaltyDive_IsGuessRight(&keeper, c.shot, c.extraMan), c.right) << c.name;
        EXPECT_EQ(keeper, c.keeperAfter) << c.name;
    }
}

TEST(GKPenaltyDiveTest, SaveRollInAShootOutGoesByPower)
{
    EXPECT_EQ(GKPenaltyDive_RollSave(1, 0.19f, 0.0f), 1);
    EXPECT_EQ(GKPenaltyDive_RollSave(1, 0.2f, 100.0f), 0);
}

TEST(GKPenaltyDiveTest, SaveRollChanceFallsWithPower)
{
    // Rating 80: 40 % at full power, 80 % at none.
    const struct {
        float power, chance;
    } cases[] = {{1.0f, 0.4f}, {0.0f, 0.8f}};
    for (const auto &c : cases) {
        CRand_Seed(12345);
        int reached = 0;
        const int n = 4000;
        for (int i = 0; i < n; i++) reached += GKPenaltyDive_RollSave(0, c.power, 80.0f);
        EXPECT_NEAR((float)reached / n, c.chance, 0.03f) << c.power;
    }
    // Rating 100 with no power always reaches.
    for (int i = 0; i < 50; i++) EXPECT_EQ(GKPenaltyDive_RollSave(0, 0.0f, 100.0f), 1);
}

TEST(GKPenaltyDiveTest, RatingIsAttribute13OrTheSimpleAverage)
{
    ActionScene scene;
    const int saved = g_tweak.simpleGk;
    g_tweak.simpleGk = 0;
    EXPECT_FLOAT_EQ(GKPenaltyDive_GetRating(1), (float)MatchPlayer_GetAttribute(1, 0, 13));
    g_tweak.simpleGk = 1;
    const float avg = (float)(MatchPlayer_GetAttribute(1, 0, 13) + MatchPlayer_GetAttribute(1, 0, 14) +
                              MatchPlayer_GetAttribute(1, 0, 16) + MatchPlayer_GetAttribute(1, 0, 17)) /
                      4.0f;
    EXPECT_FLOAT_EQ(GKPenaltyDive_GetRating(1), avg);
    g_tweak.simpleGk = saved;
    EXPECT_FLOAT_EQ(GKPenaltyDive_GetRating(2), 0.0f);
}

TEST(GKPenaltyDiveTest, ListPicksStayBeforeTheEndMark)
{
    ActionScene scene; // the heap the generators live on
    RandomParams p{};
    Random_GetDefaults(&p);
    Random_Init(&p);
    Random_Seed(0, 4242);
    const int32_t empty[] = {-1, 1805, 1802};
    EXPECT_EQ(GKPenaltyDive_PickFromList(empty, 3), GKPENALTYDIVE_EMPTY_LIST_ANIM);
    EXPECT_EQ(GKPenaltyDive_PickFromList(nullptr, 3), GKPENALTYDIVE_EMPTY_LIST_ANIM);
    const int32_t *missed2 = GKPenaltyDive_GetMissedList(2);
    bool seen[3] = {};
    for (int i = 0; i < 200; i++) {
        const int a = GKPenaltyDive_PickFromList(missed2, GKPENALTYDIVE_MISSED_LIST);
        ASSERT_TRUE(a == 481 || a == 445 || a == 405) << a;
        seen[a == 481 ? 0 : a == 445 ? 1 : 2] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    for (int i = 0; i < 50; i++) {
        const int a = GKPenaltyDive_PickFromList(GKPenaltyDive_GetReachedList(0), GKPENALTYDIVE_REACHED_LIST);
        EXPECT_TRUE(a == 1805 || a == 1802) << a;
    }
    EXPECT_EQ(GKPenaltyDive_PickFromList(GKPenaltyDive_GetReachedList(8), GKPENALTYDIVE_REACHED_LIST), 1464);
    EXPECT_EQ(GKPenaltyDive_GetReachedList(9), nullptr);
}

TEST(GKPenaltyDiveTest, CellOffsets)
{
    const struct {
        int cell;
        float z, h;
    } cases[] = {{0, 0, 0}, {2, 0, 0}, {3, -0.5f, 0}, {5, -0.5f, 1.0f}, {7, -1.0f, 0}, {8, -1.0f, 1.0f}, {9, 0, 0}};
    for (const auto &c : cases) {
        float z = 9, h = 9;
        GKPenaltyDive_GetCellOffset(c.cell, &z, &h);
        EXPECT_FLOAT_EQ(z, c.z) << c.cell;
        EXPECT_FLOAT_EQ(h, c.h) << c.cell;
    }
}

TEST(GKPenaltyDiveTest, MirroringByTheZonesSide)
{
    const struct {
        int contactSide, zone, mirrored;
    } cases[] = {
        {GKPENALTYSIDE_B, 4, 0}, {GKPENALTYSIDE_A, 4, 1}, {GKPENALTYSIDE_A, 1, 0},
        {GKPENALTYSIDE_B, 0, 1}, {GKPENALTYSIDE_A, 7, 0}, {GKPENALTYSIDE_B, 8, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GKPenaltyDive_NeedsMirror(c.contactSide, c.zone), c.mirrored) << c.contactSide << " " << c.zone;
}

TEST(GKPenaltyDiveTest, TakeChainHandsOverAndClearsTheModeBit)
{
    ActionScene scene;
    ActionPlan plan{};
    plan.flags = 0xffff;
    plan.chain.count = 3;
    GKPenaltyDive_TakeChain(&plan, ActionScene::Man(1, 0));
    EXPECT_EQ(plan.chain.count, 0);
    EXPECT_EQ(plan.flags & ACTIONPLAN_HAS_MODE, 0);
    EXPECT_EQ(plan.flags & ACTIONPLAN_KEEP_CHAIN, ACTIONPLAN_KEEP_CHAIN);
}

} // namespace

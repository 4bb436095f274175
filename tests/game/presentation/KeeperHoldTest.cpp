// The goalkeeper's holding animations: posture and direction classes, the
// pair table and its sides, and action 253's choice between standing and
// turning.
#include "game/presentation/KeeperHold.h"

#include "game/match/Angle.h"

#include <gtest/gtest.h>

namespace {

constexpr float kDeg = 0.017453292f;

TEST(KeeperHoldTest, PostureClassesOfTheHoldingAnimations)
{
    const struct {
        int anim, cls;
    } cases[] = {{1420, 1}, {1421, 1}, {1429, 1}, {1430, 1}, {1423, 2}, {1424, 2}, {1426, 3},
                 {1427, 3}, {1431, 3}, {1432, 3}, {483, 0},  {1422, 0}, {1425, 0}, {1428, 0}};
    for (const auto &c : cases) EXPECT_EQ(KeeperHold_PostureClass(c.anim), c.cls) << c.anim;
}

TEST(KeeperHoldTest, DirectionClassBySectorAttackAndGoalLine)
{
    const struct {
        int sector, has, sign;
        float x;
        int cls;
    } cases[] = {
        {4, 0, 1, 0.0f, 0},       // no direction
        {2, 1, 1, 0.0f, 1},       {6, 1, 1, 0.0f, 1},   {4, 1, -1, 0.0f, 2},
        {10, 1, 1, 0.0f, 2},      {14, 1, -1, 0.0f, 1}, {0, 1, 1, 0.0f, 3},
        {8, 1, -1, 0.0f, 3},      {1, 1, 1, 0.0f, 3},   {15, 1, 1, 0.0f, 3},
        {10, 1, 1, -52.5f, 0},    // behind his goal line: never class 2
        {4, 1, -1, 53.0f, 0},     {10, 1, 1, -52.4f, 2}, {2, 1, 1, -53.0f, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeeperHold_DirectionClass(c.sector, c.has, c.sign, c.x), c.cls)
            << c.sector << " " << c.has << " " << c.sign << " " << c.x;
}

TEST(KeeperHoldTest, PairTableAndStartingSide)
{
    const KeeperHoldPair *standing = KeeperHold_GetPair(8);
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->animA, KEEPERHOLD_ANIM_STANDING);
    EXPECT_EQ(standing->mirrorB, 1);
    const KeeperHoldPair *first = KeeperHold_GetPair(0);
    EXPECT_EQ(first->animA, 1035);
    EXPECT_EQ(first->animB, 1036);
    EXPECT_EQ(first->sideWord, 1);
    EXPECT_EQ(KeeperHold_GetPair(13)->animA, 1031);
    EXPECT_EQ(KeeperHold_GetPair(14), nullptr);
    EXPECT_EQ(KeeperHold_GetPair(-1), nullptr);
    // Mirrored: side A for values 0 and 2; not mirrored: side A for 1 and 2.
    const int sides[2][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    for (int mirrored = 0; mirrored < 2; mirrored++)
        for (int v = 0; v < 4; v++) EXPECT_EQ(KeeperHold_StartSide(mirrored, v), sides[mirrored][v]) << mirrored << " " << v;
}

TEST(KeeperHoldTest, TurnOnTheSpotStandsWhenFacingTheTargetElseTurns)
{
    const float target = Angle_FromSector(4); // +x
    const struct {
        float heading;
        int stands;
    } cases[] = {
        {target, 1},
        {target + 0.9f * kDeg, 1},   // within a degree
        {target - 0.9f * kDeg, 1},
        {target - 60.0f * kDeg, 1},  // negative side within 90 degrees
        {target + 4.0f * kDeg, 1},   // positive, below 5 degrees
        {target + 10.0f * kDeg, 0},  // positive, past 5 degrees
        {target - 100.0f * kDeg, 0}, // past 90 degrees
        {target + 170.0f * kDeg, 0},
    };
    for (const auto &c : cases) {
        float turn = 0.0f;
        EXPECT_EQ(KeeperHold_FacesTarget(c.heading, 4, &turn), c.stands) << c.heading / kDeg;
        if (!c.stands) {
            EXPECT_NEAR(c.heading + turn, target, 1e-4f) << "the turn brings him round";
        }
    }
}

} // namespace

/*
 * Checks a table of 16 sectors round one man, each holding the free distance to the nearest
 * opponent, his slot, and near, mid and far flags. Most tests put man 5 of side 0 at the origin
 * and opponents at polar positions, build a local table and read its sectors. Sector 4 is centred
 * on +x, and the index falls as the angle grows. The last test reads the shared table instead,
 * which depends on who holds the ball.
 */
#include "tests/game/ai/BrainFixture.h"

#include <cmath>

namespace {

class SpaceSectorsTest : public BrainTest {
protected:
    // Side 0's man 5 at the centre; side 1's man 4 at the distance along
    // the angle (degrees, atan2(z, x)).
    static void Opponent(float distance, float angleDeg, int slot = 4)
    {
        const float a = angleDeg * 3.14159265f / 180.0f;
        Put(1, slot, distance * std::cos(a), distance * std::sin(a));
    }
    // Any non-zero flag sets bit k for sector k, so sectors 3 and 4 give 0x18.
    static int Mask(const int32_t *flags)
    {
        int m = 0;
        for (int k = 0; k < 16; k++) m |= (flags[k] ? 1 : 0) << k;
        return m;
    }
};

} // namespace

TEST_F(SpaceSectorsTest, BandsAtTheirExactLimitsAndTheNeighbourSector)
{
    Put(0, 5, 0.0f, 0.0f);
    struct Case {
        // A limit belongs to the outer band: 6.0 is already mid and 18.0 far. At 24.0 no flag is
        // set, yet the distance and the man are still recorded.
        float d;
        int nearF, midF, farF;
    } cases[] = {{5.99f, 1, 0, 0}, {6.0f, 0, 1, 0}, {17.99f, 0, 1, 0}, {18.0f, 0, 0, 1}, {24.0f, 0, 0, 0}};
    for (const Case &c : cases) {
        Park();
        Put(0, 5, 0.0f, 0.0f);
        // 5 degrees off +x: sector 4, and sector 3 on the side of the nearer
        // boundary (the angle grows toward sector 3).
        Opponent(c.d, 5.0f);
        SpaceSectorTable t;
        SpaceSectors_Build(&t, 0, 5);
        const int both = (1 << 3) | (1 << 4);
        EXPECT_EQ(Mask(t.nearFlag), c.nearF ? both : 0) << c.d;
        EXPECT_EQ(Mask(t.midFlag), c.midF ? both : 0) << c.d;
        EXPECT_EQ(Mask(t.farFlag), c.farF ? both : 0) << c.d;
        EXPECT_NEAR(t.freeDistance[4], c.d, 1e-4f) << "nearest kept at any range";
        EXPECT_NEAR(t.freeDistance[3], c.d, 1e-4f);
        EXPECT_EQ(t.nearestOpponent[4], 4);
        EXPECT_EQ(t.freeDistance[5], 104.92f);
        EXPECT_EQ(t.nearestOpponent[5], -1);
    }
    // -5 degrees takes sector 5 instead.
    Park();
    Put(0, 5, 0.0f, 0.0f);
    Opponent(10.0f, -5.0f);
    SpaceSectorTable t;
    SpaceSectors_Build(&t, 0, 5);
    EXPECT_EQ(Mask(t.midFlag), (1 << 4) | (1 << 5));
}

TEST_F(SpaceSectorsTest, NearestOpponentWinsEachSector)
{
    Put(0, 5, 0.0f, 0.0f);
    Opponent(10.0f, 5.0f, 4);
    // The nearer man has the higher slot, so the result can't come from the lower slot winning.
    Opponent(8.0f, 2.0f, 6);
    SpaceSectorTable t;
    SpaceSectors_Build(&t, 0, 5);
    EXPECT_NEAR(t.freeDistance[4], 8.0f, 1e-4f);
    EXPECT_EQ(t.nearestOpponent[4], 6);
}

TEST_F(SpaceSectorsTest, SpreadWidensAVeryCloseOpponentToSixSectors)
{
    Put(0, 5, 0.0f, 0.0f);
    Opponent(1.5f, 5.0f); // sectors 3 and 4
    Opponent(5.0f, 180.0f, 6);
    SpaceSectorTable t;
    SpaceSectors_Build(&t, 0, 5);
    const float free12 = t.freeDistance[12];
    SpaceSectors_Spread(&t);
    // The mask drops sectors 8 to 15, where the man at 5 m sets near flags of his own.
    EXPECT_EQ(Mask(t.nearFlag) & 0x00FF, 0x7E) << "sectors 1 to 6";
    for (int k = 1; k <= 6; k++) EXPECT_EQ(t.nearestOpponent[k], 4) << k;
    EXPECT_EQ(t.freeDistance[1], 104.92f) << "free distances unchanged";
    EXPECT_EQ(t.freeDistance[12], free12);
    // He stands in sector 12 and one neighbour, so widening by two sectors each side would reach
    // both 10 and 14.
    EXPECT_EQ(t.nearFlag[10], 0) << "5 m is not spread";
    EXPECT_EQ(t.nearFlag[14], 0);
}

TEST_F(SpaceSectorsTest, SharedTableFollowsOnlyAComputerHolder)
{
    Put(0, 5, 0.0f, 0.0f);
    Opponent(3.0f, 5.0f);
    CpuHold(0, 5);
    SpaceSectors_Update();
    EXPECT_NEAR(SpaceSectors_Get()->freeDistance[4], 3.0f, 1e-4f);
    // A human takes the ball: the table keeps the last holder's values.
    ActiveMan_SetSlots(0, 1, 1);
    ActiveMan_Assign(0, 0, 5);
    ActiveMan_UpdateControlModes();
    // The move from 3 m to 9 m would show in sector 4 if the table were rebuilt.
    Opponent(9.0f, 5.0f);
    HolderWatch_Update();
    SpaceSectors_Update();
    EXPECT_NEAR(SpaceSectors_Get()->freeDistance[4], 3.0f, 1e-4f);
    SpaceSectorTable t;
    // Team 2 does not exist, and the table comes back with sector 0 at the empty distance.
    SpaceSectors_Build(&t, 2, 5);
    EXPECT_EQ(t.freeDistance[0], 104.92f);
}

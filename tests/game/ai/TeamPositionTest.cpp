#include "tests/game/ai/OffBallFixture.h"

namespace {

class TeamPositionTest : public OffBallTest {
protected:
    static void Spots()
    {
        TeamShape_UpdateSpots(0);
        TeamShape_UpdateSpots(1);
    }
    static Vector4 Target(int team, int man)
    {
        Vector4 t;
        TeamPosition_GetTarget(&t, team, man);
        return t;
    }
    static Vector4 Spot(int team, int man)
    {
        Vector4 s;
        TeamShape_GetManSpot(&s, team, man);
        return s;
    }
};

} // namespace

TEST_F(TeamPositionTest, TargetsAreSpotsAndTheKeepersTheirKeeperTarget)
{
    Spots();
    TeamPosition_Update();
    for (int t = 0; t < 2; t++)
        for (int m = 1; m < 11; m++) {
            EXPECT_FLOAT_EQ(Target(t, m).x, Spot(t, m).x) << t << " " << m;
            EXPECT_FLOAT_EQ(Target(t, m).z, Spot(t, m).z) << t << " " << m;
        }
    Vector4 keeper;
    GKPosition_GetTarget(&keeper, 1);
    EXPECT_FLOAT_EQ(Target(1, 0).x, keeper.x);
    EXPECT_FLOAT_EQ(Target(1, 0).z, keeper.z);
    // A restart keeps the targets.
    const Vector4 before = Target(0, 7);
    TeamPosition_ResetForRestart();
    EXPECT_FLOAT_EQ(Target(0, 7).x, before.x);
    TeamPosition_Init();
    EXPECT_FLOAT_EQ(Target(0, 7).x, 0.0f);
    EXPECT_FLOAT_EQ(Target(0, 7).w, 1.0f);
}

// Side 1 (attacking -x) holds the ball: its own half lies at x > 0.
TEST_F(TeamPositionTest, DepthFreezesOnlyWhenTheBallCrossesIntoTheHoldersHalf)
{
    Put(1, 5, 20.0f, 0.0f);
    PlaceBall(20.0f, 0.0f);
    Hold(1, 5);
    Spots();
    TeamPosition_Update();
    TeamPosition_Update();
    EXPECT_EQ(TeamPosition_IsFrozen(), 0) << "gained already in his own half";

    PlaceBall(3.0f, 0.0f);
    TeamPosition_Update();
    EXPECT_EQ(TeamPosition_IsFrozen(), 0);
    Vector4 before[11];
    for (int m = 1; m < 11; m++) before[m] = Target(0, m);
    PlaceBall(7.0f, 0.0f); // across the line 5 m from halfway
    Spots();
    TeamPosition_Update();
    EXPECT_EQ(TeamPosition_IsFrozen(), 1);
    for (int m = 1; m < 11; m++) {
        EXPECT_FLOAT_EQ(Target(0, m).x, before[m].x) << m << ": his depth is kept";
        EXPECT_FLOAT_EQ(Target(0, m).z, Spot(0, m).z) << m << ": his width follows the spot";
    }
    PlaceBall(15.0f, 0.0f);
    TeamPosition_Update();
    EXPECT_EQ(TeamPosition_IsFrozen(), 1) << "deeper still: the freeze holds";
    PlaceBall(3.0f, 0.0f);
    TeamPosition_Update();
    EXPECT_EQ(TeamPosition_IsFrozen(), 0) << "back out of the zone";
    PlaceBall(7.0f, 0.0f);
    TeamPosition_Update();
    EXPECT_EQ(TeamPosition_IsFrozen(), 1);
    Possession_ClearHolder();
    Possession_EndFrame();
    TeamPosition_Update();
    EXPECT_EQ(TeamPosition_IsFrozen(), 0) << "nobody holds the ball";
}

TEST_F(TeamPositionTest, TheFirstFrameAfterARestartDoesNotFreeze)
{
    // The restart clears the last ball; a holder deep in his half then is
    // no crossing (with no last free target the freeze would send every man
    // to the halfway line).
    Put(1, 5, 30.0f, 0.0f);
    PlaceBall(30.0f, 0.0f);
    Hold(1, 5);
    Spots();
    TeamPosition_ResetForRestart();
    TeamPosition_Update();
    EXPECT_EQ(TeamPosition_IsFrozen(), 0);
    for (int m = 1; m < 11; m++) EXPECT_FLOAT_EQ(Target(0, m).x, Spot(0, m).x) << m;
}

TEST_F(TeamPositionTest, OffsideSpotsArePulledBackOnlyBeyondFiveMetres)
{
    Spots();
    const Vector4 spot = Spot(0, 9);
    struct Case {
        float beyond;
        bool pulled;
    } cases[] = {{4.0f, false}, {6.0f, true}};
    for (const Case &c : cases) {
        // Side 1's second-deepest man stands `beyond` metres short of the
        // spot; side 0's man 9 stands past him (offside).
        const float line = spot.x - c.beyond;
        Put(1, 0, 52.0f, 0.0f);
        Put(1, 1, line, 10.0f);
        for (int m = 2; m < 11; m++) Put(1, m, line - 20.0f, m * 3.0f - 15.0f);
        Put(0, 9, line + 1.0f, 0.0f);
        Offside_UpdateLines();
        ASSERT_NEAR(Offside_GetLineX(0), line, 1e-3f);
        ASSERT_EQ(Offside_IsInOffsidePosition(0, 9), 1);
        TeamPosition_UpdateMan(9, 0, 1);
        EXPECT_NEAR(Target(0, 9).x, c.pulled ? line : spot.x, 1e-3f) << c.beyond;
        EXPECT_FLOAT_EQ(Target(0, 9).z, spot.z);
    }
    // Onside, the spot stands.
    Put(0, 9, spot.x - 30.0f, 0.0f);
    Offside_UpdateLines();
    TeamPosition_UpdateMan(9, 0, 1);
    EXPECT_FLOAT_EQ(Target(0, 9).x, spot.x);
}

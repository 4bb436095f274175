// The set-piece shape's runner markers: a defender the runner marking gives
// a marking point takes the marking role with that point as his target;
// when the marking ends he walks back to his spot and is free again within
// about 1.1 m of it.
#include "game/rules/SetPieceRelax.h"
#include "game/rules/SetPieceShape.h"
#include "tests/game/ai/OffBallFixture.h"

#include <cmath>

namespace {

// Side 0 has the ball at its man 5 and is awarded a corner; side 1 defends
// in a line at x = 44, its man 1 deeper so that the others may mark.
class SetPieceShapeMarkersTest : public OffBallTest {
protected:
    void SetUp() override
    {
        OffBallTest::SetUp();
        Put(1, 0, 52.0f, 0.0f);
        for (int m = 1; m < 11; m++) Put(1, m, 44.0f, m * 6.0f - 33.0f);
        Put(1, 1, 46.0f, -30.0f);
        Put(0, 5, 0.0f, 0.0f);
        Put(0, 9, 20.0f, 0.0f);
        Hold(0, 5);
        Offside_UpdateLines();
        PlayerRuns_Update();
        SetPieceRelax_Init();
        SetPieceState_SetInProgress(1);
        SetPieceState_SetTeam(0);
        SetPieceState_SetRestartType(RESTART_CORNER);
        SetPieceShape_Start(0, RESTART_CORNER);
        SetPieceShape_Begin();
    }
    void TearDown() override { SetPieceShape_End(); }
};

TEST_F(SetPieceShapeMarkersTest, MarkerTakesHisPointThenWalksBackAndIsFreed)
{
    ASSERT_EQ(SetPieceShape_IsBegun(), 1);
    const Vector4 run = V(38.0f, 6.0f);
    ASSERT_EQ(PlayerRuns_Start(9, &run, RUNPHASE_RUNNING, RUNKIND_SET_PIECE), 1);
    MarkRunners_Update();
    const int d = MarkRunners_GetRunner(9)->marker;
    ASSERT_GE(d, 1);
    Footballer_StartRun(Man(1, d));
    MarkRunners_Update();
    Vector4 mark;
    ASSERT_EQ(MarkRunners_GetMarkingPosition(&mark, 1, d), 1);

    SetPieceShape_UpdateRunnerMarkers();
    EXPECT_EQ(SetPieceShape_GetRole(1, d), SHAPEROLE_MARKING);
    EXPECT_EQ(SetPieceShape_GetAvailable(1), SHAPE_AVAILABLE_PER_TEAM - 1);
    Vector4 t{};
    ASSERT_EQ(SetPieceShape_GetManTarget(ManRef{1, d}, &t), 1);
    EXPECT_EQ(t.x, mark.x);
    EXPECT_EQ(t.z, mark.z);

    // The marking ends while he stands 3 m off his spot: he walks back.
    Vector4 spot;
    ASSERT_EQ(SetPieceRelax_GetSpot(1, d, &spot), 1);
    MarkRunners_SetSetPieceMode(0, 0);
    Put(1, d, spot.x - 3.0f, spot.z);
    SetPieceShape_UpdateRunnerMarkers();
    EXPECT_EQ(SetPieceShape_GetRole(1, d), SHAPEROLE_WALKING_BACK);
    ASSERT_EQ(SetPieceShape_GetManTarget(ManRef{1, d}, &t), 1);
    EXPECT_EQ(t.x, spot.x);
    EXPECT_EQ(t.z, spot.z);
    struct Step {
        float off;
        int role;
    } steps[] = {{1.2f, SHAPEROLE_WALKING_BACK}, {1.0f, SHAPEROLE_NONE}};
    for (const Step &s : steps) {
        Put(1, d, spot.x - s.off, spot.z);
        SetPieceShape_UpdateRunnerMarkers();
        EXPECT_EQ(SetPieceShape_GetRole(1, d), s.role) << s.off;
    }
    EXPECT_EQ(SetPieceShape_GetAvailable(1), SHAPE_AVAILABLE_PER_TEAM);
}

} // namespace

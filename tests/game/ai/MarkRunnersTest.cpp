#include "tests/game/ai/OffBallFixture.h"

#include <cmath>

namespace {

// Side 0 (attacking +x) has the ball at its man 5 on the halfway line; side
// 1 defends deep: its keeper at x = 52, its outfield men in a line at x =
// 44, so its defence line is at 44.
class MarkRunnersTest : public OffBallTest {
protected:
    void SetUp() override
    {
        OffBallTest::SetUp();
        Put(1, 0, 52.0f, 0.0f);
        for (int m = 1; m < 11; m++) Put(1, m, 44.0f, m * 6.0f - 33.0f);
        Put(0, 5, 0.0f, 0.0f);
        Hold(0, 5);
        Offside_UpdateLines();
        PlayerRuns_Update();
    }
    static void Run(int slot, float x, float z, int phase = RUNPHASE_RUNNING, int kind = 3)
    {
        const Vector4 t = V(x, z);
        ASSERT_EQ(PlayerRuns_Start(slot, &t, phase, kind), 1);
    }
    static int MarkerOf(int runner) { return MarkRunners_GetRunner(runner)->marker; }
};

} // namespace

TEST_F(MarkRunnersTest, ARunIntoTheAttackingThirdDrawsTheNearestDefender)
{
    ASSERT_NEAR(Offside_GetDefenceLineX(1), 44.0f, 1e-3f);
    Put(0, 9, 20.0f, 0.0f);
    Run(9, 38.0f, 6.0f);
    MarkRunners_Update();
    // Side 1's men stand at z = 6k - 33: man 5 at z = -3 and man 6 at z = 3
    // are equally near; the lower slot takes him.
    EXPECT_EQ(MarkerOf(9), 5);
    EXPECT_EQ(MarkRunners_IsMarking(1, 5), 1);
    EXPECT_EQ(MarkRunners_IsMarking(1, 6), 0);
    EXPECT_EQ(MarkRunners_GetDefender(5)->runner, 9);
    EXPECT_EQ(MarkRunners_GetRunner(9)->kind, MARKRUNNER_KIND_RUN);
    EXPECT_EQ(MarkRunners_IsMarking(0, 5), 0) << "never for the attacking side";
    // The mark line lies the gap goal-side of the target (gap 1 + 2 x
    // (14.46 - 5) / 13 at 14.46 m from the goal line); the point lies 0.75
    // of the way from the ball's line to goal to the runner's.
    const float gap = 1.0f + 2.0f * (52.46f - 38.0f - 5.0f) / 13.0f;
    const float L = 38.0f + gap;
    const float zRunner = 6.0f - 6.0f * (L - 38.0f) / (52.46f - 38.0f);
    Vector4 mark;
    ASSERT_EQ(MarkRunners_GetMarkingPosition(&mark, 1, 5), 1);
    EXPECT_NEAR(mark.x, L, 1e-3f);
    EXPECT_NEAR(mark.z, 0.75f * zRunner, 1e-3f);
    // The off-ball moves send him there.
    Vector4 target;
    ASSERT_EQ(IdleMen_GetTarget(&target, 1, 5), 1);
    EXPECT_FLOAT_EQ(target.x, mark.x);
    EXPECT_FLOAT_EQ(target.z, mark.z);
}

TEST_F(MarkRunnersTest, ARunBeyondTheDefenceLineIsMarkedAtTheLine)
{
    Put(0, 9, 40.0f, 0.0f);
    Run(9, 50.0f, 2.0f); // crosses x = 44 at z = 0.8
    MarkRunners_Update();
    const int d = MarkerOf(9);
    ASSERT_GE(d, 1);
    Vector4 mark;
    ASSERT_EQ(MarkRunners_GetMarkingPosition(&mark, 1, d), 1);
    EXPECT_NEAR(mark.x, 44.0f, 1e-3f);
    EXPECT_NEAR(mark.z, 0.75f * 0.8f, 1e-3f);
}

TEST_F(MarkRunnersTest, RunsThatDoNotThreatenDrawNoMarker)
{
    struct Case {
        const char *what;
        float fromX, toX, toZ;
    } cases[] = {
        {"short", 30.0f, 33.0f, 2.0f},
        {"backward", 35.0f, 25.0f, 0.0f},
        {"outside the attacking third", -10.0f, 10.0f, 0.0f},
    };
    for (const Case &c : cases) {
        MarkRunners_ResetAll();
        Put(0, 9, c.fromX, 0.0f);
        Run(9, c.toX, c.toZ);
        MarkRunners_Update();
        EXPECT_EQ(MarkerOf(9), -1) << c.what;
        EXPECT_EQ(MarkRunners_GetRunner(9)->runActive, 0) << c.what;
    }
}

TEST_F(MarkRunnersTest, SlotMenAndRunningMenDoNotMarkAndAreReleased)
{
    Put(0, 9, 20.0f, 0.0f);
    Run(9, 38.0f, 6.0f);
    // Man 5 is a computer slot's man: man 6 takes the runner.
    ActiveMan_SetSlots(1, 1, 0);
    ActiveMan_Assign(1, 0, 5);
    EXPECT_EQ(MarkRunners_CanMark(1, 5), 0);
    MarkRunners_Update();
    EXPECT_EQ(MarkerOf(9), 6);
    // Once he starts to run he lets go in the same frame; the runner goes
    // to the next nearest free man the frame after.
    Footballer_StartRun(Man(1, 6));
    MarkRunners_Update();
    EXPECT_EQ(MarkRunners_IsMarking(1, 6), 0);
    MarkRunners_Update();
    EXPECT_EQ(MarkerOf(9), 4);
}

TEST_F(MarkRunnersTest, TheMarkerLetsGoWhenTheRunEnds)
{
    Put(0, 9, 20.0f, 0.0f);
    Run(9, 38.0f, 6.0f);
    MarkRunners_Update();
    ASSERT_EQ(MarkerOf(9), 5);
    Run(9, 38.0f, 6.0f, RUNPHASE_RETURNING);
    MarkRunners_Update();
    EXPECT_EQ(MarkRunners_IsMarking(1, 5), 0);
    EXPECT_EQ(MarkerOf(9), -1);
    EXPECT_EQ(MarkRunners_GetRunner(9)->kind, MARKRUNNER_KIND_NONE);
    EXPECT_EQ(MarkRunners_GetDefender(5)->markPosition.w, 1.0f);
}

TEST_F(MarkRunnersTest, AChangeOfPossessionClearsEverything)
{
    Put(0, 9, 20.0f, 0.0f);
    Run(9, 38.0f, 6.0f);
    MarkRunners_Update();
    ASSERT_EQ(MarkRunners_IsMarking(1, 5), 1);
    Hold(1, 3);
    MarkRunners_Update();
    EXPECT_EQ(MarkRunners_GetAttackingTeam(), 1);
    EXPECT_EQ(MarkRunners_GetDefendingTeam(), 0);
    EXPECT_EQ(MarkRunners_IsMarking(1, 5), 0);
    EXPECT_EQ(MarkerOf(9), -1);
}

TEST_F(MarkRunnersTest, TheGapRampsWithTheTargetsDistanceFromGoal)
{
    // Side 1 defends the goal line at x = 52.46.
    struct Case {
        float x;
        int sheet;
        float gap;
    } cases[] = {
        {47.46f, 0, 1.0f}, {50.0f, 0, 1.0f}, {40.96f, 0, 2.0f}, {34.46f, 0, 3.0f},
        {0.0f, 0, 3.0f},   {0.0f, 1, 3.5f},  {30.96f, 1, 3.5f},  {34.46f, 1, 3.0f},
    };
    for (const Case &c : cases) EXPECT_NEAR(MarkRunners_GetGap(c.x, -1, c.sheet), c.gap, 1e-3f) << c.x << " " << c.sheet;
    MarkRunners_SetSetPieceMode(1, 0);
    EXPECT_FLOAT_EQ(MarkRunners_GetGap(0.0f, -1, 0), SetPieceAITuning_Get()->setpieceMarkingDistance);
}

TEST_F(MarkRunnersTest, SetPieceMarksLieOnTheRunnersLineAtCornersOnly)
{
    MarkRunners_SetSetPieceMode(1, 0);
    const Vector4 T = V(40.0f, 10.0f);
    const float L = 41.0f, m = (L - 40.0f) / (52.46f - 40.0f);
    const float ptz = 10.0f - 10.0f * m, pbx = 52.46f * m;
    Vector4 out;
    SetPieceState_SetRestartType(RESTART_CORNER);
    MarkRunners_MarkPositionSetPiece(&out, &T, 1, MARKRUNNER_KIND_RUN);
    EXPECT_NEAR(out.x, L, 1e-3f);
    EXPECT_NEAR(out.z, ptz, 1e-3f);
    SetPieceState_SetRestartType(6);
    MarkRunners_MarkPositionSetPiece(&out, &T, 1, MARKRUNNER_KIND_RUN);
    EXPECT_NEAR(out.x, L + (pbx - L) * 0.1f, 1e-3f);
    EXPECT_NEAR(out.z, ptz * 0.9f, 1e-3f);
    // A target on the goal line's x has no fraction toward the goal: it
    // stays where it is (no division by zero).
    const Vector4 onLine = V(52.46f, 10.0f);
    MarkRunners_MarkPositionSetPiece(&out, &onLine, 1, MARKRUNNER_KIND_RUN);
    EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.z));
    EXPECT_NEAR(out.x, 52.46f + (0.0f - 52.46f) * 0.1f, 1e-3f);
    EXPECT_NEAR(out.z, 9.0f, 1e-3f);
}

TEST_F(MarkRunnersTest, SetPieceModeKeepsTheMarkerWhileHeRuns)
{
    SetPieceState_SetInProgress(1);
    SetPieceState_SetTeam(0);
    MarkRunners_SetSetPieceMode(1, 0);
    // Set-piece markers must stand off their defence line: man 1 makes it.
    Put(1, 1, 46.0f, -30.0f);
    Offside_UpdateLines();
    ASSERT_NEAR(Offside_GetDefenceLineX(1), 46.0f, 1e-3f);
    EXPECT_EQ(MarkRunners_CanMark(1, 1), 0) << "on his line";
    Put(0, 9, 20.0f, 0.0f);
    Run(9, 38.0f, 6.0f, RUNPHASE_RUNNING, RUNKIND_SET_PIECE);
    MarkRunners_Update();
    const int d = MarkerOf(9);
    ASSERT_GE(d, 1);
    Footballer_StartRun(Man(1, d));
    MarkRunners_Update();
    EXPECT_EQ(MarkRunners_IsMarking(1, d), 1);
    // Without set-piece mode a restart leaves the records as they were.
    MarkRunners_SetSetPieceMode(0, 0);
    MarkRunners_Update();
    EXPECT_EQ(MarkRunners_GetAttackingTeam(), -1);
}

TEST_F(MarkRunnersTest, SheetMarkersTakeTheirManWhileHeIsInTheirZone)
{
    // Side 1's man 3 is given side 0's man 9 on the team sheet.
    TeamSheet_SetSlotPair(1, 3, TeamSheet_GetPlayer(1, 3), TeamSheet_GetPlayer(0, 9));
    MatchEntities_LoadTeamTactics();
    ASSERT_EQ(MatchEntities_GetMarkTarget(1, 3), 9);
    ZoneAI_Init();
    Vector4 a, b;
    ZoneAI_GetCorner(&a, 1, 3, ZONEAI_CORNER_XMAX_ZMAX);
    ZoneAI_GetCorner(&b, 1, 3, ZONEAI_CORNER_XMIN_ZMIN);
    const Vector4 inside = V((a.x + b.x) * 0.5f, (a.z + b.z) * 0.5f);
    ASSERT_EQ(ZoneAI_IsInZone(&inside, 1, 3), 1);
    // A centre back's zone lies in his own half, where he may take his man.
    ASSERT_EQ(TeamShape_GetActiveRole(1, 3), SHAPE_ROLE_CENTRE_BACK);
    ASSERT_GT(inside.x, 0.0f);
    Put(0, 9, inside.x, inside.z);
    MarkRunners_Update();
    EXPECT_EQ(MarkRunners_GetDefender(3)->runner, 9);
    EXPECT_EQ(MarkRunners_GetRunner(9)->kind, MARKRUNNER_KIND_SHEET);
    EXPECT_EQ(MarkRunners_IsMarking(1, 3), 1);
    // Out of his zone he lets him go.
    Put(0, 9, b.x - 5.0f, b.z - 5.0f);
    MarkRunners_Update();
    EXPECT_EQ(MarkRunners_IsMarking(1, 3), 0);
    EXPECT_EQ(MarkerOf(9), -1);
}

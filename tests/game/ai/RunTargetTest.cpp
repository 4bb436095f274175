#include "tests/game/ai/OffBallFixture.h"

#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "tests/support/ActionScene.h"

#include <cmath>

namespace {

class RunTargetTest : public OffBallTest {};

// Every man of side 0 but the runner far away at x = -40.
void ClearMates(int runner)
{
    for (int m = 0; m < 11; m++)
        if (m != runner) {
            const Vector4 p{-40.0f, 0.0f, m * 3.0f - 15.0f, 1.0f};
            Footballer_SetPosition(MatchEntities_GetMan(0, m), &p);
        }
}

} // namespace

TEST_F(RunTargetTest, HolderConeHandlesTheSeamBehindHim)
{
    struct Case {
        float heading, x, z;
        int inside;
    } cases[] = {
        // Facing -x: the cone straddles the +-pi seam.
        {3.1415927f, -10.0f, 0.0f, 1},
        {3.1415927f, -10.0f, 3.0f, 1},
        {3.1415927f, -10.0f, -3.0f, 1},
        {3.1415927f, -10.0f, 10.0f, 0}, // 45 degrees off
        {3.1415927f, -30.0f, 0.0f, 0},  // beyond 25 m
        {3.1415927f, 10.0f, 0.0f, 0},   // behind him
        // Facing +x.
        {0.0f, 10.0f, 2.0f, 1},
        {0.0f, 10.0f, -5.0f, 1},
        {0.0f, 10.0f, 10.0f, 0},
        {0.0f, -10.0f, 0.0f, 0},
        // Straight across from the apex the angle is not tested.
        {0.0f, 0.0f, 10.0f, 1},
        {0.0f, 0.0f, 26.0f, 0},
    };
    for (const Case &c : cases) {
        Put(0, 5, 0.0f, 0.0f, c.heading);
        Hold(0, 5);
        RunTarget_Update();
        const Vector4 p = V(c.x, c.z);
        EXPECT_EQ(RunTarget_IsInHolderCone(&p), c.inside) << c.heading << " " << c.x << "," << c.z;
    }
    Possession_ClearHolder();
    Possession_EndFrame();
    RunTarget_Update();
    const Vector4 ahead = V(-10.0f, 0.0f);
    EXPECT_EQ(RunTarget_IsInHolderCone(&ahead), 0) << "no holder, no cone";
}

TEST_F(RunTargetTest, WeightedPickSkipsSectorsWithTooLittleRoom)
{
    RunPattern p;
    for (RunPatternEntry &e : p.e) e = RunPatternEntry{3, 5.0f, 15.0f};
    float free[kRunSectors];
    for (float &f : free) f = 4.0f; // below every minLength: dropped
    free[2] = 20.0f;                // full length
    free[9] = 8.0f;                 // cut to 8
    const Vector4 runner = V(1.0f, 2.0f);
    for (uint32_t seed = 1; seed <= 12; seed++) {
        CRand_Seed(seed);
        const int b = CRand_Next() % 6 + 1;
        const float u = (float)CRand_Next() * (1.0f / 32767.0f);
        const int sector = b <= 3 ? 2 : 9;
        const float length = 5.0f + u * ((sector == 2 ? 15.0f : 8.0f) - 5.0f);
        CRand_Seed(seed);
        Vector4 out{};
        ASSERT_EQ(RunTarget_Pick(&out, &p, free, &runner), 1);
        Vector4 d;
        RunTarget_SectorDirection(&d, sector);
        EXPECT_NEAR(out.x, runner.x + d.x * length, 1e-4f) << seed;
        EXPECT_NEAR(out.z, runner.z + d.z * length, 1e-4f) << seed;
    }
    // Nothing qualifies: no target, out untouched.
    for (float &f : free) f = 1.0f;
    Vector4 out = V(99.0f, 99.0f);
    EXPECT_EQ(RunTarget_Pick(&out, &p, free, &runner), 0);
    EXPECT_EQ(out.x, 99.0f);
}

TEST_F(RunTargetTest, SectorsPointRoundTheCompass)
{
    Vector4 d;
    RunTarget_SectorDirection(&d, 0);
    EXPECT_NEAR(d.z, 1.0f, 1e-6f);
    RunTarget_SectorDirection(&d, 4);
    EXPECT_NEAR(d.x, 1.0f, 1e-6f);
    RunTarget_SectorDirection(&d, 8);
    EXPECT_NEAR(d.z, -1.0f, 1e-6f);
    RunTarget_SectorDirection(&d, 12);
    EXPECT_NEAR(d.x, -1.0f, 1e-6f);
    // Placing the pattern at a start rotates it.
    RunPattern p;
    RunTarget_PlacePattern(&p, kRunBasePattern, 12);
    EXPECT_EQ(p.e[12].weight, 20);
    EXPECT_EQ(p.e[13].weight, 15);
    EXPECT_EQ(p.e[11].weight, 15);
    EXPECT_EQ(p.e[4].weight, 1);
}

TEST_F(RunTargetTest, EdgeProbeStopsAtTheNearestLine)
{
    struct Case {
        float x, z;
        int sector;
        float expected;
    } cases[] = {
        {50.0f, 0.0f, 4, 2.46f},      {-50.0f, 0.0f, 12, 2.46f},   {0.0f, 30.0f, 0, 4.8025f},
        {0.0f, 0.0f, 0, 15.0f},       {50.0f, 30.0f, 2, 3.4790f}, // the goal line first on the diagonal
        {50.0f, 0.0f, 12, 15.0f},
    };
    for (const Case &c : cases) {
        const Vector4 p = V(c.x, c.z);
        EXPECT_NEAR(RunTarget_EdgeDistance(&p, c.sector), c.expected, 1e-3f) << c.x << "," << c.z << " s" << c.sector;
    }
}

TEST_F(RunTargetTest, CrowdingMatesTakeRoomAwayBelowZero)
{
    ClearMates(5);
    Put(0, 5, 0.0f, 0.0f);
    Put(0, 6, 4.0f, 0.0f);  // sector 4, 4 m: 10 m short gives -6
    Put(0, 7, 0.0f, 12.0f); // sector 0, 12 m: 2
    float free[kRunSectors];
    RunTarget_FreeDistances(0, 5, free, 10.0f);
    EXPECT_NEAR(free[4], -6.0f, 1e-4f);
    EXPECT_NEAR(free[0], 2.0f, 1e-4f);
    EXPECT_NEAR(free[8], 10.0f, 1e-4f);
    // An inactive mate leaves the room.
    MatchEntities_SetManActive(ManRef{0, 6}, 0);
    RunTarget_FreeDistances(0, 5, free, 10.0f);
    EXPECT_NEAR(free[4], 10.0f, 1e-4f);
}

TEST_F(RunTargetTest, BallCircleCutsTheRoomTowardTheBall)
{
    float free[kRunSectors];
    for (float &f : free) f = 15.0f;
    const Vector4 runner = V(0.0f, 0.0f), ball = V(0.0f, 12.0f);
    RunTarget_CutByBallCircle(free, &runner, &ball, 9.15f);
    EXPECT_NEAR(free[0], 12.0f - 9.15f, 1e-3f);
    EXPECT_NEAR(free[8], 15.0f, 1e-4f);
    EXPECT_NEAR(free[4], 15.0f, 1e-4f);
    // Inside the circle there is no room at all.
    const Vector4 inside = V(0.0f, 5.0f);
    for (float &f : free) f = 15.0f;
    RunTarget_CutByBallCircle(free, &inside, &ball, 9.15f);
    for (float f : free) EXPECT_EQ(f, 0.0f);
}

TEST_F(RunTargetTest, FreeKickRunnerInsideTheBallCircleGetsNoTarget)
{
    ClearMates(5);
    Put(0, 5, 0.0f, 0.0f);
    PlaceBall(3.0f, 0.0f);
    Vector4 out = V(99.0f, 99.0f);
    EXPECT_EQ(RunTarget_FreeKickRun(&out, 0, 5), 0);
    EXPECT_EQ(out.x, 99.0f);
    PlaceBall(-30.0f, 0.0f);
    EXPECT_EQ(RunTarget_FreeKickRun(&out, 0, 5), 1);
}

TEST_F(RunTargetTest, GeneratorsDrawAsSeeded)
{
    // The box point: x then z from the box, x along the attack.
    CRand_Seed(5);
    const float u1 = (float)CRand_Next() / 32767.0f, u2 = (float)CRand_Next() / 32767.0f;
    CRand_Seed(5);
    Vector4 out{};
    ASSERT_EQ(RunTarget_BoxPoint(&out, 2, 1), 1);
    EXPECT_NEAR(out.x, -(40.0f + 5.0f * u1), 1e-4f);
    EXPECT_NEAR(out.z, -9.22f + 5.5f * u2, 1e-4f);
    EXPECT_EQ(RunTarget_BoxPoint(&out, 3, 1), 0);
    // The free run of a man with room everywhere: sixteen equal sectors,
    // 5 to 10 m.
    ClearMates(5);
    Put(0, 5, 0.0f, 0.0f);
    CRand_Seed(9);
    const int b = CRand_Next() % 160 + 1;
    const float u = (float)CRand_Next() / 32767.0f;
    const int sector = (b - 1) / 10;
    CRand_Seed(9);
    ASSERT_EQ(RunTarget_FreeRun(&out, 0, 5), 1);
    Vector4 d;
    RunTarget_SectorDirection(&d, sector);
    EXPECT_NEAR(out.x, d.x * (5.0f + 5.0f * u), 1e-3f);
    EXPECT_NEAR(out.z, d.z * (5.0f + 5.0f * u), 1e-3f);
}

TEST_F(RunTargetTest, KeepAwayRadiiAroundTheHolder)
{
    struct Case {
        float hx, tx, tz;
        int moved;
        float ex, ez;
    } cases[] = {
        {0.0f, 2.0f, 0.0f, 1, 10.0f, 0.0f},   // out to 10 m
        {0.0f, 0.0f, -4.0f, 1, 0.0f, -10.0f},
        {0.0f, 12.0f, 0.0f, 0, 12.0f, 0.0f},  // already clear
        {0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f},    // on the holder: left alone
        {44.0f, 46.0f, 0.0f, 1, 47.0f, 0.0f}, // attacked penalty area: 3 m
        {30.0f, 38.0f, 0.0f, 0, 38.0f, 0.0f}, // the target in the area: 3 m only
        {50.0f, 52.0f, 0.0f, 1, 52.46f, 0.0f}, // clamped to the pitch
    };
    for (const Case &c : cases) {
        Put(0, 5, c.hx, 0.0f);
        Hold(0, 5);
        Vector4 t = V(c.tx, c.tz);
        EXPECT_EQ(RunTarget_KeepClearOfHolder(0, &t), c.moved) << c.hx << " " << c.tx;
        EXPECT_NEAR(t.x, c.ex, 1e-4f) << c.hx << " " << c.tx;
        EXPECT_NEAR(t.z, c.ez, 1e-4f) << c.hx << " " << c.tx;
    }
    // The other side's targets are never moved, nor any without a holder.
    Put(0, 5, 0.0f, 0.0f);
    Hold(0, 5);
    Vector4 t = V(1.0f, 0.0f);
    EXPECT_EQ(RunTarget_KeepClearOfHolder(1, &t), 0);
    Possession_ClearHolder();
    Possession_EndFrame();
    EXPECT_EQ(RunTarget_KeepClearOfHolder(0, &t), 0);
    EXPECT_EQ(t.x, 1.0f);
}

TEST_F(RunTargetTest, ExpectedDefenceLineIsTheSecondDeepestOrTheBall)
{
    // Men 1..4 are computer slots' men (their positions count); the others'
    // move targets are their positioning targets, still at x = 0.
    ActiveMan_SetSlots(0, 4, 0);
    for (int j = 0; j < 4; j++) ActiveMan_Assign(0, j, j + 1);
    Put(0, 0, -50.0f, 0.0f);
    const float xs[4] = {-40.0f, -30.0f, -20.0f, -10.0f};
    for (int j = 0; j < 4; j++) Put(0, j + 1, xs[j], 0.0f);
    PlaceBall(0.0f, 0.0f);
    EXPECT_NEAR(RunTarget_GetExpectedDefenceLineX(0), -40.0f, 1e-4f);
    PlaceBall(-45.0f, 0.0f);
    EXPECT_NEAR(RunTarget_GetExpectedDefenceLineX(0), -45.0f, 1e-4f);
    // Side 1 measures from its own goal line at +52.46: all its men stand at
    // x = 10 (42.46 m), its outfield men's targets at 0 (52.46 m).
    PlaceBall(40.0f, 0.0f);
    EXPECT_NEAR(RunTarget_GetExpectedDefenceLineX(1), 40.0f, 1e-4f);
}

TEST_F(RunTargetTest, OffsideLatchHoldsOneReportForASecond)
{
    for (int m = 0; m < 11; m++) Put(0, m, -10.0f, m * 3.0f - 15.0f);
    Put(0, 9, 40.0f, 0.0f); // 12.46 m from the attacked goal line
    int flags[11];
    ASSERT_EQ(Offside_MarkBeyondLine(0, 5, 13.0f, flags), 1);
    Offside_Update(); // the report becomes this frame's
    ASSERT_EQ(Offside_GetTightCount(), 1);
    RunTarget_Update();
    ASSERT_EQ(RunTarget_IsOffsideLatched(), 1);
    EXPECT_EQ(RunTarget_GetLatchedTeam(), 0);
    EXPECT_EQ(RunTarget_GetLatchedSlot(), 9);
    const float dt = FrameTiming_GetDt();
    ASSERT_GT(dt, 0.0f);
    int frames = 0;
    float elapsed = 0.0f;
    // A second report every frame is ignored while the first holds; the
    // frame the first one lapses, the waiting one takes its place.
    while (RunTarget_GetLatchedTeam() == 0 && frames < 1000) {
        Put(1, 3, -40.0f, 0.0f);
        Offside_MarkBeyondLine(1, 5, 13.0f, flags);
        Offside_Update();
        RunTarget_Update();
        frames++;
        elapsed += dt;
        if (RunTarget_GetLatchedTeam() == 0) {
            EXPECT_LE(elapsed, 1.0f + 1e-4f);
        }
    }
    EXPECT_GT(elapsed, 1.0f - 1e-4f);
    EXPECT_LE(elapsed, 1.0f + dt);
    EXPECT_EQ(RunTarget_IsOffsideLatched(), 1);
    EXPECT_EQ(RunTarget_GetLatchedTeam(), 1);
    EXPECT_EQ(RunTarget_GetLatchedSlot(), 3);
    // With no report the latch lapses and stays idle.
    for (int i = 0; i < frames + 1; i++) {
        Offside_Update();
        RunTarget_Update();
    }
    EXPECT_EQ(RunTarget_IsOffsideLatched(), 0);
    EXPECT_EQ(RunTarget_GetLatchedSlot(), -1);
}

// The holder's and the runner's current animations, through the action
// scene's bank.
TEST(RunTargetAnimTest, AHolderStridingOutKeepsMatesFurtherAheadAndARunnerRunsOnHisWay)
{
    ActionScene scene;
    ASSERT_TRUE(scene.bank.loaded);
    MatchEntities_SetAttackSign(0, 1);
    MatchEntities_SetAttackSign(1, -1);
    Possession_Init();
    RunTarget_Init();
    Footballer *holder = ActionScene::Man(0, 5);
    ActionScene::Place(holder, 0.0f, 0.0f, 0.0f);
    ActionBank::SetProperty(ACTIONBANK_STEP, 13);
    ASSERT_EQ(ManAnim_Play(Footballer_GetMan(holder), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STEP), nullptr), 1);
    Man_Update(Footballer_GetMan(holder));
    ActionScene::Place(holder, 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(holder);
    Possession_EndFrame();
    Possession_EndFrame();
    struct Case {
        float tx, tz;
        int moved;
        float ex, ez;
    } cases[] = {
        {12.0f, 0.0f, 1, 15.0f, 0.0f},  // straight ahead: 15 m
        {12.0f, 3.0f, 1, 15.0f * 12.0f / std::sqrt(153.0f), 15.0f * 3.0f / std::sqrt(153.0f)}, // 14 degrees off
        {0.0f, 12.0f, 0, 0.0f, 12.0f},  // to his side: 10 m
        {-8.0f, 0.0f, 1, -10.0f, 0.0f}, // behind him
    };
    for (const Case &c : cases) {
        Vector4 t{c.tx, 0.0f, c.tz, 1.0f};
        EXPECT_EQ(RunTarget_KeepClearOfHolder(0, &t), c.moved) << c.tx << "," << c.tz;
        EXPECT_NEAR(t.x, c.ex, 1e-3f) << c.tx << "," << c.tz;
        EXPECT_NEAR(t.z, c.ez, 1e-3f) << c.tx << "," << c.tz;
    }
    ActionBank::SetProperty(ACTIONBANK_STEP, 13, false);

    // A runner whose animation has property 14 merges a second pattern
    // started at his heading (here +z, sector 0) into the one along the
    // attack (sector 4); one without it keeps the attack's pattern alone.
    Footballer *runner = ActionScene::Man(0, 7);
    ActionScene::Place(runner, -5.0f, 0.0f, 1.5707964f);
    for (bool running : {true, false}) {
        ActionBank::SetProperty(ACTIONBANK_STEP, 14, running);
        ASSERT_EQ(ManAnim_Play(Footballer_GetMan(runner), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STEP), nullptr), 1);
        Man_Update(Footballer_GetMan(runner));
        ActionScene::Place(runner, -5.0f, 0.0f, 1.5707964f);
        RunPattern p;
        RunTarget_PlacePattern(&p, kRunBasePattern, 4);
        if (running) {
            RunPattern q;
            RunTarget_PlacePattern(&q, kRunBasePattern, 0);
            RunTarget_MergePatterns(&p, &q);
        }
        float free[kRunSectors];
        RunTarget_FreeDistances(0, 7, free, 15.0f);
        const Vector4 from = *Footballer_GetPosition(runner);
        for (uint32_t seed : {3u, 4u, 5u}) {
            CRand_Seed(seed);
            Vector4 expected{};
            const int any = RunTarget_Pick(&expected, &p, free, &from);
            CRand_Seed(seed);
            Vector4 out{};
            ASSERT_EQ(RunTarget_RoleRun(&out, 0, 7), any) << running << " " << seed;
            EXPECT_NEAR(out.x, expected.x, 1e-4f) << running << " " << seed;
            EXPECT_NEAR(out.z, expected.z, 1e-4f) << running << " " << seed;
        }
    }
    ActionBank::SetProperty(ACTIONBANK_STEP, 14, false);
}

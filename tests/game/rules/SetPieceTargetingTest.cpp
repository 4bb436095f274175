// The target grid and weighted pick, the short pass's receiver choice, and
// the kick executor's retries, line check and second loft.
#include "game/ai/TeamShape.h"
#include "game/rules/SetPieceShortPass.h"
#include "game/rules/SetPieceTaker.h"
#include "game/rules/TargetGrid.h"
#include "tests/game/rules/SetPieceAIFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

namespace {

using SetPieceTargetingTest = SetPieceAIFixture;

// ---- weighted pick and grid -----------------------------------------------

TEST_F(SetPieceTargetingTest, WeightedPickFollowsTheWeights)
{
    // Only indices 1 and 3 carry weight, half the total each, so 200 draws must show both and
    // nothing else. The total is handed in by the caller: 0 + 5 + 0 + 5 = 10.
    const float w[4] = {0.0f, 5.0f, 0.0f, 5.0f};
    std::set<int> seen;
    for (int i = 0; i < 200; i++) {
        const int k = PassGrid_WeightedPick(w, 10.0f, 4);
        EXPECT_TRUE(k == 1 || k == 3) << k;
        seen.insert(k);
    }
    EXPECT_EQ(seen.size(), 2u);
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    // A zero total with candidates present falls back to index 0. That differs from an empty list,
    // which gives -1, so a caller cannot read -1 as "all weights were zero".
    EXPECT_EQ(PassGrid_WeightedPick(zero, 0.0f, 3), 0);
    EXPECT_EQ(PassGrid_WeightedPick(w, 10.0f, 0), -1) << "no candidate, no pick";
}

TEST_F(SetPieceTargetingTest, CellFitModes)
{
    const Vector4 r = {0, 0, 0, 1};
    struct Case {
        int mode;
        float radius, cx, cz;
        float want;
    } cases[] = {
        {TARGETGRID_FIT_REACH, 10.0f, 5.0f, 0.0f, 1.0f},   // whole cell inside
        {TARGETGRID_FIT_REACH, 10.0f, 9.5f, 0.0f, 0.5f},   // centre inside, far corner out
        {TARGETGRID_FIT_REACH, 10.0f, 10.5f, 0.0f, 0.5f},  // centre out, near corner in
        {TARGETGRID_FIT_REACH, 10.0f, 12.0f, 0.0f, 0.0f},  // wholly out
        {TARGETGRID_FIT_MINIMUM, 4.0f, 8.0f, 0.0f, 1.0f},  // wholly beyond the minimum
        {TARGETGRID_FIT_MINIMUM, 4.0f, 4.5f, 0.0f, 0.5f},  // centre beyond, near corner within
        {TARGETGRID_FIT_MINIMUM, 4.0f, 3.5f, 0.0f, 0.5f},  // centre within, far corner beyond
        {TARGETGRID_FIT_MINIMUM, 4.0f, 1.0f, 0.0f, 0.0f},  // wholly within
        {TARGETGRID_FIT_REACH, 10.0f, -9.5f, 0.0f, 0.5f},  // behind the reference too
    };
    for (const Case &c : cases) {
        const Vector4 centre = {c.cx, 0, c.cz, 1};
        // The expected values hold when the last two arguments are half the cell's sides. At cx
        // 10.5 the near corners lie at (9.5, 1) and (9.5, -1), about 9.55 from the reference and
        // so inside 10. With half sides of 0.5 they would lie at about 10.01 and the cell would
        // count as wholly out.
        EXPECT_EQ(TargetGrid_CellFit(c.mode, &r, c.radius, &centre, 1.0f, 1.0f), c.want)
            << "mode " << c.mode << " at " << c.cx;
    }
}

class GridTest : public SetPieceAIFixture {
protected:
    uint8_t cols[10] = {}, rows[10] = {};
    // Two columns over x 40..50 and two rows over z -5..5 make four cells of 5 by 5. The grid
    // refers to the cols and rows arrays, so a test sets the weights by writing to them, even
    // after the grid has been built.
    TargetGrid grid{40.0f, -5.0f, 50.0f, 5.0f, 2, 2, cols, rows};
    TargetGridRequest Request(float bx, float bz, float reach = 60.0f, float minimum = 0.0f)
    {
        TargetGridRequest q{};
        q.grid = &grid;
        q.reference = {bx, 0, bz, 1};
        // The grid is laid out on the positive side only. A reference at negative x or z asks for
        // that axis to be mirrored, while the reference itself stays in pitch coordinates. Zero
        // counts as the positive side.
        q.flipX = bx < 0.0f;
        q.flipZ = bz < 0.0f;
        q.reach = reach;
        q.minimum = minimum;
        // Scale and offset are indexed by team. The neutral start is a scale of 1 with the offsets
        // left at zero by the braces above, and a test then changes just the entry it is about.
        q.scale[0] = q.scale[1] = 1.0f;
        return q;
    }
    void SetUp() override
    {
        SetPieceAIFixture::SetUp();
        Clear();
    }
};

TEST_F(GridTest, OnlyWeightedCellsAreDrawnAndTheSideComesBack)
{
    cols[0] = 0;
    cols[1] = 10; // x 45..50
    rows[0] = 10; // z -5..0
    rows[1] = 0;
    for (int flip = 0; flip < 2; flip++) {
        const float sign = flip ? -1.0f : 1.0f;
        // The second pass moves the reference to x -52.46 with the same weights, so the point must
        // come back at x -50..-45. Its z stays in -5..0 on both passes, since a reference z of 30
        // asks for no mirroring there.
        TargetGridRequest q = Request(sign * 52.46f, 30.0f);
        for (int i = 0; i < 50; i++) {
            Vector4 p;
            ASSERT_EQ(TargetGrid_ChoosePoint(&q, &p), 1);
            EXPECT_GE(sign * p.x, 45.0f);
            EXPECT_LE(sign * p.x, 50.0f);
            EXPECT_GE(p.z, -5.0f);
            EXPECT_LE(p.z, 0.0f);
            EXPECT_EQ(p.y, 0.0f);
        }
    }
    // All weights zero: nothing to draw.
    cols[1] = 0;
    TargetGridRequest q = Request(52.46f, 30.0f);
    Vector4 p;
    EXPECT_EQ(TargetGrid_ChoosePoint(&q, &p), 0);
}

TEST_F(GridTest, MenScaleTheirCellsWithWeightsFlooredAtZero)
{
    cols[0] = cols[1] = 10;
    rows[0] = rows[1] = 10;
    // Team 1 stands in three of the four cells; its scale -1 empties them.
    Place(1, 1, 42.0f, -2.0f);
    Place(1, 2, 42.0f, 2.0f);
    Place(1, 3, 47.0f, -2.0f);
    TargetGridRequest q = Request(20.0f, 20.0f);
    // The men at (42, -2), (42, 2) and (47, -2) leave only the cell x 45..50, z 0..5 unoccupied. A
    // negative scale must count as zero weight: a weight below zero would also lower the total
    // that the draw runs over.
    q.scale[1] = -1.0f;
    for (int i = 0; i < 50; i++) {
        Vector4 p;
        ASSERT_EQ(TargetGrid_ChoosePoint(&q, &p), 1);
        EXPECT_GE(p.x, 45.0f);
        EXPECT_GE(p.z, 0.0f);
    }
    // An offset cannot revive a cell out of reach: nothing qualifies.
    TargetGridRequest far = Request(0.0f, 0.0f, 10.0f);
    // The nearest edge of the grid is 40 away and the reach is 10, so each cell is ruled out by
    // distance. Team 1 still stands in three cells, which is why its offset is the one raised.
    far.offset[1] = 100.0f;
    Vector4 p;
    EXPECT_EQ(TargetGrid_ChoosePoint(&far, &p), 0) << "no candidate";
}

TEST_F(GridTest, ACellCutByTheMinimumCircleGivesPointsOutsideIt)
{
    cols[0] = cols[1] = rows[0] = rows[1] = 10;
    const Vector4 r = {40.0f, 0, -5.0f, 1};
    int found = 0;
    for (int i = 0; i < 100; i++) {
        Vector4 p;
        // The reference is the cell's own corner and the opposite corner is 7.07 away, so only
        // about 5% of the cell lies beyond 6. If the draws are even, 64 tries all miss about 4
        // times in 100. A miss is therefore skipped, and the count below asks for more than 90
        // rather than 100.
        if (!TargetGrid_DrawPoint(&grid, 0, &r, 60.0f, 6.0f, &p)) continue;
        found++;
        EXPECT_GT(std::hypot(p.x - r.x, p.z - r.z), 6.0f);
        EXPECT_GE(p.x, 40.0f);
        EXPECT_LE(p.x, 45.0f);
    }
    EXPECT_GT(found, 90);
    // A cell wholly inside the minimum circle has no point: at most 64
    // draws, then none.
    Vector4 p;
    EXPECT_EQ(TargetGrid_DrawPoint(&grid, 0, &r, 60.0f, 20.0f, &p), 0);
    // A failed draw still writes its output, with the reference's x. The return value has to be
    // tested, because the point alone does not show the failure.
    EXPECT_EQ(p.x, r.x);
}

// ---- short pass -----------------------------------------------------------

TEST_F(SetPieceTargetingTest, RoleGroups)
{
    const int want[11] = {2, 2, 2, 2, 2, 1, 1, 1, 0, 0, 0};
    for (int role = 0; role <= 10; role++) EXPECT_EQ(SetPieceShortPass_GroupOfRole(role), want[role]) << role;
}

class ShortPassTest : public SetPieceAIFixture {
protected:
    SetPieceShortPassRequest q{};
    int forward = -1, midfielder6 = -1;
    void SetUp() override
    {
        SetPieceAIFixture::SetUp();
        Clear();
        // The slots are looked up by role instead of being fixed, so the tests follow whatever
        // shape the team has. The first match is kept, and -1 remains if there is none. Slot 0 is
        // left out because it is the taker below.
        for (int s = 1; s <= 10; s++) {
            const int role = TeamShape_GetRole(0, s);
            if (SetPieceShortPass_GroupOfRole(role) == SHORTPASS_GROUP_FORWARD && forward < 0) forward = s;
            if (role == SHAPE_ROLE_CENTRAL_MID && midfielder6 < 0) midfielder6 = s;
        }
        q.bendTable = &SetPieceAITuning_GetDerived()->freeKickHighBend;
        q.team = q.searchTeam = 0;
        q.taker = 0;
        q.ballSpot = {0.0f, 0, 0.0f, 1};
        // With the ball at the origin and the attack towards positive x, a man is ahead exactly
        // when his x is above zero.
        q.attackSign = 1;
        q.minimumDistance = 10.0f;
        q.flightHeight = 1.2f;
        q.kickKind = SETPIECEKICK_FREE_KICK;
    }
};

TEST_F(ShortPassTest, ForwardsComeFirstInsideTheRing)
{
    ASSERT_GE(forward, 0);
    ASSERT_GE(midfielder6, 0);
    Place(0, forward, 20.0f, 5.0f);
    Place(0, midfielder6, 15.0f, 0.0f);
    // The forward is about 20.6 from the ball and the midfielder 15, so the role group outranks
    // nearness. The repeats would expose a choice that varied from call to call.
    for (int i = 0; i < 20; i++) EXPECT_EQ(SetPieceShortPass_FindTarget(&q, 10.0f, 30.0f), forward);
    // Out of reach the forward gives way to the midfielder.
    EXPECT_EQ(SetPieceShortPass_FindTarget(&q, 10.0f, 18.0f), midfielder6);
}

TEST_F(ShortPassTest, RingBoundsAreInclusiveAndLevelMenAreNotAhead)
{
    Place(0, midfielder6, 10.0f, 0.0f); // exactly the minimum
    EXPECT_EQ(SetPieceShortPass_FindTarget(&q, 10.0f, 30.0f), midfielder6);
    Place(0, midfielder6, 30.0f, 0.0f); // exactly the reach
    EXPECT_EQ(SetPieceShortPass_FindTarget(&q, 10.0f, 30.0f), midfielder6);
    // At 15 he is well inside the ring, so only the ahead test can turn him away. It is strict: no
    // gain in x is not enough.
    Place(0, midfielder6, 0.0f, 15.0f); // level with the ball
    EXPECT_EQ(SetPieceShortPass_FindTarget(&q, 10.0f, 30.0f), -1);
    Place(0, midfielder6, -15.0f, 0.0f); // behind it
    EXPECT_EQ(SetPieceShortPass_FindTarget(&q, 10.0f, 30.0f), -1);
}

TEST_F(ShortPassTest, FlightHeightSelectsTheExecutorKind)
{
    Place(0, midfielder6, 15.0f, 3.0f);
    for (float h : {0.0f, 1.2f}) {
        // Both modules keep their state between calls, so each height starts from a fresh pair.
        SetPieceShortPass_Init();
        SetPieceExec_Init();
        q.flightHeight = h;
        ASSERT_EQ(SetPieceShortPass_Start(&q), 1);
        EXPECT_EQ(SetPieceShortPass_Start(&q), 0) << "busy";
        SetPieceShortPass_Update(); // target
        ASSERT_EQ(SetPieceShortPass_GetStep(), SHORTPASS_REQUEST);
        Vector4 t;
        SetPieceShortPass_GetTarget(&t);
        EXPECT_EQ(t.y, h);
        // Choosing the target and handing it to the executor take separate updates. The view is
        // read before the executor has run, while the request's kind can still be seen.
        SetPieceShortPass_Update(); // request
        SetPieceExecView v;
        SetPieceExec_GetView(&v);
        EXPECT_EQ(v.kind, h == 0.0f ? SETPIECEEXEC_LAND : SETPIECEEXEC_PASS_AT_HEIGHT);
        int success = 0;
        for (int i = 0; i < 80 && !SetPieceShortPass_Query(&success); i++) {
            // The executor runs first, so the short pass can pick up its result in the same turn.
            // The limit of 80 turns a pass that never finishes into a failed assertion instead of
            // a hang.
            SetPieceExec_Update();
            SetPieceShortPass_Update();
        }
        // Query has already answered once when the loop ends on it. The result stays readable
        // until Reset.
        ASSERT_TRUE(SetPieceShortPass_Query(&success));
        EXPECT_EQ(success, 1);
        KickTrial trial;
        EXPECT_EQ(SetPieceShortPass_GetTrial(&trial), 1);
        EXPECT_NEAR(trial.direction, std::atan2(3.0f, 15.0f), 0.15f);
        SetPieceShortPass_Reset();
        EXPECT_EQ(SetPieceShortPass_GetStep(), SHORTPASS_IDLE);
    }
}

TEST_F(ShortPassTest, NoReceiverFails)
{
    ASSERT_EQ(SetPieceShortPass_Start(&q), 1);
    // With nobody placed, the first update already ends the pass and the executor is not needed.
    // Success starts at 1 so that the 0 must have been written by Query.
    SetPieceShortPass_Update();
    int success = 1;
    EXPECT_EQ(SetPieceShortPass_Query(&success), 1);
    EXPECT_EQ(success, 0);
}

// ---- executor -------------------------------------------------------------

class ExecTest : public SetPieceAIFixture {
protected:
    Vector4 from{0, 0, 0, 1};
    SetPieceExecView View()
    {
        SetPieceExecView v;
        SetPieceExec_GetView(&v);
        return v;
    }
    // Runs until done; the frames it took.
    int RunToEnd(int *success, KickTrial *trial)
    {
        int done = 0, frames = 0;
        for (; frames < 200; frames++) {
            SetPieceExec_Update();
            SetPieceExec_GetResult(&done, success, trial);
            if (done) break;
        }
        // The break leaves the index of the last frame, hence the added one: done on the first
        // update gives 1. A run that never finishes gives 201.
        return frames + 1;
    }
};

TEST_F(ExecTest, BendIsKeptToPointNine)
{
    const Vector4 to = {20, 0, 0, 1};
    for (auto [in, want] : {std::pair{1.2f, 0.9f}, {-1.5f, -0.9f}, {0.3f, 0.3f}}) {
        // Needed on each turn, because the request from the turn before is still running and would
        // refuse the new one.
        SetPieceExec_Reset();
        ASSERT_EQ(SetPieceExec_Request(SETPIECEEXEC_LAND, SETPIECEKICK_TABLE_FREE_KICK, &from, &to, in, 1.0f), 0);
        EXPECT_EQ(View().bend, want);
        // Request answers 0 when it accepts. A refusal is nonzero, here the kind LAND.
        EXPECT_EQ(SetPieceExec_Request(SETPIECEEXEC_LAND, 0, &from, &to, 0.0f, 1.0f), SETPIECEEXEC_LAND)
            << "a running request refuses another";
    }
}

TEST_F(ExecTest, RefusedSearchesHalveTheBendThenFail)
{
    const Vector4 far = {500, 0, 0, 1}; // no kick reaches it: every search is refused
    ASSERT_EQ(SetPieceExec_Request(SETPIECEEXEC_LAND, SETPIECEKICK_TABLE_FREE_KICK, &from, &far, 0.8f, 1.0f), 0);
    EXPECT_EQ(SetPieceExec_Update(), -1);
    EXPECT_EQ(View().phase, SETPIECEEXEC_PHASE_HALVE_BEND);
    // From 0.8 the failure takes five updates: the refusal, three halvings to 0.4, 0.2 and 0.1,
    // then the end. Each returns -1 until the last, which returns 0.
    for (float want : {0.4f, 0.2f, 0.1f}) {
        EXPECT_EQ(SetPieceExec_Update(), -1);
        EXPECT_FLOAT_EQ(View().bend, want);
    }
    EXPECT_EQ(SetPieceExec_Update(), 0);
    int done = 0, success = 1;
    SetPieceExec_GetResult(&done, &success, nullptr);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(success, 0);
    EXPECT_EQ(View().kind, SETPIECEEXEC_IDLE);

    // With no bend the failure comes the frame after the refusal.
    for (float bend : {0.0f, -0.5f}) {
        ASSERT_EQ(SetPieceExec_Request(SETPIECEEXEC_LAND, SETPIECEKICK_TABLE_FREE_KICK, &from, &far, bend, 1.0f), 0);
        EXPECT_EQ(SetPieceExec_Update(), -1);
        EXPECT_EQ(SetPieceExec_Update(), 0);
        SetPieceExec_GetResult(&done, &success, nullptr);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(success, 0);
    }
}

TEST_F(ExecTest, UnderTheLineCheckALowFirstTrialIsTaken)
{
    const Vector4 to = {25, 0, 0, 1};
    const Vector4 a = {10, 0, -5, 1}, b = {10, 0, 5, 1};
    // The line runs across the path at x 10, between the ball at 0 and the target at 25, and is
    // set before the request that uses it.
    SetPieceExec_SetCrossingLine(&a, &b, 50.0f); // a wall no kick clears
    ASSERT_EQ(SetPieceExec_Request(SETPIECEEXEC_LAND_OVER_LINE, SETPIECEKICK_TABLE_FREE_KICK, &from, &to, 0.0f, 1.0f),
              0);
    int success = 0;
    KickTrial trial{};
    RunToEnd(&success, &trial);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(trial.loft, View().firstLoft);
    EXPECT_LT(View().secondLoft, View().firstLoft) << "the second loft was drawn, not flown";
}

TEST_F(ExecTest, WithoutTheLineCheckTheLowerSecondKickReplacesTheFirst)
{
    const Vector4 to = {25, 0, 3, 1};
    for (uint32_t seed : {5u, 6u, 7u}) {
        // Seeding before the request makes the lofts drawn for it repeat from run to run. Three
        // seeds give three different draws to check.
        Random_Seed(0, seed);
        SetPieceExec_Reset();
        ASSERT_EQ(SetPieceExec_Request(SETPIECEEXEC_LAND, SETPIECEKICK_TABLE_FREE_KICK, &from, &to, 0.0f, 1.0f), 0);
        int success = 0;
        KickTrial trial{};
        RunToEnd(&success, &trial);
        ASSERT_EQ(success, 1);
        const SetPieceExecView v = View();
        EXPECT_LE(v.secondLoft, v.firstLoft);
        // Either loft is accepted, so the test does not pin which kick wins. The exact comparison
        // requires the result to be one of the two drawn, not a value in between.
        EXPECT_TRUE(trial.loft == v.secondLoft || trial.loft == v.firstLoft);
        EXPECT_NEAR(trial.direction, std::atan2(3.0f, 25.0f), 0.1f);
    }
}

TEST_F(ExecTest, FixedLoftAndReset)
{
    const Vector4 to = {20, 1.5f, 0, 1};
    ASSERT_EQ(SetPieceExec_RequestFixedLoft(SETPIECEKICK_TABLE_THROW, &from, &to, 0.0f, 0.4f, 1.0f), 0);
    EXPECT_EQ(View().kind, SETPIECEEXEC_FIXED_LOFT);
    EXPECT_EQ(View().firstLoft, 0.4f);
    // Both lofts are the given one, so a fixed loft leaves no lower second kick to try.
    EXPECT_EQ(View().secondLoft, 0.4f);
    SetPieceExec_Reset();
    int done = 0, success = 1;
    SetPieceExec_GetResult(&done, &success, nullptr);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(success, 0);
    // A reset in mid-run reports done without success, and must leave no aim search behind.
    EXPECT_EQ(KickAim_GetSearchCount(), 0);
}

TEST_F(ExecTest, GoalPointAndProfiles)
{
    // u runs along z from -3.72 to 3.60, a width of 7.32, and v runs up to 2.44. The middle is
    // therefore -3.72 + 0.5 * 7.32 = -0.06, not 0, and z is not mirrored for the goal at negative
    // x.
    struct Case {
        int sign;
        float u, v, x, y, z;
    } cases[] = {{1, 0.0f, 0.0f, 52.46f, 0.0f, -3.72f},
                 {1, 1.0f, 1.0f, 52.46f, 2.44f, 3.60f},
                 {-1, 0.5f, 0.5f, -52.46f, 1.22f, -0.06f}};
    for (const Case &c : cases) {
        Vector4 p;
        SetPieceExec_GoalPoint(c.sign, c.u, c.v, &p);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_NEAR(p.z, c.z, 1e-5f);
        EXPECT_EQ(p.w, 1.0f);
    }
    float r0 = 0, n0 = 0, z0 = 0, r1 = 0, n1 = 0, z1 = 0;
    SetPieceExec_BendProfile(0.0f, SETPIECEKICK_FREE_KICK, 2.2f, &r0, &n0, &z0);
    SetPieceExec_BendProfile(0.7f, SETPIECEKICK_CORNER, 2.2f, &r1, &n1, &z1);
    EXPECT_GT(r0, 10.0f);
    EXPECT_GT(r1, 10.0f);
    float reach = 0;
    SetPieceExec_LoftProfile(0.5f, SETPIECEKICK_THROW_IN_LONG, 2.0f, 1.5f, &reach);
    EXPECT_GT(reach, 0.0f);
}

// The line check's second loft: the reduction moved by up to 0.1 either
// way with the draw, the fraction kept within 0..1.
TEST(SetPieceExecLoftTest, LowerLoftTakesTheReductionGiveOrTakeATenth)
{
    // The draw u shifts the reduction by (u - 0.5) * 0.2, the sum is held to 0..1, and the loft is
    // first * (1 - sum). For 0.5 and u 0 that is 0.8 * (1 - 0.4) = 0.48. For 0.95 and u 1 the sum
    // of 1.05 is cut to 1, which leaves 0.
    struct Case {
        float first, reduction, u, want;
    } cases[] = {
        {0.8f, 0.5f, 0.5f, 0.4f},  // the reduction itself
        {0.8f, 0.5f, 0.0f, 0.48f}, // 0.1 less
        {0.8f, 0.5f, 1.0f, 0.32f}, // 0.1 more
        {0.8f, 0.05f, 0.0f, 0.8f}, // never raised
        {0.8f, 0.95f, 1.0f, 0.0f}, // never below nothing
    };
    for (const Case &c : cases)
        EXPECT_NEAR(SetPieceExec_LowerLoft(c.first, c.reduction, c.u), c.want, 1e-5f) << c.reduction << " " << c.u;
}

} // namespace

/*
 * Checks a free-kick wall from the predicted flight of the ball to the men's jumps and side-steps.
 * A simulated kick fills the shared ball path, a wall is laid across it and handed to
 * FreeKickWall_Setup, and FreeKickWall_PlanReactions then decides who moves and when. The path
 * must therefore exist before the planning, and where chance matters generator 0 is seeded just
 * before it. Other tests cover who belongs to the wall, who takes its steps, the timer that ends
 * it, and its height. Path, wall and generators are shared state, so the fixture resets them for
 * each test.
 */
#include "Core/system/CRand.h"
#include "Core/system/Random.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/data/MatchPlayer.h"
#include "game/rules/FreeKickWall.h"
#include "game/shell/FloorHooks.h"
#include "game/common/Tweak.h"
#include "game/control/Aftertouch.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/rules/KickAim.h"
#include "game/rules/SetPieceKick.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWallTeam = 1;

// A wall of team 1 across the flight of a ball kicked along z = 0 toward +x.
class FreeKickWallTest : public testing::Test {
protected:
    void SetUp() override
    {
        MathTest_Start();
        FloorHooks_Install();
        Tweak_ResetValues();
        Ball_ComputePhysicsConstants();
        BallParams_Reset();
        BallGuide_Init();
        Aftertouch_Init();
        KickAim_ClearSearches();
        CRand_Seed(11);
        RandomParams params;
        Random_GetDefaults(&params);
        Random_Init(&params);
        MatchEntities_InitMatch();
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        FrameTiming_Init();
        BallPath_Init();
        SetPieceState_Reset();
        SetPieceState_Init();
        FreeKickWall_Stop();
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++)
                Footballer_Reset(MatchEntities_GetMan(t, m), ManRef{t, m}, t ? 30.0f : -30.0f, 0.0f, (float)m * 3.0f - 15.0f);
    }
    void TearDown() override
    {
        FreeKickWall_Stop();
        KickAim_ClearSearches();
        BallGuide_Cancel();
        TestEngine_Stop();
    }

    static void Put(int team, int slot, float x, float z)
    {
        const Vector4 p{x, 0.0f, z, 1.0f};
        Footballer_SetPosition(MatchEntities_GetMan(team, slot), &p);
    }

    // Predicts a lofted free kick from the origin in the direction.
    static void Kick(float direction)
    {
        // The result is not returned: the simulation leaves its flight in BallPath, where
        // KickRisingThrough and the planning find it. A later kick replaces it.
        KickTrial t{};
        t.power = 0.8f;
        t.loft = 0.7f;
        t.direction = direction;
        t.position = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        KickAim_SimulateTrial(&t, SETPIECEKICK_TABLE_FREE_KICK);
    }

    // Predicts a lofted kick from the origin along +x and returns the x at
    // which it first climbs through the height.
    static float KickRisingThrough(float height)
    {
        Kick(0.0f);
        for (int i = 1; i < BALLPATH_POINTS; i++) {
            const Vector4 &a = BallPath_GetPoint(i - 1)->position, &b = BallPath_GetPoint(i)->position;
            // Only a rising pair of points can match, so the descent is ignored and the division
            // never meets equal heights. Between points the x is interpolated: with heights 1.5
            // and 1.7 and 1.6 wanted, it lies halfway.
            if (a.y < height && b.y >= height) return a.x + (b.x - a.x) * (height - a.y) / (b.y - a.y);
        }
        ADD_FAILURE() << "the kick never reaches " << height;
        return 0.0f;
    }

    // A wall at x from z0 to z1 whose men stand at the given z values (slots
    // 2 upward).
    void Wall(float x, float z0, float z1, std::initializer_list<float> men)
    {
        wall = SetPieceTarget{};
        wall.a = Vector4{x, 0.0f, z0, 1.0f};
        wall.b = Vector4{x, 0.0f, z1, 1.0f};
        int slot = 2;
        for (float z : men) {
            // Men take slots 2, 3, 4 and on in list order, so member 0 of the wall is slot 2 and
            // member 1 is slot 3.
            wall.slotFlags[slot] = 1;
            Put(kWallTeam, slot, x, z);
            slot++;
        }
        wall.value = (int)men.size();
        FreeKickWall_Setup(&wall, kWallTeam);
    }

    // A generator-0 seed whose next draw does (or does not) give the one-in-
    // five chance.
    static uint32_t SeedWithChance(bool chance)
    {
        for (uint32_t s = 1; s < 1000; s++) {
            // The trial draw uses up the number, so the seed is set again on a match. Nothing else
            // may draw from generator 0 between this call and the planning.
            Random_Seed(0, s);
            if ((Random_Get(0) % 5 == 0) == chance) {
                Random_Seed(0, s);
                return s;
            }
        }
        ADD_FAILURE() << "no seed";
        return 0;
    }

    SetPieceTarget wall{};
};

} // namespace

TEST_F(FreeKickWallTest, CrossingHeightDecidesWhetherTheWallReacts)
{
    // At 1.6 m the wall reacts whatever the draw, at 1.2 m only when the one-in-five draw comes
    // up, and at 0.9 m not even then.
    struct Case {
        float height;
        bool chance; // the one-in-five draw comes up
        int reacts;
    } cases[] = {
        {1.6f, false, 1}, {1.6f, true, 1}, {1.2f, true, 1}, {1.2f, false, 0}, {0.9f, true, 0}, {0.9f, false, 0},
    };
    for (const Case &c : cases) {
        // The wall is put where the flight passes this height on the way up, so the planner's
        // crossing height must come back as c.height. The kick goes first, since its x decides
        // where the wall stands.
        const float x = KickRisingThrough(c.height);
        Wall(x, -2.0f, 2.0f, {-1.6f, -0.4f, 0.7f, 1.8f});
        SeedWithChance(c.chance);
        FreeKickWall_PlanReactions();
        const FreeKickWallPlan *plan = FreeKickWall_GetPlan();
        EXPECT_NEAR(plan->crossY, c.height, 1e-3f) << c.height;
        EXPECT_EQ(plan->reacts, c.reacts) << c.height << " " << c.chance;
        EXPECT_EQ(FreeKickWall_IsArmed(), c.reacts) << c.height;
        if (!c.reacts) {
            for (int i = 0; i < 4; i++) EXPECT_EQ(FreeKickWall_GetTriggerKind(i), FREEKICKWALL_TRIGGER_NONE);
            continue;
        }
        // Inside the wall: the nearest man (z -0.4) jumps at 500 ms, the next
        // (z 0.7) at 600 ms, the others stay.
        EXPECT_EQ(plan->inside, 1);
        // nearest and second are member indexes, not slots. The ball crosses at z = 0, so the man
        // at -0.4 (member 1, slot 3) is 0.4 m away and the man at 0.7 (member 2, slot 4) is 0.7 m
        // away.
        EXPECT_EQ(FreeKickWall_GetMemberSlot(plan->nearest), 3);
        EXPECT_EQ(FreeKickWall_GetMemberSlot(plan->second), 4);
        EXPECT_EQ(FreeKickWall_GetTriggerKind(1), FREEKICKWALL_TRIGGER_JUMP);
        EXPECT_EQ(FreeKickWall_GetTriggerTime(1), 500);
        EXPECT_EQ(FreeKickWall_GetTriggerKind(2), FREEKICKWALL_TRIGGER_JUMP);
        EXPECT_EQ(FreeKickWall_GetTriggerTime(2), 600);
        EXPECT_EQ(FreeKickWall_GetTriggerKind(0), FREEKICKWALL_TRIGGER_NONE);
        EXPECT_EQ(FreeKickWall_GetTriggerKind(3), FREEKICKWALL_TRIGGER_NONE);
    }
}

TEST_F(FreeKickWallTest, ABallBesideTheWallMakesTheNearestManStepAside)
{
    // The wall runs from z0 to z1; the ball passes at z = 0, off its end. The
    // step side turns with the side of the wall's first end and with the
    // wall team's attack direction.
    struct Case {
        float z0, z1;
        int attackSign;
        int kind;
    } cases[] = {
        {1.0f, 4.0f, -1, FREEKICKWALL_TRIGGER_STEP},
        {1.0f, 4.0f, 1, FREEKICKWALL_TRIGGER_STEP_MIRROR},
        {-1.0f, -4.0f, -1, FREEKICKWALL_TRIGGER_STEP_MIRROR},
        {-1.0f, -4.0f, 1, FREEKICKWALL_TRIGGER_STEP},
    };
    // One flight serves all four rows, as laying a wall does not change it. At this height no
    // lucky draw is needed, so the generator is not seeded here.
    const float x = KickRisingThrough(1.7f);
    for (const Case &c : cases) {
        MatchEntities_SetAttackSign(kWallTeam, c.attackSign);
        // Places the men from the end nearest the ball outward: from z0 = 1 they stand at 1.2,
        // 2.0, 2.8 and 3.6, from z0 = -1 at the same distances on the other side. Member 0 is
        // therefore nearest in each row.
        const float dir = c.z1 > c.z0 ? 1.0f : -1.0f;
        Wall(x, c.z0, c.z1, {c.z0 + 0.2f * dir, c.z0 + 1.0f * dir, c.z0 + 1.8f * dir, c.z0 + 2.6f * dir});
        FreeKickWall_PlanReactions();
        const FreeKickWallPlan *plan = FreeKickWall_GetPlan();
        EXPECT_EQ(plan->reacts, 1);
        EXPECT_EQ(plan->inside, 0) << c.z0;
        EXPECT_EQ(plan->nearest, 0) << c.z0;
        EXPECT_EQ(FreeKickWall_GetTriggerKind(0), c.kind) << c.z0 << " " << c.attackSign;
        EXPECT_EQ(FreeKickWall_GetTriggerTime(0), 500);
        EXPECT_EQ(FreeKickWall_GetTriggerKind(1), FREEKICKWALL_TRIGGER_JUMP) << "the second man always jumps";
    }
}

TEST_F(FreeKickWallTest, AFlightThatNeverCrossesTheWallLeavesItStill)
{
    Kick(3.14159265f); // away from the wall
    Wall(20.0f, -2.0f, 2.0f, {-1.0f, 0.0f, 1.0f});
    // The favourable draw is chosen on purpose: with no crossing, even that must not move the
    // wall, and the crossing height stays 0.
    SeedWithChance(true);
    FreeKickWall_PlanReactions();
    const FreeKickWallPlan *plan = FreeKickWall_GetPlan();
    EXPECT_EQ(plan->reacts, 0);
    EXPECT_FLOAT_EQ(plan->crossY, 0.0f);
    EXPECT_EQ(FreeKickWall_IsArmed(), 0);
    for (int i = 0; i < 3; i++) EXPECT_EQ(FreeKickWall_GetTriggerKind(i), FREEKICKWALL_TRIGGER_NONE);
}

TEST_F(FreeKickWallTest, AWallHasAtMostSixMenTheFirstFlaggedInSlotOrder)
{
    wall = SetPieceTarget{};
    // Eight men are flagged, slots 1 to 8. The first six become members 0 to 5; slots 7 and 8 are
    // left out, so FreeKickWall_GetMemberOf gives -1 for them.
    for (int slot = 1; slot <= 8; slot++) wall.slotFlags[slot] = 1;
    wall.value = 8;
    FreeKickWall_Setup(&wall, kWallTeam);
    ASSERT_EQ(FreeKickWall_GetMemberCount(), FREEKICKWALL_MAX_MEMBERS);
    for (int i = 0; i < FREEKICKWALL_MAX_MEMBERS; i++) {
        EXPECT_EQ(FreeKickWall_GetMemberSlot(i), i + 1);
        EXPECT_EQ(FreeKickWall_GetMemberState(i), FREEKICKWALL_STATE_FORM);
    }
    EXPECT_EQ(FreeKickWall_GetMemberOf(7), -1);
    EXPECT_EQ(FreeKickWall_GetMemberOf(8), -1);
    EXPECT_EQ(FreeKickWall_GetTeam(), kWallTeam);
    EXPECT_EQ(FreeKickWall_IsDone(), 0);
    FreeKickWall_Stop();
    EXPECT_EQ(FreeKickWall_IsDone(), 1);
}

TEST_F(FreeKickWallTest, OnlyFlaggedMenOfTheWallTeamTakeWallSteps)
{
    Wall(20.0f, -2.0f, 2.0f, {-1.0f, 0.0f, 1.0f}); // slots 2, 3, 4 of team 1
    ActionPlan plan{};
    FreeKickWall_Execute(&plan.chain, MatchEntities_GetMan(0, 2)); // the other team's slot 2
    FreeKickWall_Execute(&plan.chain, MatchEntities_GetMan(kWallTeam, 5)); // not in the wall
    EXPECT_EQ(FreeKickWall_GetMemberState(0), FREEKICKWALL_STATE_FORM);
    EXPECT_EQ(plan.chain.count, 0);
    // Slot 2 is member 0. Its first step takes it from forming to standing and leaves member 1 as
    // it was.
    FreeKickWall_Execute(&plan.chain, MatchEntities_GetMan(kWallTeam, 2));
    EXPECT_EQ(FreeKickWall_GetMemberState(0), FREEKICKWALL_STATE_STAND);
    EXPECT_EQ(FreeKickWall_GetMemberState(1), FREEKICKWALL_STATE_FORM);
    // A stopped wall steps nobody.
    FreeKickWall_Stop();
    FreeKickWall_Execute(&plan.chain, MatchEntities_GetMan(kWallTeam, 3));
    EXPECT_EQ(FreeKickWall_GetMemberState(1), FREEKICKWALL_STATE_FORM);
}

TEST_F(FreeKickWallTest, TheWallIsDoneOnceASecondHasPassedSinceThePrediction)
{
    Wall(20.0f, -2.0f, 2.0f, {-1.0f, 0.0f, 1.0f});
    for (int i = 0; i < 50; i++) FreeKickWall_UpdateTimers();
    EXPECT_EQ(FreeKickWall_GetElapsed(), 0) << "no time runs before the kick";
    FreeKickWall_PredictKick();
    ASSERT_EQ(FreeKickWall_IsPredicted(), 1);
    const int ms = FrameTiming_GetMsPerFrame();
    ASSERT_GT(ms, 0);
    int frames = 0;
    while (!FreeKickWall_IsDone() && frames < 1000) {
        FreeKickWall_UpdateTimers();
        frames++;
    }
    // Done needs strictly more than the limit, hence the extra frame: with a limit of 1000 ms and
    // 20 ms frames, 50 frames reach exactly 1000 and the 51st ends the wall.
    EXPECT_EQ(frames, FREEKICKWALL_DONE_MS / ms + 1);
    EXPECT_GT(FreeKickWall_GetElapsed(), FREEKICKWALL_DONE_MS);
}

TEST(FreeKickWallHeightTest, TheTallestListedManPlusHalfAMetre)
{
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld_MakePlayers(&attrib, &names, 32, {0, 1});
    const uint8_t heights[4] = {178, 190, 183, 171}; // players 2, 4, 6, 8: side 0 positions 1..4
    // Player 2 + 2 * i lands at side 0, position 1 + i, because the fill below gives side 0 the
    // even players and side 1 the odd ones. The heights go in before the world is started from
    // these specs.
    for (int i = 0; i < 4; i++) attrib.players[2 + 2 * i].height = heights[i];
    TestWorld world;
    world.Start(&attrib, &names);
    MatchPlayer_Reset();
    for (int side = 0; side < 2; side++)
        for (int p = 0; p < 16; p++) MatchPlayer_Fill(side, p, side + 2 * p);
    MatchEntities_InitMatch();
    // The heights belong to side 0's players, so the team playing as side 0 is looked up rather
    // than assumed.
    const int team = MatchEntities_TeamToSide(0) == 0 ? 0 : 1;
    const int wallOf4[] = {1, 2, 3, 4};
    const int shorter[] = {1, 3, 4};
    // The tallest of the four is 190 cm, giving 1.90 + 0.5 = 2.40; without position 2 it is 183
    // cm, giving 2.33. An empty or null list leaves just the 0.5.
    EXPECT_FLOAT_EQ(FreeKickWall_GetHeight(team, wallOf4, 4), 2.40f);
    EXPECT_FLOAT_EQ(FreeKickWall_GetHeight(team, shorter, 3), 2.33f);
    EXPECT_FLOAT_EQ(FreeKickWall_GetHeight(team, wallOf4, 0), 0.5f);
    EXPECT_FLOAT_EQ(FreeKickWall_GetHeight(team, nullptr, 3), 0.5f);
    world.Stop();
}

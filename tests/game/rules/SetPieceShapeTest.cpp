// The set-piece shape, its incidental moves and the relax after the kick,
// on a hand-built scene: 22 active computer-run men, the awarded team 0
// attacking +x, the ball spot and the tuning set by each test.
#include "Core/system/CRand.h"
#include "Core/system/Random.h"
#include "game/control/ActiveMan.h"
#include "game/match/Ball.h"
#include "game/match/FrameTiming.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/IncidentalMove.h"
#include "game/rules/SetPieceAITuning.h"
#include "game/rules/SetPieceMarkerPairs.h"
#include "game/rules/SetPieceRelax.h"
#include "game/rules/SetPieceShape.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kGoalX = 52.46f;

// Shared by the shape, incidental move and relax tests, whose classes derive from it unchanged.
// SetUp resets the random generators, men, ball, set-piece state and tuning before the three
// modules, so a test starts from no shape and no moves.
class SetPieceShapeTest : public testing::Test {
protected:
    void SetUp() override
    {
        RandomParams rp;
        Random_GetDefaults(&rp);
        Random_Init(&rp);
        // Both generators get fixed seeds, so the draws repeat from run to run.
        Random_Seed(0, 99);
        CRand_Seed(7);
        MatchEntities_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                // Slot s stands at x 10 + 2s, z -20 + 4s, with team 1's man 1 m further along z.
                // Everybody starts in the half team 0 attacks; slot 9 of team 0, the taker, is at
                // (28, 16).
                Footballer_Reset(MatchEntities_GetMan(t, s), ManRef{t, s}, 10.0f + 2.0f * (float)s, 0.0f,
                                 -20.0f + 4.0f * (float)s + (float)t);
                MatchEntities_SetManActive(ManRef{t, s}, 1);
            }
        MatchEntities_BuildActiveList();
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        ActiveMan_Init();
        ActiveMan_UpdateControlModes();
        Possession_Reset();
        Ball_Reset(MatchEntities_GetBall(), &ballSpot);
        // In the air, so that the relax after a kick can't start counting down until a test puts
        // the ball on the ground.
        Ball_SetOnGround(MatchEntities_GetBall(), 0);
        SetPieceState_Reset();
        SetPieceState_SetTeam(0);
        SetPieceState_SetTaker(9);
        SetPieceState_SetReceiver(-1);
        SetPieceState_SetBallSpot(&ballSpot);
        SetPieceState_SetInProgress(1);
        SetPieceMarkerPairs_Clear();
        SetPieceAITuning *t = Tuning();
        t->incidentalMinThreshold = 2;
        t->incidentalMaxThreshold = 5;
        // One in one makes the start certain, which lets tests expect exact counts in spite of the
        // random draws.
        t->belowMinThresholdStart1In = 1;
        t->aboveMinThresholdStart1In = 1;
        // Two clearly different weights, so a test can read off who is inside the aim band.
        t->incidentalAimedAtBias = 70;
        t->incidentalNotAimedAtBias = 30;
        t->maxNumberIncidentals = 6;
        t->incidentalMoveDistance = 3.0f;
        t->incidentalMinPlayTime = 800;
        t->incidentalMaxPlayTime = 2500;
        t->maxSetpieceRuns = 4;
        t->newRunStartChance1In = 1;
        t->cornerCanRelaxPitchRatioX = 0.75f;
        t->cornerAbortRelaxPitchRatioX = 0.6f;
        t->cornerAttackMinRelaxTime = 1000.0f;
        t->cornerAttackMaxRelaxTime = 3000.0f;
        t->cornerAttackRelaxRadius = 6.0f;
        t->cornerDefendMinRelaxTime = 500.0f;
        t->cornerDefendMaxRelaxTime = 2000.0f;
        t->cornerDefendRelaxRadius = 8.0f;
        IncidentalMove_DeInit();
        IncidentalMove_Init();
        SetPieceRelax_Init();
        SetPieceShape_Init();
        SetPieceShape_End();
    }
    // The getter hands out a const pointer to the shared tuning. Writes through the cast stay in
    // force after the test, so SetUp sets these fields again each time.
    static SetPieceAITuning *Tuning() { return const_cast<SetPieceAITuning *>(SetPieceAITuning_Get()); }
    static Footballer *Man(int t, int s) { return MatchEntities_GetMan(t, s); }
    static void Put(int t, int s, float x, float z)
    {
        const Vector4 p{x, 0.0f, z, 1.0f};
        Footballer_SetPosition(Man(t, s), &p);
    }
    // Returns a copy, so a spot taken before a man is moved keeps its old value.
    static Vector4 At(int t, int s) { return *Footballer_GetPosition(Man(t, s)); }
    void StartAndBegin(int type)
    {
        // The type goes into the state as well as to Start, because other code reads it from
        // there. The awarded team is fixed at 0 here; tests for team 1 call Start themselves.
        SetPieceState_SetRestartType(type);
        SetPieceShape_Start(0, type);
        SetPieceShape_Begin();
    }

    Vector4 ballSpot{30.0f, 0.11f, 0.0f, 1.0f};
};

// ---- the shape ----

TEST_F(SetPieceShapeTest, RolesTakeAndGiveBackTheAvailableCounts)
{
    StartAndBegin(RESTART_CORNER);
    EXPECT_EQ(SetPieceShape_IsActive(), 1);
    EXPECT_EQ(SetPieceShape_GetAvailable(0), SHAPE_AVAILABLE_PER_TEAM);
    ASSERT_EQ(SetPieceShape_StartWander(ManRef{1, 4}), 1);
    EXPECT_EQ(SetPieceShape_GetRole(1, 4), SHAPEROLE_INCIDENTAL);
    // The place is taken from the mover's own team, and End has to give it back along with his
    // role and his move.
    EXPECT_EQ(SetPieceShape_GetAvailable(1), SHAPE_AVAILABLE_PER_TEAM - 1);
    EXPECT_EQ(SetPieceShape_GetIncidentalCount(), 1);
    EXPECT_EQ(IncidentalMove_GetCount(), 1);
    SetPieceShape_End();
    EXPECT_EQ(SetPieceShape_IsActive(), 0);
    EXPECT_EQ(SetPieceShape_GetRole(1, 4), SHAPEROLE_NONE);
    EXPECT_EQ(SetPieceShape_GetAvailable(1), SHAPE_AVAILABLE_PER_TEAM);
    EXPECT_EQ(IncidentalMove_GetCount(), 0);
}

TEST_F(SetPieceShapeTest, SectorMapLeavesTheKeeperAndMenAtTheBallUnmapped)
{
    StartAndBegin(RESTART_FREE_KICK);
    // Sectors 0.1 rad wide from angle 0 to 1.
    Put(0, 3, ballSpot.x + 10.0f * std::cos(0.05f), 10.0f * std::sin(0.05f));
    // Angles are measured at the ball spot: 0.55 / 0.1 falls in sector 5, while 1.5 lies past the
    // end of the range at 1.0.
    Put(0, 4, ballSpot.x + 10.0f * std::cos(0.55f), 10.0f * std::sin(0.55f));
    Put(0, 5, ballSpot.x + 10.0f * std::cos(1.5f), 10.0f * std::sin(1.5f));
    Put(0, 6, ballSpot.x - 10.0f, 0.0f); // behind the ball
    // About 0.014 m from the ball, where a direction has no useful meaning.
    Put(1, 2, ballSpot.x + 0.01f, 0.01f);
    // The keeper stands at an angle of about 0.05, which is sector 0, so he can be left out only
    // for being the keeper.
    Put(0, 0, ballSpot.x + 10.0f, 0.5f);
    SetPieceShape_BuildSectorMap(0.0f, 1.0f, SHAPE_SECTOR_COUNT);
    EXPECT_EQ(SetPieceShape_GetSector(0, 3), 0);
    EXPECT_EQ(SetPieceShape_GetSector(0, 4), 5);
    EXPECT_EQ(SetPieceShape_GetSector(0, 5), SHAPE_NO_SECTOR) << "past the end";
    EXPECT_EQ(SetPieceShape_GetSector(0, 6), SHAPE_NO_SECTOR) << "before the start";
    EXPECT_EQ(SetPieceShape_GetSector(1, 2), SHAPE_NO_SECTOR) << "at the ball";
    EXPECT_EQ(SetPieceShape_GetSector(0, 0), SHAPE_NO_SECTOR) << "keeper";
    MatchEntities_SetManActive(ManRef{0, 3}, 0);
    // Man 3 has not moved and would still fall in sector 0. The rebuild drops him for his inactive
    // flag alone.
    SetPieceShape_BuildSectorMap(0.0f, 1.0f, SHAPE_SECTOR_COUNT);
    EXPECT_EQ(SetPieceShape_GetSector(0, 3), SHAPE_NO_SECTOR) << "inactive";
}

TEST_F(SetPieceShapeTest, PickWeightsFollowTheAimBand)
{
    StartAndBegin(RESTART_FREE_KICK);
    // Men of team 1 in sectors 0..9 by slot (slot s in sector s - 1).
    for (int s = 1; s < 11; s++) {
        // The middle of each sector, 0.05 for slot 1 up to 0.95 for slot 10, which keeps rounding
        // at a sector's edge out of the test.
        const float a = 0.1f * (float)(s - 1) + 0.05f;
        Put(1, s, ballSpot.x + 10.0f * std::cos(a), 10.0f * std::sin(a));
    }
    SetPieceShape_BuildSectorMap(0.0f, 1.0f, SHAPE_SECTOR_COUNT);
    float w[11];
    // The band takes two sectors on either side of the aimed one. As slot s stands in sector s -
    // 1, an aim of 0.45 gives sectors 2 to 6 and so slots 3 to 7.
    struct Case {
        float aim;
        int lo, hi; // slots weighing the aimed-at bias; -1: every man weighs 1
    } cases[] = {
        {0.45f, 3, 7},  // sector 4: band 2..6
        {0.05f, 1, 3},  // sector 0: band clamped to 0..2
        {0.95f, 8, 10}, // sector 9: band 7..9 (the top clamped at the count)
        {2.0f, -1, -1}, // outside the mapped range
    };
    for (const Case &c : cases) {
        SetPieceState_SetAimAngle(c.aim);
        ASSERT_GE(SetPieceShape_PickIncidentalMan(1, w), 1) << c.aim;
        EXPECT_EQ(w[0], 0.0f) << "keeper";
        for (int s = 1; s < 11; s++) {
            const float want = c.lo < 0 ? 1.0f : (s >= c.lo && s <= c.hi ? 70.0f : 30.0f);
            EXPECT_EQ(w[s], want) << c.aim << " slot " << s;
        }
    }
}

TEST_F(SetPieceShapeTest, PickExcludesTakerWallMenGoalMouthAndMenWithRoles)
{
    // Corner: the attacking team's man near the goal centre and the taker
    // are left out.
    Put(0, 5, kGoalX - 3.0f, 1.0f);  // 3.16 m from the goal centre
    Put(0, 6, kGoalX - 3.0f, 2.5f);  // 3.9 m
    SetPieceState_SetAimAngle(5.0f);
    StartAndBegin(RESTART_CORNER);
    float w[11];
    // The man picked is random and is ignored; the weights filled in on the way show who could
    // have been picked.
    SetPieceShape_PickIncidentalMan(0, w);
    EXPECT_EQ(w[5], 0.0f) << "within sqrt(13) m of the goal centre";
    EXPECT_GT(w[6], 0.0f);
    EXPECT_EQ(w[9], 0.0f) << "the taker";
    SetPieceShape_PickIncidentalMan(1, w);
    EXPECT_GT(w[9], 0.0f) << "the other team's man of that slot is no taker";
    ASSERT_EQ(SetPieceShape_StartWander(ManRef{0, 6}), 1);
    SetPieceShape_PickIncidentalMan(0, w);
    EXPECT_EQ(w[6], 0.0f) << "already moving";

    // Near free kick: the defending team's wall men are left out, and the
    // first of them holds the wall role.
    SetPieceTarget wall{};
    wall.value = 2;
    wall.slotFlags[3] = wall.slotFlags[7] = 1;
    // The wall record has to be in place before the shape begins, since the wall role is handed
    // out there.
    SetPieceState_SetTargetRecord(&wall);
    StartAndBegin(RESTART_FREE_KICK_NEAR);
    EXPECT_EQ(SetPieceShape_GetRole(1, 3), SHAPEROLE_WALL);
    EXPECT_EQ(SetPieceShape_GetRole(1, 7), SHAPEROLE_NONE);
    // Two men stand in the wall but just one place is used, because the second is left out by his
    // flag and holds no role.
    EXPECT_EQ(SetPieceShape_GetAvailable(1), SHAPE_AVAILABLE_PER_TEAM - 1);
    SetPieceShape_PickIncidentalMan(1, w);
    EXPECT_EQ(w[3], 0.0f);
    EXPECT_EQ(w[7], 0.0f);
    SetPieceShape_PickIncidentalMan(0, w);
    EXPECT_GT(w[7], 0.0f) << "the wall flags are the defending team's";
}

TEST_F(SetPieceShapeTest, NoMoverFromAnEmptyField)
{
    StartAndBegin(RESTART_CORNER);
    // The keeper stays active, so a result of -1 also shows that he isn't used when nobody else is
    // left.
    for (int s = 1; s < 11; s++) MatchEntities_SetManActive(ManRef{1, s}, 0);
    float w[11];
    EXPECT_EQ(SetPieceShape_PickIncidentalMan(1, w), -1);
}

TEST_F(SetPieceShapeTest, StartsStopAtTheThresholdsAndTheCap)
{
    // In turn, the count stops at the upper threshold of 5 below the cap, at the cap of 3 below
    // the threshold, and at once when both thresholds are 0.
    struct Case {
        int minT, maxT, cap, want;
    } cases[] = {{2, 5, 6, 5}, {2, 9, 3, 3}, {0, 0, 6, 0}};
    for (const Case &c : cases) {
        Tuning()->incidentalMinThreshold = (uint8_t)c.minT;
        Tuning()->incidentalMaxThreshold = (uint8_t)c.maxT;
        Tuning()->maxNumberIncidentals = (uint8_t)c.cap;
        StartAndBegin(RESTART_FREE_KICK); // loose: nobody follows
        // Far more updates than the starts needed, so a count that went past its limit would show.
        for (int i = 0; i < 40; i++) SetPieceShape_UpdateIncidentals();
        EXPECT_EQ(SetPieceShape_GetIncidentalCount(), c.want) << c.minT << " " << c.maxT << " " << c.cap;
        SetPieceShape_End();
    }
}

// At a corner only men beyond 35.83 m from the centre toward the attacked
// goal may run, whichever way the awarded side attacks: nobody from midfield.
TEST_F(SetPieceShapeTest, CornerRunnersComeFromBeyondTheLineTowardTheAttackedGoal)
{
    for (int team : {0, 1}) {
        const float sign = (float)MatchEntities_GetAttackSign(team);
        SetPieceState_SetTeam(team);
        SetPieceState_SetTaker(9);
        SetPieceState_SetRestartType(RESTART_CORNER);
        SetPieceShape_Start(team, RESTART_CORNER);
        for (int s = 0; s < 11; s++) Put(team, s, -6.0f * sign, 14.0f - (float)s); // around the halfway line
        // 35.0 is just under 35.83, and the 36.5 used further down is just over it.
        Put(team, 3, 35.0f * sign, 0.0f);                                      // short of the line
        // A test on the distance from the centre without its direction would let this man through.
        Put(team, 2, -40.0f * sign, 0.0f);                                     // beyond the own goal's line
        EXPECT_EQ(SetPieceShape_PickRunner(), -1) << "team " << team;
        Put(team, 5, 36.5f * sign, 4.0f);
        // The pick is drawn at random, so it is repeated; with one man allowed it must give the
        // same slot each time.
        for (int i = 0; i < 10; i++) EXPECT_EQ(SetPieceShape_PickRunner(), 5) << "team " << team;
        // Well beyond the line, so his being the taker is the one thing that rules him out.
        Put(team, 9, 45.0f * sign, 6.0f); // the taker never runs
        EXPECT_EQ(SetPieceShape_PickRunner(), 5) << "team " << team;
        SetPieceShape_End();
    }
}

TEST_F(SetPieceShapeTest, PlayTimes)
{
    // The cases fit min plus the draw modulo (max - min + 1). With 800 and 2500 the span is 1701,
    // so a draw of 1700 gives 2500 and 1701 wraps round to 800. Equal bounds leave a span of 1,
    // and any draw gives the min.
    struct Case {
        int32_t minMs, maxMs;
        int draw;
        int32_t want;
    } cases[] = {
        {800, 2500, 0, 800},
        {800, 2500, 1700, 2500},
        {800, 2500, 1701, 800},
        {800, 800, 12345, 800},
        {2500, 800, 12345, 2500}, // the bounds the wrong way round: the min
    };
    for (const Case &c : cases)
        EXPECT_EQ(SetPieceShape_PlayTime(c.minMs, c.maxMs, c.draw), c.want) << c.minMs << " " << c.maxMs << " " << c.draw;

    // A wanderer's play time lies in the bounds; the marker who follows him
    // gets the max.
    SetPieceMarkerPairs_SetPair(4, 6);
    StartAndBegin(RESTART_CORNER);
    ASSERT_EQ(SetPieceShape_StartWander(ManRef{0, 6}), 1);
    const int32_t t = SetPieceShape_GetPlayTime(ManRef{0, 6});
    EXPECT_GE(t, 800);
    EXPECT_LE(t, 2500);
    Tuning()->incidentalMinThreshold = Tuning()->incidentalMaxThreshold = 0; // no more wanderers
    // With the thresholds at 0 this update can't add a wanderer, so the one man it starts is the
    // marker paired with the wanderer.
    SetPieceShape_UpdateIncidentals();
    EXPECT_EQ(SetPieceShape_GetRole(1, 4), SHAPEROLE_INCIDENTAL);
    EXPECT_EQ(SetPieceShape_GetPlayTime(ManRef{1, 4}), 2500);
    const IncidentalMove *mv = IncidentalMove_Get(ManRef{1, 4});
    ASSERT_NE(mv, nullptr);
    // A follower's param is the slot of the man he follows in the other team.
    EXPECT_EQ(mv->param, 6);

    // With the bounds the wrong way round every mover plays the min.
    SetPieceShape_End();
    Tuning()->incidentalMinPlayTime = 2000;
    Tuning()->incidentalMaxPlayTime = 1000;
    StartAndBegin(RESTART_CORNER);
    ASSERT_EQ(SetPieceShape_StartWander(ManRef{0, 6}), 1);
    EXPECT_EQ(SetPieceShape_GetPlayTime(ManRef{0, 6}), 2000);
    SetPieceShape_UpdateIncidentals();
    // The follower gets the min as well, not the 1000 that stands as max.
    EXPECT_EQ(SetPieceShape_GetPlayTime(ManRef{1, 4}), 2000);
}

TEST_F(SetPieceShapeTest, ExpiredMoversAreRemovedAndFreed)
{
    // With no new starts allowed, a man freed by the update can't be given a fresh move in the
    // same call, which would hide his removal.
    Tuning()->incidentalMinThreshold = Tuning()->incidentalMaxThreshold = 0;
    StartAndBegin(RESTART_FREE_KICK);
    ASSERT_EQ(SetPieceShape_StartWander(ManRef{0, 3}), 1);
    ASSERT_EQ(SetPieceShape_StartWander(ManRef{1, 5}), 1);
    const int32_t t3 = SetPieceShape_GetPlayTime(ManRef{0, 3});
    const int32_t ms = FrameTiming_GetMsPerFrame();
    // The loop includes t3 itself, so the time run ends up beyond it. With t3 = 1000 and 16 ms
    // frames there are 63 steps, or 1008 ms.
    for (int32_t e = 0; e <= t3; e += ms) IncidentalMove_Update();
    // Running out of time does not free a man by itself; this call compares elapsed with play
    // time, removes the move and returns the place.
    SetPieceShape_UpdateIncidentals();
    EXPECT_EQ(SetPieceShape_GetRole(0, 3), SHAPEROLE_NONE);
    EXPECT_EQ(SetPieceShape_GetAvailable(0), SHAPE_AVAILABLE_PER_TEAM);
    EXPECT_EQ(IncidentalMove_HasMove(ManRef{0, 3}, nullptr), 0);
    // Man 5 drew his own play time, which may be shorter or longer than t3, so the expected role
    // is worked out from the same strict comparison.
    const bool otherDone = IncidentalMove_GetElapsed(ManRef{1, 5}) > SetPieceShape_GetPlayTime(ManRef{1, 5});
    EXPECT_EQ(SetPieceShape_GetRole(1, 5), otherDone ? SHAPEROLE_NONE : SHAPEROLE_INCIDENTAL);
}

TEST_F(SetPieceShapeTest, NoMovesAtKickOffsPenaltiesAndBallInHands)
{
    for (int type : {RESTART_KICKOFF_AFTER_GOAL, RESTART_PENALTY, RESTART_KEEPER_HOLDS, RESTART_KICKOFF_PERIOD}) {
        StartAndBegin(type);
        EXPECT_EQ(SetPieceShape_AreIncidentalsOn(), 0) << type;
        EXPECT_EQ(SetPieceShape_AreRunsOn(), 0) << type;
        for (int i = 0; i < 20; i++) SetPieceShape_Update();
        EXPECT_EQ(SetPieceShape_GetIncidentalCount(), 0) << type;
    }
    // The corner shows that the switch does come on, so the zeros above aren't simply a flag that
    // stays off.
    StartAndBegin(RESTART_CORNER);
    EXPECT_EQ(SetPieceShape_AreIncidentalsOn(), 1);
}

TEST_F(SetPieceShapeTest, ThrowInPairIsHeldAtItsStoredTargets)
{
    SetPieceState_SetReceiver(5);
    SetPieceState_SetSecondTaker(6);
    SetPieceState_SetRestartType(RESTART_THROW_IN);
    // Start and Begin are called apart here because the two stored targets have to go in between
    // them.
    SetPieceShape_Start(0, RESTART_THROW_IN);
    const Vector4 r{20.0f, 0.0f, 30.0f, 1.0f}, m{18.0f, 0.0f, 29.0f, 1.0f};
    SetPieceShape_SetStoredTarget(ManRef{0, 5}, &r);
    SetPieceShape_SetStoredTarget(ManRef{1, 6}, &m);
    SetPieceShape_Begin();
    EXPECT_EQ(SetPieceShape_GetRole(0, 5), SHAPEROLE_HELD);
    // The second taker's slot is counted in the other team: man 6 of team 1 is held, not man 6 of
    // team 0.
    EXPECT_EQ(SetPieceShape_GetRole(1, 6), SHAPEROLE_HELD);
    // Incidentals start with certainty in this tuning, so fifty updates give them ample chance to
    // draw a held man away.
    for (int i = 0; i < 50; i++) SetPieceShape_Update();
    EXPECT_EQ(SetPieceShape_GetRole(0, 5), SHAPEROLE_HELD);
    float w[11];
    SetPieceShape_PickIncidentalMan(1, w);
    EXPECT_EQ(w[6], 0.0f);
    Vector4 got{};
    ASSERT_EQ(SetPieceShape_GetManTarget(ManRef{1, 6}, &got), 1);
    EXPECT_EQ(got.x, 18.0f);
    EXPECT_EQ(got.z, 29.0f);
}

TEST_F(SetPieceShapeTest, ManTargetByRoleAndAfterTheKick)
{
    Vector4 t{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(SetPieceShape_GetManTarget(ManRef{0, 3}, &t), 0) << "no shape";
    StartAndBegin(RESTART_CORNER);
    // Role 0 holds his spot: his position unless the target is within 0.2 m.
    const Vector4 p = At(0, 3);
    // 0.1 m off on both axes is about 0.14 m, inside the 0.2 m, so nothing needs to change and the
    // call returns 0.
    t = Vector4{p.x + 0.1f, p.y, p.z + 0.1f, 1.0f};
    EXPECT_EQ(SetPieceShape_GetManTarget(ManRef{0, 3}, &t), 0);
    // The target is both input and output. At 1 m away it is overwritten with the man's own
    // position and the call returns 1.
    t = Vector4{p.x + 1.0f, p.y, p.z, 1.0f};
    ASSERT_EQ(SetPieceShape_GetManTarget(ManRef{0, 3}, &t), 1);
    EXPECT_EQ(t.x, p.x);
    // An incidental mover goes to his move's target.
    ASSERT_EQ(SetPieceShape_StartWander(ManRef{0, 4}), 1);
    Vector4 want;
    ASSERT_EQ(IncidentalMove_GetTarget(ManRef{0, 4}, &want), 1);
    ASSERT_EQ(SetPieceShape_GetManTarget(ManRef{0, 4}, &t), 1);
    EXPECT_EQ(t.x, want.x);
    EXPECT_EQ(t.z, want.z);
    // After the kick the taker has let go: he gets nothing.
    SetPieceShape_OnKickTaken();
    EXPECT_EQ(SetPieceShape_AreRunsOn(), 0);
    t = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    // The target at the origin is far from the taker, so before the kick he would have been held
    // on his spot. The 0 comes from his having been let go.
    EXPECT_EQ(SetPieceShape_GetManTarget(ManRef{0, 9}, &t), 0);
    // Another man's incidental move goes on after the kick.
    EXPECT_EQ(SetPieceShape_GetManTarget(ManRef{0, 4}, &t), 1);
}

TEST_F(SetPieceShapeTest, ShapeEndsWithTheRelax)
{
    StartAndBegin(RESTART_THROW_IN);
    // Beginning the throw-in arms the relax, so the shape outlives this update and ends once the
    // relax has been stopped.
    SetPieceShape_Update();
    EXPECT_EQ(SetPieceShape_IsActive(), 1);
    SetPieceRelax_Stop();
    SetPieceShape_Update();
    EXPECT_EQ(SetPieceShape_IsActive(), 0);
    // The keeper's ball never arms the relax: the shape ends at once.
    StartAndBegin(RESTART_KEEPER_HOLDS);
    SetPieceShape_Update();
    EXPECT_EQ(SetPieceShape_IsActive(), 0);
}

TEST_F(SetPieceShapeTest, StartingAgainKeepsTheNewRelax)
{
    StartAndBegin(RESTART_CORNER);
    // The second start replaces a shape that is still active. Were the old shape's end to stop the
    // relax after the new one is armed, the next update would end the new shape too.
    StartAndBegin(RESTART_THROW_IN);
    EXPECT_EQ(SetPieceRelax_IsPendingOrRunning(), 1);
    SetPieceShape_Update();
    EXPECT_EQ(SetPieceShape_IsActive(), 1);
}

// ---- incidental moves ----

class IncidentalMoveTest : public SetPieceShapeTest {};

TEST_F(IncidentalMoveTest, WandererReachesHisPointWaitsOneToThreeSecondsThenIsDone)
{
    const int32_t ms = FrameTiming_GetMsPerFrame();
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        CRand_Seed(seed);
        // Empties the table so that the same man can be given a new move for each seed.
        IncidentalMove_ResetCount();
        const Vector4 anchor = At(0, 4);
        ASSERT_EQ(IncidentalMove_Start(INCIDENTAL_KIND_WANDER, 0, 3.0f, &anchor, Man(0, 4)), 1);
        const IncidentalMove *mv = IncidentalMove_Get(ManRef{0, 4});
        ASSERT_NE(mv, nullptr);
        EXPECT_LE(std::hypot(mv->target.x - anchor.x, mv->target.z - anchor.z), 3.0f + 1e-4f);
        EXPECT_EQ(mv->state, INCIDENTAL_STATE_WALKING);
        IncidentalMove_Update();
        EXPECT_EQ(mv->state, INCIDENTAL_STATE_WALKING) << "not there yet";
        // 0.3 m off on both axes is about 0.42 m from the point, which still counts as having
        // arrived.
        Put(0, 4, mv->target.x + 0.3f, mv->target.z + 0.3f);
        IncidentalMove_Update();
        ASSERT_EQ(mv->state, INCIDENTAL_STATE_WAITING);
        EXPECT_GE(mv->duration, 1000);
        EXPECT_LE(mv->duration, 3000);
        int waited = 0;
        // The done value takes the place of the elapsed time once the wait is over. The limit of
        // 5000 ms lies above the longest wait and keeps a move that doesn't finish from hanging
        // the test.
        while (IncidentalMove_GetElapsed(ManRef{0, 4}) != INCIDENTAL_DONE_ELAPSED && waited < 5000) {
            IncidentalMove_Update();
            waited += ms;
        }
        // Updates come in whole frames, so the wait may be off by one frame either way.
        EXPECT_GT(waited, mv->duration - ms);
        EXPECT_LE(waited, mv->duration + ms);
        // Back to where he began, as the next seed takes its anchor from his position.
        Put(0, 4, anchor.x, anchor.z);
    }
}

TEST_F(IncidentalMoveTest, FollowerGoesGoalSideOfHisMovingManThenLingers)
{
    const Vector4 attackerSpot = At(0, 6), markerSpot = At(1, 4);
    ASSERT_EQ(IncidentalMove_Start(INCIDENTAL_KIND_WANDER, 0, 3.0f, &attackerSpot, Man(0, 6)), 1);
    ASSERT_EQ(IncidentalMove_Start(INCIDENTAL_KIND_FOLLOW, 6, 3.0f, &markerSpot, Man(1, 4)), 1);
    const IncidentalMove *f = IncidentalMove_Get(ManRef{1, 4});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->state, INCIDENTAL_STATE_DELAY);
    EXPECT_GE(f->duration, 300);
    EXPECT_LE(f->duration, 600);
    // During the delay his target is his own spot, so he stands still until he reacts.
    EXPECT_EQ(f->target.x, markerSpot.x);
    while (f->state == INCIDENTAL_STATE_DELAY) IncidentalMove_Update();
    ASSERT_EQ(f->state, INCIDENTAL_STATE_WALKING);
    Vector4 a;
    ASSERT_EQ(IncidentalMove_GetTarget(ManRef{0, 6}, &a), 1);
    // 0.7 m from the attacker's target toward the goal team 0 attacks.
    const float dx = kGoalX - a.x, dz = -a.z, len = std::hypot(dx, dz);
    EXPECT_NEAR(f->target.x, a.x + 0.7f * dx / len, 1e-4f);
    EXPECT_NEAR(f->target.z, a.z + 0.7f * dz / len, 1e-4f);
    Put(1, 4, f->target.x, f->target.z);
    IncidentalMove_Update();
    EXPECT_EQ(f->state, INCIDENTAL_STATE_WAITING);
    // He has reached his point, but he goes on waiting for as long as the man he follows has a
    // move.
    IncidentalMove_Update();
    EXPECT_EQ(f->state, INCIDENTAL_STATE_WAITING) << "his man still moves";
    IncidentalMove_Remove(ManRef{0, 6});
    f = IncidentalMove_Get(ManRef{1, 4}); // he moved into the freed place
    // The removal shifted the table, so the old pointer no longer stands for this man and he has
    // to be looked up again.
    ASSERT_NE(f, nullptr);
    IncidentalMove_Update();
    ASSERT_EQ(f->state, INCIDENTAL_STATE_LINGER);
    EXPECT_GE(f->duration, 300);
    EXPECT_LE(f->duration, 600);
}

TEST_F(IncidentalMoveTest, FollowerWithoutAMovingManWanders)
{
    const Vector4 spot = At(1, 4);
    // Man 6 of team 0 has no move here, so when the delay ends the follower picks a random point
    // around his own spot.
    ASSERT_EQ(IncidentalMove_Start(INCIDENTAL_KIND_FOLLOW, 6, 3.0f, &spot, Man(1, 4)), 1);
    const IncidentalMove *f = IncidentalMove_Get(ManRef{1, 4});
    while (f->state == INCIDENTAL_STATE_DELAY) IncidentalMove_Update();
    EXPECT_LE(std::hypot(f->target.x - spot.x, f->target.z - spot.z), 3.0f + 1e-4f);
    // Strictly above zero, which shows that he no longer has the target from the delay, his own
    // spot.
    EXPECT_GT(std::hypot(f->target.x - spot.x, f->target.z - spot.z), 0.0f);
}

TEST_F(IncidentalMoveTest, TableHoldsFifteenAndRemovalMovesTheLastIn)
{
    const Vector4 spot{0.0f, 0.0f, 0.0f, 1.0f};
    int n = 0;
    // Team 0's slots 1 to 10 take indices 0 to 9 and team 1's slots 1 to 5 take 10 to 14, which
    // fills the table.
    for (int t = 0; t < 2; t++)
        for (int s = 1; s < 11 && n < INCIDENTAL_CAPACITY; s++, n++)
            ASSERT_EQ(IncidentalMove_Start(INCIDENTAL_KIND_WANDER, 0, 1.0f, &spot, Man(t, s)), 1);
    EXPECT_EQ(IncidentalMove_Start(INCIDENTAL_KIND_WANDER, 0, 1.0f, &spot, Man(1, 6)), 0) << "sixteenth";
    EXPECT_EQ(IncidentalMove_HasMove(ManRef{1, 6}, nullptr), 0);
    EXPECT_EQ(IncidentalMove_Start(3, 0, 1.0f, &spot, Man(1, 6)), 0);
    int last = -1;
    ASSERT_EQ(IncidentalMove_HasMove(ManRef{1, 5}, &last), 1);
    EXPECT_EQ(last, INCIDENTAL_CAPACITY - 1);
    // Man 2 of team 0 holds index 1. The last entry, index 14, is moved into the gap, so indices
    // and pointers kept from before a removal can't be relied on.
    IncidentalMove_Remove(ManRef{0, 2});
    int moved = -1;
    ASSERT_EQ(IncidentalMove_HasMove(ManRef{1, 5}, &moved), 1);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(IncidentalMove_GetCount(), INCIDENTAL_CAPACITY - 1);

    // Through the shape: a full table refuses the start and the man keeps
    // no role.
    IncidentalMove_ResetCount();
    Tuning()->maxNumberIncidentals = 14;
    StartAndBegin(RESTART_CORNER);
    // These moves go straight into the table, past the shape, so its own count stays at 0 and the
    // cap of 14 does not step in. The ten here and the five below leave the table itself to refuse
    // the start.
    for (int s = 1; s < 11; s++) ASSERT_EQ(IncidentalMove_Start(INCIDENTAL_KIND_WANDER, 0, 1.0f, &spot, Man(1, s)), 1);
    for (int s = 1; s < 6; s++) ASSERT_EQ(IncidentalMove_Start(INCIDENTAL_KIND_WANDER, 0, 1.0f, &spot, Man(0, s)), 1);
    EXPECT_EQ(SetPieceShape_StartWander(ManRef{0, 7}), 0);
    EXPECT_EQ(SetPieceShape_GetRole(0, 7), SHAPEROLE_NONE);
    EXPECT_EQ(SetPieceShape_GetAvailable(0), SHAPE_AVAILABLE_PER_TEAM);
}

TEST_F(IncidentalMoveTest, AResetCountForgetsEveryMan)
{
    const Vector4 spot{0.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(IncidentalMove_Start(INCIDENTAL_KIND_WANDER, 0, 1.0f, &spot, Man(0, 3)), 1);
    IncidentalMove_ResetCount();
    // This man takes index 0, which the forgotten man had. A lookup that trusted a remembered
    // index alone would find the wrong man's move.
    ASSERT_EQ(IncidentalMove_Start(INCIDENTAL_KIND_WANDER, 0, 1.0f, &spot, Man(1, 8)), 1);
    EXPECT_EQ(IncidentalMove_HasMove(ManRef{0, 3}, nullptr), 0) << "his old index now holds another man";
    EXPECT_EQ(IncidentalMove_HasMove(ManRef{1, 8}, nullptr), 1);
}

// ---- the relax ----

class SetPieceRelaxTest : public SetPieceShapeTest {};

TEST_F(SetPieceRelaxTest, ZonesByRestartAndAttackSign)
{
    // The corner ratios run along the whole pitch from the awarded side's own goal line: -52.46 +
    // 0.75 x 104.92 = 26.23 for zone A, and 0.6 gives 10.492 for zone B. Team 1's zones are the
    // mirror image. Near free kicks and penalties use the attacking half as zone A and have no
    // zone B; a throw-in has neither.
    struct Case {
        int team, type;
        SetPieceRelaxZone a, b;
    } cases[] = {
        {0, RESTART_CORNER, {26.23f, 52.46f, -34.8025f, 34.8025f, 1}, {10.492f, 52.46f, -34.8025f, 34.8025f, 1}},
        {1, RESTART_CORNER, {-52.46f, -26.23f, -34.8025f, 34.8025f, 1}, {-52.46f, -10.492f, -34.8025f, 34.8025f, 1}},
        {0, RESTART_FREE_KICK_NEAR, {0.0f, 52.46f, -34.8025f, 34.8025f, 1}, {}},
        {1, RESTART_PENALTY, {-52.46f, 0.0f, -34.8025f, 34.8025f, 1}, {}},
        {0, RESTART_THROW_IN, {}, {}},
    };
    for (const Case &c : cases) {
        SetPieceRelax_Start(c.team, c.type);
        const SetPieceRelaxZone a = SetPieceRelax_GetZoneA(), b = SetPieceRelax_GetZoneB();
        SCOPED_TRACE(testing::Message() << c.team << " " << c.type);
        EXPECT_EQ(a.on, c.a.on);
        EXPECT_EQ(b.on, c.b.on);
        // The bounds are compared for a zone that is on; for one that is off they carry no
        // expectation.
        if (a.on) {
            EXPECT_NEAR(a.minX, c.a.minX, 1e-3f);
            EXPECT_NEAR(a.maxX, c.a.maxX, 1e-3f);
            EXPECT_NEAR(a.minZ, c.a.minZ, 1e-3f);
            EXPECT_NEAR(a.maxZ, c.a.maxZ, 1e-3f);
        }
        if (b.on) {
            EXPECT_NEAR(b.minX, c.b.minX, 1e-3f);
            EXPECT_NEAR(b.maxX, c.b.maxX, 1e-3f);
        }
    }
}

TEST_F(SetPieceRelaxTest, CornerTimesByDistance)
{
    // The time falls in a straight line from max at the goal centre to min at the radius: at 3 m
    // of 6 it is 3000 - 2000 x 0.5 = 2000. Farther out it stays at min.
    struct Case {
        float d, maxMs, minMs, radius, want;
    } cases[] = {
        {0.0f, 3000.0f, 1000.0f, 6.0f, 3000.0f}, {3.0f, 3000.0f, 1000.0f, 6.0f, 2000.0f},
        {6.0f, 3000.0f, 1000.0f, 6.0f, 1000.0f}, {6.5f, 3000.0f, 1000.0f, 6.0f, 1000.0f},
        {0.0f, 3000.0f, 1000.0f, 0.0f, 1000.0f}, {2.0f, 3000.0f, 1000.0f, -1.0f, 1000.0f},
    };
    for (const Case &c : cases) {
        const float got = SetPieceRelax_CornerTime(c.d, c.maxMs, c.minMs, c.radius);
        // A distance of 0 over a radius of 0 would give NaN, so a radius of zero or less has to be
        // caught before the division.
        EXPECT_FALSE(std::isnan(got));
        EXPECT_FLOAT_EQ(got, c.want) << c.d << " r " << c.radius;
    }
    // Through the countdown: a man on the goal centre and one beyond the
    // radius, of either team.
    Put(0, 5, kGoalX, 0.0f);
    Put(1, 5, kGoalX, 0.0f);
    Put(0, 6, kGoalX - 20.0f, 0.0f);
    Put(1, 6, kGoalX - 20.0f, 0.0f);
    SetPieceRelax_Start(0, RESTART_CORNER);
    // The countdown measures from the captured spots, so this has to come after the men are placed
    // and before the countdown begins.
    SetPieceRelax_CaptureSpots();
    SetPieceRelax_BeginCountdown();
    EXPECT_FLOAT_EQ(SetPieceRelax_GetTime(0, 5), 3000.0f);
    // The same spot gives the defender 2000 and the attacker 3000, because the two sides have
    // their own tuning.
    EXPECT_FLOAT_EQ(SetPieceRelax_GetTime(1, 5), 2000.0f);
    EXPECT_FLOAT_EQ(SetPieceRelax_GetTime(0, 6), 1000.0f);
    EXPECT_FLOAT_EQ(SetPieceRelax_GetTime(1, 6), 500.0f);
    Tuning()->cornerDefendRelaxRadius = 0.0f;
    // The radius is read when the countdown begins, so a second call is enough to pick up the
    // change.
    SetPieceRelax_BeginCountdown();
    EXPECT_FLOAT_EQ(SetPieceRelax_GetTime(1, 5), 500.0f) << "no radius: the min time";
    SetPieceRelax_Start(0, RESTART_THROW_IN);
    SetPieceRelax_BeginCountdown();
    // Away from corners the distance plays no part: the man on the goal centre gets the fixed
    // short time.
    EXPECT_FLOAT_EQ(SetPieceRelax_GetTime(1, 5), RELAX_SHORT_TIME_MS);
}

TEST_F(SetPieceRelaxTest, StatesFromArmedToOff)
{
    Put(0, 5, kGoalX - 2.0f, 0.0f);
    SetPieceRelax_Start(0, RESTART_CORNER);
    SetPieceRelax_CaptureSpots();
    EXPECT_EQ(SetPieceRelax_GetState(), RELAX_STATE_ARMED);
    EXPECT_EQ(SetPieceRelax_IsFree(0, 9), 1) << "the taker before the kick";
    SetPieceRelax_Update();
    // The set piece is still in progress, so an update leaves the relax armed.
    EXPECT_EQ(SetPieceRelax_GetState(), RELAX_STATE_ARMED);
    // The receiver has to be known before the kick is reported, since the kick lets go of him as
    // well as the taker.
    SetPieceState_SetReceiver(4);
    SetPieceRelax_OnKickTaken();
    EXPECT_EQ(SetPieceRelax_IsFree(0, 9), 0);
    EXPECT_EQ(SetPieceRelax_IsFree(0, 4), 0);
    // Slot 9 of the other team is unaffected, so letting go goes by team and slot together.
    EXPECT_EQ(SetPieceRelax_IsFree(1, 9), 1);
    // The end of the set piece moves the state on to kicked. The ball touching the ground then
    // starts the countdown.
    SetPieceState_SetInProgress(0);
    SetPieceRelax_Update();
    EXPECT_EQ(SetPieceRelax_GetState(), RELAX_STATE_KICKED);
    SetPieceRelax_Update();
    EXPECT_EQ(SetPieceRelax_GetState(), RELAX_STATE_KICKED) << "the ball is in the air";
    Ball_SetOnGround(MatchEntities_GetBall(), 1);
    SetPieceRelax_Update();
    EXPECT_EQ(SetPieceRelax_GetState(), RELAX_STATE_RUNNING);
    EXPECT_EQ(SetPieceRelax_IsFree(0, 9), 1) << "the countdown frees everybody";
    EXPECT_EQ(SetPieceRelax_IsFree(0, 0), 0) << "the keeper is not computer-run: let go at once";
    const int32_t ms = FrameTiming_GetMsPerFrame();
    int frames = 0;
    // Counts the frames until this man's time is used up. The limit stops the loop if he isn't let
    // go.
    while (SetPieceRelax_IsFree(0, 5) && frames < 1000) {
        SetPieceRelax_Update();
        frames++;
    }
    // The man 2 m from the goal centre relaxes for 3000 - 2000 x 2 / 6 ms.
    const float want = 3000.0f - 2000.0f * 2.0f / 6.0f;
    // About 2333 ms. Time is taken off in whole frames, so the count may be out by one frame.
    EXPECT_NEAR((float)(frames * ms), want, (float)ms + 1.0f);
    while (SetPieceRelax_GetState() != RELAX_STATE_OFF && frames < 1000) {
        SetPieceRelax_Update();
        frames++;
    }
    EXPECT_EQ(SetPieceRelax_GetState(), RELAX_STATE_OFF) << "everybody let go: the relax ends";
    EXPECT_EQ(SetPieceRelax_IsPendingOrRunning(), 0);
}

TEST_F(SetPieceRelaxTest, AbortWhenTheBallLeavesOrTheOtherTeamWinsIt)
{
    for (int awarded : {0, 1}) {
        SCOPED_TRACE(awarded);
        // The ball out of the abort zone.
        SetPieceRelax_Start(awarded, RESTART_CORNER);
        SetPieceRelax_OnKickTaken();
        // 10 m into the awarded side's own half. Its abort zone at a corner begins 10.492 m into
        // the other half, so this is well outside.
        const Vector4 far{-(float)MatchEntities_GetAttackSign(awarded) * 10.0f, 0.11f, 0.0f, 1.0f};
        Ball_Reset(MatchEntities_GetBall(), &far);
        SetPieceRelax_Update();
        EXPECT_EQ(SetPieceRelax_GetState(), RELAX_STATE_OFF);
        EXPECT_EQ(SetPieceRelax_IsFree(1 - awarded, 4), 0);
        // The other team holds the ball; the awarded team's holder does not
        // end it.
        const Vector4 near{(float)MatchEntities_GetAttackSign(awarded) * 40.0f, 0.11f, 0.0f, 1.0f};
        Ball_Reset(MatchEntities_GetBall(), &near);
        // A throw-in has no zones, so in this part possession alone can end the relax.
        SetPieceRelax_Start(awarded, RESTART_THROW_IN);
        SetPieceRelax_OnKickTaken();
        Possession_GiveBallTo(Man(awarded, 4));
        SetPieceRelax_Update();
        EXPECT_NE(SetPieceRelax_GetState(), RELAX_STATE_OFF);
        Possession_GiveBallTo(Man(1 - awarded, 4));
        SetPieceRelax_Update();
        EXPECT_EQ(SetPieceRelax_GetState(), RELAX_STATE_OFF);
        // Otherwise the second pass would begin with the first pass's holder still on the ball.
        Possession_Reset();
    }
}

TEST_F(SetPieceRelaxTest, LeavingZoneAOrAHumanEndsTheMansRelax)
{
    SetPieceState_SetInProgress(0);
    SetPieceRelax_Start(0, RESTART_FREE_KICK_NEAR);
    Put(0, 3, -5.0f, 0.0f); // in his own half
    Ball_SetOnGround(MatchEntities_GetBall(), 1);
    // The first update sees the set piece over and moves to kicked; the second finds the ball on
    // the ground and starts the countdown.
    SetPieceRelax_Update();
    SetPieceRelax_Update();
    ASSERT_EQ(SetPieceRelax_GetState(), RELAX_STATE_RUNNING);
    // Times this long can't run out in the one update that follows, so a man let go there has left
    // the zone or been taken over.
    SetPieceRelax_SetTeamTimes(0, 5000.0f);
    SetPieceRelax_SetTeamTimes(1, 5000.0f);
    ActiveMan_SetSlots(1, 1, 1);
    ActiveMan_Assign(1, 0, 7);
    // The modes have to be worked out again after the assignment, or man 7 would still count as
    // computer-run.
    ActiveMan_UpdateControlModes();
    ASSERT_NE(ActiveMan_GetControlMode(1, 7), CONTROL_CPU);
    SetPieceRelax_Update();
    // Zone A for a near free kick begins at the halfway line, so x -5 is outside it.
    EXPECT_EQ(SetPieceRelax_IsOutsideZoneA(0, 3), 1);
    EXPECT_EQ(SetPieceRelax_IsFree(0, 3), 0);
    EXPECT_EQ(SetPieceRelax_IsFree(1, 7), 0) << "taken over by a human";
    // Man 4 stands at x 18 and is computer-run, so neither reason applies and he goes on relaxing.
    EXPECT_EQ(SetPieceRelax_IsFree(0, 4), 1);
}

} // namespace

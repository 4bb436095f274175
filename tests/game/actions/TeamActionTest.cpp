// The per-team action pass: pressing a holder near goal, the reaction delay
// after a trap, the pursuit point, the crossing search, the goal-side point,
// the step around the holder, the chaser switch and the run codes.
#include "game/actions/ManAction.h"
#include "game/actions/TeamAction.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/match/Angle.h"
#include "game/match/BallPath.h"
#include "game/match/Heading.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.14159265f;

class TeamActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        SetPieceState_Reset();
        PadSlot_Init();
        ActiveMan_Init();
        for (int t = 0; t < 2; t++) ActiveMan_SetSlots(t, 0, 0);
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        Possession_ClearHolder();
        TeamAction_Init();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer_ClearPerTick(Man(t, s));
                ManAction_FrameReset(Man(t, s));
                ActionScene::Place(Man(t, s), t ? 45.0f : -45.0f, (float)s * 3.0f - 15.0f, 0.0f);
            }
        Ball(0.0f, 0.0f);
    }
    void TearDown() override
    {
        Possession_ClearHolder();
        PadSlot_Init();
        ActiveMan_Init();
    }
    static Footballer *Man(int t, int s) { return ActionScene::Man(t, s); }
    static void Ball(float x, float z, float vx = 0.0f, float vz = 0.0f)
    {
        ActionScene::LaunchBall(Vector4{x, 0.11f, z, 1}, Vector4{vx, 0, vz, 0});
    }
    // Places the man facing the heading, his compass sectors with it.
    static void Face(Footballer *f, float x, float z, float heading)
    {
        ActionScene::Place(f, x, z, heading);
        HeadingRecord *h = Footballer_GetHeadingRecord(f);
        h->sector = h->startSector = h->endSector = Angle_ToSector16(heading);
    }
    // Side `t`'s man holds the ball at (x, z) facing `heading`.
    static void Holder(int t, int slot, float x, float z, float heading)
    {
        Face(Man(t, slot), x, z, heading);
        Ball(x + 0.3f * std::cos(heading), z + 0.3f * std::sin(heading));
        Possession_GiveBallTo(Man(t, slot));
    }
    static bool PressPosted(const Footballer *f)
    {
        return ManAction_IsRequestPending(f) && ManAction_GetRequestCode(f) == ACTION_SPRINT_REQUEST;
    }
    ActionScene scene;
};

// Side 0 attacks +x; side 1 defends the +x goal. Its men are placed by the
// case; the first one not skipped with a key below 10 is sent to press.
TEST_F(TeamActionTest, PressingSendsTheNearestEligibleDefenderOnlyNearGoal)
{
    struct Place {
        int slot;
        float x, z;
    };
    struct Case {
        const char *what;
        float holderX;
        Place men[2];
        int humanMan; // side 1's controller man, -1 none
        int pressed;  // -1: nobody
    } cases[] = {
        {"near goal: the nearest", 44.0f, {{5, 41.0f, 0.0f}, {6, 38.0f, 0.0f}}, -1, 5},
        {"40 m out: nobody", 12.46f, {{5, 9.5f, 0.0f}, {6, 6.0f, 0.0f}}, -1, -1},
        {"the controller's man is skipped", 44.0f, {{5, 41.0f, 0.0f}, {6, 38.0f, 0.0f}}, 5, 6},
        {"behind the holder wins by the bonus", 44.0f, {{5, 41.0f, 0.0f}, {6, 50.0f, 0.0f}}, -1, 6},
        {"the keeper is never sent", 44.0f, {{0, 45.0f, 1.0f}, {6, 38.0f, 0.0f}}, -1, 6},
        {"nobody within the key", 44.0f, {{5, 30.0f, 0.0f}, {6, 30.0f, 5.0f}}, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.humanMan >= 0) {
            ActiveMan_SetSlots(1, 1, 0);
            ActiveMan_Assign(1, 0, c.humanMan);
        }
        for (int s = 0; s < 11; s++) ActionScene::Place(Man(1, s), -30.0f, (float)s * 3.0f - 15.0f, kPi);
        for (const Place &p : c.men) ActionScene::Place(Man(1, p.slot), p.x, p.z, kPi);
        Holder(0, 9, c.holderX, 0.0f, 0.0f);
        TeamAction_PressHolder();
        for (int s = 0; s < 11; s++) EXPECT_EQ(PressPosted(Man(1, s)), s == c.pressed) << s;
        for (int s = 0; s < 11; s++) EXPECT_FALSE(PressPosted(Man(0, s))) << s;
    }
}

TEST_F(TeamActionTest, ARunningDefenderIsNotSentAgainAndTheWalkEnds)
{
    ActionScene::Place(Man(1, 5), 41.0f, 0.0f, kPi);
    ActionScene::Place(Man(1, 6), 40.0f, 0.5f, kPi);
    Footballer_StartRun(Man(1, 5));
    Holder(0, 9, 44.0f, 0.0f, 0.0f);
    TeamAction_PressHolder();
    EXPECT_FALSE(PressPosted(Man(1, 5)));
    EXPECT_FALSE(PressPosted(Man(1, 6)));
}

TEST_F(TeamActionTest, TheTrapDelaysRunningOpponentsNearAndAheadOnly)
{
    ActionScene::Place(Man(0, 9), 0.0f, 0.0f, 0.0f); // the trapper faces +x
    struct Case {
        float x, z;
        bool running, delayed;
    } cases[] = {
        {4.0f, 1.0f, true, true},    // ahead, close
        {0.0f, 5.0f, true, true},    // to the side, within the wide arc
        {-5.0f, 0.0f, true, false},  // straight behind
        {7.5f, 0.0f, true, false},   // beyond 7 m
        {3.0f, 0.0f, false, false},  // not running
    };
    for (int i = 0; i < 5; i++) {
        ActionScene::Place(Man(1, i + 1), cases[i].x, cases[i].z, kPi);
        if (cases[i].running) Footballer_StartRun(Man(1, i + 1));
    }
    ActionScene::Place(Man(0, 3), 2.0f, 0.0f, 0.0f); // a team-mate is never delayed
    Footballer_StartRun(Man(0, 3));
    TeamAction_DelayNearbyRunners(Man(0, 9));
    for (int i = 0; i < 5; i++) EXPECT_EQ(Footballer_IsWatchTimerPending(Man(1, i + 1)) != 0, cases[i].delayed) << i;
    EXPECT_EQ(Footballer_IsWatchTimerPending(Man(0, 3)), 0);

    // A delayed runner keeps his old target until the delay (at most 1000 ms) has passed.
    const Vector4 before = TeamAction_GetManRecord(1, 1)->target;
    TeamAction_Update();
    EXPECT_EQ(TeamAction_GetManRecord(1, 1)->target.x, before.x);
    EXPECT_EQ(TeamAction_GetManRecord(1, 1)->target.z, before.z);
    // 300 ms at the least, 1000 ms at the most, in match ticks of 20 ms.
    for (int i = 0; i < 14; i++) MatchClock_Tick();
    EXPECT_EQ(Footballer_IsWatchTimerPending(Man(1, 1)), 1);
    for (int i = 14; i < 51; i++) MatchClock_Tick();
    EXPECT_EQ(Footballer_IsWatchTimerPending(Man(1, 1)), 0);
    Footballer_StartRun(Man(1, 1));
    TeamAction_Update();
    EXPECT_NE(TeamAction_GetManRecord(1, 1)->target.x, before.x);
}

// A holder running along +x from the ball; the pursuer meets him where
// |ball + d T - man| = 1.15 T (neither animation runs).
TEST_F(TeamActionTest, PursuitPointMeetsTheRunOrFallsBackTenMetresAhead)
{
    Footballer *h = Man(1, 9), *m = Man(0, 4);
    Holder(1, 9, 0.0f, 0.0f, 0.0f);
    const Vector4 ball = ActionScene::Ball()->position;
    ActionScene::Place(m, ball.x + 4.0f, ball.z + 3.0f, kPi);
    Vector4 p;
    TeamAction_PursuitPoint(&p, m, h);
    const float l = 1.15f;
    const float T = p.x - ball.x;
    EXPECT_NEAR(p.z, ball.z, 1e-4f);
    EXPECT_GT(T, 0.0f);
    EXPECT_LT(T, 10.0f);
    EXPECT_NEAR(std::hypot(p.x - (ball.x + 4.0f), p.z - (ball.z + 3.0f)), l * T, 1e-3f);

    // Far behind: no meeting within 10 m; 10 m ahead plus 0.75 m aside.
    ActionScene::Place(m, ball.x - 20.0f, ball.z + 1.0f, 0.0f);
    TeamAction_PursuitPoint(&p, m, h);
    EXPECT_NEAR(p.x, ball.x + 10.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(p.z - ball.z), 0.75f, 1e-3f);
}

TEST_F(TeamActionTest, CrossingFindsTheFirstSegmentOrStopsAtStep83)
{
    // The ball rolls along +z through x = 0; a man at x = 5 facing -x.
    Ball(0.0f, -8.0f, 0.0f, 8.0f);
    Footballer *m = Man(0, 4);
    ActionScene::Place(m, 5.0f, 0.0f, kPi);
    float d = 0.0f;
    int32_t step = 0;
    TeamAction_FindCrossing(m, &d, &step);
    EXPECT_NEAR(d, 5.0f, 1e-3f);
    ASSERT_GE(step, 1);
    ASSERT_LE(step, TEAMACTION_CROSS_LAST_STEP);
    // The crossing lies within the segment or its half-length extension.
    EXPECT_LT(BallPath_GetPoint(step - 1)->position.z, 0.0f);
    EXPECT_GT(BallPath_GetPoint(step + 1)->position.z, 0.0f);

    // Facing along the path: no crossing; the distance to step 83.
    ActionScene::Place(m, 5.0f, 0.0f, kPi / 2.0f);
    TeamAction_FindCrossing(m, &d, &step);
    EXPECT_EQ(step, TEAMACTION_CROSS_LAST_STEP);
    const Vector4 &p83 = BallPath_GetPoint(TEAMACTION_CROSS_LAST_STEP)->position;
    EXPECT_NEAR(d, std::hypot(p83.x - 5.0f, p83.z), 1e-3f);
}

TEST_F(TeamActionTest, GoalSidePointLiesTowardHisGoalAndStopsAtIt)
{
    Footballer *m = Man(0, 4); // own goal at x = -52.46
    const Vector4 p{0.0f, 0.0f, 0.0f, 1.0f};
    ActionScene::Place(m, -10.0f, 0.0f, 0.0f);
    Vector4 out;
    TeamAction_GoalSidePoint(&out, &p, m);
    const float f = 100.0f / (52.46f * 52.46f);
    EXPECT_NEAR(out.x, -52.46f * f, 1e-4f);
    EXPECT_NEAR(out.z, 0.0f, 1e-5f);
    // Farther from the point than the goal is: the goal itself.
    ActionScene::Place(m, 45.0f, 30.0f, 0.0f);
    TeamAction_GoalSidePoint(&out, &p, m);
    EXPECT_NEAR(out.x, -52.46f, 1e-4f);
    EXPECT_NEAR(out.z, 0.0f, 1e-4f);
}

TEST_F(TeamActionTest, ARunnerStepsAroundAHolderInHisWayKeepingTheDistance)
{
    Footballer *m = Man(0, 4);
    ActionScene::Place(m, 0.0f, 0.0f, 0.0f);
    Footballer_StartRun(m);
    Holder(1, 9, 5.0f, 0.2f, 0.0f); // running the same way, in the way
    Vector4 target{10.0f, 0.0f, 0.0f, 1.0f};
    TeamAction_AvoidHolder(m, &target);
    EXPECT_NEAR(std::hypot(target.x, target.z), 10.0f, 1e-3f);
    EXPECT_GT(std::fabs(target.z), 0.5f) << "he steers off the line through the holder";

    // Out of the way (more than 0.45 m aside), or farther than the target: unchanged.
    Holder(1, 9, 5.0f, 1.0f, 0.0f);
    Vector4 kept{10.0f, 0.0f, 0.0f, 1.0f};
    TeamAction_AvoidHolder(m, &kept);
    EXPECT_FLOAT_EQ(kept.z, 0.0f);
    Holder(1, 9, 5.0f, 0.2f, 0.0f);
    Vector4 near{4.0f, 0.0f, 0.0f, 1.0f};
    TeamAction_AvoidHolder(m, &near);
    EXPECT_FLOAT_EQ(near.z, 0.0f);
    // The holder coming the other way (8 sectors off): unchanged.
    Holder(1, 9, 5.0f, 0.2f, kPi);
    Vector4 facing{10.0f, 0.0f, 0.0f, 1.0f};
    TeamAction_AvoidHolder(m, &facing);
    EXPECT_FLOAT_EQ(facing.z, 0.0f);
}

TEST_F(TeamActionTest, OpponentHolderMakesAPursuitRecordOffThePath)
{
    Holder(1, 9, 0.0f, 0.0f, kPi);
    Footballer *m = Man(0, 4);
    ActionScene::Place(m, -8.0f, 2.0f, 0.0f);
    EXPECT_EQ(TeamAction_IsOpponentBall(0), 1);
    EXPECT_EQ(TeamAction_IsOpponentBall(1), 0);
    TeamAction_ComputeTarget(m);
    const TeamActionRecord *r = TeamAction_GetManRecord(0, 4);
    EXPECT_EQ(r->crossStep, TEAMACTION_CROSS_PURSUIT);
    EXPECT_EQ(r->pathTarget, 0);
    EXPECT_FLOAT_EQ(r->target.w, 1.0f);
    int pursuit = 0;
    EXPECT_EQ(TeamAction_FindChaser(&pursuit), nullptr);
    EXPECT_EQ(pursuit, 1);
    EXPECT_EQ(TeamAction_GetManRecord(2, 0), nullptr);
    EXPECT_EQ(TeamAction_GetManRecord(0, 11), nullptr);
}

// With a loose ball at the centre and no chaser, a side-0 man's target is
// the goal-side point, straight along +x from him; the run code follows his
// turn to it, his sprint and his run variant.
TEST_F(TeamActionTest, RunCodesByTurnSprintAndVariant)
{
    struct Case {
        float heading;
        int sprint, variant;
        int code;
    } cases[] = {
        {0.0f, 0, 0, ACTION_DEFENDER_RUN},
        {0.0f, 1, 0, ACTION_DEFENDER_SPRINT},
        {kPi / 2.0f, 0, 0, ACTION_DEFENDER_RUN_TURN},
        {kPi / 2.0f, 1, 0, ACTION_DEFENDER_SPRINT_TURN},
        {0.0f, 0, 1, ACTION_DEFENDER_RUN_VARIANT},
        {kPi / 2.0f, 0, 1, ACTION_DEFENDER_RUN_VARIANT},
        {0.3f, 0, 0, ACTION_DEFENDER_RUN},       // within pi/8
        {0.45f, 0, 0, ACTION_DEFENDER_RUN_TURN}, // beyond it
    };
    Footballer *m = Man(0, 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        Footballer_ClearPerTick(m);
        ManAction_FrameReset(m);
        ActionScene::Place(m, -5.0f, 0.0f, c.heading);
        TeamAction_ComputeTarget(m);
        const TeamActionRecord *r = TeamAction_GetManRecord(0, 4);
        ASSERT_GT(r->target.x, -5.0f);
        ASSERT_NEAR(r->target.z, 0.0f, 1e-4f);
        TeamAction_UpdateRun(m); // not running: nothing
        EXPECT_FALSE(ManAction_IsActionPending(m));
        Footballer_StartRun(m);
        if (c.sprint) Footballer_StartSprint(m);
        if (c.variant) Footballer_StartRunVariant(m);
        TeamAction_UpdateRun(m);
        ASSERT_TRUE(ManAction_IsActionPending(m));
        EXPECT_EQ(ManAction_GetActionCode(m), c.code);
        EXPECT_FLOAT_EQ(Footballer_GetTargetPosition(m)->x, r->target.x);
    }
}

TEST_F(TeamActionTest, ChaserIsTheCandidateAndSprintsOnlyWhenTheSideAsksForSupport)
{
    ActionScene::Place(Man(0, 7), -2.0f, 0.0f, 0.0f);
    TeamAction_UpdateChasers();
    EXPECT_EQ(MatchEntities_HasChaser(0), 0) << "no support word, no chaser";
    TeamAction_SetSupport(0, 1);
    const int cand = ActiveMan_FindBestCandidate(0);
    ASSERT_GT(cand, 0);
    TeamAction_UpdateChasers();
    EXPECT_EQ(MatchEntities_HasChaser(0), 1);
    EXPECT_EQ(MatchEntities_GetChaser(0), cand);
    EXPECT_EQ(Footballer_IsSprinting(Man(0, cand)), 1);
    EXPECT_EQ(MatchEntities_HasChaser(1), 0);
    TeamAction_SetSupport(0, 0);
    MatchEntities_ClearChaserFlag(0);
}

} // namespace

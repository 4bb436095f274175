// Reach planning on the generated animation set: the motion snapshot, the
// time-fitted scales, the point reach test, the path search, the line
// crossings and the receiver planner over a kicked ball's predicted path.
#include "game/actions/ActionAnim.h"
#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/actions/ManAction.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/ActionExec.h"
#include "game/actions/KickAction.h"
#include "game/match/FootballerAnim.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/ContactWindows.h"
#include "game/characters/AnimFlags.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct ReachScene : ::testing::Test {
    ActionScene scene{true};
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        Tweak_ResetValues();
        SetPieceState_Reset();
        Possession_Init();
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
        MoveChoice_Init(0);
        ContactWindows_Init();
        Run_InitStepTables();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer_SetBrainState(Man(t, s), 0);
                ActionScene::Place(Man(t, s), t ? 40.0f : -40.0f, (float)s * 3.0f - 15.0f, 0.0f);
            }
        // The generated set plays the stand for the two measured moves: give
        // them a run and a faster run.
        savedRun = *AnimFlags_GetMoveRow(584);
        savedSprint = *AnimFlags_GetMoveRow(574);
        Route(584, 1923);
        Route(574, 1923);
        PlayerAI_InitAll();
        SetKickType(0);
    }
    static void Route(int move, int anim)
    {
        AnimMoveRow row = *AnimFlags_GetMoveRow(move);
        row.animId = anim;
        row.mirrored = 0;
        AnimFlags_SetMoveRow(move, &row);
    }
    AnimMoveRow savedRun{}, savedSprint{};
    void TearDown() override
    {
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) Footballer_SetBrainState(Man(t, s), 0);
        AnimFlags_SetMoveRow(584, &savedRun);
        AnimFlags_SetMoveRow(574, &savedSprint);
        PlayerAI_InitAll();
        MatchPhase_Reset();
    }
    static Footballer *Man(int t, int s) { return ActionScene::Man(t, s); }
    static void SetKickType(int kind) { MatchEntities_GetKickRecord(0)->lastKickKind = kind; }
    // A ball kicked from (x, z) along the ground, then the path facts.
    static void Kick(float x, float z, float vx, float vz, float vy = 0.0f)
    {
        ActionScene::LaunchBall(Vector4{x, Ball_GetRadius(), z, 1.0f}, Vector4{vx, vy, vz, 0.0f});
        PlayerAI_UpdatePathFacts();
    }
};

// A motion with chosen legs: run 1.6 m in 1000 ms, sprint 3.6 m in 720 ms.
ManMotion HandMotion(float delay = 0.0f)
{
    ManMotion m{};
    m.canStartNow = delay == 0.0f;
    m.startDelay = delay;
    m.frameMs = FrameTiming_GetFrameMs();
    m.contactFrames = 19;
    const float spm = FrameTiming_GetSecondsPerMs();
    m.run = PlayerAIMoveLeg{1.6f, 1000.0f, 1.6f / (spm * 1000.0f), 0.0f};
    m.run.speedSq = m.run.speed * m.run.speed;
    m.sprint = PlayerAIMoveLeg{3.6f, 720.0f, 3.6f / (spm * 720.0f), 0.0f};
    m.sprint.speedSq = m.sprint.speed * m.sprint.speed;
    return m;
}

// Squared distance that asks for speed v (m/s) over t ms.
float DistSqFor(float v, float t)
{
    const float d = v * FrameTiming_GetSecondsPerMs() * t;
    return d * d;
}

TEST_F(ReachScene, RunScales)
{
    const ManMotion m = HandMotion();
    const float v = m.run.speed, T = m.run.time, l = m.run.distance;
    PlayerAIMoveScales out{};
    // Half his run speed: the time stretched half-way to the double time.
    ASSERT_EQ(PlayerAI_FitRunScales(&out, DistSqFor(v * 0.5f, 800.0f), 800.0f, &m), 2);
    const float blended = T + (T / 0.5f - T) * 0.5f;
    EXPECT_EQ(out.set, 1);
    EXPECT_NEAR(out.speed, blended / T, 1e-4f);
    EXPECT_NEAR(out.second, blended * v * 0.5f * FrameTiming_GetSecondsPerMs() / l, 1e-4f);
    // Faster than he runs, farther than a metre: no.
    EXPECT_EQ(PlayerAI_FitRunScales(&out, 4.0f, 100.0f, &m), 0);
    // Within a metre he may be quicker than his run: a speed-up and the
    // distance ratio from the distance itself.
    ASSERT_EQ(PlayerAI_FitRunScales(&out, 0.81f, 100.0f, &m), 2);
    EXPECT_LT(out.speed, 1.0f);
    EXPECT_NEAR(out.second, 0.9f / l, 1e-5f);
    // Nothing to cover: the leg's own time, a scale of 1 stored as 0.999.
    ASSERT_EQ(PlayerAI_FitRunScales(&out, 0.0f, 500.0f, &m), 2);
    EXPECT_FLOAT_EQ(out.speed, 0.999f);
    // No time, or no leg: no fit rather than a division by zero.
    EXPECT_EQ(PlayerAI_FitRunScales(&out, 1.0f, 0.0f, &m), 0);
    ManMotion still = m;
    still.run.distance = 0.0f;
    EXPECT_EQ(PlayerAI_FitRunScales(&out, 0.25f, 500.0f, &still), 0);
    // Without a snapshot the top speed is 5.5 m/s.
    EXPECT_EQ(PlayerAI_FitRunScales(&out, DistSqFor(5.4f, 2000.0f), 2000.0f, nullptr), 2);
    EXPECT_EQ(PlayerAI_FitRunScales(&out, DistSqFor(5.6f, 2000.0f), 2000.0f, nullptr), 0);
}

TEST_F(ReachScene, SprintScalesOnlyAboveFourAndAHalfMetresASecond)
{
    const ManMotion m = HandMotion();
    ASSERT_GT(m.sprint.speed, 6.0f);
    struct Case {
        float speed;
        int result;
    } cases[] = {{2.0f, 0}, {4.4f, 0}, {4.6f, 1}, {6.0f, 1}, {m.sprint.speed + 0.1f, 0}};
    for (const Case &c : cases) {
        PlayerAIMoveScales out{};
        EXPECT_EQ(PlayerAI_FitSprintScales(&out, DistSqFor(c.speed, 1500.0f), 1500.0f, &m), c.result) << c.speed;
        if (c.result) {
            EXPECT_GT(out.speed, 1.0f) << "slower than his sprint: the time stretches";
        }
    }
}

// A ball rolled slowly along x toward a man standing off its line.
void SlowRoll() { ReachScene::Kick(-10.0f, 0.0f, -0.5f, 0.0f); }

TEST_F(ReachScene, PointReachTest)
{
    SlowRoll();
    Footballer *f = Man(0, 5);
    ActionScene::Place(f, -25.0f, 3.0f, 0.0f);
    ManMotion m;
    PlayerAI_BuildMotion(&m, f, PlayerAI_GetRunMeasure(0));
    EXPECT_TRUE(m.canStartNow);
    EXPECT_EQ(m.contactFrames, PlayerAI_GetRunMeasure(0)->contactFrames);
    // The ball passes him at about index 50: not before, by running after.
    EXPECT_EQ(PlayerAI_CanReachIndex(f, 8, &m, 2, nullptr, nullptr), 0);
    PlayerAIMoveScales scales{};
    Vector4 arrival{};
    EXPECT_EQ(PlayerAI_CanReachIndex(f, 100, &m, 2, &scales, &arrival), 2);
    EXPECT_EQ(scales.set, 1);
    // A computer man has no sprint.
    EXPECT_EQ(PlayerAI_CanReachIndex(f, 100, &m, 1, nullptr, nullptr), 0);
    EXPECT_EQ(PlayerAI_CanReachIndex(f, 100, &m, 0, nullptr, nullptr), 2);
    // Outside the path.
    EXPECT_EQ(PlayerAI_CanReachIndex(f, -1, &m, 2, nullptr, nullptr), 0);
    EXPECT_EQ(PlayerAI_CanReachIndex(f, 128, &m, 2, nullptr, nullptr), 0);
    // Busy until after the ball's time there: never.
    ManMotion busy = m;
    busy.canStartNow = 0;
    busy.startDelay = 100 * m.frameMs;
    EXPECT_EQ(PlayerAI_CanReachIndex(f, 100, &busy, 2, nullptr, nullptr), 0);
    busy.startDelay = 10 * m.frameMs;
    EXPECT_EQ(PlayerAI_CanReachIndex(f, 100, &busy, 2, nullptr, nullptr), 2);
}

TEST_F(ReachScene, PointWithinAMetreFasterThanHisRun)
{
    SlowRoll();
    Footballer *f = Man(0, 5);
    // Half a metre beside the point the ball reaches at index 25, busy until
    // 130 ms before the ball is there: faster than his run, but within 1 m.
    const Vector4 p = BallPath_GetPoint(25)->position;
    ActionScene::Place(f, p.x, p.z + 0.5f, 0.0f);
    ManMotion m;
    PlayerAI_BuildMotion(&m, f, PlayerAI_GetRunMeasure(0));
    m.canStartNow = 0;
    m.startDelay = 25 * m.frameMs - 130.0f;
    m.contactFrames = 3;
    PlayerAIMoveScales scales{};
    ASSERT_EQ(PlayerAI_CanReachIndex(f, 25, &m, 0, &scales, nullptr), 2);
    EXPECT_LT(scales.speed, 1.0f);
    EXPECT_NEAR(scales.second, 0.5f / m.run.distance, 1e-3f);
    // The same 130 ms for 1.5 m: too fast, and not within a metre.
    ActionScene::Place(f, p.x, p.z + 1.5f, 0.0f);
    PlayerAI_BuildMotion(&m, f, PlayerAI_GetRunMeasure(0));
    m.canStartNow = 0;
    m.startDelay = 25 * m.frameMs - 130.0f;
    m.contactFrames = 3;
    EXPECT_EQ(PlayerAI_CanReachIndex(f, 25, &m, 0, &scales, nullptr), 0);
}

// The first reachable index of a plain scan from `first`.
int LinearFirst(Footballer *f, const ManMotion *m, int first)
{
    for (int i = first; i <= PlayerAI_GetLastUsableIndex() && i < BallPath_GetLength(); i++)
        if (PlayerAI_CanReachIndex(f, i, m, 2, nullptr, nullptr)) return i;
    return PLAYERAI_NO_INDEX;
}

TEST_F(ReachScene, SearchRefinesToTheFirstReachableIndex)
{
    SlowRoll();
    Footballer *f = Man(0, 5);
    struct Case {
        float x, z;
        int step, first;
    } cases[] = {{-25.0f, 3.0f, 16, 0}, {-25.0f, 3.0f, 8, 0},  {-25.0f, 3.0f, 4, 0},  {-20.0f, -4.0f, 16, 0},
                 {-22.0f, 2.0f, 16, 0}, {-27.0f, 6.0f, 16, 0}, {-25.0f, 3.0f, 16, 70}, {-19.0f, 2.0f, 2, 0}};
    for (const Case &c : cases) {
        ActionScene::Place(f, c.x, c.z, 0.0f);
        ManMotion m;
        PlayerAI_BuildMotion(&m, f, PlayerAI_GetRunMeasure(0));
        const int expected = LinearFirst(f, &m, c.first);
        ASSERT_NE(expected, PLAYERAI_NO_INDEX) << c.x << "," << c.z;
        PathSearch s;
        PlayerAI_SearchPath(&s, f, &m, c.step, c.first);
        ASSERT_TRUE(s.found);
        EXPECT_EQ(s.index, expected) << c.x << "," << c.z << " step " << c.step;
        EXPECT_EQ(s.result, 2);
        EXPECT_FLOAT_EQ(s.point.x, BallPath_GetPoint(s.index)->position.x);
    }
}

TEST_F(ReachScene, SearchNotFoundStaysAtTheMan)
{
    SlowRoll();
    Footballer *f = Man(0, 5);
    ActionScene::Place(f, 20.0f, 30.0f, 0.0f);
    ManMotion m;
    PlayerAI_BuildMotion(&m, f, PlayerAI_GetRunMeasure(0));
    PathSearch s;
    PlayerAI_SearchPath(&s, f, &m, 16, 0);
    EXPECT_FALSE(s.found);
    EXPECT_EQ(s.index, PLAYERAI_NO_INDEX);
    EXPECT_FLOAT_EQ(s.point.x, 20.0f);
    EXPECT_FLOAT_EQ(s.point.z, 30.0f);
    // A zero step searches nothing.
    PlayerAI_SearchPath(&s, f, &m, 0, 0);
    EXPECT_FALSE(s.found);
}

TEST_F(ReachScene, SearchStopsBeyondTheLastUsableIndex)
{
    // Fast along x out over the goal line: the man stands beyond it, where
    // the path still runs but no longer counts.
    Kick(40.0f, 10.0f, 0.6f, 0.0f);
    const int last = PlayerAI_GetLastUsableIndex();
    ASSERT_LT(last, 60);
    Footballer *f = Man(0, 5);
    const Vector4 beyond = BallPath_GetPoint(last + 20)->position;
    ActionScene::Place(f, beyond.x, beyond.z + 0.5f, 0.0f);
    ManMotion m;
    PlayerAI_BuildMotion(&m, f, PlayerAI_GetRunMeasure(0));
    ASSERT_NE(PlayerAI_CanReachIndex(f, last + 20, &m, 2, nullptr, nullptr), 0);
    PathSearch s;
    PlayerAI_SearchPath(&s, f, &m, 4, 0);
    EXPECT_TRUE(!s.found || s.index <= last) << s.index;
}

TEST_F(ReachScene, SearchPlanStoresByResultAndStart)
{
    SlowRoll();
    Footballer *f = Man(0, 5), *other = Man(0, 6);
    ActionScene::Place(f, -25.0f, 3.0f, 0.0f);
    Footballer_SetBrainState(f, 2);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    ASSERT_EQ(PlayerAI_PlanBySearch(f, r, 16, 0), 1);
    EXPECT_EQ(r->reachable, 1);
    EXPECT_EQ(r->heightClass, PLAYERAI_PLAIN_CLASS);
    EXPECT_EQ(r->actionFrames, PlayerAI_GetRunMeasure(0)->contactFrames);
    EXPECT_FLOAT_EQ(r->timeToReach, FrameTiming_GetFrameMs() * r->reachIndex);
    EXPECT_FLOAT_EQ(r->reachPoint.x, BallPath_GetPoint(r->reachIndex)->position.x);
    EXPECT_EQ(r->moveScales.set, 1);
    // The ball comes from +x.
    EXPECT_NEAR(std::fabs(r->ballHeading), 0.0f, 1e-3f);
    // The man standing fresh can start now: the odd run kind.
    EXPECT_EQ(r->planKind, 9);
    // He holds the claim: the next computer man may not plan this frame.
    EXPECT_FALSE(PlayerAI_MayPlan(other));
    EXPECT_FALSE(PlayerAI_MayPlan(f));
}

// A man outside the early-start states waits for property 4: in a run
// under way he starts where it ends, after it, and his plan is the even kind.
TEST_F(ReachScene, SearchPlanOfAManStillInAnAnimationIsTheEvenKind)
{
    SlowRoll();
    Footballer *f = Man(0, 5);
    ActionScene::Place(f, -25.0f, 3.0f, 0.0f);
    Footballer_SetBrainState(f, 16);
    ActionPlan plan;
    KickAction_ResetActionPlan(&plan);
    FootballerAnim_StartAction(f, 73, &plan);
    ActionScene::AnimStep(f);
    ManMotion m;
    PlayerAI_BuildMotion(&m, f, PlayerAI_GetRunMeasure(0));
    ASSERT_FALSE(m.canStartNow);
    EXPECT_GT(m.startDelay, 0.0f);
    EXPECT_FLOAT_EQ(m.start.x, Footballer_GetAnimEndPosition(f)->x);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    ASSERT_EQ(PlayerAI_PlanBySearch(f, r, 16, 0), 1);
    EXPECT_EQ(r->planKind, 8);
    // In an early-start state the run's property 3 lets him start now.
    Footballer_SetBrainState(f, 2);
    PlayerAI_BuildMotion(&m, f, PlayerAI_GetRunMeasure(0));
    EXPECT_TRUE(m.canStartNow);
    EXPECT_EQ(m.startDelay, 0.0f);
}

TEST_F(ReachScene, CrossingsOnBothAxes)
{
    Footballer *f = Man(0, 5);
    const float frameMs = FrameTiming_GetFrameMs();
    // Along x: the path crosses his x line; it never reaches his z line.
    SlowRoll();
    ActionScene::Place(f, -20.0f, 3.0f, 0.0f);
    PathCrossing c[2];
    PlayerAI_FindCrossings(f, c);
    EXPECT_FALSE(c[0].found);
    ASSERT_TRUE(c[1].found);
    EXPECT_NEAR(c[1].point.x, -20.0f, 1e-4f);
    const Vector4 &a = BallPath_GetPoint(c[1].index - 1)->position, &b = BallPath_GetPoint(c[1].index)->position;
    EXPECT_GT(a.x, -20.0f);
    EXPECT_LE(b.x, -20.0f);
    const float t = (-20.0f - a.x) / (b.x - a.x);
    EXPECT_NEAR(c[1].time, (c[1].index - 1 + t) * frameMs, 1e-2f);
    EXPECT_NEAR(c[1].step.x, b.x - a.x, 1e-6f);
    // The approach lies back along the path by the sprint's approach distance.
    ASSERT_TRUE(c[1].approachFound);
    EXPECT_LE(c[1].approachIndex, c[1].index);
    EXPECT_NEAR(c[1].approachPoint.x, -20.0f + PlayerAI_GetRunMeasure(1)->contactDistance, 1e-3f);
    EXPECT_EQ(PlayerAI_ChooseCrossing(c), 0);

    // Along z: his z line, chosen with the crossing flag 1.
    Kick(-20.0f, -20.0f, 0.0f, 0.5f);
    ActionScene::Place(f, -22.0f, -5.0f, 0.0f);
    PlayerAI_FindCrossings(f, c);
    ASSERT_TRUE(c[0].found);
    EXPECT_NEAR(c[0].point.z, -5.0f, 1e-4f);
    EXPECT_FALSE(c[1].found);
    EXPECT_EQ(PlayerAI_ChooseCrossing(c), 1);

    // Nothing crosses: none.
    ActionScene::Place(f, 30.0f, 30.0f, 0.0f);
    PlayerAI_FindCrossings(f, c);
    EXPECT_FALSE(c[0].found);
    EXPECT_FALSE(c[1].found);
    EXPECT_EQ(PlayerAI_ChooseCrossing(c), -1);
}

TEST_F(ReachScene, PathLeavingThePitchEndsTheCrossingSearch)
{
    // Out over the touch line at z = 35 and on: his z line lies beyond it.
    Kick(0.0f, 30.0f, 0.0f, 0.6f);
    Footballer *f = Man(0, 5);
    ActionScene::Place(f, 3.0f, 36.0f, 0.0f);
    PathCrossing c[2];
    PlayerAI_FindCrossings(f, c);
    EXPECT_FALSE(c[0].found);
    // Inside the pitch the same path is crossed.
    ActionScene::Place(f, 3.0f, 33.0f, 0.0f);
    PlayerAI_FindCrossings(f, c);
    EXPECT_TRUE(c[0].found);
}

TEST_F(ReachScene, TurnAndRun)
{
    ManMotion m = HandMotion();
    m.start = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    const Vector4 near = {0.5f, 0.0f, 0.0f, 1.0f}, far = {12.0f, 0.0f, 0.0f, 1.0f};
    // Within one stride: the run-on leg alone (1000 ms, 30 frames of 34 ms).
    EXPECT_TRUE(PlayerAI_CanTurnAndRun(&m, 0.0f, &near, 30));
    EXPECT_FALSE(PlayerAI_CanTurnAndRun(&m, 0.0f, &near, 29));
    // Farther takes longer; a start delay adds to it.
    int frames = 30;
    while (frames < 1000 && !PlayerAI_CanTurnAndRun(&m, 0.0f, &far, frames)) frames++;
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 1000);
    m.startDelay = 340.0f;
    EXPECT_FALSE(PlayerAI_CanTurnAndRun(&m, 0.0f, &far, frames));
    EXPECT_TRUE(PlayerAI_CanTurnAndRun(&m, 0.0f, &far, frames + 10));
}

TEST_F(ReachScene, ReceiverPlansByKickType)
{
    Footballer *f = Man(0, 5);
    Footballer_SetBrainState(f, 1);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    struct Case {
        int kick;
        float x, z;  // the man
        float tx, tz; // his target (through pass)
        float speed;  // of the ball rolled from (-10, 0) toward -x
        int result, kind;
    } cases[] = {
        // A through pass: he meets it where his run crosses the path.
        {2, -25.0f, 4.0f, -25.0f, -4.0f, 0.5f, 1, 9},
        // Other kicks: the crossing plan on his x line.
        {0, -22.0f, 1.0f, 0.0f, 0.0f, 0.35f, 1, 5},
        // Off his lines: the search.
        {0, -25.0f, 3.0f, 0.0f, 0.0f, 0.5f, 1, 9},
        // A short pass (1 or 5) met more than 6 m away is no reach.
        {1, -25.0f, 7.0f, 0.0f, 0.0f, 0.5f, 1, 17},
        {5, -25.0f, 7.0f, 0.0f, 0.0f, 0.5f, 1, 17},
        {3, -25.0f, 7.0f, 0.0f, 0.0f, 0.5f, 1, 9},
        // Nowhere near: unreachable.
        {0, 30.0f, 30.0f, 0.0f, 0.0f, 0.5f, 0, 17},
        {2, 30.0f, 30.0f, 30.0f, 31.0f, 0.5f, 0, 17},
    };
    for (const Case &c : cases) {
        PlayerAI_InitAll();
        SetKickType(c.kick);
        Kick(-10.0f, 0.0f, -c.speed, 0.0f);
        ActionScene::Place(f, c.x, c.z, 0.0f);
        const Vector4 target = {c.tx, 0.0f, c.tz, 1.0f};
        Footballer_SetTargetPosition(f, &target);
        const int result = PlayerAI_PlanReceive(r, f);
        EXPECT_EQ(result, c.result) << c.kick << " at " << c.x;
        EXPECT_EQ(r->planKind, c.kind) << c.kick << " at " << c.x;
        if (c.kick == 2 && c.result) {
            EXPECT_EQ(r->crossingFlag, 1);
            EXPECT_FLOAT_EQ(r->moveTarget.x, r->reachPoint.x);
            EXPECT_NEAR(r->reachPoint.x, -25.0f, 1.0f);
        }
        if (c.kind == 5) {
            EXPECT_EQ(r->headingValid, 1);
            EXPECT_EQ(r->crossingFlag, 0);
            EXPECT_NEAR(r->reachPoint.x, -22.0f, 1e-3f);
            EXPECT_NEAR(r->moveTarget.x, -22.0f + PlayerAI_GetRunMeasure(1)->contactDistance, 1e-3f);
            // Facing from the crossing back to the approach: toward +x.
            EXPECT_NEAR(r->heading, 0.0f, 1e-3f);
        }
    }
}

TEST_F(ReachScene, ShortPassWithinSixMetresKeepsItsPlan)
{
    SetKickType(1);
    Kick(-10.0f, 0.0f, -0.3f, 0.0f);
    Footballer *f = Man(0, 5);
    ActionScene::Place(f, -20.0f, 1.0f, 0.0f);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    ASSERT_EQ(PlayerAI_PlanReceive(r, f), 1);
    EXPECT_NE(r->planKind, 17);
}

TEST_F(ReachScene, ReceiverWithoutBudgetIsUnreachableWithoutSearching)
{
    SetKickType(2);
    SlowRoll();
    Footballer *f = Man(0, 5), *g = Man(0, 6);
    // His run misses the path, but the ball rolls to him: only the search
    // finds it.
    ActionScene::Place(f, -25.0f, 3.0f, 0.0f);
    const Vector4 target = {-25.0f, 0.0f, 8.0f, 1.0f};
    Footballer_SetTargetPosition(f, &target);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    ASSERT_EQ(PlayerAI_PlanReceive(r, f), 1);
    EXPECT_EQ(r->noPlan, 0);
    EXPECT_FLOAT_EQ(r->moveTarget.x, r->reachPoint.x);
    EXPECT_EQ(r->planKind, 9);
    // Next frame another man claims the budget first.
    PlayerAI_StartFrame();
    PlayerAI_ResetRecord(r);
    PlayerAI_ClaimPlanner(g);
    EXPECT_EQ(PlayerAI_PlanReceive(r, f), 0);
    EXPECT_EQ(r->planKind, 17);
    EXPECT_EQ(r->reachable, 0);
}

} // namespace


namespace {

// A ball rolled from (-10, 0) toward -x at 0.3 per tick: one low window
// over the whole path.
void GroundRoll() { ReachScene::Kick(-10.0f, 0.0f, -0.3f, 0.0f); }

TEST_F(ReachScene, ApproachFromAWindowEntry)
{
    GroundRoll();
    Footballer *f = Man(0, 5);
    ContactEntry e{};
    e.step = 40;
    e.timeMs = 40 * FrameTiming_GetFrameMs();
    e.position = BallPath_GetPoint(40)->position;
    e.band = 0;
    PlayerAIApproach a;
    PlayerAI_BuildApproach(&a, f, &e);
    ASSERT_TRUE(a.found);
    // The band-0 approach (a run of 3.6 m to its contact here) faces the way
    // the ball rolls: he starts 3.6 m back up the path, its contact frames
    // earlier.
    EXPECT_NEAR(a.approachPoint.x, e.position.x + 3.6f, 1e-3f);
    EXPECT_NEAR(a.approachPoint.z, e.position.z, 1e-3f);
    EXPECT_EQ(a.startIndex, 40 - PlayerAI_GetRunMeasure(0)->contactFrames);
    EXPECT_FLOAT_EQ(a.startTime, FrameTiming_GetFrameMs() * a.startIndex);
    EXPECT_EQ(a.entryIndex, 40);
    EXPECT_EQ(a.lateral, 1);
}

TEST_F(ReachScene, ChaseWithoutWindowsKeepsTheRecord)
{
    GroundRoll();
    Footballer *f = Man(0, 5);
    ActionScene::Place(f, -22.0f, 1.0f, 0.0f);
    Footballer_SetBrainState(f, 2);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    r->planKind = 7;
    r->reachIndex = 42;
    ContactWindows_Reset(); // the builders answer with nothing
    EXPECT_EQ(PlayerAI_PlanChase(f, r), 0);
    EXPECT_EQ(r->planKind, 7);
    EXPECT_EQ(r->reachIndex, 42);
    EXPECT_EQ(r->planStamp, 0);
    EXPECT_TRUE(PlayerAI_MayPlan(Man(0, 6)));
    EXPECT_EQ(PlayerAI_PlanFirstTouch(f, r, 30), 2);
    EXPECT_EQ(r->planKind, 7);
}

TEST_F(ReachScene, ChasePairedWalkOncePerEpisode)
{
    GroundRoll();
    Footballer *f = Man(0, 5);
    ActionScene::Place(f, -22.0f, 1.0f, 0.0f);
    Footballer_SetBrainState(f, 2);
    PlayerAI_StartFrame();
    PlayerAI_StartFrame();
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    ContactWindows w;
    ASSERT_GE(ContactWindows_Build(&w, f, 1), 0);
    ASSERT_GT(ContactWindows_LastLowEnd(&w), 1);
    // Facing the ball: the crossing plan of the nearest entry. A rolling
    // ball's only window is entered rising, which no preference pair takes:
    // the first plan stays, a plain run.
    ASSERT_EQ(PlayerAI_PlanChase(f, r), 1);
    EXPECT_EQ(r->planKind, 5);
    EXPECT_EQ(r->reachable, 1);
    EXPECT_EQ(r->heightClass, PLAYERAI_PLAIN_CLASS);
    EXPECT_EQ(r->headingValid, 1);
    EXPECT_EQ(r->plannedThisEpisode, 1);
    EXPECT_EQ(r->planStamp, PlayerAI_GetFrameCounter());
    EXPECT_FALSE(PlayerAI_MayPlan(Man(0, 6)));
    // Again in the same brain state: the crossing and search branch, which
    // clears the episode flag so that the next plan walks the windows again.
    PlayerAI_StartFrame();
    PlayerAI_PlanChase(f, r);
    EXPECT_EQ(r->plannedThisEpisode, 0);
    EXPECT_EQ(r->planStamp, PlayerAI_GetFrameCounter());
}

TEST_F(ReachScene, ChaseTurnedAwayPlansTheApproach)
{
    GroundRoll();
    Footballer *f = Man(0, 5);
    // His back to the ball: the approach plan.
    ActionScene::Place(f, -22.0f, 1.0f, 3.14159f);
    Footballer_SetBrainState(f, 2);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (PlayerAI_PlanChase(f, r)) {
        EXPECT_EQ(r->planKind, 11);
        EXPECT_GT(r->approachFrames, 0);
        EXPECT_LT(r->approachFrames, r->extraFrames);
    } else {
        EXPECT_EQ(r->reachable, 0);
    }
}

TEST_F(ReachScene, WindowPlannerOutsideTheRangesPlansNothing)
{
    GroundRoll();
    Footballer *f = Man(0, 5);
    ActionScene::Place(f, -22.0f, 1.0f, 0.0f);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    ContactWindows w;
    const int last = ContactWindows_Build(&w, f, 1);
    ASSERT_GE(last, 0);
    EXPECT_EQ(PlayerAI_PlanFromCandidates(last + 1, f, &w, r, 1, 0), 0);
    EXPECT_EQ(PlayerAI_PlanFromCandidates(-1, f, &w, r, 1, 0), 0);
    EXPECT_EQ(r->reachable, 0);
    // The rolling ball's one window is entered rising: no pair takes it.
    EXPECT_EQ(PlayerAI_PlanFromCandidates(last, f, &w, r, 2, 0), 0);
}

TEST_F(ReachScene, WindowPlannerTakesAFallingWindowWithItsBand)
{
    // Lofted: it drops through his bands and bounces on.
    Kick(-10.0f, 0.0f, -0.3f, 0.0f, 0.15f);
    Footballer *f = Man(0, 5);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    ContactWindows w;
    ActionScene::Place(f, -20.0f, 1.0f, 0.0f);
    const int last = ContactWindows_Build(&w, f, 1);
    ASSERT_GE(last, 1);
    int planned = 0;
    for (int range = 0; range <= last && !planned; range++) {
        // He stands where the range's last window ends: the search reaches it.
        const ContactEntry &end = w.windows[w.boundaries[range]][CONTACT_WINDOW_EXIT];
        ActionScene::Place(f, end.position.x, end.position.z + 0.5f, 0.0f);
        PlayerAI_ResetRecord(r);
        planned = PlayerAI_PlanFromCandidates(range, f, &w, r, 2, 0);
        if (!planned) continue;
        EXPECT_EQ(r->reachable, 1);
        // The entry it took: a falling one of bands 0, 1 or 3, or band 1 rising.
        bool match = false;
        const int first = range > 0 ? w.boundaries[range - 1] + 1 : 0;
        for (int i = first; i <= w.boundaries[range]; i++) {
            const ContactEntry &e = w.hasContact[i] ? w.windows[i][CONTACT_WINDOW_CONTACT] : w.windows[i][CONTACT_WINDOW_ENTRY];
            if (e.step == r->reachIndex && e.band == r->heightClass) match = true;
        }
        EXPECT_TRUE(match) << "range " << range << " index " << r->reachIndex;
        EXPECT_TRUE(r->heightClass == 0 || r->heightClass == 1 || r->heightClass == 3) << r->heightClass;
    }
    EXPECT_TRUE(planned);
}

TEST_F(ReachScene, FirstTouchAtAStep)
{
    GroundRoll();
    Footballer *f = Man(0, 5);
    ActionScene::Place(f, -22.0f, 1.0f, 0.0f);
    Footballer_SetBrainState(f, 16);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    const int result = PlayerAI_PlanFirstTouch(f, r, 60);
    ASSERT_NE(result, 2);
    EXPECT_EQ(r->reachable, 1);
    if (result == 1) EXPECT_EQ(r->planKind, 5);
    else EXPECT_TRUE(r->planKind == 11 || (r->planKind >= 6 && r->planKind <= 13)) << r->planKind;
}

} // namespace

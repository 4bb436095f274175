// The pass choice: its constants, the lead speed and meeting time, the run
// direction off the pass line, the two candidates on a small pitch, the
// executors of codes 3 to 7 and the one-two's memory and expiry.
#include "game/actions/PassChoice.h"

#include "game/match/ActionPlan.h"
#include "game/actions/KickExec.h"
#include "game/ai/CallForBall.h"
#include "game/characters/AnimInfo.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/data/MatchInfo.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/Mechanics.h"
#include "game/match/Possession.h"
#include "tests/support/PassScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.1415927f;

TEST(PassChoiceConstantsTest, AsSetAtMatchInit)
{
    PassChoice_Init();
    const PassChoiceConstants *k = PassChoice_GetConstants();
    struct Case {
        const char *what;
        float got, want;
    } cases[] = {
        {"speed at 0 m", k->speedAt0, 0.0f},
        {"speed at 10 m", k->speedAt10, 2.25f},
        {"speed at 30 m", k->speedAt30, 3.5f},
        {"secondary speed factor", k->secondarySpeedFactor, 0.85f},
        {"one-two speed factor", k->touchModeSpeedFactor, 0.7f},
        {"power base", k->powerBase, 0.45f},
        {"power step", k->powerStep, 0.081f},
        {"power cap", k->powerCap, 1.0f},
        {"obstacle width", k->obstacleWidth, 1.0f},
        {"obstacle angle", k->obstacleAngle, 0.77f},
        {"search fan distance", k->searchFanDistance, 30.0f},
        {"one-two time-out", (float)k->oneTwoTimeoutMs, 3000.0f},
        {"own-goal radius", k->ownGoalRadius, 10.0f},
        {"own-goal margin", k->ownGoalMargin, 3.0f},
        {"secondary spread low", k->secondarySpreadLowDeg, 7.5f},
        {"secondary spread high", k->secondarySpreadHighDeg, 8.5f},
        {"secondary power jitter", k->secondaryPowerJitter, 10.0f},
    };
    for (const Case &c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
}

TEST(PassChoiceLeadTest, SpeedByDistanceTouchModeAndCandidate)
{
    PassChoice_Init();
    struct Case {
        float d;
        int touchMode, secondary;
        float want;
    } cases[] = {
        {0.0f, 0, 0, 0.0f},    {5.0f, 0, 0, 1.125f},   {5.0f, 1, 0, 0.7875f}, {10.0f, 0, 0, 2.25f},
        {10.0f, 2, 0, 1.575f}, {20.0f, 0, 0, 2.875f},  {20.0f, 1, 0, 2.875f}, {30.0f, 0, 0, 3.5f},
        {40.0f, 0, 0, 3.5f},   {40.0f, 0, 1, 2.975f},  {5.0f, 0, 1, 0.95625f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(PassChoice_SpeedForDistance(c.d, c.touchMode, c.secondary), c.want, 1e-5f)
            << c.d << " m, touch mode " << c.touchMode << ", secondary " << c.secondary;
}

TEST(PassChoiceLeadTest, MeetingTimeRoots)
{
    struct Case {
        const char *what;
        Vector4 d, s;
        float v, want;
    } cases[] = {
        {"running away, ball twice as fast", {10, 0, 0, 0}, {1, 0, 0, 0}, 2.0f, 10.0f},
        {"running toward the kicker", {10, 0, 0, 0}, {-1, 0, 0, 0}, 2.0f, 10.0f / 3.0f},
        {"across the line", {10, 0, 0, 0}, {0, 0, 1, 0}, 2.0f, 10.0f / std::sqrt(3.0f)},
        {"as fast, running toward: the linear root", {10, 0, 0, 0}, {-1, 0, 0, 0}, 1.0f, 5.0f},
        {"as fast, running away: no positive root", {10, 0, 0, 0}, {1, 0, 0, 0}, 1.0f, 0.0f},
        {"speed 0 counts as 1", {10, 0, 0, 0}, {-1, 0, 0, 0}, 0.0f, 5.0f},
        {"as fast and across: no root", {10, 0, 0, 0}, {0, 0, 1, 0}, 1.0f, 0.0f},
        {"slower than the runner, away: none", {10, 0, 0, 0}, {1, 0, 0, 0}, 0.5f, 0.0f},
    };
    for (const Case &c : cases) {
        const float t = PassChoice_LeadTime(&c.d, &c.s, c.v);
        EXPECT_NEAR(t, c.want, 1e-4f) << c.what;
        if (t > 0.0f && c.v > 0.0f) {
            // The ball meets him: it covers v x t while he covers t.
            const float mx = c.d.x + c.s.x * t, mz = c.d.z + c.s.z * t;
            EXPECT_NEAR(std::hypot(mx, mz), c.v * t, 1e-3f) << c.what;
        }
    }
}

TEST(PassChoiceLeadTest, RunIsNudgedOffThePassLineWithinTheCompass)
{
    auto sectorOf = [](const Vector4 &v) { return Angle_ToSector16(std::atan2(v.z, v.x)); };
    auto at = [](int sector, float r) {
        const float a = Angle_FromSector(sector);
        return Vector4{r * std::cos(a), 0.0f, r * std::sin(a), 1.0f};
    };
    const Vector4 kicker = {0, 0, 0, 1};
    struct Case {
        const char *what;
        int line, run, want;
    } cases[] = {
        {"along the line: one sector on", 4, 4, 5},
        {"just below the line: one sector back", 4, 5, 3},
        {"just above the line: one sector on", 4, 3, 5},
        {"line 15, run 0: on to 0 (not 16)", 15, 0, 0},
        {"line 0, run 15: back to 15 (not -1)", 0, 15, 15},
        {"line 0, run 0: on to 1", 0, 0, 1},
        {"line 15, run 15: on to 0", 15, 15, 0},
        {"far off the line: unchanged", 4, 8, 8},
    };
    for (const Case &c : cases) {
        const Vector4 r = at(c.line, 10.0f);
        const Vector4 d = at(c.run, 1.0f);
        const Vector4 aim = {r.x + 20.0f * d.x, 0.0f, r.z + 20.0f * d.z, 1.0f};
        Vector4 s;
        PassChoice_RunDirection(&s, &r, &aim, &kicker);
        EXPECT_NEAR(std::hypot(s.x, s.z), 1.0f, 1e-5f) << c.what;
        EXPECT_EQ(sectorOf(s), c.want) << c.what;
    }
}

// A small pitch: side 0 attacks +x, its holder is the man of its computer
// controller slot; only the men a case names are active.
using PassChoiceTest = PassScene;

TEST_F(PassChoiceTest, PrimaryLeadsTheReceiverOntoHisRun)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Footballer *r = Put(0, 7, 12.0f, 4.0f);
    MatchEntities_BuildActiveList();
    PassChoice_UpdateCandidates(f);
    const PassCandidate *p = PassChoice_GetPrimary();
    ASSERT_EQ(p->receiver.slot, 7);
    ASSERT_EQ(p->valid, 1);
    // He runs toward the goal's centre (he is in the attacking half, inside
    // the box's width), nudged a sector off the pass line when needed; the
    // ball meets him where he gets to.
    const Vector4 *rp = Footballer_GetPosition(r);
    const float run = std::hypot(p->lead.x, p->lead.z);
    ASSERT_GT(run, 0.0f);
    const float tx = rp->x + p->lead.x, tz = rp->z + p->lead.z;
    const float v = PassChoice_SpeedForDistance(std::hypot(12.0f, 4.0f), 0, 0);
    EXPECT_NEAR(std::hypot(tx, tz), v * run, 1e-3f);
    EXPECT_NEAR(p->distance, std::hypot(tx, tz), 1e-4f);
    EXPECT_NEAR(p->direction, std::atan2(tz, tx), 1e-5f);
    EXPECT_NEAR(p->lineEnd.x, tx, 1e-3f);
    EXPECT_NEAR(p->lineEnd.z, tz, 1e-3f);
    Vector4 aim;
    PassChoice_GetAim(0, &aim);
    EXPECT_NEAR(aim.x, rp->x + 100.0f * p->lead.x / run, 1e-2f);
    EXPECT_EQ(p->turnClass, KickExec_ClassifyTurn(0.0f, p->direction, 0));
    // The power factor rises with the distance from 0.45, at most 1.
    EXPECT_NEAR(p->powerFactor, std::fmin(0.45f + 0.081f * p->distance, 1.0f), 1e-5f);
    // The small bank has no animation 973: no timing value (and no
    // division by 0).
    EXPECT_EQ(p->timing, 0);
    EXPECT_EQ(PassChoice_IsPrimaryValid(), 1);
    PassChoiceSummary sum;
    PassChoice_GetSummary(&sum);
    EXPECT_EQ(sum.primary.receiver.slot, 7);
    EXPECT_FLOAT_EQ(sum.lineEnd.x, p->lineEnd.x);
}

TEST_F(PassChoiceTest, WithoutAReceiverAnEighteenMetrePassAlongTheSector)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, kPi / 2.0f);
    MatchEntities_BuildActiveList();
    PassChoice_UpdateCandidates(f);
    for (const PassCandidate *c : {PassChoice_GetPrimary(), PassChoice_GetSecondary()}) {
        EXPECT_EQ(c->receiver.slot, -1);
        EXPECT_EQ(c->valid, 0);
        EXPECT_FLOAT_EQ(c->powerFactor, 1.0f);
        EXPECT_FLOAT_EQ(c->distance, 18.0f);
        EXPECT_NEAR(c->direction, kPi / 2.0f, 1e-5f);
    }
    // Played as such: the 18 m entry.
    ActionPlan plan{};
    PassChoice_ExecPrimaryPass(&plan, ActionScene::Ball(), f);
    EXPECT_EQ(plan.kickClass, 3);
    EXPECT_EQ(plan.actionKind, 2);
    EXPECT_GT(plan.kick.power, 0.0f);
    EXPECT_LE(plan.kick.power, 50.0f);
}

TEST_F(PassChoiceTest, LeadTargetStaysOnThePitch)
{
    // Out wide, beyond the box's width: he runs for the goal line at his own
    // z, nudged off the pass line toward the touch line.
    Footballer *f = Holder(9, 0.0f, 30.0f, 0.0f);
    Put(0, 7, 10.0f, 34.0f);
    MatchEntities_BuildActiveList();
    PassChoice_UpdateCandidates(f);
    const PassCandidate *p = PassChoice_GetPrimary();
    ASSERT_EQ(p->receiver.slot, 7);
    ASSERT_GT(p->lead.z, 0.8f); // would cross the touch line
    EXPECT_NEAR(p->lineEnd.z, 34.8025f, 1e-3f);
}

TEST_F(PassChoiceTest, SecondaryIsTheLongerPassAndTouchModeTwoReturnsTheBall)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 7, 8.0f, 1.0f);
    Put(0, 5, 25.0f, -2.0f);
    MatchEntities_BuildActiveList();
    PassChoice_UpdateCandidates(f);
    EXPECT_EQ(PassChoice_GetPrimary()->receiver.slot, 7);
    // The secondary fans start at 10 m.
    EXPECT_EQ(PassChoice_GetSecondary()->receiver.slot, 5);
    // A one-two under way: both candidates go back to its passer.
    PassChoice_SetOneTwo(ManRef{0, 5}, ManRef{0, 9});
    MatchEntities_SetTouchMode(2);
    PassChoice_UpdateCandidates(f);
    EXPECT_EQ(PassChoice_GetPrimary()->receiver.slot, 5);
    EXPECT_EQ(PassChoice_GetSecondary()->receiver.slot, 5);
    // The search's fan distances were put back.
    EXPECT_EQ(PassTarget_GetTuning(1), 30.0f);
    PassTarget_SetTuning(1, 25.0f);
    PassChoice_UpdateCandidates(f);
    EXPECT_EQ(PassTarget_GetTuning(1), 25.0f);
    EXPECT_EQ(PassTarget_GetTuning(6), 30.0f);
}

TEST_F(PassChoiceTest, OwnGoalMouthInvalidatesThePrimary)
{
    // Near his own goal, the receiver on the goal line: the lead pass would
    // go into the goal mouth, so it is turned to the nearer post side and
    // the primary loses its receiver.
    Footballer *f = Holder(9, -46.0f, -3.0f, kPi);
    Put(0, 7, -52.0f, -1.0f);
    MatchEntities_BuildActiveList();
    PassChoice_UpdateCandidatesForHeading(f, kPi);
    const PassCandidate *p = PassChoice_GetPrimary();
    EXPECT_EQ(p->receiver.slot, -1);
    EXPECT_EQ(p->valid, 0);
    int changed = 1;
    float kept = 0.0f;
    KickExec_KeepOutOfOwnGoal(Footballer_GetPosition(f), p->direction, 1, 10.0f, 3.0f, &changed, &kept);
    EXPECT_EQ(changed, 0);
    // Further out the same pass stands.
    ActionScene::Place(f, -30.0f, -3.0f, kPi);
    ActionScene::Place(ActionScene::Man(0, 7), -36.0f, -1.0f, 0.0f);
    PassChoice_UpdateCandidatesForHeading(f, kPi);
    EXPECT_EQ(PassChoice_GetPrimary()->receiver.slot, 7);
}

TEST_F(PassChoiceTest, BackwardPrimaryPassesStaySoft)
{
    // The receiver behind him: the backward pass animations cap the power.
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 7, -25.0f, 0.5f);
    MatchEntities_BuildActiveList();
    PassChoice_UpdateCandidatesForHeading(f, kPi);
    ASSERT_EQ(PassChoice_GetPrimary()->receiver.slot, 7);
    for (int i = 0; i < 10; i++) {
        ActionPlan plan{};
        const int anim = PassChoice_ExecPrimaryPass(&plan, ActionScene::Ball(), f);
        ASSERT_TRUE(anim == 923 || anim == 937) << anim;
        EXPECT_LE(plan.kick.power, 10.0f);
        EXPECT_FLOAT_EQ(plan.kick.elevation, PassTarget_GetDefaultLoft());
    }
    // Forward, the same distance plays harder.
    Footballer *r = ActionScene::Man(0, 7);
    ActionScene::Place(r, 25.0f, 0.5f, 0.0f);
    PassChoice_UpdateCandidatesForHeading(f, 0.0f);
    ActionPlan plan{};
    const int forward = PassChoice_ExecPrimaryPass(&plan, ActionScene::Ball(), f);
    EXPECT_TRUE(forward == 919 || forward == 933) << forward;
    EXPECT_GT(plan.kick.power, 10.0f);
}

TEST_F(PassChoiceTest, SecondaryPassIsARangeKickWithItsSpread)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 5, 25.0f, -2.0f);
    MatchEntities_BuildActiveList();
    PassChoice_UpdateCandidates(f);
    const PassCandidate *c = PassChoice_GetSecondary();
    ASSERT_EQ(c->receiver.slot, 5);
    const float u = (std::fmin(std::fmax(c->distance - 1.0f, 10.0f), 40.0f) - 10.0f) / 30.0f;
    const float w = (7.5f + u) * 0.017453292f;
    for (int i = 0; i < 20; i++) {
        ActionPlan plan{};
        PassChoice_ExecSecondaryPass(&plan, ActionScene::Ball(), f);
        EXPECT_EQ(plan.kickClass, 3);
        EXPECT_EQ(plan.actionKind, 3);
        EXPECT_GT(plan.kick.power, 0.0f);
        // The direction stays within the kick entry's offset plus the spread.
        EXPECT_LT(std::fabs(Angle_Wrap(plan.kick.direction - c->direction)), w + 0.35f);
    }
}

TEST_F(PassChoiceTest, PassToTargetRemembersTheOneTwoUntilItExpires)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 7, 15.0f, 0.0f);
    MatchEntities_BuildActiveList();
    ActionPlan plan{};
    PassChoice_PassToTarget(&plan, ActionScene::Ball(), f);
    EXPECT_EQ(MatchEntities_GetPassEvalFlag(), 0);
    EXPECT_EQ(PassChoice_GetOneTwoPasser().slot, 9);
    EXPECT_EQ(PassChoice_GetOneTwoReceiver().slot, 7);
    EXPECT_EQ(plan.kickClass, 3);
    PassChoice_CommitReceiver(f);
    EXPECT_EQ(MatchEntities_GetTouchMode(), 1);
    // 3000 ms of ticks: not yet; one more: over.
    for (int i = 0; i < 150; i++) MatchClock_Tick();
    EXPECT_EQ(PassChoice_IsOneTwoExpired(), 0);
    MatchClock_Tick();
    EXPECT_EQ(PassChoice_IsOneTwoExpired(), 1);
    // A pass with nobody to receive it remembers nothing new and commits
    // nothing.
    MatchEntities_SetTouchMode(0);
    MatchEntities_SetManActive(ManRef{0, 7}, 0);
    MatchEntities_BuildActiveList();
    PassChoice_SetOneTwo(ManRef{-1, -1}, ManRef{-1, -1});
    PassChoice_PassToTarget(&plan, ActionScene::Ball(), f);
    PassChoice_CommitReceiver(f);
    EXPECT_EQ(MatchEntities_GetTouchMode(), 0);
    EXPECT_EQ(PassChoice_GetOneTwoPasser().slot, -1);
}

TEST_F(PassChoiceTest, StartPassRecordsThePrimaryReceiver)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 7, 15.0f, 0.0f);
    MatchEntities_BuildActiveList();
    PassChoice_UpdateCandidates(f);
    PassChoice_StartPass(f);
    EXPECT_EQ(Possession_IsPassInFlight(), 1);
    EXPECT_EQ(Possession_GetPassTargetSlot(), 7);
    MatchEntities_SetManActive(ManRef{0, 7}, 0);
    MatchEntities_BuildActiveList();
    PassChoice_UpdateCandidates(f);
    PassChoice_StartPass(f);
    EXPECT_EQ(Possession_IsPassInFlight(), 0);
}

// The default data's moving-forward animations give the power level of a
// lead and the timing value of a run.
TEST(PassChoiceDataTest, LevelsAndTimingFromTheMovingAnimations)
{
    ActionBank bank(true);
    ASSERT_TRUE(bank.loaded);
    PassTarget_Init();
    PassChoice_Init();
    AnimInfo a929, a973;
    ASSERT_TRUE(AnimBank_GetInfo(&a929, 929));
    ASSERT_TRUE(AnimBank_GetInfo(&a973, 973));
    ASSERT_GT(a929.distance, 0.0f);
    ASSERT_GT(a973.distance, 0.0f);
    EXPECT_EQ(PassTarget_LeadLevel(0), 0); // no lead for a plain pass
    PassTarget_SetTuning(13, 2.0f);
    EXPECT_EQ(PassTarget_LeadLevel(0), (int)(2.0f / a929.distance * (float)a929.frameCount));
    EXPECT_EQ(PassTarget_LeadLevel(3), 0);
    EXPECT_EQ(PassChoice_TimingForRun(6.0f), (int)(6.0f / a973.distance * (float)a973.frameCount));
    EXPECT_EQ(PassChoice_TimingForRun(0.0f), 0);
    PassTarget_Init();
}

} // namespace

// The save decision: the shot rows, the near kick at its 7 m bound, the body
// reach over the time to contact, the kinds it records, reapplying a kind,
// and a shot's reach rebuild that leaves the tuning value alone.
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/common/Tweak.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKReach.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchTick.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

// Checks the keeper's save decision mostly through hand-built plans: Fill writes candidates into
// the plan, GKSaveDecision_Decide reads them, and the tests compare the kind, partner and current
// candidate it leaves there. SetUp fixes the match tick and clears the plan first, because Fill
// counts contact times from that tick and a leftover kind would count as a decision already made.
// The remaining tests call the helpers directly, one of them after staging a real shot in the
// scene. Possession and g_tweak are shared state, so tests reset or restore what they change.
class GKSaveDecisionTest : public ::testing::Test {
protected:
    ActionScene scene;
    KeeperPlan plan{};
    void SetUp() override
    {
        Possession_Init();
        AnimProp_Init();
        ActionAnimData_Init();
        // Measured on this bank, not left over from a test on the full set.
        GKRecover_Init();
        GKReach_Init();
        GKShotWatch_Init();
        GKSaveDecision_Init();
        MatchTick_Set(500);
        GKPlan_ResetPlan(&plan);
    }
    // A usable candidate: the origin fits every save's box in this bank
    // (the saves are not in it: their boxes sit at the origin).
    void Fill(int which, float z, float speed = 1.0f, int ticksToContact = 5, bool fits = true)
    {
        // Only the fields below are written; the others keep what the last reset left, so a test
        // that loops over cases resets the plan before filling again. The side z counts only when
        // fits is false.
        PlanCandidate &c = plan.candidates[which];
        c.filled = c.ready = 1;
        // A fitting target sits in the box; one that does not lies ahead at
        // the side given (the side decides the body reach).
        c.target = fits ? Vector4{0.0f, 0.0f, 0.0f, 1.0f} : Vector4{1.0f, 0.0f, z, 1.0f};
        c.ballSpeed = speed;
        c.saveIndex = 3;
        // With the fixture's tick of 500 and the default offset of 5 this is 505. A negative
        // offset wraps in the unsigned sum and still narrows correctly: -5 gives 495.
        c.contactTick = (int32_t)(MatchTick_Get() + (uint64_t)ticksToContact);
    }
};

TEST_F(GKSaveDecisionTest, ShotRows)
{
    // The on-ball shot expects the same row inside and outside the area, while kind 12 changes
    // both attributes and the range with inArea.
    const struct {
        int kind, inArea;
        int shooter, keeper;
        int32_t *range;
    } cases[] = {{KICKKIND_ONBALL_SHOT, 1, 10, 17, &g_tweak.catchParryHeader},
                 {KICKKIND_ONBALL_SHOT, 0, 10, 17, &g_tweak.catchParryHeader},
                 {12, 1, 7, 13, &g_tweak.catchParryCloseRange},
                 {12, 0, 6, 16, &g_tweak.catchParryFarRange}};
    for (const auto &c : cases) {
        // The checks that follow are EXPECT, so a failure still reaches the restore; an ASSERT
        // would return early and leave 37 in the shared tweak for later tests.
        const int32_t saved = *c.range;
        *c.range = 37;
        const GKShotRow row = GKSaveDecision_GetShotRow(c.kind, c.inArea);
        EXPECT_EQ(row.shooterAttribute, c.shooter) << c.kind << " " << c.inArea;
        EXPECT_EQ(row.keeperAttribute, c.keeper);
        EXPECT_EQ(row.range, 37);
        *c.range = saved;
    }
}

TEST_F(GKSaveDecisionTest, BodyReachOverTheTimeToContact)
{
    // The reach grows linearly over 0 to 2000 ms and is held at its ends outside that: at 1000 ms
    // it is 0.7 + 0.5 * (2.35 - 0.7) = 1.525. With nearParry set the ends are 0.3 and 1.0.
    const struct {
        float ms;
        int nearParry;
        float reach;
    } cases[] = {{-100.0f, 0, 0.7f}, {0.0f, 0, 0.7f},   {1000.0f, 0, 1.525f}, {2000.0f, 0, 2.35f},
                 {5000.0f, 0, 2.35f}, {0.0f, 1, 0.3f},  {2000.0f, 1, 1.0f}};
    for (const auto &c : cases) EXPECT_NEAR(GKSaveDecision_BodyReach(c.ms, c.nearParry), c.reach, 1e-5f) << c.ms;
}

TEST_F(GKSaveDecisionTest, OnlyCandidateCGivesKind3)
{
    Fill(KEEPERPLAN_C, 0.0f);
    GKSaveDecision_Decide(0, &plan);
    EXPECT_EQ(plan.decisionKind, GKDECISION_C);
    EXPECT_EQ(plan.current, KEEPERPLAN_C);
    EXPECT_EQ(plan.decisionPartner, 0);
}

TEST_F(GKSaveDecisionTest, Kinds)
{
    Footballer *keeper = ActionScene::Man(0, 0);
    const struct {
        bool hasA, fitsA, hasB, fitsB;
        // Used as A's side when A does not fit. 0.5 is under 0.7, the smallest reach without
        // nearParry, and 3.0 and 5.0 are over 2.35, the largest, so the outcome does not hang on
        // the exact contact time.
        float aSide;
        bool ownTouch;
        int kind, current;
        // Rows that omit it get 1.0. The last two differ only here and in the result, which pins
        // the bound: 0.2 still counts as slow, 0.21 does not.
        float aSpeed = 1.0f;
    } cases[] = {
        {true, false, true, true, 0.5f, false, GKDECISION_A_NOT_BEATEN, KEEPERPLAN_A},   // A within body reach
        {true, false, true, true, 3.0f, true, GKDECISION_A, KEEPERPLAN_A},               // his side touched last
        {true, false, true, false, 5.0f, false, GKDECISION_A_NOT_BEATEN, KEEPERPLAN_A},  // neither fits, no parry
        {true, false, true, true, 5.0f, false, GKDECISION_B_NOT_BEATEN, KEEPERPLAN_B},   // only B fits
        {false, false, true, true, 0.0f, false, GKDECISION_B_NOT_BEATEN, KEEPERPLAN_B},  // only B
        {true, true, false, false, 5.0f, true, GKDECISION_A, KEEPERPLAN_A},              // only A
        {true, false, true, true, 5.0f, false, GKDECISION_A_NOT_BEATEN, KEEPERPLAN_A, 0.2f}, // a slow ball: A
        {true, false, true, true, 5.0f, false, GKDECISION_B_NOT_BEATEN, KEEPERPLAN_B, 0.21f},
    };
    for (const auto &c : cases) {
        GKPlan_ResetPlan(&plan);
        // A touch recorded for one case must not reach the next: the second row needs the keeper's
        // side as last contact, the third needs it absent.
        Possession_Init();
        if (c.ownTouch) Possession_RecordLastContact(keeper);
        if (c.hasA) Fill(KEEPERPLAN_A, c.aSide, c.aSpeed, 5, c.fitsA);
        if (c.hasB) Fill(KEEPERPLAN_B, 5.0f, 1.0f, 5, c.fitsB);
        // C is filled in every case and expected in none, which shows that a filled A or B goes
        // before it.
        Fill(KEEPERPLAN_C, 0.0f);
        GKSaveDecision_Decide(0, &plan);
        EXPECT_EQ(plan.decisionKind, c.kind) << c.hasA << c.fitsA << c.hasB << c.fitsB << " " << c.aSide << c.ownTouch;
        EXPECT_EQ(plan.current, c.current);
        EXPECT_EQ(plan.decisionPartner, 0);
    }
}

TEST_F(GKSaveDecisionTest, ReapplyKeepsTheKind)
{
    const struct {
        int kind, partner;
        bool hasA, hasB;
        // Partner 1 turns kind B to candidate A; a kind whose candidate A is missing falls to B,
        // and with neither filled to C, though this test never fills C.
        int current;
    } cases[] = {{GKDECISION_B, 0, true, true, KEEPERPLAN_B},
                 {GKDECISION_B, 1, true, true, KEEPERPLAN_A},
                 {GKDECISION_A, 0, false, true, KEEPERPLAN_B},
                 {GKDECISION_A_NOT_BEATEN, 0, true, true, KEEPERPLAN_A},
                 {GKDECISION_B_NOT_BEATEN, 0, true, true, KEEPERPLAN_B},
                 {GKDECISION_C_ALSO, 0, true, true, KEEPERPLAN_C},
                 {GKDECISION_A, 0, false, false, KEEPERPLAN_C}};
    for (const auto &c : cases) {
        GKPlan_ResetPlan(&plan);
        if (c.hasA) Fill(KEEPERPLAN_A, 0.0f);
        if (c.hasB) Fill(KEEPERPLAN_B, 0.0f);
        // Set after the reset and before the call, so Decide meets a plan that already has a kind
        // and only picks the current candidate again.
        plan.decisionKind = c.kind;
        plan.decisionPartner = c.partner;
        GKSaveDecision_Decide(0, &plan);
        EXPECT_EQ(plan.decisionKind, c.kind) << "no beaten shot: the kind stays";
        EXPECT_EQ(plan.current, c.current) << c.kind << " " << c.partner << c.hasA << c.hasB;
    }
}

TEST_F(GKSaveDecisionTest, NearKickAtExactlySevenMetres)
{
    Footballer *shooter = ActionScene::Man(1, 9);
    ActionScene::Place(shooter, -30.0f, 0.0f, 3.1415927f);
    ActionScene::LaunchBall(Vector4{-30.5f, Ball_GetRadius(), 0.0f, 1.0f}, Vector4{-0.2f, 0.0f, 0.0f, 0.0f});
    Possession_GiveBallTo(shooter);
    ActionPlan shot{};
    shot.kick = KickParams{25.0f, 0.1f, 3.1415927f, 0.0f, 0.0f, 0};
    ActionChain_AddAnim(&shot.chain, ActionScene::Move(ACTIONBANK_KICK1), 0);
    // Has to run before the shot is reported below, while there is no kick point to measure from.
    EXPECT_EQ(GKSaveDecision_IsNearKick(0), 0) << "no shot watched";
    GKShotWatch_OnShot(shooter, ActionScene::Move(ACTIONBANK_KICK1), &shot);
    GKShotWatch_Update();
    ASSERT_GE(GKShotWatch_GetPathSpeed(1), 0.5f);
    const Vector4 k = GKShotWatch_GetKickPoint(0);
    // The keeper is placed at the kick point's own x, so his distance is purely the z difference.
    // Only with k.z at exactly 0 does placing him at 7.0 test the bound itself, which is
    // inclusive.
    ASSERT_EQ(k.z, 0.0f);
    Footballer *keeper = ActionScene::Man(0, 0);
    ActionScene::Place(keeper, k.x, 7.0f, 0.0f);
    EXPECT_EQ(GKSaveDecision_IsNearKick(0), 1);
    ActionScene::Place(keeper, k.x, 7.01f, 0.0f);
    EXPECT_EQ(GKSaveDecision_IsNearKick(0), 0);
}

TEST_F(GKSaveDecisionTest, AShotsRebuildLeavesTheLevelAlone)
{
    const float saved = g_tweak.shotStoppingLevel;
    for (int team = 0; team < 2; team++) {
        GKSaveDecision_OnShot(team);
        // Compared exactly and after each team's call, so even a small drift from changing the
        // level and setting it back would show.
        EXPECT_EQ(g_tweak.shotStoppingLevel, saved);
        EXPECT_EQ(GKSaveDecision_GetBeaten(team), 0) << "no save chosen with property 67: no roll";
        EXPECT_EQ(GKSaveDecision_GetParry(team), 0);
    }
    EXPECT_EQ(GKSaveDecision_AverageKeeperAttr(0), 10);
}

} // namespace

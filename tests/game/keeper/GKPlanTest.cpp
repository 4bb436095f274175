// The keeper planner on the generated animation set: due flags and drops of
// a plan's candidates, zone codes and the saves they admit, the penalty
// area, the smother's bounds, execution's shared wait word and the chain it
// hands the executor, and a shot at the keeper planned end to end.
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/common/Tweak.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKHooks.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKReach.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKSaveHierarchy.h"
#include "game/keeper/GKShotWatch.h"
#include "game/keeper/GKState.h"
#include "game/characters/ManAnim.h"
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchTick.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint64_t kNow = 1000;

class GKPlanTest : public ::testing::Test {
protected:
    ActionScene scene{true};
    int sign = 1;
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        AnimProp_Init();
        ActionAnimData_Init();
        Possession_Init();
        GKShotWatch_Init();
        GKAttr_Init();
        GKIntercept_Init();
        GKSaveHierarchy_Init();
        GKRecover_Init();
        GKReach_Init();
        GKSaveDecision_Init();
        GKSave_Init();
        GKState_Init();
        GKPlan_Init();
        GKAction_Init();
        GKCaption_Init();
        MatchTick_Set(kNow);
        sign = MatchEntities_GetAttackSign(0);
        g_tweak.simpleGk = 0;
        // Team 0's keeper just off his line, facing up the pitch.
        ActionScene::Place(ActionScene::Man(0, 0), -sign * 51.66f, 0.0f, sign > 0 ? 0.0f : 3.1415927f);
    }
    void TearDown() override { g_tweak.simpleGk = 0; }
    static PlanCandidate Filled(int startAhead, int zone = 3)
    {
        PlanCandidate c{};
        GKPlan_ResetCandidate(&c);
        c.filled = c.ready = 1;
        c.zoneCode = zone;
        c.enable = zone >= 1 && zone <= 8;
        c.saveAnimId = 1487;
        c.saveIndex = 0;
        c.startTick = (int32_t)(kNow + startAhead);
        c.contactTick = c.startTick + 3;
        c.target = Vector4{0.5f, 0.5f, 1.0f, 1};
        return c;
    }
    static KeeperPlan Empty()
    {
        KeeperPlan p{};
        GKPlan_ResetPlan(&p);
        return p;
    }
};

TEST_F(GKPlanTest, DistantCandidatesAreDropped)
{
    const struct {
        int a, b; // start ticks ahead; -100 absent
        bool keepA, keepB, keepC;
    } cases[] = {
        {4, 0, false, false, false}, // A four ahead: all three
        {3, 0, true, true, true},    // three ahead: kept
        {-100, 4, false, false, false},
        {0, 4, true, false, false}, // B four ahead: B and C
        {3, 3, true, true, true},
    };
    for (const auto &c : cases) {
        KeeperPlan p = Empty();
        if (c.a != -100) p.candidates[0] = Filled(c.a);
        p.candidates[1] = Filled(c.b);
        p.candidates[2] = Filled(0, 0);
        GKPlan_DropDistant(0, &p, kNow);
        EXPECT_EQ(p.candidates[0].filled != 0, c.keepA) << c.a << " " << c.b;
        EXPECT_EQ(p.candidates[1].filled != 0, c.keepB) << c.a << " " << c.b;
        EXPECT_EQ(p.candidates[2].filled != 0, c.keepC) << c.a << " " << c.b;
    }
}

TEST_F(GKPlanTest, ShotWatchWordDropsCandidateAOnly)
{
    KeeperPlan p = Empty();
    p.candidates[0] = Filled(0);
    p.candidates[1] = Filled(0);
    p.candidates[2] = Filled(0, 0);
    GKShotWatch_SetDropRowA(1, 1); // the other team's word: nothing dropped
    GKPlan_DropDistant(0, &p, kNow);
    EXPECT_NE(p.candidates[0].filled, 0);
    GKShotWatch_SetDropRowA(0, 1);
    GKPlan_DropDistant(0, &p, kNow);
    EXPECT_EQ(p.candidates[0].filled, 0);
    EXPECT_NE(p.candidates[1].filled, 0);
    EXPECT_NE(p.candidates[2].filled, 0);
    GKShotWatch_Init(); // a new match starts with the word clear
    EXPECT_EQ(GKShotWatch_GetDropRowA(0), 0);
}

TEST_F(GKPlanTest, DueFlagsAnyCommittingDecide)
{
    const struct {
        int a, zoneA, b, zoneB; // -100 absent
        bool c;
        int dueA, dueB, dueC, any, committing, decide;
    } cases[] = {
        {3, 3, -100, 0, false, 0, 0, 0, 1, 0, 0},  // kept but not due until its start
        {0, 3, -100, 0, false, 1, 0, 0, 1, 1, 1},  // start reached
        {-2, 3, -100, 0, false, 1, 0, 0, 1, 1, 1}, // start passed
        {3, 8, -100, 0, false, 1, 0, 0, 1, 1, 1},  // holder shaping: due at once
        {-100, 0, 3, 8, false, 0, 1, 0, 1, 1, 1},
        {3, 1, -100, 0, false, 1, 0, 0, 1, 1, 1},  // immediate
        {3, 3, 0, 2, false, 0, 1, 0, 1, 0, 1},     // B due while A waits: not committing
        {-100, 0, -100, 0, true, 0, 0, 1, 1, 1, 1},
        {3, 3, 3, 2, true, 0, 0, 1, 1, 0, 1},      // C due, A and B waiting
        {-100, 0, -100, 0, false, 0, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        KeeperPlan p = Empty();
        if (c.a != -100) p.candidates[0] = Filled(c.a, c.zoneA);
        if (c.b != -100) p.candidates[1] = Filled(c.b, c.zoneB);
        if (c.c) p.candidates[2] = Filled(0, 0);
        int any = -1, committing = -1, decide = -1;
        GKPlan_MarkDue(&p, kNow, &any, &committing, &decide);
        EXPECT_EQ(p.candidates[0].due, c.dueA) << c.a << " " << c.zoneA << " " << c.b;
        EXPECT_EQ(p.candidates[1].due, c.dueB) << c.a << " " << c.zoneA << " " << c.b;
        EXPECT_EQ(p.candidates[2].due, c.dueC) << c.a << " " << c.zoneA << " " << c.b;
        EXPECT_EQ(any, c.any) << c.a << " " << c.zoneA << " " << c.b;
        EXPECT_EQ(committing, c.committing) << c.a << " " << c.zoneA << " " << c.b;
        EXPECT_EQ(decide, c.decide) << c.a << " " << c.zoneA << " " << c.b;
    }
    // Zone 1 is not immediate once the decision says the shot does not beat him.
    KeeperPlan p = Empty();
    p.candidates[0] = Filled(3, 1);
    p.decisionKind = GKDECISION_A_NOT_BEATEN;
    GKPlan_MarkDue(&p, kNow, nullptr, nullptr, nullptr);
    EXPECT_EQ(p.candidates[0].due, 0);
}

TEST_F(GKPlanTest, SimpleKeeperIgnoresWideRowC)
{
    g_tweak.simpleGk = 1;
    for (const auto &c : {std::pair{5.0f, 1}, std::pair{5.01f, 0}, std::pair{-5.01f, 0}}) {
        KeeperPlan p = Empty();
        p.candidates[2] = Filled(0, 0);
        p.candidates[2].target.z = c.first;
        GKPlan_MarkDue(&p, kNow, nullptr, nullptr, nullptr);
        EXPECT_EQ(p.candidates[2].due, c.second) << c.first;
    }
    g_tweak.simpleGk = 0;
    KeeperPlan p = Empty();
    p.candidates[2] = Filled(0, 0);
    p.candidates[2].target.z = 9.0f;
    GKPlan_MarkDue(&p, kNow, nullptr, nullptr, nullptr);
    EXPECT_EQ(p.candidates[2].due, 1);
}

TEST_F(GKPlanTest, FilledCandidateTimesFromItsStep)
{
    PlanRow row{};
    row.target = Vector4{1, 2, 3, 1};
    row.ballPoint = Vector4{4, 5, 6, 1};
    row.ballSpeed = 0.7f;
    row.saveAnimId = 1487;
    row.saveIndex = 0;
    row.step = 7;
    PlanCandidate c{};
    GKPlan_FillCandidate(&c, &row, 3, 1, kNow, 5);
    EXPECT_EQ(c.startTick, (int32_t)(kNow + 2));
    EXPECT_EQ(c.contactTick, (int32_t)(kNow + 7));
    EXPECT_EQ(c.filled, 1);
    EXPECT_EQ(c.ready, 1);
    EXPECT_EQ(c.enable, 1);
    EXPECT_EQ(c.lead, 0);
    EXPECT_FLOAT_EQ(c.ballSpeed, 0.7f);
}

TEST_F(GKPlanTest, ZoneFlagsFollowTheSaveProperties)
{
    for (int i = 0; i < GKPLAN_SAVES; i++) {
        const int id = AnimProp_GetKeeperSaveList()[i].animId;
        const bool p56 = AnimProp_Flag56(id), p57 = AnimProp_Flag57(id), p59 = AnimProp_Flag59(id);
        EXPECT_EQ(GKPlan_SaveFitsZone(i, 0), p56) << id;
        EXPECT_EQ(GKPlan_SaveFitsZone(i, 2), p56) << id;
        EXPECT_EQ(GKPlan_SaveFitsZone(i, 1), p57) << id;
        EXPECT_EQ(GKPlan_SaveFitsZone(i, 3), p56 || p57) << id;
        EXPECT_EQ(GKPlan_SaveFitsZone(i, 4), p59 && (p56 || p57)) << id;
        EXPECT_EQ(GKPlan_SaveFitsZone(i, 6), AnimProp_Flag61(id) != 0) << id;
        EXPECT_EQ(GKPlan_SaveFitsZone(i, 7), AnimProp_Flag60(id) != 0) << id;
        EXPECT_EQ(GKPlan_SaveFitsZone(i, 8), p59 && p57) << id;
        EXPECT_EQ(GKPlan_SaveFitsZone(i, 9), 0) << id;
        const SaveAnimRecord *r = GKPlan_GetSaveAnimRecord(i);
        EXPECT_GE(r->contactFrames, 0) << id;
        EXPECT_GE(r->contactFrames, GKPlan_GetMinContactFrames());
    }
}

TEST_F(GKPlanTest, ZoneCodesOfTheBallAtAStep)
{
    Footballer *keeper = ActionScene::Man(0, 0);
    auto S = [](int holder, int notTurned, int special, int sub, int p76, int nearOpp, int free, int slow) {
        StepSituation s{};
        s.opponentHolder = holder;
        s.holderNotTurnedAway = notTurned;
        s.holderSpecial = special;
        s.kickSubFlag = sub;
        s.holderProperty76 = p76;
        s.looseNearOpponent = nearOpp;
        s.looseFree = free;
        s.slowBall = slow;
        return s;
    };
    // The keeper 2.7 m from the ball.
    Footballer_SetBallDistance(keeper, 2.7f);
    const struct {
        StepSituation s;
        int code;
    } cases[] = {
        {S(1, 0, 0, 0, 0, 0, 0, 0), 9}, // the holder turned away
        {S(1, 0, 1, 0, 0, 0, 0, 0), 5}, // turned away but playing a special move
        {S(1, 1, 0, 1, 0, 0, 0, 0), 9}, // kick under way
        {S(1, 1, 0, 0, 1, 0, 0, 0), 4},
        {S(1, 1, 0, 0, 0, 0, 0, 0), 5},
        {S(0, 0, 0, 0, 0, 1, 0, 0), 7},
        {S(0, 0, 0, 0, 0, 0, 1, 0), 6},
        {S(0, 0, 0, 0, 0, 0, 0, 0), 3},
        {S(0, 0, 0, 0, 0, 0, 0, 1), 3}, // slow, but within 2.8 m
    };
    for (const auto &c : cases) EXPECT_EQ(GKPlan_ZoneCode(0, &c.s), c.code) << c.code;
    // Beyond 2.8 m a slow ball counts for nothing.
    Footballer_SetBallDistance(keeper, 2.81f);
    const StepSituation slow = S(0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(GKPlan_ZoneCode(0, &slow), 9);
    Footballer_SetBallDistance(keeper, 2.8f);
    EXPECT_EQ(GKPlan_ZoneCode(0, &slow), 3);
}

TEST_F(GKPlanTest, OpponentsNearALooseBall)
{
    GKPlan_StoreOpponents(0);
    const Vector4 *o = Footballer_GetPosition(ActionScene::Man(1, 5));
    const Vector4 near{o->x + 3.7f, 0, o->z, 1};
    EXPECT_EQ(GKPlan_IsNearOpponent(&near), 1);
    const Vector4 far{o->x + 3.75f, 0, o->z, 1};
    bool anyOther = false;
    for (int i = 0; i < 11; i++) {
        const Vector4 *p = Footballer_GetPosition(ActionScene::Man(1, i));
        const float dx = p->x - far.x, dz = p->z - far.z;
        anyOther |= dx * dx + dz * dz < 14.0f;
    }
    if (!anyOther) {
        EXPECT_EQ(GKPlan_IsNearOpponent(&far), 0);
    }
}

TEST_F(GKPlanTest, PenaltyAreaCornersAndTheShrunkArea)
{
    Vector4 q[4];
    GKPlan_PenaltyAreaQuad(1, q);
    EXPECT_FLOAT_EQ(q[0].x, -52.46f);
    EXPECT_FLOAT_EQ(q[0].z, 20.22f);
    EXPECT_FLOAT_EQ(q[2].x, -35.83f);
    EXPECT_FLOAT_EQ(q[2].z, -20.22f);
    GKPlan_PenaltyAreaQuad(-1, q);
    EXPECT_FLOAT_EQ(q[1].x, 52.46f);
    EXPECT_FLOAT_EQ(q[3].x, 35.83f);
    Footballer *keeper = ActionScene::Man(0, 0);
    const struct {
        float x, z;
        int in;
    } cases[] = {{51.0f, 0.0f, 1}, {37.83f, 18.22f, 1}, {37.8f, 0.0f, 0}, {45.0f, 18.3f, 0}, {52.46f, -18.0f, 1}};
    for (const auto &c : cases) {
        ActionScene::Place(keeper, -sign * c.x, c.z, 0.0f);
        EXPECT_EQ(GKPlan_InShrunkArea(0), c.in) << c.x << " " << c.z;
    }
}

TEST_F(GKPlanTest, SmotherBounds)
{
    const struct {
        float d2, x;
        int fits;
    } cases[] = {{1.0f, 51.5f, 0}, {6.0f, 51.5f, 0}, {1.01f, 51.5f, 1}, {5.99f, -51.5f, 1},
                 {3.0f, 50.46f, 0}, {3.0f, 50.47f, 1}};
    for (const auto &c : cases) EXPECT_EQ(GKPlan_SmotherFits(c.d2, c.x), c.fits) << c.d2 << " " << c.x;
    const Vector4 *k = Footballer_GetPosition(ActionScene::Man(0, 0));
    const Vector4 point{k->x, 0.1f, k->z + 1.5f, 1};
    GKPlan_PlanSmother(0, &point, GKPLAN_ANIM_SMOTHER_LOW);
    const KeeperPlan *p = GKPlan_GetPlan(0);
    EXPECT_EQ(p->current, KEEPERPLAN_C);
    const PlanCandidate &c = p->candidates[KEEPERPLAN_C];
    EXPECT_EQ(c.saveAnimId, GKPLAN_ANIM_SMOTHER_LOW);
    EXPECT_EQ(c.startTick, (int32_t)kNow);
    EXPECT_EQ(c.contactTick, (int32_t)kNow);
    EXPECT_NEAR(std::fabs(c.target.z), 1.5f, 1e-5f);
    EXPECT_EQ(c.enable, 0);
    EXPECT_EQ(GKPlan_IsPlanned(0), 1);
}

TEST_F(GKPlanTest, SharedWaitWordHoldsTheOtherKeeper)
{
    // Team 1 has nothing planned: with the frame's wait word set by team 0
    // its keeper is asked to hold as well.
    int wait = 1;
    GKPlan_Execute(1, &wait);
    EXPECT_EQ(GKSave_IsHoldRequested(1), 1);
    GKSave_Init();
    wait = 0;
    GKPlan_Execute(1, &wait);
    EXPECT_EQ(GKSave_IsHoldRequested(1), 0);
}

TEST_F(GKPlanTest, CommittedSmotherIsTakenByTheExecutor)
{
    const Vector4 *k = Footballer_GetPosition(ActionScene::Man(0, 0));
    const Vector4 point{k->x, 0.1f, k->z + 1.5f, 1};
    GKPlan_PlanSmother(0, &point, GKPLAN_ANIM_SMOTHER_LOW);
    KeeperPlan *p = GKPlan_GetPlan(0);
    GKPlan_MarkReady(p);
    int wait = 0;
    GKPlan_Execute(0, &wait);
    const ActionChain *prepared = GKPlan_GetPreparedChain(0);
    ASSERT_EQ(prepared->count, 1);
    EXPECT_EQ(prepared->entries[0].animId, GKPLAN_ANIM_SMOTHER_LOW);
    EXPECT_EQ(prepared->entries[0].requestedId, GKPLAN_REQUEST_ID);
    // Span at least one frame: the stretched length stays positive.
    EXPECT_GT(prepared->entries[0].anim.info.frameCount, 0);
    ActionPlan plan{};
    plan.flags = 0xffff;
    GKPlan_TakeChain(&plan, ActionScene::Man(0, 0));
    EXPECT_EQ(GKAction_GetContact()->anim, GKPLAN_ANIM_SMOTHER_LOW);
    GKAction_PrepareContact(&plan, ActionScene::Ball(), ActionScene::Man(0, 0));
    EXPECT_NE(plan.kickClass, KICKCLASS_NONE);
    EXPECT_EQ(GKAction_GetContact()->anim, -1);
    EXPECT_EQ(plan.chain.count, 1);
    EXPECT_EQ(plan.flags & ACTIONPLAN_HAS_MODE, 0);
    EXPECT_EQ(GKPlan_GetPreparedChain(0)->count, 0);
}

TEST_F(GKPlanTest, DueCandidateIsCommittedFromStanding)
{
    Footballer *keeper = ActionScene::Man(0, 0);
    KeeperPlan p = Empty();
    p.candidates[0] = Filled(0, 3);
    p.current = KEEPERPLAN_A;
    GKPlan_SetPlan(0, &p);
    GKPlan_SetPlanHeading(0, Footballer_GetHeading(keeper));
    int wait = 0;
    GKPlan_Execute(0, &wait);
    ASSERT_EQ(GKPlan_GetPreparedChain(0)->count, 1);
    EXPECT_EQ(GKPlan_GetPreparedChain(0)->entries[0].animId, 1487);
    EXPECT_EQ(wait, 0);
    // The captions keep the committed candidate word for word.
    const SaveDescription *d = GKCaption_GetDescription();
    EXPECT_EQ((int32_t)d->planCandidate[GKCAPTION_WORD_KIND], 3);
    EXPECT_EQ((int32_t)d->planCandidate[GKCAPTION_WORD_ANIM], 1487);
    EXPECT_EQ(d->animationSet, 0);
    // The contact waits for the executor: the save, the candidate's ball
    // speed and the planned heading, at a point within the keeper's reach.
    const GKPendingContact *c = GKAction_GetContact();
    EXPECT_EQ(c->anim, 1487);
    EXPECT_FLOAT_EQ(c->power, p.candidates[0].ballSpeed);
    EXPECT_FLOAT_EQ(c->heading, Footballer_GetHeading(keeper));
    const int expectedKind = AnimProp_Flag57(1487) ? GKCONTACT_TOUCH
                             : AnimProp_Flag56(1487) ? GKCONTACT_CLEARANCE
                                                     : GKCONTACT_NONE;
    EXPECT_EQ(c->kind, expectedKind);
    const Vector4 *k = Footballer_GetPosition(keeper);
    const float dx = c->target.x - k->x, dz = c->target.z - k->z;
    EXPECT_GT(dx * dx + dz * dz, 0.0f);
    EXPECT_LT(dx * dx + dz * dz, 9.0f);
    // The save's side of the keeper is the target's side.
    const float side = sign > 0 ? dz : -dz;
    EXPECT_GT(side, 0.0f);
}

TEST_F(GKPlanTest, MoverPredictionAndRadiusClamp)
{
    Vector4 pos{1, 0, 2, 1};
    GKPlanMover m{};
    m.position = &pos;
    m.sector = 4; // +x
    m.motionClass = 2;
    Vector4 out;
    GKPlanRecord_PredictMover(&m, 0.5f, &out);
    EXPECT_NEAR(out.x, 4.0f, 1e-5f);
    EXPECT_NEAR(out.z, 2.0f, 1e-5f);
    m.sector = 0;
    m.motionClass = 1;
    GKPlanRecord_PredictMover(&m, 1.0f, &out);
    EXPECT_NEAR(out.z, 5.0f, 1e-5f);
    const Vector4 c{0, 0, 0, 1};
    const Vector4 in{1, 5, 0, 1}, far{4, 2, 0, 1};
    EXPECT_EQ(GKPlanRecord_ClampToRadius(&out, &c, &in, 2.0f), 0);
    EXPECT_FLOAT_EQ(out.x, 1.0f);
    EXPECT_EQ(GKPlanRecord_ClampToRadius(&out, &c, &far, 2.0f), 1);
    EXPECT_FLOAT_EQ(out.x, 2.0f);
    EXPECT_FLOAT_EQ(out.y, 1.0f); // the whole vector scales
    EXPECT_EQ(GKPlanRecord_ClampToRadius(&out, &c, &c, 2.0f), 1);
    char text[64];
    GKPlan_DescribePlan(0, text, sizeof(text));
    EXPECT_STREQ(text, "No valid plan");
}

TEST_F(GKPlanTest, AShotAtTheKeeperIsPlanned)
{
    // A low shot struck straight at team 0's keeper from 5 m.
    const Vector4 *k = Footballer_GetPosition(ActionScene::Man(0, 0));
    ActionScene::LaunchBall(Vector4{k->x + sign * 5.0f, 0.4f, k->z + 0.6f, 1}, Vector4{-sign * 0.8f, 0.0f, 0, 0});
    GKAttr_Update();
    ASSERT_EQ(GKAttr_GetShotOnTarget(0), 1);
    // The scene's keepers have no attribute records (10 each): a high
    // shot-stopping level gives them their animations' full reach.
    const float level = g_tweak.shotStoppingLevel;
    g_tweak.shotStoppingLevel = 1000.0f;
    GKReach_Rebuild();
    g_tweak.shotStoppingLevel = level;
    KeeperPlan p = Empty();
    GKPlan_Update();
    // Evaluate again on a fresh plan to see the candidates before execution.
    GKPlan_Evaluate(0, &p);
    bool any = false;
    for (const PlanCandidate &c : p.candidates) any |= c.filled != 0;
    EXPECT_TRUE(any);
}

TEST_F(GKPlanTest, RushingKeeperReplansOnlyWhileHeCanChallenge)
{
    // A shot at the keeper while an opponent facing him holds the ball: a
    // rushing keeper plans only while the holder is near enough to be
    // challenged (2.9 m); one who is not rushing plans either way.
    const Vector4 *k = Footballer_GetPosition(ActionScene::Man(0, 0));
    const float level = g_tweak.shotStoppingLevel;
    g_tweak.shotStoppingLevel = 1000.0f;
    GKReach_Rebuild();
    g_tweak.shotStoppingLevel = level;
    Footballer *holder = ActionScene::Man(1, 9);
    const float towardKeeper = sign > 0 ? 3.1415927f : 0.0f;
    const struct {
        int rush;
        float distance;
        bool planned;
    } cases[] = {
        {1, 1.0f, true},
        {1, 3.5f, false},
        {0, 3.5f, true},
    };
    for (const auto &c : cases) {
        GKPlan_Init();
        GKSave_Init();
        Possession_Init();
        ActionScene::LaunchBall(Vector4{k->x + sign * 5.0f, 0.4f, k->z + 0.6f, 1}, Vector4{-sign * 0.8f, 0.0f, 0, 0});
        GKAttr_Update();
        GKSave_SetAIRush(0, c.rush);
        ActionScene::Place(holder, k->x + sign * c.distance, k->z, towardKeeper);
        Footballer_SetEndHeading(holder, towardKeeper);
        Possession_GiveBallTo(holder);
        ActionScene::Ball()->position = *Footballer_GetPosition(holder);
        GKPlan_Update();
        EXPECT_EQ(GKPlan_IsKeeperBusy(0) != 0, c.planned) << c.rush << " " << c.distance;
        // An engaged keeper left without a plan is noted for the captions.
        EXPECT_EQ(GKCaption_GetDescription()->noPlan, c.planned ? 0 : 1) << c.rush << " " << c.distance;
    }
    GKSave_Init();
}

TEST_F(GKPlanTest, CommitArmsTheRecoveryRequestsAndTheCaption)
{
    // The contact ten ticks after the start: the catch window opens at
    // step 2 and looks 8 steps on; the contact result is checked at step 4
    // of 10; a keyed save is checked for holding where it ends.
    const int keyed = 1467, plain = 481;
    ASSERT_EQ(GKAction_IsSaveAnim(keyed), 1);
    ASSERT_EQ(GKAction_IsSaveAnim(plain), 0);
    const struct {
        int anim, zone;
        bool catchWindow, holdCheck;
    } cases[] = {
        {keyed, GKZONE_HOLDER, true, true},
        {keyed, GKZONE_LOOSE_MOVING, false, true},
        {plain, GKZONE_HOLDER_SHAPING, true, false},
        {plain, GKZONE_LOOSE_MOVING, false, false},
        {keyed, GKZONE_ON_TARGET, false, true}, // not enabled: only the chain's own request
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.anim * 100 + c.zone);
        GKRecover_Init();
        GKCaption_Init();
        // Left over from an earlier save: the chain clears it.
        const Vector4 old{1, 2, 3, 1};
        GKRecover_SetCatchWindow(0, 1, 5, &old);
        KeeperPlan p = Empty();
        p.candidates[0] = Filled(0, c.zone);
        p.candidates[0].saveAnimId = c.anim;
        p.candidates[0].contactTick = p.candidates[0].startTick + 10;
        p.candidates[0].ballPoint = Vector4{-sign * 50.0f, 0.5f, 1.0f, 1};
        p.current = KEEPERPLAN_A;
        GKPlan_SetPlan(0, &p);
        GKPlan_SetPlanHeading(0, Footballer_GetHeading(ActionScene::Man(0, 0)));
        GKPlan_Commit(0, c.anim, p.candidates[0].enable);
        const GKCatchWindow *w = GKRecover_GetCatchWindow(0);
        EXPECT_EQ(w->active != 0, c.catchWindow);
        if (c.catchWindow) {
            EXPECT_EQ(w->startStep, 2);
            EXPECT_EQ(w->pathIndex, 8);
            EXPECT_FLOAT_EQ(w->target.z, 1.0f);
        }
        const bool contactCheck = p.candidates[0].enable && AnimProp_Flag56(c.anim);
        const GKContactCheck *k = GKRecover_GetContactCheck(0);
        EXPECT_EQ(k->active != 0, contactCheck);
        if (contactCheck) {
            EXPECT_EQ(k->mode, GKRECOVER_MODE_CHECK);
            EXPECT_EQ(k->startStep, 4);
            EXPECT_EQ(k->span, 10);
        }
        const GKHoldCheck *h = GKRecover_GetHoldCheck(0);
        EXPECT_EQ(h->active != 0, c.holdCheck);
        if (c.holdCheck) {
            EXPECT_EQ(h->mode, GKRECOVER_MODE_CHECK);
        }
        // The caption has the situation, the ball at the contact and the
        // contact point on the target's side.
        const SaveDescription *d = GKCaption_GetDescription();
        EXPECT_EQ(d->situationSet, 1);
        EXPECT_EQ(d->stepSet, 1);
        EXPECT_EQ(d->shotVectorSet, 1);
        EXPECT_GT(d->shotVector[2], 0.0f);
        EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_CATCH_WINDOW), 0); // the other team untouched
    }
}

TEST_F(GKPlanTest, BusyKeeperIsResetInsteadOfCommitted)
{
    // A due save while the keeper plays a save (62), or an animation with
    // property 51 or 21, resets the plan; standing, it is committed.
    auto firstWith = [](int property) {
        for (int id = 0; id < 2200; id++)
            if (AnimProp_HasFlag(id, property) && !AnimProp_Flag62(id)) return id;
        return -1;
    };
    const struct {
        int anim;
        bool committed;
    } cases[] = {{1487, false}, {firstWith(51), false}, {firstWith(21), false}, {908, true}};
    Footballer *keeper = ActionScene::Man(0, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.anim);
        ASSERT_GE(c.anim, 0);
        GKPlan_Init();
        GKAction_Init();
        ManAnim_PlayDefault(Footballer_GetMan(keeper), MANANIM_MODE_NOW, c.anim);
        ActionScene::AnimStep(keeper); // it starts at his next update
        ASSERT_EQ(ManAnim_GetAnimId(Footballer_GetMan(keeper)), c.anim);
        for (int enable : {0, 1}) {
            KeeperPlan p = Empty();
            p.candidates[0] = Filled(0, enable ? 3 : 0);
            p.current = KEEPERPLAN_A;
            GKPlan_SetPlan(0, &p);
            int wait = 0;
            GKPlan_Execute(0, &wait);
            EXPECT_EQ(GKPlan_GetPreparedChain(0)->count, c.committed ? 1 : 0) << enable;
            EXPECT_EQ(GKPlan_GetPlan(0)->candidates[0].filled, c.committed ? 1 : 0) << enable;
            EXPECT_EQ(GKAction_GetContact()->anim, c.committed ? 1487 : -1) << enable;
            GKAction_ClearContact();
        }
    }
}

TEST_F(GKPlanTest, OwnPassFlagFollowsTheLastToucher)
{
    // A pass by a team-0 man sets team 0's flag and clears team 1's; a
    // kick of the excluded kinds does not; the flag goes when the other
    // team touches last.
    Footballer *passer = ActionScene::Man(0, 5), *mate = ActionScene::Man(0, 7), *other = ActionScene::Man(1, 5);
    KickRecord *record = MatchEntities_GetKickRecord(0);
    ASSERT_NE(record, nullptr);
    auto pass = [&](Footballer *f, int kind) {
        Possession_Init();
        Footballer_SetTouchKind(f, TOUCHKIND_PASS);
        Possession_OnTouch(f);
        Possession_StartPass(ManRef{Footballer_GetTeam(f), Footballer_GetSlot(f)},
                             ManRef{Footballer_GetTeam(mate), Footballer_GetSlot(mate)}, POSSESSION_PASS);
        Possession_EndFrame();
        record->lastKickKind = kind;
        GKPlan_UpdateOwnPass(0);
        GKPlan_UpdateOwnPass(1);
    };
    const struct {
        int kind;
        int flag;
    } cases[] = {{KICKKIND_VOLLEY_PASS, 1},  {KICKKIND_KEEPER_CLEARANCE, 1}, {KICKKIND_NONE, 0},
                 {KICKKIND_ONBALL_PASS, 0}, {KICKKIND_ONBALL_SHOT, 0},      {KICKKIND_REBOUND, 0}};
    for (const auto &c : cases) {
        GKPlan_Init();
        pass(passer, c.kind);
        ASSERT_TRUE(Possession_IsPassInFlight());
        EXPECT_EQ(GKPlan_GetOwnPassFlag(0), c.flag) << c.kind;
        EXPECT_EQ(GKPlan_GetOwnPassFlag(1), 0) << c.kind;
    }
    GKPlan_Init();
    pass(passer, KICKKIND_VOLLEY_PASS);
    ASSERT_EQ(GKPlan_GetOwnPassFlag(0), 1);
    // The other team plays it: team 0's flag goes, whatever the frame.
    Footballer_SetTouchKind(other, TOUCHKIND_PASS);
    Possession_OnTouch(other);
    GKPlan_UpdateOwnPass(0);
    EXPECT_EQ(GKPlan_GetOwnPassFlag(0), 0);
    // With the flag set the keeper plans nothing.
    pass(passer, KICKKIND_VOLLEY_PASS);
    const Vector4 *k = Footballer_GetPosition(ActionScene::Man(0, 0));
    ActionScene::LaunchBall(Vector4{k->x + sign * 5.0f, 0.4f, k->z + 0.6f, 1}, Vector4{-sign * 0.8f, 0.0f, 0, 0});
    Possession_OnTouch(passer);
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 7}, POSSESSION_PASS);
    Possession_EndFrame();
    GKAttr_Update();
    GKPlan_Update();
    EXPECT_EQ(GKPlan_GetOwnPassFlag(0), 1);
    EXPECT_EQ(GKPlan_IsKeeperBusy(0), 0);
}

TEST_F(GKPlanTest, NoEngagedKeeperClearsThePathDisplayRange)
{
    int cleared = 0;
    static int *counter;
    counter = &cleared;
    GKHooks hooks{};
    hooks.pathDisplayClearRange = [] { (*counter)++; };
    GKHooks_Set(&hooks);
    // The ball at rest far up the pitch: nobody is engaged.
    ActionScene::LaunchBall(Vector4{0, 0.11f, 0, 1}, Vector4{0, 0, 0, 0});
    GKAttr_Update();
    GKPlan_Update();
    EXPECT_EQ(cleared, 1);
    // A shot at team 0's keeper engages him: the range stays.
    const Vector4 *k = Footballer_GetPosition(ActionScene::Man(0, 0));
    ActionScene::LaunchBall(Vector4{k->x + sign * 5.0f, 0.4f, k->z + 0.6f, 1}, Vector4{-sign * 0.8f, 0.0f, 0, 0});
    GKAttr_Update();
    ASSERT_EQ(GKAttr_GetShotOnTarget(0), 1);
    GKPlan_Update();
    EXPECT_EQ(cleared, 1);
    GKHooks_Set(nullptr);
}

} // namespace

namespace {

// The steps of the predicted path at which the ball is on the ground and
// leaves it again: where its height stops falling and starts rising.
std::vector<int> Bounces(int upTo)
{
    std::vector<int> out;
    for (int i = 1; i < upTo; i++) {
        const float a = BallPath_GetPoint(i - 1)->position.y, b = BallPath_GetPoint(i)->position.y,
                    c = BallPath_GetPoint(i + 1)->position.y;
        if (b <= a && c > b) out.push_back(i);
    }
    return out;
}

} // namespace

TEST_F(GKPlanTest, GuidanceStartsFromTheLastBounce)
{
    // A ball dropping from 1.6 m towards the keeper bounces twice within
    // the path: the guidance of a contact after the second bounce starts
    // there, one before the first has no bounce to start from.
    const Vector4 *k = Footballer_GetPosition(ActionScene::Man(0, 0));
    ActionScene::LaunchBall(Vector4{k->x + sign * 30.0f, 1.6f, k->z, 1}, Vector4{-sign * 0.3f, 0.0f, 0, 0});
    const int length = BallPath_GetLength();
    const std::vector<int> bounces = Bounces(length - 1);
    ASSERT_GE(bounces.size(), 2u) << "the ball does not bounce twice on the path";
    const int first = bounces[0], second = bounces[1];
    ASSERT_GT(second - first, 3);

    EXPECT_EQ(GKPlan_LastBounce(first - 1), 0) << "before the first bounce";
    // Between the bounces the start is the step the ball rose from the
    // first; after the second, from the second.
    const int afterFirst = GKPlan_LastBounce(second - 1);
    const int afterSecond = GKPlan_LastBounce(std::min(second + 3, length - 2));
    EXPECT_GE(afterFirst, first);
    EXPECT_LE(afterFirst, first + 1);
    EXPECT_GE(afterSecond, second);
    EXPECT_LE(afterSecond, second + 1);
    // From the start on, the ball only rises or falls once more: it has
    // left the ground.
    EXPECT_GE(BallPath_GetPoint(afterSecond)->velocity.y, 0.0f);
}

TEST_F(GKPlanTest, KeyedSaveIsDisplacedOthersHaveTheirContactShifted)
{
    // The save's contact moved onto the target (the target as the caption
    // has it, keeper-local): a keyed save by adding the move to its
    // animation's travel, any other by shifting its contact, which then
    // lies on the target.
    Footballer *keeper = ActionScene::Man(0, 0);
    const ::Man *man = Footballer_GetMan(keeper);
    const float h = man && Man_GetHeight(man) > 0 ? Man_GetHeight(man) : GKPLAN_REFERENCE_HEIGHT;
    for (const int anim : {1467, 481}) {
        SCOPED_TRACE(anim);
        const bool keyed = GKAction_IsSaveAnim(anim) != 0;
        GKCaption_Init();
        KeeperPlan p = Empty();
        p.candidates[0] = Filled(0, GKZONE_LOOSE_MOVING);
        p.candidates[0].saveAnimId = anim;
        p.candidates[0].enable = 0; // no guidance of the ball
        p.current = KEEPERPLAN_A;
        GKPlan_SetPlan(0, &p);
        GKPlan_SetPlanHeading(0, Footballer_GetHeading(keeper));
        GKPlan_Commit(0, anim, 0);
        const ActionChain *chain = GKPlan_GetPreparedChain(0);
        ASSERT_EQ(chain->count, 1);
        const ActionChainEntry &e = chain->entries[0];
        const float *T2 = GKCaption_GetDescription()->shotVector;
        AnimInfoCopy bank{};
        AnimBank_CopyInfo(&bank, anim);
        const float moveX = e.anim.info.displacement.x - bank.info.displacement.x;
        const float moveZ = e.anim.info.displacement.z - bank.info.displacement.z;
        if (keyed) {
            Vector4 offset{};
            float value = 0;
            ASSERT_EQ(GKAction_GetSaveAnimInfo(anim, &offset, &value), 1);
            const float k = h / GKPLAN_REFERENCE_HEIGHT;
            EXPECT_NEAR(moveX, T2[0] - offset.x * k, 1e-4f);
            EXPECT_NEAR(std::fabs(moveZ), std::fabs(std::fabs(T2[2]) - std::fabs(offset.z * k)), 1e-4f);
            EXPECT_NE(e.anim.runtimeFlags & ANIMINFO_DISPLACEMENT_SET, 0u);
            EXPECT_EQ(e.anim.runtimeFlags & ANIMINFO_CONTACT_ALIGNED, 0u);
        } else {
            EXPECT_NE(e.anim.runtimeFlags & ANIMINFO_CONTACT_ALIGNED, 0u);
            EXPECT_EQ(e.anim.runtimeFlags & ANIMINFO_DISPLACEMENT_SET, 0u);
            Vector4 contact{};
            AnimInfo_GetContactOffset(&contact, &e.anim, h);
            EXPECT_NEAR(contact.x, T2[0], 1e-3f);
            EXPECT_NEAR(std::fabs(contact.z), std::fabs(T2[2]), 1e-3f);
        }
    }
}

TEST_F(GKPlanTest, TheHeightIsMetByRaisingTheContactOrGuidingTheBall)
{
    // Every save of the list committed against a ball in flight, its
    // contact ten ticks on: the height between the save's contact and the
    // target is made up either by raising the contact (when the save may
    // be raised and its contact lies in its raise window) or by guiding
    // the ball down to it, never both and never neither.
    Footballer *keeper = ActionScene::Man(0, 0);
    const Vector4 *k = Footballer_GetPosition(keeper);
    ActionScene::LaunchBall(Vector4{k->x + sign * 8.0f, 1.0f, k->z + 0.5f, 1}, Vector4{-sign * 0.7f, 0.02f, 0, 0});
    const GKSaveListEntry *list = AnimProp_GetKeeperSaveList();
    int raisedCount = 0, guidedCount = 0;
    for (int i = 0; i < ANIMPROP_KEEPER_SAVES; i++) {
        const int anim = list[i].animId;
        SCOPED_TRACE(anim);
        BallGuide_Init();
        KeeperPlan p = Empty();
        p.candidates[0] = Filled(0, GKZONE_LOOSE_MOVING);
        p.candidates[0].saveAnimId = anim;
        p.candidates[0].saveIndex = i;
        p.candidates[0].contactTick = p.candidates[0].startTick + 10;
        p.candidates[0].target = Vector4{0.4f, 0.9f, 0.6f, 1};
        p.current = KEEPERPLAN_A;
        GKPlan_SetPlan(0, &p);
        GKPlan_SetPlanHeading(0, Footballer_GetHeading(keeper));
        GKPlan_Commit(0, anim, 1);
        const ActionChain *chain = GKPlan_GetPreparedChain(0);
        ASSERT_EQ(chain->count, 1);
        const bool raised = (chain->entries[0].anim.runtimeFlags & ANIMINFO_RAISED) != 0;
        const bool guided = BallGuide_IsWaiting() || BallGuide_IsShifting();
        EXPECT_NE(raised, guided) << "raised " << raised << " guided " << guided;
        if (raised) {
            EXPECT_EQ(AnimProp_Flag77(anim), 0) << "a save that may not be raised was";
        }
        raisedCount += raised;
        guidedCount += guided;
    }
    // The list has saves of both kinds.
    EXPECT_GT(raisedCount, 0);
    EXPECT_GT(guidedCount, 0);
}

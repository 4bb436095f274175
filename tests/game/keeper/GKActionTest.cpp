// The keeper's pending contact and the kick it becomes when the executor
// runs a keeper action: clearance back along the ball's path, its power
// reduction and elevation clamp, the undirected touch, and no kick at all
// without a pending animation.
#include "game/actions/AnimProp.h"
#include "game/common/Tweak.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKRecover.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDeg = 0.017453292f;
constexpr int kSave = 1487; // a keyed save with ball contacts

class GKActionTest : public ::testing::Test {
protected:
    ActionScene scene{true};
    Footballer *keeper = nullptr;
    int sign = 1;
    float reduction = 0, clamp = 0;
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        AnimProp_Init();
        GKRecover_Init();
        GKAction_Init();
        keeper = ActionScene::Man(0, 0);
        sign = MatchEntities_GetAttackSign(0);
        ActionScene::Place(keeper, -sign * 51.66f, 0.0f, sign > 0 ? 0.0f : 3.1415927f);
        Footballer_SetTouchKind(keeper, TOUCHKIND_NONE);
        reduction = g_tweak.contactPowerReduction;
        clamp = g_tweak.contactAngleClamp;
    }
    void TearDown() override
    {
        g_tweak.contactPowerReduction = reduction;
        g_tweak.contactAngleClamp = clamp;
        Footballer_SetTouchKind(keeper, TOUCHKIND_NONE);
    }
    // A pending contact of the save with the ball coming at the keeper.
    void Pend(int kind, float power)
    {
        const Vector4 target{-sign * 51.0f, 0.5f, 1.0f, 1};
        GKAction_SetContactTarget(&target);
        GKAction_SetContactKind(kind);
        GKAction_SetContactPower(power);
        GKAction_SetContactHeading(Footballer_GetHeading(keeper));
        GKAction_SetContactAnim(kSave);
    }
    ActionPlan Prepare(const Vector4 &velocity)
    {
        BallState *ball = ActionScene::Ball();
        ball->velocity = velocity;
        ActionPlan plan{};
        plan.kick.power = 99.0f;
        plan.kickClass = 99;
        GKAction_PrepareContact(&plan, ball, keeper);
        return plan;
    }
};

TEST_F(GKActionTest, SettersFillAndClearEmptiesThePendingContact)
{
    Pend(GKCONTACT_CLEARANCE, 0.4f);
    const GKPendingContact *c = GKAction_GetContact();
    EXPECT_EQ(c->anim, kSave);
    EXPECT_EQ(c->kind, GKCONTACT_CLEARANCE);
    EXPECT_FLOAT_EQ(c->power, 0.4f);
    EXPECT_FLOAT_EQ(c->target.y, 0.5f);
    GKAction_ClearContact();
    EXPECT_EQ(c->anim, -1);
    EXPECT_EQ(c->kind, GKCONTACT_NONE);
    EXPECT_FLOAT_EQ(c->target.x, 0.0f);
    EXPECT_FLOAT_EQ(c->power, 0.0f);
}

TEST_F(GKActionTest, WithoutAPendingAnimationThePlanCarriesNoKick)
{
    const ActionPlan plan = Prepare(Vector4{-sign * 0.4f, 0, 0, 0});
    EXPECT_EQ(plan.kickClass, KICKCLASS_NONE);
    EXPECT_EQ(plan.actionKind, KICKKIND_NONE);
    EXPECT_FLOAT_EQ(plan.kick.power, 0.0f);
    EXPECT_EQ(Footballer_GetTouchKind(keeper), TOUCHKIND_NONE);
}

TEST_F(GKActionTest, ClearanceGoesBackAlongTheBallsPath)
{
    g_tweak.contactPowerReduction = 0.5f;
    Pend(GKCONTACT_CLEARANCE, 0.4f);
    // The ball comes at the keeper's goal and a little across.
    const ActionPlan plan = Prepare(Vector4{-sign * 0.4f, 0.0f, 0.1f, 0});
    EXPECT_EQ(plan.kickClass, KICKCLASS_KEEPER_CLEARANCE);
    EXPECT_EQ(plan.actionKind, KICKKIND_KEEPER_CLEARANCE);
    EXPECT_EQ(Footballer_GetTouchKind(keeper), TOUCHKIND_KEEPER_CLEARANCE);
    EXPECT_NEAR(plan.kick.power, Ball_PerSecond(0.4f) * 0.5f, 1e-4f);
    EXPECT_NEAR(plan.kick.direction, atan2f(-0.1f, sign * 0.4f), 1e-5f);
    EXPECT_NEAR(plan.kick.elevation, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(plan.kick.sidespin, 0.0f);
    EXPECT_FLOAT_EQ(plan.kick.topspin, GKACTION_CONTACT_TOPSPIN);
    EXPECT_EQ(GKAction_GetClearedForward(), 1);
    // The contact is used up.
    EXPECT_EQ(GKAction_GetContact()->anim, -1);
    EXPECT_EQ(GKAction_GetContact()->kind, GKCONTACT_NONE);
}

TEST_F(GKActionTest, ReductionAboveOneLeavesFullPower)
{
    g_tweak.contactPowerReduction = 1.0f;
    Pend(GKCONTACT_CLEARANCE, 0.3f);
    const ActionPlan plan = Prepare(Vector4{-sign * 0.3f, 0, 0, 0});
    EXPECT_NEAR(plan.kick.power, Ball_PerSecond(0.3f), 1e-4f);
}

TEST_F(GKActionTest, ElevationIsClampedAndShallowOnesKept)
{
    struct Case {
        float vy;
        float expected; // radians
    } cases[] = {
        {-1.0f, 35.0f * kDeg},             // steep: leaves at the clamp
        {-0.2f, atanf(0.2f / 0.4f)},       // about 26.6 degrees: kept
        {0.2f, -atanf(0.2f / 0.4f)},       // a rising ball is sent down
    };
    g_tweak.contactAngleClamp = 35.0f;
    for (const Case &c : cases) {
        Pend(GKCONTACT_CLEARANCE, 0.4f);
        const ActionPlan plan = Prepare(Vector4{-sign * 0.4f, c.vy, 0, 0});
        EXPECT_NEAR(plan.kick.elevation, c.expected, 1e-5f) << c.vy;
    }
}

TEST_F(GKActionTest, BackwardClearanceIsNotForward)
{
    Pend(GKCONTACT_CLEARANCE, 0.4f);
    // A ball moving up the pitch is cleared toward the keeper's own goal.
    Prepare(Vector4{sign * 0.4f, 0, 0, 0});
    EXPECT_EQ(GKAction_GetClearedForward(), 0);
}

TEST_F(GKActionTest, OtherKindsTouchWithoutPower)
{
    for (int kind : {GKCONTACT_TOUCH, GKCONTACT_NONE}) {
        Footballer_SetTouchKind(keeper, TOUCHKIND_NONE);
        Pend(kind, 0.4f);
        const ActionPlan plan = Prepare(Vector4{-sign * 0.4f, -0.3f, 0, 0});
        EXPECT_EQ(plan.kickClass, KICKCLASS_KEEPER_TOUCH) << kind;
        EXPECT_EQ(plan.actionKind, KICKKIND_KEEPER_CONTACT) << kind;
        EXPECT_EQ(Footballer_GetTouchKind(keeper), TOUCHKIND_KEEPER_CONTACT) << kind;
        EXPECT_FLOAT_EQ(plan.kick.power, 0.0f);
        EXPECT_FLOAT_EQ(plan.kick.elevation, 0.0f);
        EXPECT_FLOAT_EQ(plan.kick.direction, 0.0f);
        EXPECT_FLOAT_EQ(plan.kick.topspin, GKACTION_CONTACT_TOPSPIN);
        EXPECT_EQ(GKAction_GetContact()->anim, -1);
    }
}

TEST_F(GKActionTest, FollowUpsAreTheHoldAndParryColumns)
{
    EXPECT_EQ(GKAction_IsSaveFollowUp(1488), 1); // hold of 1487
    EXPECT_EQ(GKAction_IsSaveFollowUp(1858), 1); // parry of 1482
    EXPECT_EQ(GKAction_IsSaveFollowUp(1487), 0); // a save
    EXPECT_EQ(GKAction_IsSaveFollowUp(1846), 0); // a recovery
}

TEST_F(GKActionTest, ContactTellsTheCaptionsByTheAnimationsKind)
{
    // A non-keyed save (property 62) hands the clearance's forward flag to
    // the description; a keyed follow-up has the caption chosen; a keyed
    // save itself does neither.
    const int plainSave = 481, followUp = 1488;
    ASSERT_TRUE(AnimProp_Flag62(plainSave));
    ASSERT_EQ(GKAction_IsSaveAnim(plainSave), 0);
    const struct {
        int anim;
        int forward; // the description's flag afterwards
        int index;
    } cases[] = {
        {plainSave, 1, GKCAPTION_INDEX_NONE},
        {kSave, 0, GKCAPTION_INDEX_NONE},
        {followUp, 0, GKCAPTION_INDEX_NOT_FOUND},
    };
    for (const auto &c : cases) {
        GKCaption_Init();
        Pend(GKCONTACT_CLEARANCE, 0.4f);
        GKAction_SetContactAnim(c.anim);
        Prepare(Vector4{-sign * 0.4f, 0, 0, 0}); // cleared up the pitch
        EXPECT_EQ(GKAction_GetClearedForward(), 1) << c.anim;
        EXPECT_EQ(GKCaption_GetDescription()->clearedForward, c.forward) << c.anim;
        EXPECT_EQ(GKCaption_GetIndex(), c.index) << c.anim;
    }
}

} // namespace

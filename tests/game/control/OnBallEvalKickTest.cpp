// The on-ball evaluation's kicks: the default pass and shot kicks, the post
// aim, the direction clamp, the row kicks of each row kind, and the low-ball,
// fast-ball and mishit first touches.
#include "game/control/OnBallEval.h"

#include "game/actions/ActionExec.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/control/ShotAim.h"
#include "game/data/MatchInfo.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"
#include "tests/game/control/OnBallFixture.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// These tests drive a kick through its two stages: OnBallEval_BuildDefaultKick fills a plan from
// the man's play option and returns a class mask, then OnBallEval_RowKick or
// OnBallEval_BuildRowKick reshapes the module's own plan for a chosen option row. The masks seen
// here are 1 for a pass, 2 for a near shot, 4 for a far one, 130 for a near shot at the post and 0
// for no kick. Plan, pass state, queued settle and tuning are module state that outlives a call,
// so the tests preset or reset what they are about to check. Expected values come from literals or
// from calling the aim and kick helpers separately.
constexpr float kPi = 3.1415927f;
constexpr float kDeg = 0.017453292f;

class OnBallKickTest : public OnBallFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the loop below reads the move rows and the bank's
        // kick animation.
        OnBallFixture::SetUp();
        // Every option move plays the same unmirrored kick, so each row has usable contact data
        // whatever animations the data set holds.
        for (int move = 784; move <= 866; move++) {
            AnimMoveRow row = *AnimFlags_GetMoveRow(move);
            row.animId = ActionBank::Anim(ACTIONBANK_KICK);
            row.mirrored = 0;
            AnimFlags_SetMoveRow(move, &row);
        }
        // Runs after the loop so that the row data pick up the rerouted animations. It also puts
        // the tuning back to its defaults, which is why TearDown need not undo
        // OnBallEval_SetTuning.
        OnBallEval_Init();
        // Everybody far off in a corner, away from the men a test places.
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) ActionScene::Place(ActionScene::Man(t, s), -40.0f, -30.0f + 2.0f * s, 0.0f);
    }
    // Undoes the state shared beyond this module: the attribute override and the human port some
    // tests set up. The ports are reset before the pad slots and active men are initialised again.
    void TearDown() override
    {
        Attributes_SetDisabled(0);
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    // Places a man ready to kick: end heading equal to his heading, play option set, and the
    // active list rebuilt so that he is on it. The stick is zeroed on every call, so a test that
    // needs a direction must call ManAction_SetDirection after this.
    static Footballer *Man(int team, int slot, float x, float z, float heading, int option)
    {
        Footballer *f = ActionScene::Man(team, slot);
        ActionScene::Place(f, x, z, heading);
        Footballer_SetEndHeading(f, heading);
        Footballer_SetPlayOption(f, option);
        MatchEntities_SetManActive(ManRef{team, slot}, 1);
        MatchEntities_BuildActiveList();
        const Vector4 none{0.0f, 0.0f, 0.0f, 0.0f};
        ManAction_SetDirection(f, &none);
        return f;
    }
    // Makes one value count for both teams in place of the men's own attributes, until TearDown
    // switches the override off.
    static void AllAttributes(int value)
    {
        Attributes_SetDisabled(1);
        Attributes_SetTeamValue(0, value);
        Attributes_SetTeamValue(1, value);
    }
    // A candidate with contact and nothing else: low ball, fast ball and speed ratio stay zero, so
    // a test turns on just the first touch it wants.
    static OnBallCandidate Found(int row)
    {
        OnBallCandidate c{};
        c.found = 1;
        c.row = row;
        c.anim = OnBallEval_GetRowData(row)->anim;
        return c;
    }
};

TEST(OnBallActionKindTest, ByRowKindAndPlayOption)
{
    // Options 0, 1, 10 and 11 are passes: rows of kind 0 or 1 give 11 and kind 2 gives 10. Options
    // 2, 9 and 16 are shots: 15 for kind 0 or 1, 14 for kind 2. The other options listed, 5 and
    // 17, give 10.
    struct Case {
        int kind, option, expected;
    } cases[] = {
        {0, 0, 11}, {1, 1, 11}, {2, 10, 10}, {0, 11, 11}, {2, 1, 10}, {0, 2, 15}, {1, 9, 15},
        {2, 16, 14}, {2, 2, 14}, {0, 17, 10}, {2, 5, 10},
    };
    for (const Case &c : cases) EXPECT_EQ(OnBallEval_ActionKindForRow(c.kind, c.option), c.expected) << c.kind << " " << c.option;
}

// ---- default kicks ---------------------------------------------------------------------------

TEST_F(OnBallKickTest, PassWithoutReceiverTakesTheDefaultKickAlongHisHeading)
{
    // He gets no controller slot and no team-mate is brought near, so the pass ends without a
    // receiver (slot -1).
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.5f, 0);
    ActionPlan *plan = OnBallEval_GetPlan();
    KickAction_ResetActionPlan(plan);
    // The ground flag and the distance start at values the call must overwrite, so the zeros
    // checked below are known to be written by it.
    plan->kick.ground = 1;
    float distance = -1.0f;
    EXPECT_EQ(OnBallEval_BuildDefaultKick(f, 1, plan, &distance), 1);
    EXPECT_EQ(distance, 0.0f);
    EXPECT_EQ(plan->kick.ground, 0);
    // Power, elevation, sidespin and topspin equal the defaults of tuning 15 to 18.
    EXPECT_FLOAT_EQ(plan->kick.power, 12.0f);
    EXPECT_NEAR(plan->kick.elevation, 20 * kDeg, 1e-6f);
    EXPECT_EQ(plan->kick.sidespin, 0.0f);
    EXPECT_FLOAT_EQ(plan->kick.topspin, -0.004f);
    EXPECT_NEAR(plan->kick.direction, 0.5f, 1e-6f);
    EXPECT_EQ(plan->kickClass, 3);
    EXPECT_EQ(Footballer_GetTouchKind(f), 5);
    EXPECT_EQ(OnBallEval_GetPassState(), 0);
    EXPECT_EQ(OnBallEval_GetPassReceiver().slot, -1);
}

TEST_F(OnBallKickTest, PassWithAReceiverRemembersHimAndHisDistance)
{
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f, 0);
    Man(0, 7, 15.0f, 0.0f, kPi, 17);
    // The computer's pass search runs for the man of its controller slot.
    ActiveMan_SetSlots(0, 1, 0);
    ActiveMan_Assign(0, 0, 9);
    ActionPlan *plan = OnBallEval_GetPlan();
    KickAction_ResetActionPlan(plan);
    float distance = 0.0f;
    EXPECT_EQ(OnBallEval_BuildDefaultKick(f, 1, plan, &distance), 1);
    ASSERT_EQ(OnBallEval_GetPassState(), 1);
    EXPECT_EQ(OnBallEval_GetPassReceiver().team, 0);
    EXPECT_EQ(OnBallEval_GetPassReceiver().slot, 7);
    EXPECT_NEAR(distance, 15.0f, 1.0f);
    EXPECT_EQ(plan->kickClass, 3);
    // Toward him (the table's direction offset is all the kick may add).
    EXPECT_LT(std::fabs(plan->kick.direction), 0.35f);
    // Settled by a row's kick: a queued settle for the receiver.
    ManRef settle{};
    EXPECT_EQ(OnBallEval_GetQueuedSettle(&settle), 0);
    // The pass state goes from 1 (receiver found) to 2 (settled by a row's kick) here, and only
    // then is a settle queued for slot 7. Clearing the settle also takes the state back to 0.
    OnBallEval_RowKick(f, 9, 1);
    EXPECT_EQ(OnBallEval_GetPassState(), 2);
    ASSERT_EQ(OnBallEval_GetQueuedSettle(&settle), 1);
    EXPECT_EQ(settle.slot, 7);
    OnBallEval_ClearQueuedSettle();
    EXPECT_EQ(OnBallEval_GetQueuedSettle(&settle), 0);
    EXPECT_EQ(OnBallEval_GetPassState(), 0);
}

TEST_F(OnBallKickTest, ReceiverCloserThanAMetreTakesTheDefaultKick)
{
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f, 0);
    Man(0, 7, 0.5f, 0.0f, kPi, 17);
    ActiveMan_SetSlots(0, 1, 0);
    ActiveMan_Assign(0, 0, 9);
    ActionPlan *plan = OnBallEval_GetPlan();
    KickAction_ResetActionPlan(plan);
    float distance = -1.0f;
    EXPECT_EQ(OnBallEval_BuildDefaultKick(f, 1, plan, &distance), 1);
    // The receiver is still remembered at half a metre; only the kick falls back to the default
    // values of 12 and 20 degrees.
    ASSERT_EQ(OnBallEval_GetPassReceiver().slot, 7);
    EXPECT_LT(distance, 1.0f);
    EXPECT_FLOAT_EQ(plan->kick.power, 12.0f);
    EXPECT_NEAR(plan->kick.elevation, 20 * kDeg, 1e-6f);
}

TEST_F(OnBallKickTest, ComputerShotElevationByDistanceToGoal)
{
    struct Case {
        float distance, elevation;
    } cases[] = {{8.0f, -5 * kDeg}, {12.0f, 5 * kDeg}, {20.0f, 10 * kDeg}};
    for (const Case &c : cases) {
        // The goal line is at 52.46 m, so the three cases stand at about x = 44.46, 40.46 and
        // 32.46. All are near shots with mask 2, and only the elevation changes with the distance.
        Footballer *f = Man(0, 9, PITCHGEOM_GOAL_LINE_X - c.distance, 0.0f, 0.0f, 2);
        ActionPlan *plan = OnBallEval_GetPlan();
        KickAction_ResetActionPlan(plan);
        EXPECT_EQ(OnBallEval_BuildDefaultKick(f, 1, plan, nullptr), 2) << c.distance;
        EXPECT_NEAR(plan->kick.elevation, c.elevation, 1e-5f) << c.distance;
        EXPECT_EQ(plan->kickClass, 10);
        EXPECT_EQ(plan->actionKind, 14);
        EXPECT_EQ(Footballer_GetTouchKind(f), 2);
        // Toward the goal he attacks.
        EXPECT_GT(std::cos(plan->kick.direction), 0.5f) << c.distance;
    }
}

TEST_F(OnBallKickTest, FarAndHumanShotsTakeTheHeaderValues)
{
    Footballer *f = Man(0, 9, 15.0f, 0.0f, 0.0f, 9); // short of the 20 m line
    ActionPlan *plan = OnBallEval_GetPlan();
    KickAction_ResetActionPlan(plan);
    EXPECT_EQ(OnBallEval_BuildDefaultKick(f, 1, plan, nullptr), 4);
    EXPECT_EQ(plan->kickClass, 10);
    // A separate plan run through KickAction_Header gives the reference. The comparison is exact,
    // so both plans must be filled from the same man in the same state.
    ActionPlan header;
    KickAction_ResetActionPlan(&header);
    KickAction_Header(&header, f);
    EXPECT_EQ(plan->kick.power, header.kick.power);
    EXPECT_EQ(plan->kick.elevation, header.kick.elevation);

    // The other team attacks -x: 15 m into the pitch is far for it too.
    Footballer *g = Man(1, 9, -15.0f, 0.0f, kPi, 16);
    EXPECT_EQ(OnBallEval_BuildDefaultKick(g, 1, plan, nullptr), 4);

    // A human is always far, even close to goal.
    MatchInfo_SetPort(0, 0, 0, 0);
    // The pad slots are initialised after the port is set, and the man is assigned last, since
    // ActiveMan_Init clears assignments.
    PadSlot_Init();
    ActiveMan_Init();
    ActiveMan_Assign(0, 0, 9);
    // 7.46 m from the goal line, a distance at which a computer man would get mask 2.
    Man(0, 9, 45.0f, 0.0f, 0.0f, 2);
    EXPECT_EQ(OnBallEval_BuildDefaultKick(f, 1, plan, nullptr), 4);
    // Other options make no kick.
    Footballer_SetPlayOption(f, 17);
    EXPECT_EQ(OnBallEval_BuildDefaultKick(f, 1, plan, nullptr), 0);
}

TEST_F(OnBallKickTest, PostAimChanceFallsWithTheShootingAttribute)
{
    // The middle value is 0.65, not the 0.60 halfway between the ends, so the chance does not fall
    // in a straight line.
    struct Case {
        int attribute;
        float chance;
    } cases[] = {{100, 0.30f}, {0, 0.90f}, {50, 0.65f}};
    for (const Case &c : cases) {
        AllAttributes(c.attribute);
        Footballer *f = Man(0, 9, 40.0f, 0.0f, 0.0f, 2);
        const Vector4 side{0.0f, 0.0f, 1.0f, 0.0f};
        ManAction_SetDirection(f, &side);
        int post = 0;
        // With 600 tries the spread of the measured share is about 0.02 at a chance of 0.65, so
        // the tolerance of 0.07 leaves more than three times that.
        const int runs = 600;
        for (int i = 0; i < runs; i++) {
            ActionPlan *plan = OnBallEval_GetPlan();
            KickAction_ResetActionPlan(plan);
            const int mask = OnBallEval_BuildDefaultKick(f, 1, plan, nullptr);
            // 130 is 128 + 2: still a near shot, with the post bit added.
            ASSERT_TRUE(mask == 2 || mask == 130);
            if (mask == 130) {
                post++;
                ShotAimTarget t;
                OnBallEval_PostTarget(&t, f);
                EXPECT_NEAR(plan->kick.direction, t.direction, 1e-5f);
            }
        }
        EXPECT_NEAR((float)post / runs, c.chance, 0.07f) << c.attribute;
    }
    // A stick pushed ahead (|z| <= 0.5) never aims at the post.
    Footballer *f = Man(0, 9, 40.0f, 0.0f, 0.0f, 2);
    const Vector4 ahead{1.0f, 0.0f, 0.4f, 0.0f};
    ManAction_SetDirection(f, &ahead);
    // The attribute value 50 of the last case still holds, so a sideways stick would aim at the
    // post about 65 times in 100. Fifty plain near shots in a row therefore show that z = 0.4
    // rules it out.
    for (int i = 0; i < 50; i++) EXPECT_EQ(OnBallEval_BuildDefaultKick(f, 1, OnBallEval_GetPlan(), nullptr), 2);
}

TEST_F(OnBallKickTest, PostTargetOnTheSideOfTheStick)
{
    // The aim point lies five ball radii further from the middle of the goal than the post's z.
    const float z = PITCHGEOM_POST_Z + 5.0f * Ball_GetRadius();
    struct Case {
        int team;
        float stickZ, x, z;
    } cases[] = {{0, 1.0f, PITCHGEOM_GOAL_LINE_X, z}, {0, -1.0f, PITCHGEOM_GOAL_LINE_X, -z},
                 {1, -1.0f, -PITCHGEOM_GOAL_LINE_X, -z}, {1, 0.7f, -PITCHGEOM_GOAL_LINE_X, z}};
    // The team picks the end of the pitch and the sign of the stick's z picks the post, with no
    // mirroring for team 1. The direction runs from the man's own position (10, 2), not from a
    // contact point.
    for (const Case &c : cases) {
        Footballer *f = Man(c.team, 9, 10.0f, 2.0f, 0.0f, 2);
        const Vector4 stick{0.0f, 0.0f, c.stickZ, 0.0f};
        ManAction_SetDirection(f, &stick);
        ShotAimTarget t;
        OnBallEval_PostTarget(&t, f);
        EXPECT_NEAR(t.point.x, c.x, 1e-5f);
        EXPECT_NEAR(t.point.z, c.z, 1e-5f);
        EXPECT_EQ(t.point.y, 0.0f);
        EXPECT_NEAR(t.direction, std::atan2(c.z - 2.0f, c.x - 10.0f), 1e-5f);
    }
}

TEST_F(OnBallKickTest, ShotDirectionKeptWithin135DegreesOfHisHeading)
{
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f, 2);
    ActionPlan plan{};
    struct Case {
        float in, out;
    } cases[] = {{1.0f, 1.0f}, {3.0f, 2.356194f}, {-3.0f, -2.356194f}, {-2.3f, -2.3f}};
    // The limit is 3/4 of pi, 2.356194: a direction of 3.0 comes back to it, while -2.3 lies just
    // inside and stays.
    for (const Case &c : cases) {
        plan.kick.direction = c.in;
        OnBallEval_ClampShotDirection(f, &plan);
        EXPECT_NEAR(plan.kick.direction, c.out, 1e-5f) << c.in;
    }
    // Measured from his heading, across the wrap.
    ActionScene::Place(f, 0.0f, 0.0f, 2.5f);
    plan.kick.direction = -1.0f; // 2.78 off
    OnBallEval_ClampShotDirection(f, &plan);
    // From heading 2.5 to -1.0 the short way round is +2.78, so the limit applies on the positive
    // side: 2.5 + 2.356 = 4.856, which wraps to about -1.427.
    EXPECT_NEAR(plan.kick.direction, 2.5f + 2.356194f - 2.0f * kPi, 1e-5f);
    // In a penalty area, no limit.
    ActionScene::Place(f, 45.0f, 0.0f, 0.0f);
    plan.kick.direction = 3.0f;
    OnBallEval_ClampShotDirection(f, &plan);
    EXPECT_EQ(plan.kick.direction, 3.0f);
    // Nor while his animation has property 45.
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    // The property counts for the animation he is playing, so the stand is started and stepped
    // before the property is set on it.
    ASSERT_EQ(ManAnim_Play(Footballer_GetMan(f), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND), nullptr), 1);
    ActionScene::AnimStep(f);
    ActionBank::SetProperty(ACTIONBANK_STAND, 45);
    // The direction is still 3.0 from the penalty area case. At the centre spot with heading 0 it
    // would be cut to 2.356 without the property.
    OnBallEval_ClampShotDirection(f, &plan);
    EXPECT_EQ(plan.kick.direction, 3.0f);
    // The bank outlives this check, so the property is taken off again.
    ActionBank::SetProperty(ACTIONBANK_STAND, 45, false);
}

TEST_F(OnBallKickTest, DirectionFromTheRowsContactPoint)
{
    const Vector4 off = OnBallEval_GetRowData(0)->contactOffset;
    // The row's offset is turned by his heading and added to his position. At a quarter turn, for
    // example, the contact point is (3 - off.z, -1 + off.x).
    for (float h : {0.0f, kPi / 2.0f, -2.0f}) {
        Footballer *f = Man(0, 9, 3.0f, -1.0f, h, 2);
        const float cx = 3.0f + off.x * std::cos(h) - off.z * std::sin(h);
        const float cz = -1.0f + off.x * std::sin(h) + off.z * std::cos(h);
        // A target straight ahead of the contact point along 0.3 rad.
        const Vector4 target{cx + 10.0f * std::cos(0.3f), 0.0f, cz + 10.0f * std::sin(0.3f), 1.0f};
        EXPECT_NEAR(OnBallEval_DirectionFromContact(0, f, &target), 0.3f, 1e-4f) << h;
    }
}

// ---- row kicks -----------------------------------------------------------------------------------

TEST_F(OnBallKickTest, PassRowsOfKindZeroAndOneKeepAtMost30)
{
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f, 1);
    // Rows 9 and 39 are of kind 0 and 1 and are cut to 30. Row 0 is of kind 2 and keeps its 50,
    // and a power already below the limit is left alone.
    struct Case {
        int row;
        float power, expected;
    } cases[] = {{9, 50.0f, 30.0f}, {39, 45.0f, 30.0f}, {0, 50.0f, 50.0f}, {9, 20.0f, 20.0f}};
    for (const Case &c : cases) {
        // Armed again for each case, because the row kick moves the state on to 2.
        OnBallEval_SetPassState(1);
        OnBallEval_GetPlan()->kick.power = c.power;
        OnBallEval_RowKick(f, c.row, 1);
        EXPECT_FLOAT_EQ(OnBallEval_GetPlan()->kick.power, c.expected) << c.row;
        EXPECT_EQ(OnBallEval_GetPassState(), 2);
    }
}

TEST_F(OnBallKickTest, FarShotRowsKeepVolleyPower)
{
    Footballer *f = Man(0, 9, 10.0f, 0.0f, 0.0f, 2);
    ActionPlan *plan = OnBallEval_GetPlan();
    ASSERT_EQ(OnBallEval_BuildDefaultKick(f, 1, plan, nullptr), 4);
    for (float power : {50.0f, 2.0f, 17.0f}) {
        // The power is held between 10 and 30: 50 becomes 30, 2 becomes 10 and 17 stays.
        plan->kick.power = power;
        OnBallEval_RowKick(f, 9, 4); // kind 0: the header values stay, power clamped
        EXPECT_FLOAT_EQ(plan->kick.power, power > 30.0f ? 30.0f : power < 10.0f ? 10.0f : power);
    }
    // The power left in the plan by the loop is replaced by the volley's own, then held to the
    // same 10 to 30.
    OnBallEval_RowKick(f, 0, 4); // kind 2: the volley
    ActionPlan volley{};
    KickAction_Volley(&volley, f);
    const float v = volley.kick.power;
    EXPECT_FLOAT_EQ(plan->kick.power, v > 30.0f ? 30.0f : v < 10.0f ? 10.0f : v);
}

TEST_F(OnBallKickTest, NearShotRowAimsFromItsContactPoint)
{
    // 22.46 m from the goal line, still a near shot.
    Footballer *f = Man(0, 9, 30.0f, 0.0f, 0.0f, 2);
    ActionPlan *plan = OnBallEval_GetPlan();
    ASSERT_EQ(OnBallEval_BuildDefaultKick(f, 1, plan, nullptr), 2);
    // Cleared so that the 14 below can only come from the row kick.
    plan->actionKind = 0;
    OnBallEval_RowKick(f, 0, 2);
    EXPECT_EQ(plan->actionKind, 14) << "a kind-2 row is a volley shot";
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 16);
    EXPECT_NEAR(plan->kick.direction, OnBallEval_DirectionFromContact(0, f, &aim.point), 1e-5f);
    // At the post with class mask 130.
    const Vector4 side{0.0f, 0.0f, -1.0f, 0.0f};
    ManAction_SetDirection(f, &side);
    // Passing the mask directly skips the random choice in OnBallEval_BuildDefaultKick, so the
    // post aim is certain here.
    OnBallEval_RowKick(f, 9, 130);
    ShotAimTarget post;
    OnBallEval_PostTarget(&post, f);
    EXPECT_NEAR(plan->kick.direction, OnBallEval_DirectionFromContact(9, f, &post.point), 1e-5f);
    EXPECT_LT(post.point.z, 0.0f);
}

TEST_F(OnBallKickTest, LowAndFastBallTouchesTurnAndWeakenTheKick)
{
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.3f, 0);
    const float rowHeading = OnBallEval_GetRowData(9)->contactHeading;
    // The touches draw at random, so each kind is repeated 40 times and checked against its range.
    for (int fast = 0; fast < 2; fast++)
        for (int i = 0; i < 40; i++) {
            OnBallCandidate c = Found(9);
            c.lowBall = !fast;
            c.fastBall = fast;
            ActionPlan *plan = OnBallEval_GetPlan();
            plan->kick.power = 20.0f;
            plan->actionKind = 0;
            OnBallEval_BuildRowKick(f, 1, &c);
            // The touch keeps 0.6 to 0.9 of the power, so 20 becomes 12 to 18. The direction is no
            // longer the planned one but lies within 45 degrees of his heading plus the row's
            // contact heading.
            EXPECT_GE(plan->kick.power, 12.0f - 1e-4f);
            EXPECT_LE(plan->kick.power, 18.0f + 1e-4f);
            const float off = std::remainder(plan->kick.direction - (0.3f + rowHeading), 2.0f * kPi);
            EXPECT_LE(std::fabs(off), kPi / 4.0f + 1e-4f);
            EXPECT_EQ(plan->actionKind, 11);
        }
}

TEST_F(OnBallKickTest, MishitByAttributeBandAgainstTheFixedSequence)
{
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f, 0);
    // The game's fixed sequence (tenths).
    constexpr int kSequence[10] = {3, 6, 0, 1, 8, 9, 5, 2, 7, 4};
    struct Case {
        int attribute, sequenceIndex;
        bool mishit;
    } cases[] = {
        {10, 7, true},   // band 0: 0.2 >= 0.2
        {30, 7, false},  // band 1: 0.15 < 0.2
        {30, 3, true},   // 0.15 >= 0.1
        {50, 3, true},   // band 2: 0.1 >= 0.1
        {70, 3, false},  // band 3: 0.08 < 0.1
        {100, 2, true},  // band 4: 0.05 >= 0
        {100, 3, false},
        {0, 5, false},   // 0.2 < 0.9
    };
    for (const Case &c : cases) {
        AllAttributes(c.attribute);
        // Fixes the next draw: index 7 holds 2, so the chance is compared with 0.2. A mishit
        // happens when the band's chance is at least the draw.
        GameRandom_SetSequenceIndex(c.sequenceIndex);
        OnBallCandidate cand = Found(9);
        // Above the default 0.85 of tuning 29, so the ball is fast enough for a mishit to be
        // drawn.
        cand.speedRatio = 1.0f;
        ActionPlan *plan = OnBallEval_GetPlan();
        plan->kick.power = 20.0f;
        OnBallEval_BuildRowKick(f, 1, &cand);
        if (c.mishit) {
            // A mishit keeps 0.5 to 0.8 of the power, so 20 becomes 10 to 16.
            EXPECT_GE(plan->kick.power, 10.0f - 1e-4f) << c.attribute;
            EXPECT_LE(plan->kick.power, 16.0f + 1e-4f) << c.attribute;
            // Two further sequence values were taken.
            EXPECT_EQ(GameRandom_NextSequenceValue(), kSequence[(c.sequenceIndex + 2) % 10]);
        } else {
            EXPECT_FLOAT_EQ(plan->kick.power, 20.0f) << c.attribute;
            // Only the chance itself was drawn: from index 3 the next value is the one at index 4.
            // A mishit moves the index on by two instead.
            EXPECT_EQ(GameRandom_NextSequenceValue(), kSequence[(c.sequenceIndex + 1) % 10]);
        }
    }
    // No draw at all: the switch off, a slow ball, a human.
    AllAttributes(10);
    // Index 2 holds 0, which any band's chance reaches, so a draw would surely cause a mishit.
    // Full power together with 0 still being the next value shows that nothing was drawn.
    auto unchanged = [f]() {
        GameRandom_SetSequenceIndex(2);
        OnBallCandidate cand = Found(9);
        cand.speedRatio = 1.0f;
        OnBallEval_GetPlan()->kick.power = 20.0f;
        OnBallEval_BuildRowKick(f, 1, &cand);
        return OnBallEval_GetPlan()->kick.power == 20.0f && GameRandom_NextSequenceValue() == 0;
    };
    OnBallEval_SetTuning(28, 0.0f);
    EXPECT_TRUE(unchanged());
    // Each condition is put back before the next one is tried, so that every check has a single
    // reason for the missing draw.
    OnBallEval_SetTuning(28, 1.0f);
    OnBallEval_SetTuning(29, 1.5f);
    EXPECT_TRUE(unchanged());
    OnBallEval_SetTuning(29, 0.85f);
    MatchInfo_SetPort(0, 0, 0, 0);
    PadSlot_Init();
    ActiveMan_Init();
    ActiveMan_Assign(0, 0, 9);
    EXPECT_TRUE(unchanged());
}

TEST_F(OnBallKickTest, NoCandidateLeavesTheDefaultKick)
{
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f, 0);
    OnBallCandidate none{};
    // Row -1 with animation 1452 is how an empty result looks. The power 12 and action kind 3 are
    // set beforehand so that any write to the plan would show.
    none.row = -1;
    none.anim = 1452;
    ActionPlan *plan = OnBallEval_GetPlan();
    plan->kick.power = 12.0f;
    plan->actionKind = 3;
    OnBallEval_BuildRowKick(f, 1, &none);
    EXPECT_EQ(plan->kick.power, 12.0f);
    EXPECT_EQ(plan->actionKind, 3);
}

} // namespace

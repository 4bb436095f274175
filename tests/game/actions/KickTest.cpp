// Kick animation choice, the kick actions' computations, the ball contact at
// the kick animation's contact frames and the aftertouch's pure rules.
#include "game/actions/BallContact.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"

#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/ai/PlayerAI.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/control/Aftertouch.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <string>
#include <gtest/gtest.h>

namespace {

// As a float this is a hair above the true value, so it falls on the wrap edge: the wrap tests
// below expect kPi itself to come back as -kPi, with the range closed at the low end.
constexpr float kPi = 3.1415927f;
constexpr float kDeg = 0.017453292f;

TEST(KickExecTest, AngleToSectorRoundsToEvenSectors)
{
    // The sector number falls as the angle grows: 0 is sector 4, a quarter turn up is 0, a quarter
    // turn down is 8. Even sectors are pi/4 wide and centred on their angle, so 0.3, being under
    // pi/8 (0.3927), still rounds to 4. Both signs of the half turn, and a value just short of it,
    // must meet in sector 12.
    struct Case {
        float angle;
        int sector;
    } cases[] = {{0.0f, 4}, {0.3f, 4}, {kPi, 12}, {3.1415920f, 12}, {-kPi, 12}, {kPi / 2, 0}, {-kPi / 2, 8}};
    for (const Case &c : cases) EXPECT_EQ(KickExec_AngleToSector(c.angle), c.sector) << c.angle;
}

TEST(KickExecTest, SectorDistanceAtAndAcrossTheBack)
{
    // Signed sectors run round a circle of sixteen, so the distance is the shorter way round. For
    // -6 and 8 the plain difference is 14, and 16 - 14 gives 2; for -2 and 8 it is 10, giving 6.
    // Without the wrap, rows on the negative side would look far from a kick straight behind.
    struct Case {
        int row, s, d;
    } cases[] = {{6, 8, 2}, {-6, 8, 2}, {8, 8, 0}, {-2, 8, 6}, {8, -6, 2}, {8, -2, 6}, {2, -2, 4}, {0, 0, 0}};
    for (const Case &c : cases) EXPECT_EQ(KickExec_SectorDistance(c.row, c.s), c.d) << c.row << " " << c.s;
}

TEST(KickExecTest, TurnClassesAndModes)
{
    // Mode 0 grades the turn into classes 0 to 3, with 170 degrees already in the last. Mode 1
    // lets a 90 degree turn pass as class 0, and mode 2 puts the large turns into class 4 while no
    // turn stays 0.
    struct Case {
        float offDeg;
        int mode, cls;
    } cases[] = {{0, 0, 0},    {40, 0, 0},   {90, 0, 1},  {-90, 0, 1}, {135, 0, 2}, {-135, 0, 2},
                 {180, 0, 3},  {170, 0, 3},  {90, 1, 0},  {135, 2, 4}, {180, 2, 4}, {0, 2, 0}};
    // Both headings carry an offset of 0.3 so that only their difference can decide the class. At
    // 170 and 180 degrees the second heading also exceeds pi, which makes the wrap part of the
    // test.
    for (const Case &c : cases)
        EXPECT_EQ(KickExec_ClassifyTurn(0.3f, 0.3f + c.offDeg * kDeg, c.mode), c.cls) << c.offDeg << " " << c.mode;
}

TEST(KickExecTest, FootFlipOrdersTheSignsByFootAndCross)
{
    // The incoming signs are dropped and only the magnitudes kept. An even foot gives both values
    // a plus and an odd foot a minus, and cross swaps the two. Foot 0 with spin -0.1 therefore
    // ends at +0.1, while foot 1 with cross set turns -0.2 and -0.1 into +0.2 and +0.1.
    struct Case {
        int foot, cross;
        float dir, spin, wantDir, wantSpin;
    } cases[] = {{0, 0, 0.2f, -0.1f, 0.2f, 0.1f},   {1, 0, 0.2f, 0.1f, -0.2f, -0.1f},
                 {3, 0, -0.2f, 0.1f, -0.2f, -0.1f}, {1, 1, -0.2f, -0.1f, 0.2f, 0.1f},
                 {0, 1, 0.2f, 0.1f, -0.2f, -0.1f},  {2, 0, -0.2f, -0.1f, 0.2f, 0.1f}};
    for (const Case &c : cases) {
        KickParams k{};
        k.direction = c.dir;
        k.sidespin = c.spin;
        KickExec_FlipByFoot(&k, c.foot, c.cross);
        EXPECT_FLOAT_EQ(k.direction, c.wantDir) << c.foot << " " << c.cross;
        EXPECT_FLOAT_EQ(k.sidespin, c.wantSpin) << c.foot << " " << c.cross;
    }
}

TEST(KickExecTest, RunningVariantsAndGenericKicks)
{
    // Only ids that have a running counterpart are changed; 920 has none and must come back as it
    // went in, so a caller can pass its choice through without testing it first.
    EXPECT_EQ(KickExec_RunVariant(919), 949);
    EXPECT_EQ(KickExec_RunVariant(941), 967);
    EXPECT_EQ(KickExec_RunVariant(920), 920);
    EXPECT_EQ(KickExec_GenericKickAnim(887), 887);
    EXPECT_EQ(KickExec_GenericKickAnim(915), 915);
    EXPECT_EQ(KickExec_GenericKickAnim(500), 500);
}

// The generic kicks were once a chain of comparisons; the range table must
// give the same for every id.
TEST(KickExecTest, GenericKicksMatchTheComparisonsForEveryId)
{
    auto byComparisons = [](int anim) {
        // The exempt ids must be tested before the ranges, because they lie inside them: 887 would
        // otherwise become 793 and 915 would become 798. Past this line the upper bounds are
        // checked in rising order, so 900 gives 793, 930 gives 798 and 950 gives 792.
        if (anim == 887 || (anim >= 911 && anim <= 918)) return anim;
        if (anim < 867 || anim > 972) return anim;
        if (anim <= 886) return 799;
        if (anim <= 910) return 793;
        if (anim <= 946) return 798;
        return 792;
    };
    // The sweep starts below zero and runs far past 972, so it covers both edges of every range as
    // well as the ids on either side that must stay unchanged.
    for (int anim = -1; anim <= 2200; anim++) EXPECT_EQ(KickExec_GenericKickAnim(anim), byComparisons(anim)) << anim;
}

TEST(KickExecTest, OwnGoalKeepOutAndPostArcs)
{
    // A kicker 5 m in front of his own goal (attacking +x) aiming at it.
    const Vector4 kicker = {-47.46f, 0, 0, 1};
    int changed = 0;
    float d = 0.0f;
    // The goal line is at 52.46, which puts this kicker 5 m from it. The kick is turned until it
    // passes 4.84 m from the middle at that distance, about 44 degrees off the straight line. An
    // aim at the exact middle may be turned to either side, hence the absolute value in the check.
    KickExec_KeepOutOfOwnGoal(&kicker, kPi, 1, 20.0f, 1.0f, &changed, &d);
    EXPECT_EQ(changed, 1);
    EXPECT_NEAR(std::fabs(Angle_Wrap(d)), kPi - std::atan2(4.84f, 5.0f), 1e-4f);
    // Away from the goal nothing changes; far from it neither.
    KickExec_KeepOutOfOwnGoal(&kicker, 0.0f, 1, 20.0f, 1.0f, &changed, &d);
    EXPECT_EQ(changed, 0);
    const Vector4 far = {0, 0, 0, 1};
    // From the middle of the pitch the own goal line is 52.46 m away. The direction is still
    // written out when nothing is changed, so the caller can use the result without looking at the
    // flag.
    KickExec_KeepOutOfOwnGoal(&far, kPi, 1, 20.0f, 1.0f, &changed, &d);
    EXPECT_EQ(changed, 0);
    EXPECT_FLOAT_EQ(d, kPi);

    int inside = 0;
    float a, b;
    // This point is 10 m from the goal line, so a post 3.84 m off the middle lies at about 0.367
    // rad. Direction 0 falls between the posts and 0.5 falls outside them.
    const Vector4 p = {42.46f, 0, 0, 1};
    KickExec_PostArcTest(&p, 0.0f, 1, &inside, &a, &b);
    EXPECT_EQ(inside, 1);
    EXPECT_NEAR(a, std::atan2(3.84f, 10.0f), 1e-5f);
    KickExec_PostArcTest(&p, 0.5f, 1, &inside, &a, &b);
    EXPECT_EQ(inside, 0);
}

TEST(KickActionTest, CrossCurveItsInverseAndThePowerForADistance)
{
    // The curve is pinned at both ends and bows above the straight line between them: half the
    // input already gives 0.643. The inverse has to undo it, or a power worked out from a distance
    // would not send the ball that distance.
    EXPECT_NEAR(KickAction_CrossCurve(0.0f, 9, 5), 0.0f, 1e-5f);
    EXPECT_NEAR(KickAction_CrossCurve(1.0f, 9, 5), 1.0f, 1e-5f);
    EXPECT_NEAR(KickAction_CrossCurve(0.5f, 9, 5), 0.643f, 0.001f);
    for (float p : {0.0f, 0.25f, 0.5f, 0.9f})
        EXPECT_NEAR(KickAction_CrossCurveInverse(KickAction_CrossCurve(p, 9, 5), 9, 5), p, 1e-4f) << p;
    // Each code maps its own distance range onto 0 to 1 and clamps outside it, so code 10 is full
    // at 50 m and still only full at 80 m. A code that is no cross, such as 99, gives 0.
    struct Case {
        int code;
        float distance, power;
    } cases[] = {{10, 10.0f, 0.0f}, {10, 50.0f, 1.0f}, {10, 80.0f, 1.0f}, {13, 5.0f, 0.0f},
                 {13, 30.0f, 1.0f}, {26, 40.0f, 1.0f}, {26, 10.0f, 0.0f}, {99, 20.0f, 0.0f}};
    for (const Case &c : cases)
        EXPECT_NEAR(KickAction_CrossPowerForDistance(c.code, c.distance), c.power, 1e-4f) << c.code << " " << c.distance;
    // The middle cross has a range of its own between the other two.
    float low, high;
    // The bounds are checked against the full-power distances of the other two codes, 30 m and 50
    // m. 25 m lies strictly inside the range of code 26, so its power must be neither of the
    // clamped ends.
    KickAction_GetCrossRange(26, &low, &high);
    EXPECT_GT(high, 30.0f);
    EXPECT_LT(high, 50.0f);
    EXPECT_GT(KickAction_CrossPowerForDistance(26, 25.0f), 0.0f);
    EXPECT_LT(KickAction_CrossPowerForDistance(26, 25.0f), 1.0f);
}

TEST(KickActionTest, CrossDepthsAndPull)
{
    // The depths are measured from the goal line at 52.46: 46.46 is 6 m out and 40.46 is 12 m out.
    // They stay set until they are replaced or KickAction_Init clears them.
    KickAction_SetCrossDepths(-1);
    EXPECT_FLOAT_EQ(KickAction_GetCrossDepth(2), 46.46f);
    EXPECT_FLOAT_EQ(KickAction_GetCrossDepth(4), 40.46f);
    EXPECT_FLOAT_EQ(KickAction_GetCrossDepth(5), 0.0f);
    // A target deeper than the base depth is followed for three quarters of the way, up to 3 m.
    // From 46.46 to 51 is 4.54, and 0.75 of that is 3.4, so the cap gives 49.46. At 48 the pull is
    // 1.155 and no cap applies, and a target short of the base leaves it alone. The last argument
    // mirrors all this for the side attacking -x.
    EXPECT_NEAR(KickAction_PullCrossTarget(51.0f, 46.46f, 1), 49.46f, 1e-4f);
    EXPECT_NEAR(KickAction_PullCrossTarget(48.0f, 46.46f, 1), 46.46f + 0.75f * 1.54f, 1e-4f);
    EXPECT_FLOAT_EQ(KickAction_PullCrossTarget(30.0f, 46.46f, 1), 46.46f);
    EXPECT_NEAR(KickAction_PullCrossTarget(-51.0f, -46.46f, -1), -49.46f, 1e-4f);
    // A new match starts with no cross aimed: the last match's depths would
    // steer the holder's crossing plans before the first cross.
    KickAction_Init();
    EXPECT_FLOAT_EQ(KickAction_GetCrossDepth(2), 0.0f);
}

TEST(KickActionTest, KickErrorByTurnClassAndAttribute)
{
    // Both error limits grow with the turn class and shrink as the attribute rises. In class 0 the
    // angle error goes from 4 degrees at attribute 0 to 1 at 100, while the power error at 100 is
    // nothing at all.
    struct Case {
        int cls, attribute;
        float power, angle;
    } cases[] = {{0, 100, 0.0f, 1.0f},  {0, 0, 0.0f, 4.0f},    {1, 100, 0.001f, 2.0f}, {1, 0, 0.004f, 5.0f},
                 {2, 50, 0.035f, 5.0f}, {3, 100, 0.01f, 5.0f}, {3, 0, 0.05f, 10.0f}};
    for (const Case &c : cases) {
        float p, a;
        KickAction_KickErrorRange(c.cls, c.attribute, &p, &a);
        EXPECT_NEAR(p, c.power, 1e-6f) << c.cls << " " << c.attribute;
        EXPECT_NEAR(a, c.angle, 1e-5f) << c.cls << " " << c.attribute;
    }
    // A better kicker never errs more.
    for (int cls = 0; cls < 4; cls++) {
        float p100, p0;
        // A null pointer is accepted for a limit the caller has no use for.
        KickAction_KickErrorRange(cls, 100, &p100, nullptr);
        KickAction_KickErrorRange(cls, 0, &p0, nullptr);
        EXPECT_LE(p100, p0) << cls;
    }
}

TEST(KickActionTest, RandomRangeAndAngleSums)
{
    for (int i = 0; i < 50; i++) {
        // Both ends can be drawn. When the upper bound is not above the lower one the first
        // argument comes back, so a reversed pair such as (5, 2) yields 5.
        const int v = KickAction_RandomRange(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 6);
    }
    EXPECT_EQ(KickAction_RandomRange(5, 2), 5);
    EXPECT_EQ(KickAction_RandomRange(5, 5), 5);
    // Sums are brought back into the range from -pi up to but not including pi: 3.5 becomes about
    // -2.78, and two quarter turns give -pi, not pi.
    EXPECT_NEAR(KickAction_AddAngles(3.0f, 0.5f), 3.5f - 2.0f * kPi, 1e-5f);
    EXPECT_NEAR(KickAction_AddAngles(kPi / 2, kPi / 2), -kPi, 1e-5f);
}

TEST(AftertouchTest, DeflectionClampAndFactor)
{
    // The reference of 0.2 shows that the deflection is measured from it and not from zero. The
    // limit acts as a full width, 60 degrees to each side, so 150 is cut to 60 and the factor
    // drops to 0.325, while 30 passes unchanged with factor 1.
    float f = 0.0f;
    // 150 degrees off the reference with a 120 degree maximum.
    const float d = Aftertouch_DeflectAngle(0.2f + 150.0f * kDeg, 0.2f, 120.0f, &f);
    EXPECT_NEAR(d, 0.2f + 60.0f * kDeg, 1e-5f);
    EXPECT_NEAR(f, 0.325f, 1e-5f);
    const float e = Aftertouch_DeflectAngle(0.2f - 30.0f * kDeg, 0.2f, 120.0f, &f);
    EXPECT_NEAR(e, 0.2f - 30.0f * kDeg, 1e-5f);
    EXPECT_FLOAT_EQ(f, 1.0f);
    EXPECT_NEAR(Aftertouch_WrapAngle(kPi), -kPi, 1e-6f);
    EXPECT_NEAR(Aftertouch_WrapAngle(7.0f), 7.0f - 2.0f * kPi, 1e-5f);
}

// Contexts as the frame builds them: the phase rule.
TEST(BallContactTest, PhaseByContactState)
{
    // Every row starts from a man with a ball track and contacts at 170 and 272. The current
    // values then fall before the first contact (100), between the two (180, 200) or after the
    // second (280, 300).
    BallContactContext base{};
    base.valid = base.hasTrack = base.firstProperty = base.kickProperty = 1;
    base.contact1 = 170;
    base.contact2 = 272;
    // A pending contact decides the phase before holding does, and both pending together are split
    // by whether the animation has a single contact frame. Without a pending contact the ball is
    // carried only by a holder who is past the first contact and has not yet kicked. A context
    // without a valid man is free whatever else is set. Without contact properties an idle record
    // means free and an armed one still carries.
    struct Case {
        const char *what;
        int firstPending, kickPending, single, holds, kickPassed, current, recordIdle, valid, props, phase;
    } cases[] = {
        {"before any contact, loose", 0, 0, 0, 0, 0, 100, 1, 1, 1, BALLCONTACT_FREE},
        {"first contact", 1, 0, 0, 0, 0, 180, 1, 1, 1, BALLCONTACT_TRAP},
        {"kick contact", 0, 1, 0, 1, 1, 280, 0, 1, 1, BALLCONTACT_KICK},
        {"both in one frame", 1, 1, 0, 0, 1, 280, 1, 1, 1, BALLCONTACT_TRAP_THEN_KICK},
        {"equal contact frames", 1, 1, 1, 0, 1, 180, 1, 1, 1, BALLCONTACT_TRAP_AND_KICK},
        {"carried between", 0, 0, 0, 1, 0, 200, 0, 1, 1, BALLCONTACT_CARRY},
        {"held before the first contact", 0, 0, 0, 1, 0, 100, 0, 1, 1, BALLCONTACT_FREE},
        {"after the kick", 0, 0, 0, 1, 1, 300, 0, 1, 1, BALLCONTACT_FREE},
        {"no man", 1, 1, 0, 1, 0, 180, 1, 0, 1, BALLCONTACT_FREE},
        {"no contact properties, idle record", 0, 0, 0, 1, 0, 200, 1, 1, 0, BALLCONTACT_FREE},
        {"no contact properties, armed record", 0, 0, 0, 1, 0, 200, 0, 1, 0, BALLCONTACT_CARRY},
    };
    for (const Case &c : cases) {
        // Each row works on a fresh copy, so a flag set for one case cannot leak into the next.
        BallContactContext x = base;
        x.firstPending = c.firstPending;
        x.kickPending = c.kickPending;
        x.singleContact = c.single;
        x.kickPassed = c.kickPassed;
        x.current = c.current;
        x.recordIdle = c.recordIdle;
        x.valid = c.valid;
        x.firstProperty = x.kickProperty = c.props;
        EXPECT_EQ(BallContact_Phase(&x, c.holds), c.phase) << c.what;
    }
}

class KickSceneTest : public ::testing::Test {
protected:
    ActionScene scene;
    // Members are initialised in the order they are declared, so the scene exists before this man
    // is fetched from it. Keep scene above him.
    Footballer *man = ActionScene::Man(0, 5);
    ::Man *Body() { return Footballer_GetMan(man); }
    KickRecord *Record() { return MatchEntities_GetKickRecord(0); }
    void SetUp() override
    {
        KickExec_Init();
        KickAction_Init();
        Aftertouch_Init();
        BallContact_Init(Record());
        ActionScene::Place(man, 0.0f, 0.0f, 0.0f);
    }
    // The kick under way: the man in contact with the ball, his kick planned.
    void StartKick(const KickParams &k, int touchKind, int actionKind)
    {
        // Contact has to be granted before the kick is planned and the animation started. The
        // helper returns void because the ASSERT macros can only be used in such functions.
        ASSERT_EQ(Possession_RequestControl(man, 1, 0, 1), 1);
        Footballer_SetKickParams(man, &k);
        Footballer_SetTouchKind(man, touchKind);
        Footballer_SetActionKind(man, actionKind);
        ASSERT_EQ(ManAnim_Play(Body(), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_KICK), nullptr), 1);
        ActionScene::AnimStep(man);
    }
    // The animation must step first: the contact update judges the frame the man has just reached.
    // Swapping the two would shift every expected phase by one frame.
    void Frame()
    {
        ActionScene::AnimStep(man);
        BallContact_Update(Record(), ActionScene::Ball());
    }
};

// The kick's contacts lie on the animation's 34 ms steps: the trap at
// 170 ms, the carry on the track, the kick at exactly 272 ms.
TEST_F(KickSceneTest, TrapCarryAndKickAtTheContactFrames)
{
    const KickParams k = {20.0f, 0.2f, 0.5f, 0.0f, 0.0f, 0};
    StartKick(k, 2, 12);
    BallState *ball = ActionScene::Ball();
    int phases[7];
    Vector4 atKick{};
    for (int i = 0; i < 7; i++) {
        // The contact point is read before the kick frame runs, as the ball must leave from that
        // point and not from wherever the step takes it next.
        if (i == 6) atKick = *Footballer_GetAnimPointB(man);
        Frame();
        phases[i] = BallContact_GetLastContext()->phase;
        if (i == 3) {
            // Trapped: at rest, his, and then carried on the track.
            EXPECT_EQ(Possession_FindHolder(), man);
            EXPECT_EQ(Record()->contactState, 1);
            EXPECT_FLOAT_EQ(ball->velocity.x, 0.0f);
            EXPECT_FLOAT_EQ(ball->velocity.z, 0.0f);
        }
        if (i == 4) {
            // Carried on the track.
            AnimBallSample s;
            ASSERT_TRUE(AnimBallPos_IsOnTrack(AnimBallPos_EvalForMan(&s, Body(), nullptr)));
            EXPECT_NEAR(ball->position.x, s.ball.m[12], 1e-4f);
            EXPECT_NEAR(ball->position.z, s.ball.m[14], 1e-4f);
        }
    }
    // StartKick has already made one 34 ms step, so the loop begins at 68. Index 3 is then 170,
    // the trap; 4 and 5 are 204 and 238, carried; and index 6 is 272, the kick.
    const int want[7] = {0, 0, 0, BALLCONTACT_TRAP, BALLCONTACT_CARRY, BALLCONTACT_CARRY, BALLCONTACT_KICK};
    for (int i = 0; i < 7; i++) EXPECT_EQ(phases[i], want[i]) << "frame " << i;
    // Kick fraction 0: the ball leaves from the contact point with the kick.
    EXPECT_FLOAT_EQ(BallContact_GetLastContext()->kickFraction, 0.0f);
    EXPECT_NEAR(ball->position.x, atKick.x, 1e-4f);
    EXPECT_NEAR(ball->position.z, atKick.z, 1e-4f);
    // The horizontal speed is checked to be above zero first, because the direction and the
    // elevation taken from the velocity mean nothing for a ball at rest.
    const float h = std::hypot(ball->velocity.x, ball->velocity.z);
    EXPECT_GT(h, 0.0f);
    EXPECT_NEAR(std::atan2(ball->velocity.z, ball->velocity.x), 0.5f, 1e-4f);
    EXPECT_NEAR(std::atan2(ball->velocity.y, h), 0.2f, 1e-3f);
    EXPECT_EQ(Record()->lastKickKind, 12);
    EXPECT_EQ(Record()->contactState, 0);
    EXPECT_EQ(Ball_HasMotionChanged(ball), 1);
    // The path is predicted again from the kicked ball.
    BallState copy = *ball;
    // The step is made on a copy with events and guide switched off, so the live ball stays where
    // it is. Point 1 of the prediction must be one step ahead of the ball after the kick; a path
    // left over from before the kick would fail here.
    Ball_SetNoEvents(&copy, 1);
    Ball_SetNoGuide(&copy, 1);
    Ball_StepFrame(&copy);
    EXPECT_NEAR(BallPath_GetPoint(1)->position.x, copy.position.x, 1e-5f);
    EXPECT_NEAR(BallPath_GetPoint(1)->position.z, copy.position.z, 1e-5f);
    // The next frame the ball flies.
    Frame();
    EXPECT_EQ(BallContact_GetLastContext()->phase, BALLCONTACT_FREE);
}

// A plain touch (kind 0) places the ball and kicks nothing.
TEST_F(KickSceneTest, TouchKindZeroRecordsNoKick)
{
    // The plan holds real power and action kind 12, so the zeros checked below can only come from
    // the touch kind. The kick phase itself is still reached.
    StartKick(KickParams{20.0f, 0.2f, 0.5f, 0, 0, 0}, 0, 12);
    for (int i = 0; i < 7; i++) Frame();
    EXPECT_EQ(BallContact_GetLastContext()->phase, BALLCONTACT_KICK);
    EXPECT_EQ(Record()->lastKickKind, 0);
    EXPECT_FLOAT_EQ(ActionScene::Ball()->velocity.x, 0.0f);
}

TEST_F(KickSceneTest, KickAnimationLookupByDirectionMasksAndFoot)
{
    Footballer_SetEndHeading(man, 0.0f);
    struct Case {
        const char *what;
        float direction;
        int power, play, footClass, foot, anim;
    } cases[] = {
        {"ahead, right foot plain", 0.0f, 1, 1, 0, 0, 919},
        {"ahead, left foot plain", 0.0f, 1, 1, 0, 1, 933},
        {"ahead, across the body", 0.0f, 1, 1, 1, 0, 920},
        {"straight behind", kPi, 1, 1, 4, 0, 923},
        {"straight behind, left", kPi, 1, 1, 4, 1, 937},
        {"nothing matches ahead: the fallback", 0.0f, 8, 8, 0, 0, 919},
        {"nothing matches behind: the first non-special row near", kPi, 8, 8, 0, 0, 928},
        {"power 2, play 2, ahead: the first of two by the sequence", 0.0f, 2, 2, 0, 0, 947},
    };
    for (const Case &c : cases) {
        // The last row has two matching animations and the sequence chooses between them.
        // Restarting it for each row keeps a draw made by an earlier row from changing that
        // choice.
        GameRandom_ResetSequence();
        EXPECT_EQ(KickExec_PickKickAnim(man, c.direction, c.power, c.play, c.footClass, c.foot), c.anim) << c.what;
    }
}

TEST_F(KickSceneTest, KickSectorFacesTheLookTargetOffTheBall)
{
    // Facing +x, kicking back along -x: straight behind, unless his plan
    // turns him to face a point behind him.
    Footballer_SetEndHeading(man, 0.0f);
    // With the man at the origin these points lie at headings pi and pi/2, which replace his
    // facing as the reference. A kick toward pi then counts as straight ahead, sector 0, and finds
    // 919, the same animation as the plain kick ahead.
    const Vector4 behind{-10.0f, 0.0f, 0.0f, 1.0f}, left{0.0f, 0.0f, 10.0f, 1.0f};
    EXPECT_EQ(KickExec_RelativeSector(man, kPi), 8);
    PlayerAI_SetLookTarget(man, &behind);
    EXPECT_EQ(KickExec_RelativeSector(man, kPi), 0);
    GameRandom_ResetSequence();
    EXPECT_EQ(KickExec_PickKickAnim(man, kPi, 1, 1, 0, 0), 919);
    PlayerAI_SetLookTarget(man, &left);
    EXPECT_EQ(KickExec_RelativeSector(man, kPi / 2), 0);
    EXPECT_EQ(KickExec_RelativeSector(man, 0.0f), Angle_ToSignedSector(-kPi / 2, 8));
    // The holder kicks against his own facing.
    ASSERT_EQ(Possession_RequestControl(man, 1, 0, 1), 1);
    // The request alone does not make him holder; GainControl carries it out. From then on his own
    // heading of 0 is the reference again, although the look target is still set.
    Possession_GainControl();
    ASSERT_EQ(Possession_GetHolder(), man);
    EXPECT_EQ(KickExec_RelativeSector(man, kPi / 2), Angle_ToSignedSector(kPi / 2, 8));
    // The target is taken away again so that it cannot turn the kicks of a later test.
    PlayerAI_SetLookTarget(man, nullptr);
}

TEST_F(KickSceneTest, StrikeClassAndPowerByAttribute)
{
    Footballer_SetEndHeading(man, 0.0f);
    // The class changes between 90 and 91: above it the strike is class 8 with touch kind 6,
    // otherwise class 5 with touch kind 5.
    struct Case {
        int attribute, kickClass, touch;
    } cases[] = {{91, 8, 6}, {90, 5, 5}, {45, 5, 5}, {20, 5, 5}};
    float power[4];
    int i = 0;
    for (const Case &c : cases) {
        MatchPlayer_SetAttribute(0, 5, 9, c.attribute);
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        float toKeeper = 0.0f;
        KickAction_Strike(&plan, &toKeeper, ActionScene::Ball(), man);
        EXPECT_EQ(plan.kickClass, c.kickClass) << c.attribute;
        EXPECT_EQ(Footballer_GetTouchKind(man), c.touch) << c.attribute;
        EXPECT_EQ(plan.actionKind, 26);
        EXPECT_NEAR(plan.kick.elevation, 5.0f * kDeg, 1e-6f);
        EXPECT_NEAR(plan.kick.topspin, -0.0064f, 1e-7f);
        // Dividing by the base speed leaves just the attribute's share of the power. Attributes 45
        // and 20 both give 1.1, which is 4.95 before the division and so under the 6 that selects
        // the divisor 4.5.
        power[i++] = plan.kick.power / (plan.kick.power > 6.0f ? 8.0f : 4.5f);
    }
    // Below the floor the strike is the floor's.
    EXPECT_FLOAT_EQ(power[2], power[3]);
    EXPECT_NEAR(power[2], 1.1f, 1e-5f);
}

} // namespace

namespace {

// The kick with both contacts in one frame: trap and kick together.
TEST_F(KickSceneTest, EqualContactFramesTrapAndKickInOneFrame)
{
    ASSERT_EQ(Possession_RequestControl(man, 1, 0, 1), 1);
    const KickParams k = {15.0f, 0.1f, -1.0f, 0.0f, 0.0f, 0};
    Footballer_SetKickParams(man, &k);
    Footballer_SetTouchKind(man, 2);
    Footballer_SetActionKind(man, 9);
    ASSERT_EQ(ManAnim_Play(Body(), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_KICK1), nullptr), 1);
    ActionScene::AnimStep(man);
    int phase = -1;
    // The loop has to stop on the phase itself, since the next frame would overwrite the last
    // context that the check after it reads.
    for (int i = 0; i < 4 && phase != BALLCONTACT_TRAP_AND_KICK; i++) {
        Frame();
        phase = BallContact_GetLastContext()->phase;
    }
    EXPECT_EQ(phase, BALLCONTACT_TRAP_AND_KICK);
    const BallState *ball = ActionScene::Ball();
    EXPECT_NEAR(std::atan2(ball->velocity.z, ball->velocity.x), -1.0f, 1e-4f);
    EXPECT_EQ(Record()->lastKickKind, 9);
}

// The kick fraction moves the ball on by the part of the frame after the
// contact. With 51 ms steps the contacts (170, 272) fall inside steps: the
// trap at 204 (a third of the step before it), the kick at 306, two thirds
// of a step late.
TEST_F(KickSceneTest, SubFrameFractionsAtContactsInsideASteps)
{
    // The step length is shared by all men, which is why the test puts 34 back once the kick has
    // been seen.
    Man_SetAnimStep(51);
    ASSERT_EQ(Possession_RequestControl(man, 1, 0, 1), 1);
    const KickParams k = {20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0};
    Footballer_SetKickParams(man, &k);
    Footballer_SetTouchKind(man, 2);
    Footballer_SetActionKind(man, 12);
    ASSERT_EQ(ManAnim_Play(Body(), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_KICK), nullptr), 1);
    ActionScene::AnimStep(man);
    float firstFraction = -1.0f;
    Vector4 contact{};
    for (int i = 0; i < 10 && BallContact_GetLastContext()->phase != BALLCONTACT_KICK; i++) {
        contact = *Footballer_GetAnimPointB(man);
        Frame();
        if (BallContact_GetLastContext()->phase == BALLCONTACT_TRAP) firstFraction = BallContact_GetLastContext()->firstFraction;
    }
    // This comes before the next ASSERT on purpose: a failed one returns at once and would leave
    // the 51 ms step in force for the tests that follow.
    Man_SetAnimStep(34);
    const BallContactContext *c = BallContact_GetLastContext();
    ASSERT_EQ(c->phase, BALLCONTACT_KICK);
    // The two fractions are measured from opposite ends of the step. The trap at 170 lies 17 ms
    // after the step's start at 153, giving 17/51. The kick at 272 lies 34 ms before the step's
    // end at 306, giving 34/51, the share of the frame the ball has already flown.
    EXPECT_NEAR(firstFraction, 17.0f / 51.0f, 1e-5f);
    EXPECT_NEAR(c->kickFraction, 34.0f / 51.0f, 1e-5f);
    const BallState *ball = ActionScene::Ball();
    const float speed = std::hypot(ball->velocity.x, ball->velocity.z);
    // Velocity is distance per frame, and this kick goes flat along +x, so the ball should be
    // about two thirds of its speed ahead of the contact point.
    EXPECT_NEAR(ball->position.x - contact.x, c->kickFraction * speed, 0.05f * speed);
}

} // namespace

#include "game/actions/ManAction.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PowerBar.h"
#include "game/data/MatchInfo.h"
#include "game/match/Mechanics.h"
#include "tests/support/TestPaths.h"

#include <fstream>
#include <iterator>

namespace {

// Kicks as the executor starts them: the footballer plays the kick chain,
// the ball is trapped at the first contact and kicked at the second.
class KickFlowTest : public ::testing::Test {
protected:
    ActionScene scene;
    KickRecord *Record() { return MatchEntities_GetKickRecord(0); }
    void SetUp() override
    {
        MatchInfo_ResetPorts();
        MatchInfo_SetPort(0, 0, 0, 0); // side 0 is human, side 1 the computer
        PadSlot_Init();
        ActiveMan_Init();
        KickExec_Init();
        KickAction_Init();
        Aftertouch_Init();
        BallContact_Init(Record());
        // Kick choices are routed to the bank's kick with contacts at 170 and 272, whose timing
        // the tests below rely on.
        ActionBank::RouteKicks(ACTIONBANK_KICK);
        // The lob tables the crosses read, as the build made them.
        std::ifstream in(TestPaths_BuildFile("bin/data/mech/distance.bin"), std::ios::binary);
        ASSERT_TRUE(in.good()) << "the kick table was not built";
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The table is held until TearDown frees it. If the file is absent or refused, the failed
        // ASSERT in SetUp skips the test body, but TearDown still runs.
        ASSERT_EQ(Mechanics_LoadDistanceBytes(bytes.data(), (uint32_t)bytes.size()), 0);
    }
    void TearDown() override
    {
        Mechanics_FreeDistanceTable();
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    // The man holding the ball at his feet, facing +x... or the heading.
    static void Hold(Footballer *f, float x, float z, float heading)
    {
        ActionScene::Place(f, x, z, heading);
        // The ball is laid at rest on the ground half a metre ahead along the heading, so at
        // heading pi it lies on the -x side of the man. It must be in place before control is
        // asked for and gained.
        ActionScene::LaunchBall(Vector4{x + 0.5f * std::cos(heading), Ball_GetRadius(), z + 0.5f * std::sin(heading), 1},
                                Vector4{0, 0, 0, 0});
        ASSERT_EQ(Possession_RequestControl(f, 1, 0, 1), 1);
        Possession_GainControl();
    }
    // Frames until the ball is kicked (or 60): the frame's index, -1 never.
    int PlayUntilKicked(Footballer *f, int code, float *frameAtKick)
    {
        ManAction_PostRequest(f, code);
        for (int i = 0; i < 60; i++) {
            // The request is posted again until the man's action has taken the code. The first
            // pass is left out because it was posted just before the loop.
            if (i > 0 && Footballer_GetActionCode(f) != code) ManAction_PostRequest(f, code);
            ActionScene::Frame(f);
            // The men's step keeps each man's distance to the ball.
            const Vector4 *b = &ActionScene::Ball()->position, *p = Footballer_GetPosition(f);
            // The scene's frame does not refresh this distance, so it is set by hand before the
            // contact update of the same frame.
            Footballer_SetBallDistance(f, std::hypot(b->x - p->x, b->z - p->z));
            BallContact_Update(Record(), ActionScene::Ball());
            if (getenv("KDBG"))
                printf("%d anim %d frame %.1f phase %d\n", i, ManAnim_GetAnimId(Footballer_GetMan(f)),
                       ManAnim_GetFrame(Footballer_GetMan(f)), BallContact_GetLastContext()->phase);
            // A long step can hold both contacts, so a trap followed by a kick in the same frame
            // ends the wait as well. Callers assert that the result is not negative, since -1
            // means that 60 frames went by without a kick.
            if (BallContact_GetLastContext()->phase == BALLCONTACT_KICK ||
                BallContact_GetLastContext()->phase == BALLCONTACT_TRAP_THEN_KICK) {
                if (frameAtKick) *frameAtKick = ManAnim_GetFrame(Footballer_GetMan(f));
                return i;
            }
        }
        return -1;
    }
};

TEST_F(KickFlowTest, HumanPowerShotLeavesAtTheSecondContact)
{
    Footballer *f = ActionScene::Man(0, 10);
    Hold(f, 0.0f, 0.0f, 0.0f);
    // The power must be on the bar before the request is posted, as the shot takes its speed from
    // it: half the bar is 27.5 m/s, checked below as distance per frame.
    PowerBar_SetPower(0, 0.5f);
    PowerBar_TakeHeading(f);
    float at = 0.0f;
    ASSERT_GE(PlayUntilKicked(f, 15, &at), 0);
    EXPECT_EQ(ManAnim_GetAnimId(Footballer_GetMan(f)), ActionScene::Anim(ACTIONBANK_KICK));
    // The animation moves in 34 ms steps, so the kick must come on the first frame at or after
    // 272, and therefore before 306.
    EXPECT_GE(at, 272.0f);
    EXPECT_LT(at, 272.0f + 34.0f);
    EXPECT_EQ(Record()->lastKickKind, 12);
    const BallState *ball = ActionScene::Ball();
    const float h = std::hypot(ball->velocity.x, ball->velocity.z);
    // 5 + 0.5 x (50 - 5) m/s at the default loft.
    EXPECT_NEAR(std::hypot(h, ball->velocity.y), 27.5f * FrameTiming_GetDt(), 0.05f);
    EXPECT_NEAR(std::atan2(ball->velocity.y, h), 9.0f * kDeg, 0.01f);
}

TEST_F(KickFlowTest, ComputerCrossesOfBothRangesAndTheStrike)
{
    struct Case {
        const char *what;
        int code, kind;
    } cases[] = {{"long cross", 10, 9}, {"short cross", 13, 7}, {"strike", 19, 26}};
    for (const Case &c : cases) {
        Footballer *f = ActionScene::Man(1, 7);
        // Side 1 attacks -x: out wide near the corner.
        Hold(f, -40.0f, 28.0f, 3.1415927f);
        PowerBar_SetPower(1, 1.0f);
        ASSERT_GE(PlayUntilKicked(f, c.code, nullptr), 0) << c.what;
        EXPECT_EQ(Record()->lastKickKind, c.kind) << c.what;
        const BallState *ball = ActionScene::Ball();
        EXPECT_GT(std::hypot(ball->velocity.x, ball->velocity.z), 0.0f) << c.what;
        // The strike aims at no cross target, so only the two crosses are compared with it. The
        // side attacks -x, where directions jump between pi and -pi, so the difference is wrapped
        // before it is held to 0.35 rad, about 20 degrees.
        if (c.code != 19) {
            // Toward the cross target.
            const Vector4 *t = KickAction_GetCrossTarget();
            const float want = std::atan2(t->z - ball->position.z, t->x - ball->position.x);
            EXPECT_NEAR(Angle_Wrap(std::atan2(ball->velocity.z, ball->velocity.x) - want), 0.0f, 0.35f) << c.what;
        }
        // Let the ball go for the next case.
        Possession_ClearHolder();
        Possession_ClearContact();
        for (int i = 0; i < 20; i++) ActionScene::Frame(f);
    }
}

} // namespace

namespace {

// Dribble touches: a touch animation of dribble class 2 touches every third
// step; a brain state or a step animation that is no touch animation
// touches every step.
TEST_F(KickSceneTest, DribbleTouchCounting)
{
    // A dribble step of class 2, made a touch animation (property 93).
    const int anim = 116;
    AnimMoveRow row = *AnimFlags_GetMoveRow(anim);
    // Property numbers in this flag word start at 88, so property 93 is bit 5. The row is copied
    // first and written back whole, which leaves its other properties as they were.
    row.flags |= 1u << (93 - 88);
    AnimFlags_SetMoveRow(anim, &row);
    struct Case {
        const char *what;
        int anim, brain;
        // One letter for each step, T where the plan received a touch and N where it did not.
        // Touching every third step gives T at steps 0, 3 and 6.
        const char *touches;
    } cases[] = {{"touch animation of class 2", anim, 0, "TNNTNNT"},
                 {"with a brain state", anim, 4, "TTTTTTT"},
                 {"brain state 32 counts as none", anim, 32, "TTTTTTT"},
                 {"no touch animation", 1709, 0, "TTTTTTT"}};
    for (const Case &c : cases) {
        // The step count is kept between calls, so it is reset for each case; otherwise the
        // pattern would start wherever the previous case stopped.
        KickAction_ResetTouchRecords();
        Footballer_SetBrainState(man, c.brain);
        std::string got;
        for (int i = 0; i < 7; i++) {
            ActionPlan plan{};
            // The plan is reset for every step, so action kind 28 can only have been set by this
            // call and not by an earlier touch.
            KickAction_ResetActionPlan(&plan);
            KickAction_DribbleTouch(c.anim, &plan, man, 0, 4, 0);
            got += plan.actionKind == 28 ? 'T' : 'N';
        }
        EXPECT_EQ(got, c.touches) << c.what;
    }
    Footballer_SetBrainState(man, 0);
    // The touch goes along the step's sector; 14 plays as 1223.
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    EXPECT_EQ(KickAction_DribbleTouch(14, &plan, man, 0, 0, 1), 1223);
    EXPECT_NEAR(plan.kick.direction, Angle_FromSector(0), 1e-6f);
    EXPECT_EQ(plan.handlerWords[3], 1);
}

} // namespace

namespace {

// The shot kicks of a human and of the computer, the penalty and the first
// touch.
TEST_F(KickFlowTest, ShotVolleyHeaderPenaltyAndFirstTouch)
{
    Footballer *human = ActionScene::Man(0, 10);
    Footballer *cpu = ActionScene::Man(1, 7);
    ActionScene::Place(human, 0, 0, 0);
    ActionScene::Place(cpu, 0, 5, 0);
    PowerBar_SetPower(0, 0.4f);
    PowerBar_SetPower(1, 0.4f);
    ActionScene::LaunchBall(Vector4{1, 1, 0, 1}, Vector4{0.2f, 0, 0, 0});
    // The speed is taken before any shot is computed, because the expected power of kinds 1 and 2
    // is built on it.
    const float ballSpeed = Ball_GetSpeed(ActionScene::Ball());
    KickParams k;
    int foot = -1, cross = -1;
    KickAction_ComputeShot(human, &k, &foot, &cross, 0);
    // With the bar at 0.4 this is 23. Kind 1 below keeps the same 18 from the bar but adds it to
    // the ball's own speed in place of the 5.
    EXPECT_FLOAT_EQ(k.power, 5.0f + 0.4f * 45.0f);
    EXPECT_NEAR(k.elevation, 9.0f * kDeg, 1e-6f);
    EXPECT_FLOAT_EQ(k.topspin, -0.004f);
    EXPECT_GE(foot, 0);
    EXPECT_LE(foot, 4);
    KickAction_ComputeShot(human, &k, nullptr, nullptr, 1);
    EXPECT_FLOAT_EQ(k.power, ballSpeed + 18.0f);
    KickAction_ComputeShot(human, &k, nullptr, nullptr, 2);
    EXPECT_FLOAT_EQ(k.power, ballSpeed + 14.0f);
    EXPECT_NEAR(k.elevation, 28.0f * kDeg, 1e-6f);
    EXPECT_FLOAT_EQ(k.direction, 0.0f); // no stick: toward the attacked goal
    // The computer's shot loft by attribute 7; its header by attribute 10.
    MatchPlayer_SetAttribute(1, 7, 7, 100);
    KickAction_ComputeShot(cpu, &k, nullptr, nullptr, 0);
    // Attribute 7 at 100 gives 0.7 of 30 degrees, a loft of 21, where the human's shot above has a
    // fixed 9.
    EXPECT_NEAR(k.elevation, 0.7f * 30.0f * kDeg, 1e-5f);
    MatchPlayer_SetAttribute(1, 7, 10, 100);
    KickAction_ComputeShot(cpu, &k, nullptr, nullptr, 2);
    EXPECT_NEAR(k.power, 24.0f, 1e-4f);
    EXPECT_NEAR(k.elevation, 28.0f * kDeg, 1e-5f);

    // The shoot-out penalty: 0.85 of the shot power, 1 degree up, spread
    // about the aim by the bar.
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    KickExec_SetSetPieceAim(0.5f);
    KickAction_PenaltyShot(&plan, ActionScene::Ball(), human);
    // 23 is the same shot power as above, so the penalty leaves at 19.55.
    EXPECT_NEAR(plan.kick.power, 23.0f * 0.85f, 1e-4f);
    EXPECT_NEAR(plan.kick.elevation, kDeg, 1e-6f);
    // The spread is random, so only its bound can be checked: 0.4 of the bar times 20 degrees,
    // halved, is 4 degrees to either side of the aim.
    EXPECT_LE(std::fabs(plan.kick.direction - 0.5f), 0.4f * 20.0f * kDeg * 0.5f + 1e-5f);
    EXPECT_EQ(plan.kickClass, 10);
    EXPECT_EQ(plan.actionKind, 12);

    // The first touch goes with a stick within pi/8 of the facing.
    struct Case {
        // The man faces 0. A stick at (1, 0.3) is about 0.29 rad off, inside pi/8 (0.39), while
        // (0, 1) is a quarter turn away. A centred stick has no direction and gives no touch.
        float x, z;
        int given;
    } cases[] = {{1, 0, 1}, {1, 0.3f, 1}, {0, 1, 0}, {0, 0, 0}};
    for (const Case &c : cases) {
        KickAction_ResetActionPlan(&plan);
        const Vector4 stick = {c.x, 0, c.z, 0};
        ManAction_SetStick(human, &stick);
        EXPECT_EQ(KickAction_FirstTouchDirection(&plan, ActionScene::Ball(), human), c.given) << c.x << " " << c.z;
        EXPECT_EQ(plan.kickClass, c.given ? 1 : 0);
    }
}

} // namespace

namespace {

TEST_F(KickSceneTest, AllowedDirectionMovesToTheNearestAllowedArc)
{
    KickExec_Init();
    Footballer_SetEndHeading(man, 0.0f);
    // The bits of allowed stand for turn classes: 1 for class 0, 2 for class 1, 4 for class 2. A
    // direction outside the allowed arcs moves to their nearest edge, with edges at 67.5, 112.5
    // and 168.75 degrees. So 150 with classes 0 and 1 goes back to 112.5, 10 with class 1 alone
    // goes out to 67.5, and 10 with class 0 stays.
    struct Case {
        float deg;
        int allowed, cls;
        float want;
    } cases[] = {{150.0f, 1 | 2, 1, 112.5f}, {-150.0f, 1 | 2, 1, -112.5f}, {10.0f, 2, 1, 67.5f},
                 {10.0f, 1, 0, 10.0f},      {100.0f, 1, 0, 67.5f},        {180.0f, 4, 2, -168.75f}}; // pi counts as -pi
    for (const Case &c : cases) {
        float out = 0.0f;
        EXPECT_EQ(KickExec_PickAllowedDirection(man, c.deg * kDeg, c.allowed, &out, 0), c.cls) << c.deg;
        // The difference is wrapped so that two equal directions written a full turn apart still
        // compare as equal.
        EXPECT_NEAR(Angle_Wrap(out - c.want * kDeg), 0.0f, 1e-4f) << c.deg;
    }
}

} // namespace

// Chains: appends, measure, ball prediction, distribution, stretch and the
// kick fit, and a kick fitted to the predicted ball played out by the man.
#include "game/actions/ActionChain.h"
#include "game/actions/ActionExec.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/KickExec.h"
#include "game/actions/KickAction.h"
#include "game/characters/AnimBank.h"
#include "game/match/FootballerAnim.h"
#include "game/match/Angle.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Builds chains of animation copies from a generated bank, measures where and when they meet the
// ball, and fits them to the predicted ball path by bending the copies. Control runs from append
// to measure to fit, and in two tests on to starting the plan and stepping the man. Many expected
// values are composed by the small vector helpers, apart from the code under test. A fit changes
// the chain in place, so tests keep an unfitted copy named fresh: it restores the start for the
// next case and shows that a refused fit wrote nothing.
constexpr float kHeight = 1.85f;

// Takes one of the scene's bank slots, not an animation id. The copy is the caller's own, so it
// can be bent while the bank's values stay available for comparison.
AnimInfoCopy Copy(int slot)
{
    AnimInfoCopy c{};
    EXPECT_EQ(AnimBank_CopyInfo(&c, ActionScene::Anim(slot)), 1);
    return c;
}

Vector4 Displacement(const AnimInfoCopy &c)
{
    Vector4 d;
    AnimInfo_GetDisplacement(&d, &c);
    d.y = 0.0f;
    return d;
}

// The contact offset depends on the man's height, so the height used here has to be the one passed
// to ActionChain_Measure.
Vector4 ContactOffset(const AnimInfoCopy &c)
{
    Vector4 o;
    AnimInfo_GetContactOffset(&o, &c, kHeight);
    return o;
}

// Turns a vector about the vertical axis by an animation's turn: (1, 0, 0) turned by a quarter
// turn becomes (0, 0, -1). Written out here so that the measure's own rotation is checked against
// separate arithmetic.
Vector4 Rotated(const Vector4 &v, float t)
{
    return Vector4{v.x * cosf(t) + v.z * sinf(t), v.y, v.z * cosf(t) - v.x * sinf(t), 0};
}

// y is ignored, so expected vectors may leave it at 0. An eps of 0 asks for exact equality.
void ExpectNearXZ(const Vector4 &a, const Vector4 &b, float eps, const char *what)
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Members are initialised in the order declared, so the scene is up before the man is fetched from
// it. plan starts zeroed and SetUp then gives it its reset state before each test.
class ActionChainTest : public ::testing::Test {
protected:
    ActionScene scene;
    Footballer *man = ActionScene::Man(0, 5);
    ActionPlan plan{};
    void SetUp() override { KickAction_ResetActionPlan(&plan); }
};

TEST_F(ActionChainTest, AppendsPastFive)
{
    ActionChain &chain = plan.chain;
    for (int i = 0; i < 5; i++) EXPECT_EQ(ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_STEP), 1), 1);
    EXPECT_EQ(ActionChain_IsFull(&chain), 1);
    // Cleared by hand so that the next lines show a refused append setting it again: both kinds of
    // append return 0 on a full chain, leave the count at five and still mark the chain built.
    chain.built = 0;
    EXPECT_EQ(ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_KICK), 1), 0);
    EXPECT_EQ(chain.built, 1);
    chain.built = 0;
    EXPECT_EQ(ActionChain_AddAnimRaw(&chain, ActionScene::Anim(ACTIONBANK_KICK), 0, 7), 0);
    EXPECT_EQ(chain.built, 1);
    EXPECT_EQ(chain.count, 5);
    EXPECT_EQ(ActionChain_GetLastAnimId(&chain), ActionScene::Anim(ACTIONBANK_STEP));
    EXPECT_EQ(ActionChain_GetEntry(&chain, 5), nullptr);
    ActionChain_Clear(&chain);
    EXPECT_EQ(chain.count, 0);
    EXPECT_EQ(ActionChain_GetEntry(&chain, 0), nullptr);
    // A move without an animation is refused.
    EXPECT_EQ(ActionChain_AddAnimAtRate(&chain, 1452, 1), 0); // the move list's closing row plays nothing
    EXPECT_EQ(chain.count, 0);
}

TEST_F(ActionChainTest, RatesTruncateAndMirrorRule)
{
    ActionChain &chain = plan.chain;
    ASSERT_EQ(ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_RATE), 1), 1); // fixed rate 2
    // The last argument is the rate and divides the length: 340 / 3 is 113.3, cut to 113. An
    // animation with a fixed rate of 2 comes to 170, by the raw append too.
    ASSERT_EQ(ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_STEP), 3), 1);
    ASSERT_EQ(ActionChain_AddAnimRaw(&chain, ActionScene::Anim(ACTIONBANK_RATE), 1, 55), 1);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&chain, ACTIONBANK_MIRROR_MOVE, 1), 1);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_TURN), 1), 1);
    EXPECT_EQ(chain.entries[0].anim.info.frameCount, 170);
    EXPECT_EQ(chain.entries[1].anim.info.frameCount, 113); // 340 / 3 truncated
    EXPECT_EQ(chain.entries[2].anim.info.frameCount, 170);
    EXPECT_EQ(chain.entries[2].requestedId, 55);
    EXPECT_EQ(AnimInfo_IsMirrored(&chain.entries[2].anim), 1);
    EXPECT_EQ(AnimInfo_IsMirrored(&chain.entries[3].anim), 1); // property 99 and a mirrored move
    EXPECT_EQ(AnimInfo_IsMirrored(&chain.entries[4].anim), 0);
    EXPECT_EQ(AnimInfo_IsMirrored(&chain.entries[1].anim), 0);
    for (int i = 0; i < 5; i++) EXPECT_EQ(chain.entries[i].prepared, 1);
    // animId is the animation the move resolved to, requestedId the move asked for. Entries 3 and
    // 4 both play the turn, yet of the two only entry 3 is mirrored.
    EXPECT_EQ(chain.entries[3].animId, ActionScene::Anim(ACTIONBANK_TURN));
    EXPECT_EQ(chain.entries[3].requestedId, ACTIONBANK_MIRROR_MOVE);
}

TEST_F(ActionChainTest, Finalise)
{
    // A built chain is left alone.
    plan.chain.built = 1;
    ActionChain_Finalise(&plan, ActionScene::Anim(ACTIONBANK_STEP), man);
    EXPECT_EQ(plan.chain.count, 0);

    // Otherwise the handler's animation is appended and the parameter entry
    // replayed onto it; bit 1 sets the facing from the action value.
    KickAction_ResetActionPlan(&plan);
    plan.params.anim = Copy(ACTIONBANK_STEP);
    AnimInfo_SetFrameCount(&plan.params.anim, 200);
    plan.flags |= ACTIONPLAN_PARAMS | ACTIONPLAN_ANIM_FLAG;
    plan.actionValue = 0.25f;
    ActionChain_Finalise(&plan, ActionScene::Anim(ACTIONBANK_STEP), man);
    ASSERT_EQ(plan.chain.count, 1);
    EXPECT_EQ(plan.chain.built, 1);
    EXPECT_EQ(plan.chain.entries[0].anim.info.frameCount, 200);
    // The facing is stored with the opposite sign of the action value, 0.25 becoming -0.25.
    // Headings in the fits below follow the same rule.
    EXPECT_EQ(AnimInfo_GetFacingOverride(&plan.chain.entries[0].anim), -0.25f);
    EXPECT_EQ(plan.flags & ACTIONPLAN_ANIM_FLAG, 0);
}

TEST_F(ActionChainTest, MeasureWithTurnsBetweenEntries)
{
    ActionChain &chain = plan.chain;
    ASSERT_EQ(ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_TURN), 1), 1);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_STEP), 1), 1);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_TURN), 1), 1);
    const AnimInfoCopy turn = Copy(ACTIONBANK_TURN), step = Copy(ACTIONBANK_STEP), kick = Copy(ACTIONBANK_KICK);
    const float t = AnimInfo_GetTurn(&turn);
    // A turn near 0 would make the rotated and the plain sums nearly alike, and a missing rotation
    // would pass.
    ASSERT_GT(t, 0.4f);

    ChainMeasure m;
    ActionChain_Measure(&m, &chain, kHeight);
    // An entry is rotated by the turns before it and not by its own: the first turn's displacement
    // stays as it is, the other three are rotated by t. The kick adds no turn, so the last entry
    // is rotated by t and not by more.
    const Vector4 dt = Displacement(turn), ds = Rotated(Displacement(step), t), dk = Rotated(Displacement(kick), t),
                  d4 = Rotated(Displacement(turn), t), ck = Rotated(ContactOffset(kick), t);
    ExpectNearXZ(m.totalDisplacement, Vector4{dt.x + ds.x + dk.x + d4.x, 0, dt.z + ds.z + dk.z + d4.z, 0}, 1e-5f,
                 "total");
    // Up to the contact count the displacements of the entries before the kick, then the kick's
    // contact offset in place of its displacement. The last turn comes after the contact and is
    // left out.
    ExpectNearXZ(m.contactDisplacement, Vector4{dt.x + ds.x + ck.x, 0, dt.z + ds.z + ck.z, 0}, 1e-5f, "contact");
    EXPECT_NEAR(m.contactDisplacement.y, ContactOffset(kick).y, 1e-5f);
    EXPECT_NEAR(m.totalTurn, 2 * t, 1e-5f);
    EXPECT_NEAR(m.contactTurn, t, 1e-5f); // the kick's second ball direction is straight ahead
    // The total takes the kick's full 408 and the last turn, 1428 in all, while the contact time
    // stops inside the kick at 340 + 340 + 170 = 850.
    EXPECT_EQ(m.totalTime, 340 + 340 + 408 + 340);
    EXPECT_EQ(m.contactTime, 340 + 340 + 170);
    EXPECT_EQ(m.contactFrames, 25); // 850 / 34
    EXPECT_NEAR(m.contactDistanceSq, m.contactDisplacement.x * m.contactDisplacement.x +
                                         m.contactDisplacement.z * m.contactDisplacement.z, 1e-5f);
    EXPECT_NEAR(m.contactDistance * m.contactDistance, m.contactDistanceSq, 1e-4f);
    Vector4 c2;
    AnimInfo_GetSecondContactOffset(&c2, &kick, kHeight);
    // The weights by which a correction is shared out: 0.3 for each turn, 0.6 for the step (its
    // displacement length), and for the kick the square of its second contact offset in the ground
    // plane.
    EXPECT_NEAR(m.weightSum, 0.3f + 0.6f + c2.x * c2.x + c2.z * c2.z + 0.3f, 1e-5f);
}

TEST_F(ActionChainTest, KindsOfEntry)
{
    // A track with property 8 is no contact: contact time and displacement
    // are the chain's end.
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK8), 1), 1);
    ChainMeasure m;
    ActionChain_Measure(&m, &plan.chain, kHeight);
    EXPECT_EQ(m.contactTime, m.totalTime);
    ExpectNearXZ(m.contactDisplacement, m.totalDisplacement, 0, "kick 8");
    struct Case {
        int slot, ball, timed;
    } cases[] = {{ACTIONBANK_KICK, 1, 1}, {ACTIONBANK_KICK8, 0, 0}, {ACTIONBANK_TIMED, 0, 1}, {ACTIONBANK_STEP, 0, 0}};
    // The two questions differ: ACTIONBANK_TIMED is timed to a contact without being a ball
    // contact, and property 8 takes the kick out of both.
    for (const Case &c : cases) {
        EXPECT_EQ(ActionChain_IsBallContact(ActionScene::Anim(c.slot)), c.ball) << c.slot;
        EXPECT_EQ(ActionChain_IsContactTimed(ActionScene::Anim(c.slot)), c.timed) << c.slot;
    }
}

TEST_F(ActionChainTest, BallPositionAtAndBetweenFrames)
{
    ActionScene::LaunchBall(Vector4{1, Ball_GetRadius(), 2, 1}, Vector4{0.3f, 0, 0.1f, 0});
    const Vector4 p0 = *ActionChain_GetBallPathPoint(0), p1 = *ActionChain_GetBallPathPoint(1),
                  p2 = *ActionChain_GetBallPathPoint(2), p127 = *ActionChain_GetBallPathPoint(127);
    ASSERT_NE(p1.x, p2.x);
    // Path points are 34 time units apart, so 68 is point 2, and 51 / 34 = 1.5 lies half way
    // between points 1 and 2. Times before 0 and past point 127, at 127 x 34 = 4318, are held at
    // the ends.
    struct Case {
        float time;
        Vector4 expect;
    } cases[] = {
        {68.0f, p2},                                                             // on frame 2
        {51.0f, Vector4{(p1.x + p2.x) / 2, 0, (p1.z + p2.z) / 2, 0}},           // half way into it
        {34.0f, p1},
        {0.0f, p0},
        {-50.0f, p0},      // before the path
        {1.0e6f, p127},    // past its end: stays on the last point
        {127.0f * 34.0f, p127},
    };
    for (const Case &c : cases) {
        Vector4 out;
        ActionChain_BallPositionAt(&out, c.time);
        ExpectNearXZ(out, c.expect, 1e-5f, "ball");
    }
}

TEST_F(ActionChainTest, StretchKeepsLengthsPositive)
{
    // Lengths are whole units and cut down: the kick's contact goes from 170 to 204, and 408 x 204
    // / 170 = 489.6 becomes 489. A step has no contact, so the slack goes on its end. With -1000
    // either sum falls below zero and is held at 1.
    struct Case {
        int slot;
        float x;
        int length;
    } cases[] = {
        {ACTIONBANK_STEP, 34, 374},     // end 34 later
        {ACTIONBANK_KICK, 34, 489},     // contact 34 later: 408 x 204 / 170
        {ACTIONBANK_STEP, -1000, 1},    // a large negative slack keeps one unit
        {ACTIONBANK_KICK, -1000, 1},
        {ACTIONBANK_TIMED, 50, 340},    // contact-timed without a contact time: left alone
    };
    for (const Case &c : cases) {
        ActionChainEntry e{};
        e.anim = Copy(c.slot);
        e.animId = ActionScene::Anim(c.slot);
        ActionChain_StretchEntryTime(&e, c.x);
        EXPECT_EQ(e.anim.info.frameCount, c.length) << c.slot << " " << c.x;
    }
    ActionChainEntry zero{};
    zero.anim = Copy(ACTIONBANK_STEP);
    // A length of 0 is left alone: it neither grows by the slack nor is raised to the floor of 1.
    zero.anim.info.frameCount = 0;
    zero.animId = ActionScene::Anim(ACTIONBANK_STEP);
    ActionChain_StretchEntryTime(&zero, 20);
    EXPECT_EQ(zero.anim.info.frameCount, 0);

    // Stretching a chain moves its contact by the slack (to within the
    // truncation of each entry).
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_STEP), 1), 1);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    ChainMeasure m;
    ActionChain_Measure(&m, &plan.chain, kHeight);
    // The stretch takes the measure made just before, so that has to describe this very chain. The
    // contact at 340 + 170 = 510 should move to about 595; the 2 units below allow for one cut in
    // each of the two entries.
    ActionChain_StretchTimes(&m, &plan.chain, 85.0f);
    ChainMeasure after;
    ActionChain_Measure(&after, &plan.chain, kHeight);
    EXPECT_NEAR(after.contactTime, m.contactTime + 85.0f, 2.0f);
}

TEST_F(ActionChainTest, DistributeMovesTheContactByTheCorrection)
{
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_STEP), 1), 1);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    ChainMeasure m;
    ActionChain_Measure(&m, &plan.chain, kHeight);
    const Vector4 corr = {1.0f, 0, 0.5f, 0};
    // The correction is shared by the weights in m, so the measure has to come first and match the
    // chain. The parts must add up to the whole (1, 0.5) at the contact.
    ActionChain_Distribute(&m, &plan.chain, &corr, kHeight, 0);
    ChainMeasure after;
    ActionChain_Measure(&after, &plan.chain, kHeight);
    ExpectNearXZ(after.contactDisplacement,
                 Vector4{m.contactDisplacement.x + 1.0f, 0, m.contactDisplacement.z + 0.5f, 0}, 1e-5f, "contact");
    // The step took its share (its length over the weight sum).
    Vector4 d = Displacement(plan.chain.entries[0].anim);
    // The step gets 0.6 / weightSum of the 1 in x: a weight sum of 1.2 would add 0.5 and make 1.1.
    // The kick takes what is left.
    EXPECT_NEAR(d.x, 0.6f + 0.6f / m.weightSum, 1e-5f);
}

TEST_F(ActionChainTest, FitToTargetToleranceEdges)
{
    ChainMeasure m;
    EXPECT_EQ(ActionChain_FitToTarget(&m, &plan, man, 1, 0), 0); // empty chain
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    const ActionChain fresh = plan.chain;
    ActionChain_Measure(&m, &plan.chain, kHeight);
    // The ball rests at the centre spot; the man faces +x with the
    // correction exactly 1.5 m in x, then just beyond.
    const Vector4 ball = *ActionChain_GetBallPathPoint(0);
    // Rounding may leave the difference a little off 1.5. The two loops move x by the smallest
    // possible float steps, first up while the correction is too large and then down while it is
    // too small, until it is exactly 1.5.
    float x = ball.x - m.contactDisplacement.x - 1.5f;
    while ((ball.x - x) - m.contactDisplacement.x > 1.5f) x = nextafterf(x, 1e9f);
    while ((ball.x - x) - m.contactDisplacement.x < 1.5f) x = nextafterf(x, -1e9f);
    ASSERT_EQ((ball.x - x) - m.contactDisplacement.x, 1.5f);
    const float z = ball.z - m.contactDisplacement.z;
    ActionScene::Place(man, nextafterf(x, -1e9f), z, 0.0f);
    EXPECT_EQ(ActionChain_FitToTarget(&m, &plan, man, 1, 0), 0);
    EXPECT_EQ(std::memcmp(&plan.chain, &fresh, sizeof fresh), 0); // untouched
    // The fourth argument turns the tolerance check on; without it the same position is fitted.
    // That changes the chain, hence the restore before the next case.
    EXPECT_EQ(ActionChain_FitToTarget(&m, &plan, man, 0, 0), 1);  // no tolerance asked
    plan.chain = fresh;
    ActionScene::Place(man, x, z, 0.0f);
    EXPECT_EQ(ActionChain_FitToTarget(&m, &plan, man, 1, 0), 1);
    // A one-entry chain takes the whole correction: its contact lands on
    // the ball.
    Vector4 rel = {ball.x - x, 0, ball.z - z, 0};
    ExpectNearXZ(ContactOffset(plan.chain.entries[0].anim), rel, 1e-5f, "contact on the ball");
    EXPECT_EQ(plan.chain.entries[0].anim.runtimeFlags & ANIMINFO_FACING_OVERRIDE, 0u);

    // Turning to the ball sets the facing of the first entry.
    plan.chain = fresh;
    // The ball lies one unit ahead in both x and z, a heading of atan2(1, 1) = 0.785, stored with
    // its sign reversed. The last argument of the fit asks for this turn.
    ActionScene::Place(man, ball.x - 1.0f, ball.z - 1.0f, 0.0f);
    EXPECT_EQ(ActionChain_FitToTarget(&m, &plan, man, 1, 1), 1);
    EXPECT_NEAR(AnimInfo_GetFacingOverride(&plan.chain.entries[0].anim), -0.785398f, 1e-5f);
}

// An appended kick behind a lead-in that touches the ball itself: the
// computer's holder (brain state 32) meets the ball with the kick's contact;
// anyone else is fitted by the chain's first contact.
TEST_F(ActionChainTest, HolderKickIsFittedAtTheKicksOwnContact)
{
    const Vector4 ball = *ActionChain_GetBallPathPoint(0);
    struct Case {
        int brain;
        bool kickOnBall;
    } cases[] = {{32, true}, {0, false}, {1, false}, {16, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.brain);
        KickAction_ResetActionPlan(&plan);
        ActionScene::Place(man, ball.x - 2.0f, ball.z - 0.5f, 0.0f);
        // The brain state is the man's and not the plan's, so resetting the plan cannot stand in
        // for it: it is set for each case and put back to 0 after the loop.
        Footballer_SetBrainState(man, c.brain);
        ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
        // The lead-in is itself a kick, so the chain has two ball contacts and the brain state
        // decides which one is brought onto the ball.
        ASSERT_EQ(KickExec_AppendKickAnim(&plan, ActionScene::Move(ACTIONBANK_KICK), man, 1, 1), 1);
        ASSERT_EQ(plan.chain.count, 2);
        const AnimInfoCopy &first = plan.chain.entries[0].anim, &kick = plan.chain.entries[1].anim;
        const Vector4 rel = {ball.x - (ball.x - 2.0f), 0.0f, ball.z - (ball.z - 0.5f), 0.0f};
        // Where the second kick touches the ball, seen from the man's start: its contact offset
        // turned by the first entry's turn, then moved by the first entry's displacement.
        Vector4 kickContact = Rotated(ContactOffset(kick), AnimInfo_GetTurn(&first));
        const Vector4 d = Displacement(first);
        kickContact.x += d.x;
        kickContact.z += d.z;
        const float miss = std::fabs(kickContact.x - rel.x) + std::fabs(kickContact.z - rel.z);
        if (c.kickOnBall) EXPECT_LT(miss, 1e-4f);
        else EXPECT_GT(miss, 0.1f);
    }
    Footballer_SetBrainState(man, 0);
}

// A kick handler's fit: the man, stepped by the animation player, meets the
// predicted ball with his contact point in the frame the measure gives.
TEST_F(ActionChainTest, KickFittedToThePredictedBallMeetsIt)
{
    ActionScene::LaunchBall(Vector4{6, Ball_GetRadius(), 1, 1}, Vector4{-0.15f, 0, 0.02f, 0});
    // The man must hold the ball before the fit, which lets the holder go when it fails. The
    // request comes first and GainControl then makes him the holder.
    ASSERT_EQ(Possession_RequestControl(man, 1, 0, 1), 1);
    Possession_GainControl();
    ASSERT_EQ(Possession_GetHolder(), man);

    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    ChainMeasure m;
    ActionChain_Measure(&m, &plan.chain, kHeight);
    Vector4 target;
    ActionChain_BallPositionAt(&target, m.contactTime);
    const float heading = 0.3f;
    // Puts the ball 0.3 and -0.2 off the contact point in the man's frame: enough for the fit to
    // have work to do, well inside the 1.5 tolerance.
    Vector4 aim = {m.contactDisplacement.x + 0.3f, 0, m.contactDisplacement.z - 0.2f, 0}, world;
    ActionChain_ToWorld(&world, &aim, heading);
    // Works backwards from the ball: the man stands at the target minus the aim turned into the
    // world, so the aim holds for his heading of 0.3.
    ActionScene::Place(man, target.x - world.x, target.z - world.z, heading);
    const Vector4 start = *Footballer_GetPosition(man);

    plan.kickClass = 3;
    plan.kick.power = 18.0f;
    plan.kick.direction = 1.25f;
    plan.actionKind = 6;
    ASSERT_EQ(ActionExec_FitKick(&m, &plan, man, 1), 1);
    EXPECT_EQ(Possession_GetHolder(), man);
    Footballer_StartActionChain(man, &plan);
    FootballerAnim_StartPlan(man, &plan);
    EXPECT_EQ(Footballer_IsContactEventPending(man), 1);
    EXPECT_EQ(Footballer_GetContactEventKind(man), 1);
    EXPECT_EQ(Footballer_GetKickParams(man)->power, 18.0f);
    EXPECT_EQ(Footballer_GetKickParams(man)->direction, 1.25f);
    EXPECT_EQ(Footballer_GetActionKind(man), 6);

    ::Man *body = Footballer_GetMan(man);
    // The chain starts in the first animation step.
    ActionScene::AnimStep(man);
    int tick = 1;
    ASSERT_NE(ManAnim_GetCopy(body), nullptr);
    // A copy by value: it is used again after the kick has played out, when the body is on another
    // animation.
    const AnimInfoCopy played = *ManAnim_GetCopy(body);
    const float contact = AnimInfo_GetContactFrame(&played);
    // Steps until the animation reaches its contact frame. The limit of 100 turns a contact that
    // never comes into a failed check instead of a hang.
    while (ManAnim_GetFrame(body) < contact && tick < 100) {
        ActionScene::AnimStep(man);
        tick++;
    }
    // Measured and played timing must agree: an unstretched kick with its contact at 170 takes 170
    // / 34 = 5 frames.
    EXPECT_EQ(tick, m.contactFrames);
    EXPECT_EQ(tick, FrameTiming_MsToFrames(m.contactTime));
    // The local offset is turned by the heading, then added to where the man stood at the start,
    // not to where he is now.
    Vector4 offset = ContactOffset(played), point;
    ActionChain_ToWorld(&point, &offset, heading);
    point.x += start.x;
    point.z += start.z;
    Vector4 ball;
    ActionChain_BallPositionAt(&ball, m.contactTime);
    ExpectNearXZ(point, ball, 1e-4f, "contact point on the ball");
    // That point lies on the ball's path within the contact frame.
    const Vector4 &a = *ActionChain_GetBallPathPoint(tick - 1), &b = *ActionChain_GetBallPathPoint(tick);
    EXPECT_LE(fminf(a.x, b.x) - 1e-5f, point.x);
    EXPECT_GE(fmaxf(a.x, b.x) + 1e-5f, point.x);

    // Played out, the man has moved by the fitted displacement.
    const int kick = ManAnim_GetAnimId(body);
    for (int i = 0; i < 100 && ManAnim_GetAnimId(body) == kick; i++) ActionScene::AnimStep(man);
    Vector4 d = Displacement(played), moved;
    ActionChain_ToWorld(&moved, &d, heading);
    ExpectNearXZ(*Footballer_GetPosition(man), Vector4{start.x + moved.x, 0, start.z + moved.z, 0}, 1e-4f, "moved");
}

TEST_F(ActionChainTest, FailedKickFitReleasesTheHolderYetStartsTheChain)
{
    ASSERT_EQ(Possession_RequestControl(man, 1, 0, 1), 1);
    Possession_GainControl();
    ActionScene::Place(man, -20.0f, 5.0f, 0.0f); // far from the resting ball
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    const ActionChain fresh = plan.chain;
    plan.kickClass = 10;
    ChainMeasure m;
    // Some 20 units of correction stand against a limit of 1.5: the fit gives 0, lets the holder
    // go and writes nothing to the chain.
    EXPECT_EQ(ActionExec_FitKick(&m, &plan, man, 1), 0);
    EXPECT_EQ(Possession_HasHolder(), 0);
    EXPECT_EQ(std::memcmp(&plan.chain, &fresh, sizeof fresh), 0);
    Footballer_StartActionChain(man, &plan);
    FootballerAnim_StartPlan(man, &plan);
    ActionScene::PlaceMan(man);
    Man_Update(Footballer_GetMan(man));
    EXPECT_EQ(ManAnim_GetAnimId(Footballer_GetMan(man)), ActionScene::Anim(ACTIONBANK_KICK));
    EXPECT_EQ(Footballer_GetContactEventKind(man), 2);
}

} // namespace

namespace {

TEST_F(ActionChainTest, PlainAppendsAndInsertsFirst)
{
    ActionChain &chain = plan.chain;
    ASSERT_EQ(ActionChain_AddAnimPlain(&chain, ActionScene::Move(ACTIONBANK_RATE)), 1);
    // A plain append leaves work undone: the chain is not marked built, the entry is not prepared,
    // and the fixed rate of 2 is not applied.
    EXPECT_EQ(chain.built, 0);
    EXPECT_EQ(chain.entries[0].prepared, 0);
    EXPECT_EQ(chain.entries[0].anim.info.frameCount, 340); // no fixed rate
    ASSERT_EQ(ActionChain_InsertAnimFirst(&chain, ActionScene::Move(ACTIONBANK_KICK)), 1);
    EXPECT_EQ(chain.count, 2);
    EXPECT_EQ(chain.entries[0].animId, ActionScene::Anim(ACTIONBANK_KICK));
    EXPECT_EQ(chain.entries[1].animId, ActionScene::Anim(ACTIONBANK_RATE));
    EXPECT_EQ(chain.built, 0);
    ASSERT_EQ(ActionChain_InsertAnimFirstPrepared(&chain, ActionScene::Move(ACTIONBANK_RATE)), 1);
    EXPECT_EQ(chain.built, 1);
    EXPECT_EQ(chain.entries[0].prepared, 1);
    EXPECT_EQ(chain.entries[0].anim.info.frameCount, 170);
    EXPECT_EQ(chain.entries[2].animId, ActionScene::Anim(ACTIONBANK_RATE));

    // The fixed rate is not applied twice once the length is set.
    ActionChain_ApplyEntryFixedRate(&chain.entries[0]);
    // A second application would make it 85. Entry 2 still has its full 340 and so does take the
    // rate, once.
    EXPECT_EQ(chain.entries[0].anim.info.frameCount, 170);
    ActionChain_ApplyEntryFixedRate(&chain.entries[2]);
    EXPECT_EQ(chain.entries[2].anim.info.frameCount, 170);

    // Contact shifts touch only a ball-contact last entry.
    Vector4 before = ContactOffset(chain.entries[2].anim);
    ActionChain_ShiftLastContacts(&chain, 1, 0, 1);
    ExpectNearXZ(ContactOffset(chain.entries[2].anim), before, 0, "plain last entry");
    ASSERT_EQ(ActionChain_AddAnimAtRate(&chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    before = ContactOffset(chain.entries[3].anim);
    ActionChain_AlignLastContact(&chain, 0.5f, -0.25f, kHeight);
    ExpectNearXZ(ContactOffset(chain.entries[3].anim), Vector4{before.x + 0.5f, 0, before.z - 0.25f, 0}, 1e-5f,
                 "aligned");
    Vector4 offset;
    ActionChain_MeasureContactOffset(&offset, &chain, kHeight);
    ChainMeasure m;
    ActionChain_Measure(&m, &chain, kHeight);
    ExpectNearXZ(offset, m.contactDisplacement, 0, "contact offset");
}

TEST(ActionChainToleranceTest, EachCheckAtItsEdge)
{
    // Each flag turns on one check: with all off, offsets of 9 and an angle of 3 pass. A limit
    // itself counts as within, shown for 1.5 by the next float above it failing, and a negative
    // offset or turn is judged by its size.
    struct Case {
        int xz, y, turn;
        Vector4 corr;
        float angle;
        int within;
    } cases[] = {
        {1, 0, 0, {1.5f, 0, -1.5f, 0}, 0, 1},
        {1, 0, 0, {nextafterf(1.5f, 2), 0, 0, 0}, 0, 0},
        {1, 0, 0, {0, 0, -nextafterf(1.5f, 2), 0}, 0, 0},
        {0, 0, 0, {9, 9, 9, 0}, 3, 1},
        {0, 1, 0, {0, 0.5f, 0, 0}, 0, 1},
        {0, 1, 0, {0, -0.51f, 0, 0}, 0, 0},
        {0, 0, 1, {0, 0, 0, 0}, ACTIONCHAIN_TOLERANCE_TURN, 1},
        {0, 0, 1, {0, 0, 0, 0}, -0.8f, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ActionChain_IsWithinTolerance(c.xz, c.y, c.turn, &c.corr, c.angle), c.within)
            << c.corr.x << " " << c.corr.y << " " << c.corr.z << " " << c.angle;
}

} // namespace

namespace {

TEST_F(ActionChainTest, FitTimedAndPlanned)
{
    ChainMeasure m;
    Vector4 start = {0, 0, 0, 1};
    EXPECT_EQ(ActionChain_FitTimed(&m, &plan.chain, man, 200, &start, 0), 0); // empty
    EXPECT_EQ(ActionChain_FitPlanned(&m, &plan.chain, man, 200, 0), 0);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    const ActionChain fresh = plan.chain;
    ActionChain_Measure(&m, &plan.chain, kHeight);
    const Vector4 ball = *ActionChain_GetBallPathPoint(0); // at rest

    // A start point behind the ball, the man 0.5 m off it: adjusted, yet 0.
    start = Vector4{ball.x - m.contactDisplacement.x - 0.2f, 0, ball.z, 1};
    // The man's distance from the start point decides the result: 0.5 gives 0, and 0.4 further
    // below gives 1. The chain is adjusted in both cases, so a caller must go by the result and
    // not by whether the chain has changed.
    ActionScene::Place(man, start.x - 0.5f, start.z, 0.0f);
    // 238 is the wanted contact time, 68 units or two frames after the kick's own 170, which is
    // why the length must have grown.
    EXPECT_EQ(ActionChain_FitTimed(&m, &plan.chain, man, 238, &start, 1), 0);
    EXPECT_EQ(Footballer_GetActionFlagC(man), 0);
    EXPECT_GT(plan.chain.entries[0].anim.info.frameCount, fresh.entries[0].anim.info.frameCount); // stretched
    // On the start point it succeeds, with the start point as the target.
    plan.chain = fresh;
    ActionScene::Place(man, start.x + 0.4f, start.z, 0.0f);
    EXPECT_EQ(ActionChain_FitTimed(&m, &plan.chain, man, 238, &start, 1), 1);
    EXPECT_EQ(Footballer_GetActionFlagC(man), 1);
    EXPECT_NE(plan.chain.entries[0].anim.runtimeFlags & ANIMINFO_TARGET, 0u);
    ExpectNearXZ(ContactOffset(plan.chain.entries[0].anim), Vector4{ball.x - start.x, 0, ball.z - start.z, 0}, 1e-4f,
                 "timed contact");
    // Beyond the turn tolerance it fails untouched.
    plan.chain = fresh;
    // A heading of 1 radian is over the turn tolerance, which the edge test above shows to be
    // below 0.8. Unlike the miss in position, this leaves the chain as it was.
    ActionScene::Place(man, start.x, start.z, 1.0f);
    EXPECT_EQ(ActionChain_FitTimed(&m, &plan.chain, man, 238, &start, 1), 0);
    EXPECT_EQ(std::memcmp(&plan.chain, &fresh, sizeof fresh), 0);

    // Planned: heading given, no tolerance, the contact on the ball.
    plan.chain = fresh;
    ActionScene::Place(man, ball.x - 5.0f, ball.z + 1.0f, 0.0f);
    // The man is five units away, far over 1.5, yet fitted. The heading comes from the argument
    // and not from the man, and 0 gives a stored facing of 0.
    EXPECT_EQ(ActionChain_FitPlanned(&m, &plan.chain, man, 238, 0.0f), 1);
    ExpectNearXZ(ContactOffset(plan.chain.entries[0].anim), Vector4{5.0f, 0, -1.0f, 0}, 1e-4f, "planned");
    EXPECT_EQ(AnimInfo_GetFacingOverride(&plan.chain.entries[0].anim), 0.0f);
}

TEST_F(ActionChainTest, FitReachFlags)
{
    ChainMeasure m;
    ReachRequest reach = {1, 1, 0, 1, 1, 0.0f, 0.5f, 1.5f};
    int inReach = -1;
    EXPECT_EQ(ActionChain_FitReach(&inReach, &m, &plan.chain, man, &reach), 0);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    const ActionChain fresh = plan.chain;
    const Vector4 ball = *ActionChain_GetBallPathPoint(0);
    // In these cases the fourth value of the request turns the checks on, the fifth applies the
    // correction, and the last two are the nearest and farthest reach. Out of the band the contact
    // goes to the closer limit, 3 to 1.5 and 0.2 to 0.5, and inReach is 0.
    struct Case {
        const char *what;
        ReachRequest reach;
        float dx, dz, heading; // man's offset from the ball, heading
        int inReach;
        float reachAfter; // planar reach of the contact after, 0 for untouched
    } cases[] = {
        {"in the band", {1, 1, 0, 1, 1, 0, 0.5f, 1.5f}, -1.0f, 0.0f, 0.0f, 1, 1.0f},
        {"too far: clamped", {1, 1, 0, 1, 1, 0, 0.5f, 1.5f}, -3.0f, 0.0f, 0.0f, 0, 1.5f},
        {"too near: clamped", {1, 1, 0, 1, 1, 0, 0.5f, 1.5f}, -0.2f, 0.0f, 0.0f, 0, 0.5f},
        {"unchecked: never clamped", {1, 1, 0, 0, 1, 0, 0.5f, 1.5f}, -3.0f, 0.0f, 0.0f, 1, 3.0f},
        {"ball behind: turn fails", {0, 1, 0, 1, 1, 0, 0.5f, 1.5f}, 1.0f, 0.0f, 0.0f, 0, 0.0f},
        {"unchecked turn passes", {0, 1, 0, 0, 1, 0, 0.5f, 1.5f}, 1.0f, 0.0f, 0.0f, 1, 1.0f},
        {"no correction", {1, 1, 0, 1, 0, 0, 0.5f, 1.5f}, -1.0f, 0.0f, 0.0f, 0, 0.0f},
    };
    for (const Case &c : cases) {
        plan.chain = fresh;
        ActionScene::Place(man, ball.x + c.dx, ball.z + c.dz, c.heading);
        inReach = -1;
        // A chain with an entry gives 1 even when the ball is out of reach; inReach carries the
        // verdict.
        ASSERT_EQ(ActionChain_FitReach(&inReach, &m, &plan.chain, man, &c.reach), 1) << c.what;
        EXPECT_EQ(inReach, c.inReach) << c.what;
        const Vector4 o = ContactOffset(plan.chain.entries[0].anim);
        // 0 stands for a contact left where the bank has it, because the correction was off or the
        // turn failed.
        if (c.reachAfter == 0.0f)
            ExpectNearXZ(o, ContactOffset(fresh.entries[0].anim), 1e-5f, c.what);
        else
            EXPECT_NEAR(sqrtf(o.x * o.x + o.z * o.z), c.reachAfter, 1e-4f) << c.what;
        EXPECT_NE(plan.chain.entries[0].anim.runtimeFlags & ANIMINFO_FACING_OVERRIDE, 0u) << c.what;
    }
}

} // namespace

namespace {

// The target as seen from an origin facing along heading, which is the frame contact offsets are
// given in. Height is dropped.
Vector4 LocalTo(const Vector4 &target, const Vector4 &origin, float heading)
{
    const Vector4 rel = {target.x - origin.x, 0, target.z - origin.z, 0};
    Vector4 out;
    ActionChain_ToLocal(&out, &rel, heading);
    return out;
}

// The directed fit aims from where the man stands when the chain starts at
// once, and from where his current animation ends otherwise, meeting the
// ball that much later; the exit is turned to the sector.
TEST_F(ActionChainTest, FitDirectedFromPositionOrAnimationEnd)
{
    ChainMeasure m;
    EXPECT_EQ(ActionChain_FitDirected(&m, &plan.chain, man, 1, 4), 0); // empty
    ActionScene::LaunchBall(Vector4{4, Ball_GetRadius(), 2, 1}, Vector4{0.12f, 0, -0.05f, 0});
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    const ActionChain fresh = plan.chain;
    ActionChain_Measure(&m, &plan.chain, kHeight);
    const float endHeading = 0.4f;
    Footballer_SetEndHeading(man, endHeading);

    // Start mode 1: from the position, the ball at the chain's contact time.
    Vector4 ball;
    ActionChain_BallPositionAt(&ball, m.contactTime);
    Vector4 aim = {m.contactDisplacement.x + 0.5f, 0, m.contactDisplacement.z - 0.3f, 0}, world;
    ActionChain_ToWorld(&world, &aim, endHeading);
    ActionScene::Place(man, ball.x - world.x, ball.z - world.z, 2.0f); // his own heading plays no part
    *Footballer_GetAnimEndPosition(man) = Vector4{-30, 0, -30, 1};
    const int sector = 6;
    // Mode 1 starts at once. The far-off end position set above would spoil the aim if it were
    // read.
    ASSERT_EQ(ActionChain_FitDirected(&m, &plan.chain, man, 1, sector), 1);
    const AnimInfoCopy &fitted = plan.chain.entries[0].anim;
    ExpectNearXZ(ContactOffset(fitted), LocalTo(ball, *Footballer_GetPosition(man), endHeading), 1e-4f, "mode 1");
    EXPECT_NEAR(AnimInfo_GetFacingOverride(&fitted), -endHeading, 1e-6f);
    // The exit rotation is the sector's angle less the end heading, and it is subtracted from the
    // turn. Wrapping comes twice, since either difference can leave the range of one turn.
    const float exitRotation = ActionChain_WrapAngle(Angle_FromSector(sector) - endHeading);
    EXPECT_NE(fitted.runtimeFlags & ANIMINFO_TURN_ADJUSTED, 0u);
    EXPECT_NEAR(AnimInfo_GetTurn(&fitted), ActionChain_WrapAngle(AnimInfo_GetTurn(&fresh.entries[0].anim) - exitRotation),
                1e-5f);

    // Queued behind an animation with time left: from its end position,
    // the ball met that much later.
    ::Man *body = Footballer_GetMan(man);
    ASSERT_EQ(ManAnim_Play(body, MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND), nullptr), 1);
    ActionScene::AnimStep(man);
    const float left = FootballerAnim_GetTicksLeft(man);
    ASSERT_GT(left, 0.0f);
    // The kick begins when the stand ends, so the ball is met at the time left plus the contact
    // time.
    ActionChain_BallPositionAt(&ball, left + m.contactTime);
    const Vector4 end = {ball.x - world.x - 0.2f, 0, ball.z - world.z + 0.1f, 1};
    ActionScene::Place(man, -30.0f, -30.0f, 0.0f); // far off: only the end position counts
    // The stand's start worked out its own end; aim from ours.
    *Footballer_GetAnimEndPosition(man) = end;
    Footballer_SetEndHeading(man, endHeading);
    plan.chain = fresh;
    ASSERT_EQ(ActionChain_FitDirected(&m, &plan.chain, man, 5, sector), 1);
    ExpectNearXZ(ContactOffset(plan.chain.entries[0].anim), LocalTo(ball, end, endHeading), 1e-4f, "queued");

    // Beyond 1.5 m in x it fails and leaves the chain alone.
    plan.chain = fresh;
    // Two units back in world x are 2 cos 0.4 = 1.84 along the heading, over the limit even before
    // the correction already there.
    Footballer_GetAnimEndPosition(man)->x -= 2.0f;
    EXPECT_EQ(ActionChain_FitDirected(&m, &plan.chain, man, 5, sector), 0);
    EXPECT_EQ(std::memcmp(&plan.chain, &fresh, sizeof fresh), 0);
}

// With a step before the kick only the last entry's exit turns, and the
// contact still lands on the ball.
TEST_F(ActionChainTest, FitDirectedTurnsOnlyTheLastExit)
{
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_STEP), 1), 1);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    ChainMeasure m;
    ActionChain_Measure(&m, &plan.chain, kHeight);
    const Vector4 ball = *ActionChain_GetBallPathPoint(0);
    Footballer_SetEndHeading(man, 0.0f);
    ActionScene::Place(man, ball.x - m.contactDisplacement.x - 0.6f, ball.z - m.contactDisplacement.z + 0.4f, 0.0f);
    ASSERT_EQ(ActionChain_FitDirected(&m, &plan.chain, man, 1, 0), 1);
    // Turning the step's exit would swing the kick round and take its contact off the ball,
    // whereas the last exit comes after the contact.
    EXPECT_EQ(plan.chain.entries[0].anim.runtimeFlags & ANIMINFO_TURN_ADJUSTED, 0u);
    EXPECT_NE(plan.chain.entries[1].anim.runtimeFlags & ANIMINFO_TURN_ADJUSTED, 0u);
    ChainMeasure after;
    ActionChain_Measure(&after, &plan.chain, kHeight);
    ExpectNearXZ(after.contactDisplacement, LocalTo(ball, *Footballer_GetPosition(man), 0.0f), 1e-4f, "chain contact");
}

TEST_F(ActionChainTest, FitExitSector)
{
    ChainMeasure m;
    EXPECT_EQ(ActionChain_FitExitSector(&m, &plan.chain, man, 9), 0); // empty
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1), 1);
    const ActionChain fresh = plan.chain;
    ActionChain_Measure(&m, &plan.chain, kHeight);
    const Vector4 ball = *ActionChain_GetBallPathPoint(0);
    // The turn to the ball is judged against the man's heading: from (-1, -0.5) the ball lies at
    // atan2(0.5, 1) = 0.46, which is 0.16 from a heading of 0.3 but 2.04 from 2.5. Four units away
    // fails by distance instead.
    struct Case {
        const char *what;
        float dx, dz, heading; // man's offset from the ball, his heading
        int sector;
        int result;
    } cases[] = {
        {"sector 9 keeps the exit", -1.0f, -0.5f, 0.3f, 9, 1},
        {"turned to sector 2", -1.0f, -0.5f, 0.3f, 2, 1},
        {"turned to sector 12", -0.6f, 0.8f, -0.6f, 12, 1},
        {"facing away: turn fails", -1.0f, -0.5f, 2.5f, 2, 0},
        {"too far: fails", -4.0f, 0.0f, 0.0f, 2, 0},
    };
    for (const Case &c : cases) {
        plan.chain = fresh;
        ActionScene::Place(man, ball.x + c.dx, ball.z + c.dz, c.heading);
        ASSERT_EQ(ActionChain_FitExitSector(&m, &plan.chain, man, c.sector), c.result) << c.what;
        if (!c.result) {
            EXPECT_EQ(std::memcmp(&plan.chain, &fresh, sizeof fresh), 0) << c.what;
            continue;
        }
        const AnimInfoCopy &fitted = plan.chain.entries[0].anim;
        const float h = atan2f(-c.dz, -c.dx);
        EXPECT_NEAR(AnimInfo_GetFacingOverride(&fitted), -h, 1e-5f) << c.what;
        ExpectNearXZ(ContactOffset(fitted), LocalTo(ball, *Footballer_GetPosition(man), h), 1e-4f, c.what);
        const float before = AnimInfo_GetTurn(&fresh.entries[0].anim);
        // 9 asks for no turn: the exit stays exactly as in the bank and the adjusted flag is not
        // set.
        if (c.sector == 9) {
            EXPECT_EQ(fitted.runtimeFlags & ANIMINFO_TURN_ADJUSTED, 0u) << c.what;
            EXPECT_EQ(AnimInfo_GetTurn(&fitted), before) << c.what;
        } else {
            // 0.39269909 is one sixteenth of a full turn, so sector 2 is at 0.785 and sector 12 at
            // 4.712. With a total turn of 0 the latter gives -4.712, wrapped to 1.571.
            const float rot = ActionChain_WrapAngle(m.totalTurn - (float)c.sector * 0.39269909f);
            EXPECT_NEAR(AnimInfo_GetTurn(&fitted), ActionChain_WrapAngle(before - rot), 1e-5f) << c.what;
        }
    }
}

} // namespace

namespace {

// A continuation carries over what the man's playing animation was bent
// by: pace, turn offset, displacement change, contact raise and mirroring.
TEST_F(ActionChainTest, AddContinuationCarriesThePlayingAdjustments)
{
    ::Man *body = Footballer_GetMan(man);
    const int step = ActionScene::Anim(ACTIONBANK_STEP), turn = ActionScene::Anim(ACTIONBANK_TURN);
    const int kick = ActionScene::Anim(ACTIONBANK_KICK);
    const AnimInfoCopy bankStep = Copy(ACTIONBANK_STEP), bankTurn = Copy(ACTIONBANK_TURN), bankKick = Copy(ACTIONBANK_KICK);

    // Nothing playing: a plain raw append, prepared.
    ASSERT_EQ(ManAnim_GetCopy(body), nullptr);
    ASSERT_EQ(ActionChain_AddContinuation(&plan.chain, step, 42, body, 1), 1);
    EXPECT_EQ(plan.chain.entries[0].requestedId, 42);
    EXPECT_EQ(plan.chain.entries[0].prepared, 1);
    EXPECT_EQ(plan.chain.entries[0].anim.runtimeFlags, 0u);

    // bend alters a copy of the playing animation, which is then played; check gets the appended
    // entry and the bank's own copy of the next animation. keep is the last argument of the call
    // and governs whether displacement changes carry over.
    struct Case {
        const char *what;
        void (*bend)(AnimInfoCopy *); // what the playing animation was bent by
        int playing, next, keep;
        void (*check)(const AnimInfoCopy &next, const AnimInfoCopy &bank);
    } cases[] = {
        {"twice the length",
         [](AnimInfoCopy *c) { AnimInfo_SetFrameCount(c, 680); }, step, step, 0,
         [](const AnimInfoCopy &n, const AnimInfoCopy &b) { EXPECT_EQ(n.info.frameCount, 2 * b.info.frameCount); }},
        {"a third longer, truncated",
         [](AnimInfoCopy *c) { AnimInfo_SetFrameCount(c, 453); }, step, turn, 0,
         [](const AnimInfoCopy &n, const AnimInfoCopy &b) {
             // 340 / 453 is the pace of the playing animation, and the next length is divided by
             // it. The same two divisions are repeated because rounding before the cut can decide
             // between 452 and 453.
             EXPECT_EQ(n.info.frameCount, (uint16_t)truncf(340.0f / (340.0f / 453.0f)));
             (void)b;
         }},
        {"turn offset",
         [](AnimInfoCopy *c) { AnimInfo_SetTurn(c, AnimInfo_GetTurn(c) + 0.2f); }, turn, turn, 0,
         [](const AnimInfoCopy &n, const AnimInfoCopy &b) {
             EXPECT_NEAR(AnimInfo_GetTurn(&n), AnimInfo_GetTurn(&b) + 0.2f, 1e-5f);
         }},
        {"mirrored turn offset",
         [](AnimInfoCopy *c) {
             AnimInfo_SetMirrored(c, 1);
             AnimInfo_SetTurn(c, AnimInfo_GetTurn(c) + 0.2f);
         },
         turn, turn, 0,
         [](const AnimInfoCopy &n, const AnimInfoCopy &b) {
             EXPECT_EQ(AnimInfo_IsMirrored(&n), 1);
             AnimInfoCopy m = b;
             AnimInfo_SetMirrored(&m, 1);
             EXPECT_NEAR(AnimInfo_GetTurn(&n), AnimInfo_GetTurn(&m) + 0.2f, 1e-5f);
         }},
        {"added displacement kept",
         [](AnimInfoCopy *c) {
             Vector4 d = {0.3f, 0, 0.1f, 0};
             AnimInfo_AddDisplacement(c, &d);
         },
         step, step, 1,
         [](const AnimInfoCopy &n, const AnimInfoCopy &b) {
             ExpectNearXZ(Displacement(n), Vector4{Displacement(b).x + 0.3f, 0, Displacement(b).z + 0.1f, 0}, 1e-5f,
                          "added");
         }},
        {"added displacement not kept",
         [](AnimInfoCopy *c) {
             Vector4 d = {0.3f, 0, 0.1f, 0};
             AnimInfo_AddDisplacement(c, &d);
         },
         step, step, 0,
         [](const AnimInfoCopy &n, const AnimInfoCopy &b) { ExpectNearXZ(Displacement(n), Displacement(b), 0, "kept"); }},
        {"scaled displacement",
         [](AnimInfoCopy *c) {
             Vector4 d = Displacement(*c);
             // A scaling carries over as a ratio per axis and not as an added length: the next
             // animation's x is multiplied by 1.5 and its z is unchanged.
             d.x *= 1.5f;
             AnimInfo_ScaleDisplacement(c, &d);
         },
         step, turn, 1,
         [](const AnimInfoCopy &n, const AnimInfoCopy &b) {
             ExpectNearXZ(Displacement(n), Vector4{Displacement(b).x * 1.5f, 0, Displacement(b).z, 0}, 1e-5f,
                          "scaled");
         }},
        {"contact shift stretched to the end",
         [](AnimInfoCopy *c) {
             Vector4 o = ContactOffset(*c);
             o.x += 0.25f;
             o.z -= 0.1f;
             AnimInfo_AlignContact(c, &o, kHeight);
         },
         kick, kick, 1,
         [](const AnimInfoCopy &n, const AnimInfoCopy &b) {
             // A shift at the contact, 170 of 408 units in, is carried on to the end at the same
             // rate: k = 2.4, so 0.25 becomes 0.6 and -0.1 becomes -0.24.
             const float k = 408.0f / 170.0f;
             ExpectNearXZ(Displacement(n),
                          Vector4{Displacement(b).x + 0.25f * k, 0, Displacement(b).z - 0.1f * k, 0}, 1e-4f,
                          "stretched");
         }},
        {"contact raise",
         [](AnimInfoCopy *c) { AnimInfo_RaiseContactByWindow(c, 0.1f, AnimBank_GetSlot(ActionScene::Anim(ACTIONBANK_KICK))); },
         kick, kick, 0,
         [](const AnimInfoCopy &n, const AnimInfoCopy &) { EXPECT_NEAR(AnimInfo_GetRaise(&n), 0.1f, 1e-6f); }},
        {"a raise too small to carry",
         [](AnimInfoCopy *c) { AnimInfo_RaiseContactByWindow(c, 0.000004f, AnimBank_GetSlot(ActionScene::Anim(ACTIONBANK_KICK))); },
         kick, kick, 0,
         [](const AnimInfoCopy &n, const AnimInfoCopy &) { EXPECT_EQ(n.runtimeFlags & ANIMINFO_RAISED, 0u); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AnimInfoCopy playing{};
        ASSERT_EQ(AnimBank_CopyInfo(&playing, c.playing), 1);
        c.bend(&playing);
        // Plays the bent copy in place of the bank's animation. The continuation gets the body as
        // its argument and takes the adjustments from what that is playing.
        ASSERT_EQ(ManAnim_Play(body, MANANIM_MODE_NOW, c.playing, &playing), 1);
        ActionScene::AnimStep(man); // a request starts at the man's next update
        ASSERT_EQ(ManAnim_GetAnimId(body), c.playing);
        ActionChain_Clear(&plan.chain);
        ASSERT_EQ(ActionChain_AddContinuation(&plan.chain, c.next, c.next, body, c.keep), 1);
        const AnimInfoCopy &bank = c.next == step ? bankStep : (c.next == turn ? bankTurn : bankKick);
        c.check(plan.chain.entries[0].anim, bank);
    }

    // A full chain refuses it.
    for (int i = plan.chain.count; i < 5; i++) ASSERT_EQ(ActionChain_AddAnimRaw(&plan.chain, step, 0, step), 1);
    EXPECT_EQ(ActionChain_AddContinuation(&plan.chain, step, step, body, 1), 0);
    EXPECT_EQ(plan.chain.count, 5);
}

} // namespace

namespace {

// The rotation for a heading takes a vector of the heading's frame into the
// world, as the fits' own conversion does.
TEST(ActionChainHelperTest, RotationForAngleMatchesTheWorldTurn)
{
    for (float a : {0.0f, 0.7f, -2.1f, 3.0f}) {
        Matrix r;
        ActionChain_RotationForAngle(&r, a);
        const Vector4 v = {1.5f, 0.25f, -0.4f, 0};
        Vector4 expect;
        ActionChain_ToWorld(&expect, &v, a);
        // The vector is a row on the left of the matrix, so x is taken from elements 0, 4 and 8. A
        // matrix laid out the other way would turn it backwards. y must pass through unchanged.
        EXPECT_NEAR(v.x * r.m[0] + v.y * r.m[4] + v.z * r.m[8], expect.x, 1e-6f) << a;
        EXPECT_NEAR(v.x * r.m[1] + v.y * r.m[5] + v.z * r.m[9], v.y, 1e-6f) << a;
        EXPECT_NEAR(v.x * r.m[2] + v.y * r.m[6] + v.z * r.m[10], expect.z, 1e-6f) << a;
    }
}

} // namespace

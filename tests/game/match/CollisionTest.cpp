// The ball against bodies, the goal frame and the stadium; men against the
// posts, the nets, the stands and each other.
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/BodyCollision.h"
#include "game/match/FrameTiming.h"
#include "game/match/GoalFrame.h"
#include "game/match/MatchEntities.h"
#include "game/match/MenCollision.h"
#include "game/match/StadiumCollision.h"
#include "game/presentation/replay/Replay.h"
#include "game/shell/FloorHooks.h"
#include "game/world/environment/GoalNets.h"
#include "game/world/environment/Stadium.h"
#include "game/common/Tweak.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Smodel.h"
#include "tests/Core/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Builds a point with w = 1. Velocities and axes in these tests are written out as Vector4 with w
// = 0 instead.
Vector4 P(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

// The collision code keeps its state in globals (tweaks, goal frame, stadium models, the holding
// keeper), so the fixture sets them to known values before a test and undoes its own changes
// afterwards. Tests that need a stand, a board or an outer box register it themselves and start
// from an empty stadium.
class CollisionTest : public ::testing::Test {
protected:
    float r = 0.0f;

    void SetUp() override
    {
        FloorHooks_Install();
        MathTest_Start();
        // The order matters: the ball's constants are worked out from the frame time and the
        // tweaks, so both must be back at their defaults before Ball_ComputePhysicsConstants runs.
        Tweak_ResetValues();
        FrameTiming_Init();
        Ball_ComputePhysicsConstants();
        *Replay_GetBallContactRecord() = ReplayBallContact{};
        GoalFrame_Init();
        StadiumCollision_Init();
        Stadium_SetCollisionModels(nullptr, 0, nullptr);
        // A holder left over from another test would switch the goal frame off, and the post and
        // net tests would then see no hit.
        MatchEntities_ClearKeeperHolding();
        r = Ball_GetRadius();
    }
    void TearDown() override
    {
        // Tests register models that live on their own stack, so the registration is emptied
        // before anything can look at them again.
        Stadium_SetCollisionModels(nullptr, 0, nullptr);
        Tweak_ResetValues();
        TestEngine_Stop();
    }

    // A ball that was at `from` at the start of the frame and is now at `to`.
    BallState Moving(const Vector4 &from, const Vector4 &to)
    {
        // The ball is first reset at `from` and the goal frame's start is stored while it is still
        // there; only then is it moved to `to`. Storing after the move would leave a sweep of no
        // length. The velocity is the whole move, as speeds are per frame: 52.3, 4.5 to 52.3, 3.5
        // gives z = -1.
        BallState b{};
        Ball_Reset(&b, &from);
        // Ball_Reset leaves the ball at rest, which does not suit a ball that is meant to be in
        // flight.
        b.atRest = 0;
        b.onGround = 0;
        GoalFrame_StoreBallStart(&b);
        b.referencePosition = from;
        b.position = to;
        b.velocity = Vector4{to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
        return b;
    }
};

// ---- reflections and capsules ------------------------------------------------

TEST_F(CollisionTest, ReflectKeepsTheTangentAndScalesTheNormalPart)
{
    // The normal runs from c to p, along z. The ball moves from s to e by (0.5, 0, -1.5), the same
    // as v, so x is the tangent part and z the normal part.
    const Vector4 c = P(0, 1, 0), p = P(0, 1, -0.1f), s = P(0, 1, 1), e = P(0.5f, 1, -0.5f);
    const Vector4 v{0.5f, 0.0f, -1.5f, 0.0f};
    Vector4 pos, vel;
    BodyCollision_Reflect(&c, &p, 0.5f, &s, &e, &v, &pos, &vel, 0.0f);
    EXPECT_NEAR(vel.x, 0.5f, 1e-6f);
    EXPECT_NEAR(vel.z, 0.0f, 1e-6f) << "k = 0 leaves only the tangent";
    // With k = 0.5 the normal part -1.5 comes back as 1.5 x 0.5 = 0.75. The contact is at t = 0.5,
    // so half the frame is left: x moves on by 0.5 x 0.5 = 0.25 and z by 0.75 x 0.5 = 0.375 from
    // the contact centre.
    BodyCollision_Reflect(&c, &p, 0.5f, &s, &e, &v, &pos, &vel, 0.5f);
    EXPECT_NEAR(vel.z, 0.75f, 1e-6f);
    EXPECT_NEAR(pos.x, 0.25f, 1e-6f); // the tangent's rest
    EXPECT_NEAR(pos.z, 0.375f, 1e-6f); // back by half the rest of the normal move

    // The sign of the normal does not matter.
    Vector4 pos2, vel2;
    // Putting p on the other side flips the normal. The normal part of a vector uses the normal
    // twice, so the sign cancels and both results must match.
    const Vector4 mirrored = P(0, 1, 0.1f);
    BodyCollision_Reflect(&c, &mirrored, 0.5f, &s, &e, &v, &pos2, &vel2, 0.5f);
    EXPECT_NEAR(vel2.z, vel.z, 1e-6f);
    EXPECT_NEAR(pos2.z, pos.z, 1e-6f);

    // Never below the ball's radius.
    const Vector4 low = P(0, 0, 0), lowP = P(0, 0, -0.1f), lowS = P(0, 0, 1), lowE = P(0, -1, -1);
    // The contact is at height 0 and the move goes downwards, so without the floor the ball would
    // end at or below 0; it has to come out at r.
    BodyCollision_Reflect(&low, &lowP, 0.0f, &lowS, &lowE, &v, &pos, &vel, 0.5f);
    EXPECT_FLOAT_EQ(pos.y, r);
}

// A capsule is a start point, a unit axis, a length along it and a radius. The round ends reach
// beyond the length: bottom 0.1, length 0.4 and radius 0.07 cover heights 0.03 to 0.57.
BodyCapsule Upright(float x, float z, float bottom, float length, float radius)
{
    return BodyCapsule{P(x, bottom, z), Vector4{0, 1, 0, 0}, length, radius};
}

TEST_F(CollisionTest, SweptBallAgainstCapsules)
{
    const BodyCapsule shin = Upright(0, 0, 0.1f, 0.4f, 0.07f);
    BodyContact c;
    const Vector4 start = P(-1, 0.3f, 0);
    // The ball's record holds its position at the end of the sweep and its radius; the start is
    // passed separately. Here it moves 2 m straight through the shin, and both end positions are
    // clear of it, so only the sweep can find the hit.
    BodyCollisionBall end{P(1, 0.3f, 0), r};
    ASSERT_TRUE(BodyCollision_TestSweptCapsules(&c, &shin, 1, 0, &start, &end));
    EXPECT_FALSE(c.overlap);
    // Centre at contact r + 0.07 short of the axis.
    EXPECT_NEAR(c.centre.x, -(r + 0.07f), 1e-4f);
    // On a side hit the normal points from the ball towards the axis, while the end-sphere hit
    // below has it pointing from the sphere to the ball. Code that uses the normal must cope with
    // either sign, as BodyCollision_Reflect does.
    EXPECT_NEAR(c.normal.x, 1.0f, 1e-5f);
    // The contact point lies on the capsule's surface on the side the ball came from, one capsule
    // radius from the axis.
    EXPECT_NEAR(c.point.x, -0.07f, 1e-4f);

    // Over the top: the end sphere is hit, the normal points from it to the ball.
    const Vector4 high = P(-1, 0.5f + 0.1f, 0);
    // The axis ends at height 0.5 and the ball passes at 0.6, so its path misses the axis by 0.1
    // and can touch just the rounded top.
    BodyCollisionBall highEnd{P(1, 0.5f + 0.1f, 0), r};
    ASSERT_TRUE(BodyCollision_TestSweptCapsules(&c, &shin, 1, 0, &high, &highEnd));
    EXPECT_GT(c.normal.y, 0.0f);

    // Ending inside: an overlap at t = 0.
    const Vector4 near = P(-0.5f, 0.3f, 0);
    BodyCollisionBall inside{P(0.05f, 0.3f, 0), 0.01f};
    const BodyCapsule thigh = Upright(0, 0, 0.0f, 0.5f, 0.12f);
    BodyCollisionBall tiny{P(0.0f, 0.3f, 0), 0.01f};
    // The sweep runs from x = 0.05 to x = 0, and both are within 0.12 + 0.01 of the axis. There is
    // no crossing of the surface to solve for, so the contact is reported as an overlap at t = 0.
    ASSERT_TRUE(BodyCollision_TestSweptCapsules(&c, &thigh, 1, 0, &inside.point, &tiny));
    EXPECT_TRUE(c.overlap);
    EXPECT_EQ(c.t, 0.0f);
    (void)near;

    // A miss.
    const Vector4 wide = P(-1, 0.3f, 1);
    BodyCollisionBall wideEnd{P(1, 0.3f, 1), r};
    EXPECT_FALSE(BodyCollision_TestSweptCapsules(&c, &shin, 1, 0, &wide, &wideEnd));
}

TEST_F(CollisionTest, MenTouchOnlyAtTheirCapsuleEnds)
{
    // Two shins crossing in the middle, their ends far apart.
    const BodyCapsule a{P(-0.5f, 0.3f, 0), Vector4{1, 0, 0, 0}, 1.0f, 0.07f};
    // The two axes meet at (0, 0.3, 0), yet this is no contact: the nearest ends are about 0.71
    // apart, far more than the two radii together (0.14).
    const BodyCapsule b{P(0, 0.3f, -0.5f), Vector4{0, 0, 1, 0}, 1.0f, 0.07f};
    BodyContact c;
    EXPECT_FALSE(BodyCollision_TestCapsulePairs(&c, &a, 1, 0, &b, 1, 0));
    // Its start is 0.05 from the end of `a` at x = 0.5, inside the 0.14 of both radii.
    const BodyCapsule touching{P(0.55f, 0.3f, 0.0f), Vector4{0, 0, 1, 0}, 1.0f, 0.07f};
    ASSERT_TRUE(BodyCollision_TestCapsulePairs(&c, &a, 1, 0, &touching, 1, 0));
    EXPECT_EQ(c.capsule, 0);
    EXPECT_EQ(c.otherCapsule, 0);
    // A hit between two men comes back with valid at 0, so the return value is what tells the
    // caller about it.
    EXPECT_EQ(c.valid, 0);
}

TEST_F(CollisionTest, CapsulesComeFromTheSkeletonsBonesGrownByTheirFactors)
{
    ASSERT_EQ(Skeleton_Init(nullptr), 0);
    ASSERT_EQ(Smodel_Init(nullptr), 0);
    SkeletonRecord *k = Skeleton_Create(44);
    ASSERT_NE(k, nullptr);
    std::vector<Matrix> pose(44);
    // Spreading the bones out gives the capsules between them a length and a direction; coincident
    // bones would have neither.
    for (int i = 0; i < 44; ++i) {
        MathFunctions_MatrixIdentity(&pose[i]);
        pose[i].m[12] = 0.01f * i;
        pose[i].m[13] = 0.05f * i;
    }
    Skeleton_SetPose(k, pose.data());
    SmodelRecord *model = Smodel_Create();
    ASSERT_NE(model, nullptr);
    Smodel_SetSkeleton(model, k);
    Matrix world;
    MathFunctions_MatrixIdentity(&world);
    // The offset shows up in the expected start below, which proves that the capsules are in world
    // space and not in the skeleton's own.
    world.m[12] = 10.0f; // the man stands at x = 10
    Smodel_SetMatrix(model, &world);

    BodyCapsule caps[BODYCOLLISION_CAPSULES];
    ASSERT_EQ(BodyCollision_BuildCapsules(model, caps), BODYCOLLISION_CAPSULES);
    // Capsule 1 runs bone 4 to bone 5, grown to 1.6 times its length about its middle.
    const Matrix *m4 = Skeleton_GetBoneMatrix(Skeleton_GetBone(k, 4));
    const Matrix *m5 = Skeleton_GetBoneMatrix(Skeleton_GetBone(k, 5));
    const float dx = m5->m[12] - m4->m[12], dy = m5->m[13] - m4->m[13];
    const float len = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(caps[1].length, 1.6f * len, 1e-4f);
    // Growing to 1.6 times about the middle adds 0.6 of the length, half of it at each end. The
    // start therefore lies 0.3 of the bone's length before bone 4.
    EXPECT_NEAR(caps[1].start.x, m4->m[12] + 10.0f - 0.3f * dx, 1e-4f);
    EXPECT_NEAR(caps[1].start.y, m4->m[13] - 0.3f * dy, 1e-4f);
    EXPECT_FLOAT_EQ(caps[1].radius, 0.08f);
    EXPECT_FLOAT_EQ(caps[16].radius, 0.07f);

    Smodel_Destroy(model);
    // A man without a model gives no capsules, and the count of 0 tells the caller to read none.
    EXPECT_EQ(BodyCollision_BuildCapsules(nullptr, caps), 0);
    // Models refer to skeletons, so their pool is closed first.
    Smodel_DeInit();
    Skeleton_DeInit();
}

// ---- the goal frame -------------------------------------------------------------

TEST_F(CollisionTest, ABallAlongTheGoalLineHitsThePost)
{
    // The post stands at (52.4, 3.72). The ball's path passes 0.1 to the pitch side of its centre,
    // so the push has a part towards -x, and z must stay on the side it came from. It ends beyond
    // the post, so the hit comes from the path and not from the end position.
    BallState b = Moving(P(52.3f, r, 4.5f), P(52.3f, r, 3.5f));
    GoalFrame_Test(&b);
    EXPECT_TRUE(GoalFrame_WasHitThisFrame());
    EXPECT_LT(b.velocity.x, 0.0f) << "glanced back onto the pitch";
    EXPECT_GT(b.position.z, 3.72f);
    EXPECT_TRUE(Ball_HasMotionChanged(&b));
}

TEST_F(CollisionTest, PostsAndBarOnlyWithinTheirReach)
{
    struct Case {
        const char *what;
        Vector4 from, to;
        bool hit;
    };
    const Case cases[] = {
        {"over the post's top", P(52.3f, 2.7f, 4.5f), P(52.3f, 2.7f, 3.5f), false},
        {"into the bar from the front", P(51.0f, 2.5f, 0.0f), P(52.5f, 2.5f, 0.0f), true},
        {"under the bar into the goal", P(51.0f, 1.0f, 0.0f), P(52.5f, 1.0f, 0.0f), false},
        {"far out on the pitch", P(40.0f, 1.0f, 3.72f), P(45.0f, 1.0f, 3.72f), false},
        {"the other goal's post", P(-52.3f, r, 4.5f), P(-52.3f, r, 3.5f), true},
    };
    // Hits and misses alternate in the table, so a hit flag left standing from the case before
    // would fail the next miss: GoalFrame_Test has to set it afresh for the ball it is given.
    for (const Case &c : cases) {
        BallState b = Moving(c.from, c.to);
        GoalFrame_Test(&b);
        EXPECT_EQ(GoalFrame_WasHitThisFrame() != 0, c.hit) << c.what;
    }
}

TEST_F(CollisionTest, NothingIsTestedWhileAKeeperHoldsTheBall)
{
    Footballer *keeper = MatchEntities_GetMan(0, 0);
    MatchEntities_SetKeeperHolding(keeper);
    // This is the path that strikes the post in the test above, so the holding keeper alone
    // explains why nothing happens.
    BallState b = Moving(P(52.3f, r, 4.5f), P(52.3f, r, 3.5f));
    GoalFrame_Test(&b);
    EXPECT_FALSE(GoalFrame_IsActive());
    EXPECT_FALSE(GoalFrame_WasHitThisFrame());
    EXPECT_FLOAT_EQ(b.position.z, 3.5f);
    MatchEntities_ClearKeeperHolding();
}

TEST_F(CollisionTest, TheBackOfTheNetReturnsATenth)
{
    // The net takes up to two impacts at once: start from none.
    GoalNets_DeInit();
    GoalNetsReplayState net;
    BallState b = Moving(P(53.8f, 1.0f, 0.0f), P(54.6f, 1.0f, 0.0f));
    b.sidespin = 1.0f;
    GoalFrame_Test(&b);
    // The ball goes in at 0.8 per frame and comes back at 0.08. Its sidespin is cut by the same
    // factor, from 1 to 0.1.
    EXPECT_NEAR(b.velocity.x, -0.08f, 1e-4f);
    EXPECT_NEAR(b.sidespin, 0.1f, 1e-5f);
    // The move ended at 54.6, beyond the net at 54.435. The ball's centre is brought back until
    // its surface is inside.
    EXPECT_LT(b.position.x, 54.435f - r + 1e-4f) << "kept inside the net";
    GoalNets_GetReplayState(&net);
    EXPECT_EQ(net.count, 1);
    // End 1 is the goal at positive x.
    EXPECT_EQ(net.goalEnd, 1);
    EXPECT_GE(net.amplitude[0], GOALNETS_MIN_AMPLITUDE);

    // The same at the other end, mirrored.
    BallState m = Moving(P(-53.8f, 1.0f, 0.0f), P(-54.6f, 1.0f, 0.0f));
    GoalFrame_Test(&m);
    EXPECT_NEAR(m.velocity.x, 0.08f, 1e-4f);
    EXPECT_GT(m.position.x, -54.435f + r - 1e-4f);
}

// ---- the stadium ------------------------------------------------------------------

TEST_F(CollisionTest, CornerFlagsStopLowBallsOnly)
{
    // The path crosses the corner of the pitch diagonally. The high ball below takes the same path
    // 0.3 higher, so height is the one difference between a hit and a miss.
    BallState low = Moving(P(52.0f, 1.5f, 34.3f), P(53.0f, 1.5f, 35.3f));
    StadiumCollision_Test(&low);
    EXPECT_LT(low.position.x, 52.6f) << "a ball at 1.5 m hits the flag";
    EXPECT_TRUE(Ball_HasMotionChanged(&low));

    BallState high = Moving(P(52.0f, 1.8f, 34.3f), P(53.0f, 1.8f, 35.3f));
    StadiumCollision_Test(&high);
    EXPECT_FLOAT_EQ(high.position.x, 53.0f) << "one at 1.8 m flies over";

    BallState inside = Moving(P(51.0f, 0.5f, 0.0f), P(51.9f, 0.5f, 0.0f));
    StadiumCollision_Test(&inside);
    EXPECT_FLOAT_EQ(inside.position.x, 51.9f) << "never tested inside 51.96";
}

TEST_F(CollisionTest, ABoardCrossedBetweenFramesIsCaught)
{
    // A thin board across x = 56, from z -10 to 10 and y 0 to 1.
    static const Vector4 verts[4] = {P(56, 0, -10), P(56, 1, -10), P(56, 0, 10), P(56, 1, 10)};
    // The indices form a strip of two triangles sharing the edge from vertex 1 to vertex 2. At z =
    // -5 the first one reaches up to 0.75, so the ball at height 0.5 goes through that one.
    static const uint16_t strip[4] = {0, 1, 2, 3};
    StadiumCollisionModel board{P(55.9f, 0, -10), P(56.1f, 1, 10), verts, 4, strip, 4};
    Stadium_SetCollisionModels(&board, 1, nullptr);
    // Both ends of the move lie outside the model's box (55.9 to 56.1), so a test of the end
    // position alone would let the ball through. The speed 2 comes back as 2 x 0.3 = 0.6.
    BallState b = Moving(P(55.0f, 0.5f, -5.0f), P(57.0f, 0.5f, -5.0f));
    StadiumCollision_Test(&b);
    EXPECT_TRUE(StadiumCollision_WasHit());
    EXPECT_LT(b.position.x, 56.0f);
    EXPECT_NEAR(b.velocity.x, -0.6f, 1e-4f) << "restitution 0.3";
}

TEST_F(CollisionTest, PointsArePushedOutOfOverlappingBoxesInTurn)
{
    // These models have a box but no triangles, which is enough for pushing points out.
    const StadiumCollisionModel boxes[2] = {
        {P(60, 0, -5), P(70, 5, 5), nullptr, 0, nullptr, 0},
        {P(55, 0, -20), P(60.5f, 5, 20), nullptr, 0, nullptr, 0},
    };
    Stadium_SetCollisionModels(boxes, 2, nullptr);
    Vector4 p = P(60.5f, 0, 0);
    // With the margin of 0.3, the first box sends x from 60.5 to 60 - 0.3 = 59.7. That is inside
    // the second box, whose nearest face sends it to 60.5 + 0.3 = 60.8. The boxes are taken once,
    // in the order registered: 60.8 is within the first box again and stays there.
    StadiumCollision_PushOutPoint(&p, 0.3f);
    // Out of the first box's near x face, into the second, then out of its max x face.
    EXPECT_FLOAT_EQ(p.x, 60.8f);
}

TEST_F(CollisionTest, TheOutsideFlagFollowsTheOuterBox)
{
    // The outer box is passed apart from the list of models, which stays empty here.
    const StadiumCollisionModel outer{P(-60, 0, -40), P(60, 20, 40), nullptr, 0, nullptr, 0};
    Stadium_SetCollisionModels(nullptr, 0, &outer);
    BallState out = Moving(P(59.0f, 1.0f, 0.0f), P(61.0f, 1.0f, 0.0f));
    StadiumCollision_Test(&out);
    EXPECT_TRUE(StadiumCollision_IsBallOutside());
    // The flag outlives the ball that set it, so a ball back in the middle must clear it.
    BallState back = Moving(P(0, 1, 0), P(1, 1, 0));
    StadiumCollision_Test(&back);
    EXPECT_FALSE(StadiumCollision_IsBallOutside());
}

// ---- men ----------------------------------------------------------------------------

TEST_F(CollisionTest, EnabledSwitchTakesKindOneOnly)
{
    EXPECT_EQ(MenCollision_SetEnabled(1, 1), 0);
    EXPECT_TRUE(MenCollision_IsEnabled());
    // Another kind is refused with 2 and its value ignored: the switch stays on although 0 was
    // passed.
    EXPECT_EQ(MenCollision_SetEnabled(3, 0), 2);
    EXPECT_TRUE(MenCollision_IsEnabled());
    // Init turns the switch off, so a test that needs the men's collisions must enable them after
    // it.
    MenCollision_Init();
    EXPECT_FALSE(MenCollision_IsEnabled());
}

} // namespace

#include "game/match/Footballer.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGrid.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"
#include "game/characters/Man.h"
#include "game/loop/HandlerLists.h"
#include "game/match/SetPieceState.h"

#include <cstring>
#include <utility>

namespace {

// Tests of men against the goals, the stands and each other, on a full scene of two teams. SetUp
// parks all 22 men in two rows, 3 m apart, and sets phase 3, in which men are kept out of the
// stands; a test then moves just the men it is about.
class MenBoundsTest : public ::testing::Test {
protected:
    ActionScene scene;

    void SetUp() override
    {
        FloorHooks_Install();
        Stadium_SetCollisionModels(nullptr, 0, nullptr);
        MatchEntities_BuildActiveList();
        MatchPhase_SetState(3);
        MenCollision_Init();
        // Everyone else well away from the goal mouths and each other.
        for (int team = 0; team < 2; ++team)
            for (int slot = 0; slot < 11; ++slot) Park(ActionScene::Man(team, slot), -40.0f + 3.0f * slot, team ? 20.0f : -20.0f);
    }

    // The previous position is set as well, so the man counts as not having moved.
    // MenCollision_PushApart decides by that movement who gives way.
    static void Park(Footballer *f, float x, float z)
    {
        Vector4 p = P(x, 0, z);
        Footballer_SetPosition(f, &p);
        f->previousPosition = p;
    }
};

TEST_F(MenBoundsTest, MenStayOutOfPostsAndNets)
{
    Footballer *f = ActionScene::Man(0, 5);
    struct Case {
        const char *what;
        Vector4 at;
        float expectX, expectZ; // NAN: unchanged
    };
    const Case cases[] = {
        {"against the post from outside", P(52.4f, 0, 3.5f), NAN, NAN},
        {"inside the net by its side", P(53.0f, 0, 3.6f), 52.95f, 3.42f},
        {"outside the net by its side", P(53.0f, 0, 3.9f), 52.95f, 4.02f},
        {"inside by the back", P(54.3f, 0, 0.0f), 54.195f, 0.0f},
        {"outside by the back", P(54.6f, 0, 0.0f), 54.795f, 0.0f},
        {"on the pitch", P(40.0f, 0, 3.6f), 40.0f, 3.6f},
    };
    // The side a man starts on decides where he goes. The net's side is at 3.72: from 3.6 he is
    // put at 3.42 and from 3.9 at 4.02, 0.3 to either side. At the back, 54.3 goes to 54.195 and
    // 54.6 to 54.795, again 0.3 to either side of one plane.
    for (const Case &c : cases) {
        Park(f, c.at.x, c.at.z);
        MenCollision_KeepInBounds();
        // NAN marks the post case. A post pushes straight away from its centre, so the check is
        // the distance: he starts 0.22 from it and must end 0.36 away.
        if (std::isnan(c.expectX)) {
            const float dx = f->position.x - 52.4f, dz = f->position.z - 3.72f;
            EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 0.36f, 1e-4f) << c.what;
            continue;
        }
        EXPECT_NEAR(f->position.x, c.expectX, 1e-4f) << c.what;
        EXPECT_NEAR(f->position.z, c.expectZ, 1e-4f) << c.what;
    }
}

TEST_F(MenBoundsTest, MenBeyondTheLinesLeaveTheStandsExceptAtRestarts)
{
    const StadiumCollisionModel stand{P(-60, 0, 36), P(60, 10, 45), nullptr, 0, nullptr, 0};
    Stadium_SetCollisionModels(&stand, 1, nullptr);
    Footballer *f = ActionScene::Man(1, 4);
    Park(f, 10.0f, 36.5f);
    MatchPhase_SetState(2);
    MenCollision_KeepInBounds();
    EXPECT_FLOAT_EQ(f->position.z, 36.5f) << "at a restart men may stand anywhere";
    MatchPhase_SetState(3);
    MenCollision_KeepInBounds();
    // He was half a metre into the stand, and its front face at z = 36 is the nearest way out: 36
    // - 0.3 = 35.7.
    EXPECT_FLOAT_EQ(f->position.z, 35.7f);
    Stadium_SetCollisionModels(nullptr, 0, nullptr);
}

TEST_F(MenBoundsTest, TheOneWhoMovedLessYieldsAndTheHolderNever)
{
    Footballer *a = ActionScene::Man(0, 6), *b = ActionScene::Man(1, 6);
    // a runs into b, who stands still.
    auto collide = [&]() {
        // `a` has moved 0.8 this frame and ends 0.2 from `b`, who has moved 0. The contact marks
        // are cleared so that the ones checked later come from this pass, and the grid is brought
        // up to date once both men are in place.
        a->previousPosition = P(9.0f, 0, 0);
        Vector4 pa = P(9.8f, 0, 0);
        Footballer_SetPosition(a, &pa);
        Park(b, 10.0f, 0.0f);
        Footballer_SetCollisionContact(a, 0);
        Footballer_SetCollisionContact(b, 0);
        PitchGrid_Update();
        MenCollision_PushApart();
    };
    collide();
    // The run is along x but the push shows in z: the man who yields is moved aside, and the
    // runner's own line stays at z = 0.
    EXPECT_NE(b->position.z, 0.0f) << "the plain man who moved less is pushed aside";
    EXPECT_FLOAT_EQ(a->position.z, 0.0f);
    EXPECT_TRUE(Footballer_GetCollisionContact(a) && Footballer_GetCollisionContact(b));

    // Holding the ball outweighs the movement rule. The collision is the same, but now `a` has to
    // give way although he moved more.
    Possession_GiveBallTo(b);
    collide();
    EXPECT_FLOAT_EQ(b->position.x, 10.0f) << "the holder keeps his place";
    EXPECT_FLOAT_EQ(b->position.z, 0.0f);
    EXPECT_NE(a->position.z, 0.0f);
}

TEST_F(MenBoundsTest, ASlowBallLeavesABodyAtTheLeastDeflectionSpeed)
{
    BallState *ball = ActionScene::Ball();
    const float r = Ball_GetRadius();
    ball->referencePosition = P(9.5f, 0.3f, 0);
    ball->position = P(9.53f, 0.3f, 0);
    ball->velocity = Vector4{0.03f, 0, 0, 0};
    // The contact is filled in by hand to test the deflection on its own. The ball goes from 9.5
    // to 9.53 and touches at 9.52, hence t = 0.66.
    BodyContact c{};
    c.centre = P(9.52f, 0.3f, 0);
    c.point = P(9.52f + r, 0.3f, 0);
    c.normal = Vector4{1, 0, 0, 0};
    c.t = 0.66f;
    MenCollision_DeflectBall(ball, ActionScene::Man(1, 6), &c);
    // The speed of 0.03 is first raised to the least deflection speed, 0.07 / 1.4 = 0.05 times the
    // frame scale, then reversed and scaled by 0.2. Without the raise the result would be -0.006.
    EXPECT_NEAR(ball->velocity.x, -0.07f * FrameTiming_GetFrameScale() / 1.4f * 0.2f, 1e-5f);
    EXPECT_TRUE(MatchEntities_GetKickRecord(0)->contactFlag);
}

// ---- the ball against a posed body through the match's frame -------------------

// A standing keeper's body: a 44-bone skeleton in a body model that his Man
// wears, posed by the Man's own pose in model space (centimetres, as the
// animation poses the bodies the match loads; legs spread along x, feet
// forward along +z). The match's placement scales it to metres.
class BodyTickTest : public MenBoundsTest {
protected:
    // Set when this fixture opened the skeleton and model pools itself; TearDown closes them only
    // then and otherwise leaves them to whoever did.
    bool ownPools = false;
    SkeletonRecord *skeleton = nullptr;
    std::vector<Matrix> pose = std::vector<Matrix>(44);
    // The bodies handed out by Dress with the men wearing them, so that TearDown can take them off
    // and destroy them.
    std::vector<std::pair<::Man *, SmodelRecord *>> worn;

    void SetUp() override
    {
        MenBoundsTest::SetUp();
        if (!Smodel_IsInitialised()) {
            ASSERT_EQ(Skeleton_Init(nullptr), 0);
            ASSERT_EQ(Smodel_Init(nullptr), 0);
            ownPools = true;
        }
        skeleton = Skeleton_Create(44);
        ASSERT_NE(skeleton, nullptr);
        struct Joint {
            int bone;
            float x, y, z;
        };
        const Joint joints[] = {
            {0, 0, 0.95f, 0},     {3, 0, 1.45f, 0},     {4, 0, 1.5f, 0},      {5, 0, 1.7f, 0},
            // Arms out level with the shoulders.
            {9, 0.3f, 1.45f, 0},  {10, 0.55f, 1.45f, 0}, {11, 0.75f, 1.5f, 0}, {17, 0.85f, 1.55f, 0},
            {23, -0.3f, 1.45f, 0}, {24, -0.55f, 1.45f, 0}, {25, -0.75f, 1.5f, 0}, {31, -0.85f, 1.55f, 0},
            // Hip, knee, ankle, toe: upright shins 0.7 m apart.
            {36, 0.15f, 0.9f, 0}, {37, 0.35f, 0.5f, 0},  {38, 0.35f, 0.1f, 0},  {39, 0.35f, 0.1f, 0.2f},
            {40, -0.15f, 0.9f, 0}, {41, -0.35f, 0.5f, 0}, {42, -0.35f, 0.1f, 0}, {43, -0.35f, 0.1f, 0.2f},
        };
        // Bones not listed above stay at 95 cm, the height of joint 0, with no rotation. The
        // listed ones are written in metres and turned into centimetres below.
        for (Matrix &m : pose) {
            MathFunctions_MatrixIdentity(&m);
            m.m[13] = 95.0f;
        }
        for (const Joint &j : joints) {
            pose[j.bone].m[12] = j.x * 100.0f;
            pose[j.bone].m[13] = j.y * 100.0f;
            pose[j.bone].m[14] = j.z * 100.0f;
        }
        // This has to follow the base SetUp, whose MenCollision_Init switches the collisions off.
        MenCollision_SetEnabled(1, 1);
    }
    void TearDown() override
    {
        // The body is taken off the man before it is destroyed, so he is not left pointing at it.
        // The bodies hold references to the skeleton, so they go before it, and the pools go last.
        for (auto &w : worn) {
            w.first->bodies[0] = nullptr;
            Smodel_Destroy(w.second);
        }
        if (skeleton) Skeleton_Release(skeleton);
        if (ownPools) {
            Smodel_DeInit();
            Skeleton_DeInit();
        }
    }

    // The man at (x, z) facing `facing`, 1.85 m tall, wearing the body in his
    // pose; the body is left at the origin and unposed: the match's
    // placement step must put it on him.
    void Dress(Footballer *f, float x, float z, float facing)
    {
        // The position is kept in two places, the footballer and his Man. Park sets the first and
        // Man_SetPosition the second, and they must agree.
        Park(f, x, z);
        ::Man *man = Footballer_GetMan(f);
        // A failed ASSERT in a helper leaves the helper but not the test, which would carry on
        // with an undressed man.
        ASSERT_NE(man, nullptr);
        SmodelRecord *body = Smodel_Create();
        ASSERT_NE(body, nullptr);
        Smodel_SetSkeleton(body, skeleton); // takes its own reference
        man->bodies[0] = body;
        worn.push_back({man, body});
        Man_SetPosition(man, x, 0, z);
        Man_SetFacing(man, 0, facing, 0, 0);
        Man_SetHeight(man, 1.85f);
        for (int i = 0; i < 44; ++i) man->pose[i] = pose[(size_t)i];
        ASSERT_EQ(Man_GetBodyModel(man), body);
    }

    // Runs the steps of a match handler list in order, skipping those whose condition is false.
    // With `only`, just the steps of that name run; if none has it, nothing runs and no error is
    // raised. `before` is filled just ahead of the men's ball test, after earlier steps have
    // already changed the ball, and stays untouched if that step is skipped.
    static void Run(int list, const char *only = nullptr, BallState *before = nullptr)
    {
        const HandlerFrameList l = HandlerLists_Frame(list);
        for (int i = 0; i < l.count; ++i) {
            const HandlerFrameStep &step = l.steps[i];
            if (only && strcmp(step.name, only)) continue;
            if (step.when && !step.when()) continue;
            if (before && !strcmp(step.name, "MenCollision_TestBall")) *before = *MatchEntities_GetBall();
            step.run();
        }
    }
    // One match frame for the ball: the men's placement and grid steps, then
    // the ball's whole list; `before` takes the ball as the men's test meets it.
    static void Frame(BallState *before)
    {
        Run(HANDLER_LIST_MEN, "Man_UpdateAllDetail");
        Run(HANDLER_LIST_MEN, "PitchGrid_Update");
        Run(HANDLER_LIST_BALL, nullptr, before);
    }
};

// Well away from the goals at 52.4 and from the parked men, so the ball meets nobody else.
constexpr float kKeeperX = 40.0f, kKeeperZ = 0.0f;

TEST_F(BodyTickTest, ABallDrivenAtTheKeeperReboundsOffHisBody)
{
    Footballer *keeper = ActionScene::Man(1, 0);
    Dress(keeper, kKeeperX, kKeeperZ, 0.0f);
    const float r = Ball_GetRadius();
    // The same least speed as 0.07 / 1.4 in the test of the deflection alone.
    const float least = 0.05f * FrameTiming_GetFrameScale();
    struct Case {
        const char *what;
        float fromZ, speed; // along -z at chest height, from in front of him
    } cases[] = {
        {"a firm shot at his chest", 0.7f, 0.5f},
        {"a slow ball raised to the least deflection speed", 0.2f + r + 0.02f, 0.03f},
    };
    // Both balls reach him within one frame. The firm one goes from 0.7 to about 0.2, and the slow
    // one starts 0.02 outside the chest's reach of 0.2 + r and moves 0.03.
    for (const Case &c : cases) {
        ActionScene::LaunchBall(P(kKeeperX, 1.15f, kKeeperZ + c.fromZ), Vector4{0, 0, -c.speed, 0});
        BallState before{};
        Frame(&before);
        ASSERT_EQ(MenCollision_GetBallHitState(), 1) << c.what;
        EXPECT_EQ(MenCollision_GetBallHitMan().team, 1);
        EXPECT_EQ(MenCollision_GetBallHitMan().slot, 0);
        // The torso's side faces the ball along z: its velocity is raised to
        // the least speed when slower, the z part reversed and scaled by 0.2,
        // the rest kept.
        Vector4 v = before.velocity;
        // The speed is taken from the snapshot and not from the launch, since the ball's own step
        // has already acted on it this frame.
        const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        const float raise = speed < least ? least / speed : 1.0f;
        const BallState *ball = ActionScene::Ball();
        EXPECT_NEAR(ball->velocity.z, -0.2f * v.z * raise, 1e-5f) << c.what;
        EXPECT_GT(ball->velocity.z, 0.0f) << c.what;
        EXPECT_NEAR(ball->velocity.x, 0.0f, 1e-5f) << c.what;
        // A rising ball leaves the body at no more than 0.1 times the frame scale upwards; a
        // falling one keeps its y, raised like the rest.
        EXPECT_NEAR(ball->velocity.y, std::fmin(v.y * raise, 0.1f * FrameTiming_GetFrameScale()), 1e-5f) << c.what;
        // Left in front of him, never inside: the chest capsule is 0.2 thick.
        EXPECT_GE(ball->position.z, kKeeperZ + 0.2f + r - 1e-4f) << c.what;
        EXPECT_TRUE(MatchEntities_GetKickRecord(0)->contactFlag) << c.what;
    }
}

TEST_F(BodyTickTest, WhoDeflectsTheBallInOpenPlayAndAtFreeKicks)
{
    Footballer *outfield = ActionScene::Man(1, 5);
    Dress(outfield, kKeeperX, kKeeperZ, 0.0f);
    struct Case {
        const char *what;
        int32_t restart;
        bool deflected;
    } cases[] = {
        {"an outfield man in open play only touches it", RESTART_NONE, false},
        {"an outfield man at a free kick just taken deflects it", RESTART_FREE_KICK, true},
    };
    for (const Case &c : cases) {
        SetPieceState_SetRestartType(c.restart);
        ActionScene::LaunchBall(P(kKeeperX, 1.15f, kKeeperZ + 0.7f), Vector4{0, 0, -0.5f, 0});
        BallState before{};
        Frame(&before);
        // The hit is recorded in both cases, so the hit state alone does not say that the ball was
        // deflected.
        ASSERT_EQ(MenCollision_GetBallHitState(), 1) << c.what;
        EXPECT_EQ(MenCollision_GetBallHitMan().slot, 5) << c.what;
        const BallState *ball = ActionScene::Ball();
        if (c.deflected) {
            EXPECT_NEAR(ball->velocity.z, -0.2f * before.velocity.z, 1e-5f) << c.what;
            // The deflection uses up the free kick: the restart type goes back to none, so the
            // next outfield man only touches the ball.
            EXPECT_EQ(SetPieceState_GetRestartType(), RESTART_NONE) << c.what;
        } else {
            EXPECT_FLOAT_EQ(ball->velocity.z, before.velocity.z) << c.what;
        }
    }
    SetPieceState_SetRestartType(RESTART_NONE);
}

TEST_F(BodyTickTest, ABallBetweenHisLimbsPassesAndHisTurnIsFollowed)
{
    Footballer *keeper = ActionScene::Man(1, 0);
    // Legs spread across the ball's path: it goes through between the shins.
    // Turned a quarter, the same legs lie along its path and one is struck.
    struct Case {
        const char *what;
        float facing;
        bool struck;
    } cases[] = {
        {"between the shins", 0.0f, false},
        {"turned side-on", 1.5707964f, true},
    };
    // The shins stand 0.35 to either side of the ball's line, so it passes between them at height
    // 0.3. A quarter turn (pi / 2) puts them one behind the other on that line.
    for (const Case &c : cases) {
        Dress(keeper, kKeeperX, kKeeperZ, c.facing);
        ActionScene::LaunchBall(P(kKeeperX, 0.3f, kKeeperZ + 1.2f), Vector4{0, 0, -0.3f, 0});
        int hits = 0;
        // From 1.2 in front to 1.0 behind is 2.2 m, about 8 frames at 0.3, so 10 leave room for
        // the slowing.
        for (int frame = 0; frame < 10 && ActionScene::Ball()->position.z > kKeeperZ - 1.0f; ++frame) {
            BallState before{};
            Frame(&before);
            hits += MenCollision_GetBallHitState();
            if (MenCollision_GetBallHitState()) break;
        }
        EXPECT_EQ(hits > 0, c.struck) << c.what;
        if (c.struck) {
            EXPECT_GT(ActionScene::Ball()->velocity.z, 0.0f) << c.what << ": sent back";
        } else {
            EXPECT_LT(ActionScene::Ball()->position.z, kKeeperZ - 1.0f) << c.what << ": through and out behind him";
            EXPECT_LT(ActionScene::Ball()->velocity.z, 0.0f) << c.what;
        }
        // The body is taken off and dropped from the list before the next case dresses the same
        // man again; left in the list, it would be destroyed a second time in TearDown.
        worn.back().first->bodies[0] = nullptr;
        Smodel_Destroy(worn.back().second);
        worn.pop_back();
    }
}

} // namespace

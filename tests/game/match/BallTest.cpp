// The ball record and its physics step: constants from the frame time and
// the tweaks, placing, kicking, bouncing, spinning and rolling.
#include "game/actions/BallContact.h"
#include "game/match/Ball.h"
#include "game/match/BallParams.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/common/Tweak.h"
#include "game/shell/FloorHooks.h"
#include "game/shell/GameHooks.h"
#include "tests/Core/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

class BallTest : public ::testing::Test {
protected:
    float r = 0.0f;

    void SetUp() override
    {
        FloorHooks_Install();
        MathTest_Start();
        Tweak_ResetValues();
        FrameTiming_Init();
        Ball_ComputePhysicsConstants();
        BallParams_Reset();
        *Replay_GetBallContactRecord() = ReplayBallContact{};
        r = Ball_GetRadius();
    }
    void TearDown() override
    {
        Tweak_ResetValues();
        TestEngine_Stop();
    }

    // A fresh ball at (x, y, z).
    BallState MakeBall(float x, float y, float z)
    {
        BallState b{};
        Vector4 p = {x, y, z, 1.0f};
        Ball_Reset(&b, &p);
        return b;
    }
    // A ball rolling along +x at the given speed per frame.
    BallState Rolling(float speed)
    {
        BallState b = MakeBall(0, r, 0);
        b.atRest = 0;
        b.onGround = 1;
        b.velocity = Vector4{speed, 0, 0, 0};
        return b;
    }
};

TEST_F(BallTest, PhysicsConstantsScaleWithFrameTimeAndTweaks)
{
    // F = dt x ball speed / 1.4: 0.6 at the standard tick, 0.3 at half speed,
    // 1.2 with ball speed 60. The values worked out by hand for each F.
    const struct {
        int gameSpeed;
        float ballSpeed, air;
        float f, rollOver, dragSlow, topspinDecay, spinScale, topspinFloor, dragThreshold, dragFast, gripLimit;
    } cases[] = {
        {100, 30.0f, 0.0057f, 0.6f, 0.0228f, 0.0095f, 0.997f, 60.0f, 0.00006f, 0.1002f, 0.036666667f, 0.1962f},
        {50, 30.0f, 0.0057f, 0.3f, 0.0114f, 0.019f, 0.9985f, 30.0f, 0.00003f, 0.0501f, 0.073333333f, 0.0981f},
        {100, 60.0f, 0.0057f, 1.2f, 0.0456f, 0.00475f, 0.994f, 120.0f, 0.00012f, 0.2004f, 0.018333333f, 0.3924f},
        {100, 30.0f, 0.012f, 0.6f, 0.0228f, 0.02f, 0.997f, 60.0f, 0.00006f, 0.1002f, 0.036666667f, 0.1962f},
    };
    // Within a few float roundings of the hand-worked value.
    auto near = [](float got, float want) { return std::fabs(got - want) <= std::fabs(want) * 2e-6f; };
    for (const auto &c : cases) {
        FrameTiming_SetGameSpeed(c.gameSpeed);
        g_tweak.ballSpeed = c.ballSpeed;
        g_tweak.airResistance = c.air;
        EXPECT_EQ(Ball_ComputePhysicsConstants(), 1);
        const BallPhysicsConstants *k = Ball_GetPhysicsConstants();
        SCOPED_TRACE(c.f);
        EXPECT_FLOAT_EQ(k->stopFactor, 0.23f);
        EXPECT_PRED2(near, k->rollOverSpeed, c.rollOver);
        EXPECT_PRED2(near, k->dragSlow, c.dragSlow);
        EXPECT_PRED2(near, k->topspinDecay, c.topspinDecay);
        EXPECT_PRED2(near, k->spinScale, c.spinScale);
        EXPECT_FLOAT_EQ(k->sidespinScale, 100.0f);
        EXPECT_PRED2(near, k->kickSpinFactor, c.f);
        EXPECT_PRED2(near, k->topspinFloor, c.topspinFloor);
        EXPECT_PRED2(near, k->dragThreshold, c.dragThreshold);
        EXPECT_PRED2(near, k->dragFast, c.dragFast);
        EXPECT_PRED2(near, k->gripLimit, c.gripLimit);
        EXPECT_FLOAT_EQ(k->spinShare, 0.4f);
        EXPECT_EQ(Ball_GetPhysicsSwitches()->drag, 1);
    }
    // The tweaks' own defaults give the standard tick's values.
    FrameTiming_SetGameSpeed(100);
    Tweak_ResetValues();
    Ball_ComputePhysicsConstants();
    const BallPhysicsConstants *k = Ball_GetPhysicsConstants();
    EXPECT_NEAR(k->rollOverSpeed, 0.0228f, 1e-7f);
    EXPECT_NEAR(k->dragSlow, 0.0095f, 1e-7f);
    EXPECT_NEAR(k->dragThreshold, 0.1002f, 1e-7f);
    EXPECT_NEAR(k->dragFast, 0.0366667f, 1e-6f);
    EXPECT_NEAR(k->gripLimit, 0.1962f, 1e-7f);
    EXPECT_NEAR(Gravity_GetPerFrame(), 0.004136f, 1e-8f);
}

TEST_F(BallTest, ParameterSetFollowsTheSurfaceTweaks)
{
    EXPECT_FLOAT_EQ(BallParams_GetBounce(0), 0.55f);
    EXPECT_NEAR(BallParams_GetFriction(0), 0.0238f, 1e-7f);
    EXPECT_NEAR(BallParams_GetFriction2(0), 0.014f, 1e-7f);
    EXPECT_FLOAT_EQ(BallParams_GetBounceFriction(0), 0.04f);
    EXPECT_FLOAT_EQ(BallParams_GetSpinLoss(0), 0.9f);
    EXPECT_FLOAT_EQ(BallParams_GetSpinGrip(0), 0.95f);
    EXPECT_EQ(BallParams_GetCurrentSet(nullptr), 0);

    // The surface items' change callback rebuilds the set; the grip item
    // triggers it but the grip stays.
    GameHooks_Install();
    g_tweak.surfaceBallBounce = 0.7f;
    g_tweak.surfaceBallFriction = 0.02f;
    g_tweak.surfaceBallGrip = 0.5f;
    TweakMenu_Reset();
    TweakMenu_RegisterAll();
    TweakItem *item = Tweak_FindItem("Surface_Ball_Bounce");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->callback, nullptr);
    item->callback();
    EXPECT_FLOAT_EQ(BallParams_GetBounce(0), 0.7f);
    EXPECT_NEAR(BallParams_GetFriction(0), 0.028f, 1e-7f);
    EXPECT_FLOAT_EQ(BallParams_GetSpinGrip(0), 0.95f);
    TweakItem *grip = Tweak_FindItem("Surface_Ball_Grip");
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->callback, item->callback);
    TweakMenu_Reset();
    TweakMenu_ClearRegistered();

    // Only one set exists: another index reads and writes it.
    BallParams_Select(3);
    EXPECT_EQ(BallParams_GetCurrentSet(nullptr), 3);
    EXPECT_FLOAT_EQ(BallParams_GetBounce(3), 0.7f);
    BallParams_SetFriction2(0, 0.02f);
    EXPECT_NEAR(BallParams_GetFriction2(0), 0.028f, 1e-7f);
    BallParams_Reset();
    EXPECT_EQ(BallParams_GetCurrentSet(nullptr), 0);
}

TEST_F(BallTest, PlacingNearKeepsTheSweepOriginAndFarMovesIt)
{
    const struct {
        float dx;
        bool moves;
    } cases[] = {{0.9f, false}, {1.0f, true}, {-3.0f, true}};
    for (const auto &c : cases) {
        BallState b = MakeBall(10, r, 5);
        b.velocity = Vector4{1, 2, 3, 1};
        b.onGround = 1;
        b.sidespin = b.topspin = 0.3f;
        Vector4 to = {10 + c.dx, 2.0f, 5, 7.0f};
        Ball_Place(&b, &to);
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(b.position.x, 10 + c.dx);
        EXPECT_EQ(b.position.y, 2.0f);
        EXPECT_EQ(b.position.w, 1.0f); // w untouched
        EXPECT_EQ(b.previousPosition.x, c.moves ? 10 + c.dx : 10.0f);
        EXPECT_EQ(b.referencePosition.x, c.moves ? 10 + c.dx : 10.0f);
        EXPECT_EQ(b.velocity.w, 0.0f);
        EXPECT_EQ(b.velocity.x, 0.0f);
        EXPECT_EQ(b.sidespin, 0.0f);
        EXPECT_EQ(b.topspin, 0.0f);
        EXPECT_EQ(b.atRest, 1);
        EXPECT_EQ(b.onGround, 1); // left as it was
    }
}

TEST_F(BallTest, KickVelocityFromPowerElevationAndDirection)
{
    // Velocity (p cos e cos d, p sin e, p cos e sin d) with p = 0.028 s x
    // power, worked out by hand for each kick.
    const struct {
        float power, elevation, direction;
        float vx, vy, vz;
    } cases[] = {
        {20, 0, 0, 0.56f, 0.0f, 0.0f},
        {20, 0.5f, 0, 0.491446f, 0.268478f, 0.0f},
        {30, 0.3f, kPi / 2, 0.0f, 0.248237f, 0.802483f},
        {15, 0.1f, -2.5f, -0.334799f, 0.041930f, -0.250103f},
        {40, 1.2f, 3.0f, -0.401779f, 1.043884f, 0.057272f},
    };
    for (const auto &c : cases) {
        BallState b = MakeBall(1, r, 2);
        KickParams k = {c.power, c.elevation, c.direction, 0.01f, -0.004f, 0};
        Ball_Kick(&b, &k);
        SCOPED_TRACE(c.direction);
        EXPECT_NEAR(b.velocity.x, c.vx, 2e-6f);
        EXPECT_NEAR(b.velocity.y, c.vy, 2e-6f);
        EXPECT_NEAR(b.velocity.z, c.vz, 2e-6f);
        EXPECT_EQ(b.velocity.w, 1.0f);
        EXPECT_FLOAT_EQ(b.sidespin, 0.006f);   // F = 0.6 times the kick's 0.01
        EXPECT_FLOAT_EQ(b.topspin, -0.0024f);  // and its -0.004
        EXPECT_EQ(b.onGround, 0);
        EXPECT_EQ(b.atRest, 0);
        EXPECT_EQ(b.kickedThisStep, 1);
        EXPECT_EQ(b.justKicked, 1);
        EXPECT_EQ(b.motionChanged, 1);
        EXPECT_EQ(b.bouncedSinceKick, 0);
        EXPECT_EQ(b.kickStartPosition.x, 1.0f);
        EXPECT_EQ(MatchStats_GetLastKick()->power, c.power);
    }
}

TEST_F(BallTest, GroundKickRollsAtOnceAndATinyOneStopsThere)
{
    BallState b = MakeBall(0, 0.5f, 0);
    KickParams k = {20, 0, 0, 0, 0, 1};
    Ball_Kick(&b, &k);
    EXPECT_EQ(b.onGround, 1);
    EXPECT_EQ(b.position.y, r);
    EXPECT_NEAR(b.velocity.x, 0.546672f, 1e-6f); // one friction step (0.0238) already
    EXPECT_FLOAT_EQ(b.rollingSpin, -b.speed / r);
    EXPECT_EQ(b.atRest, 0);

    // 0.005 per frame: friction x 0.23 = 0.0055 exceeds it.
    BallState t = MakeBall(0, r, 0);
    KickParams tiny = {0.005f / 0.028f, 0, 0, 0, 0, 1};
    Ball_Kick(&t, &tiny);
    EXPECT_EQ(t.atRest, 1);
    EXPECT_EQ(t.velocity.x, 0.0f);
    EXPECT_EQ(t.velocity.w, 0.0f);
}

TEST_F(BallTest, RollingBallSlowsWithoutGravityOrDragThenRests)
{
    BallState b = Rolling(0.3f);
    b.sidespin = 0.01f;
    int steps = 0;
    float speedBefore = 0.3f;
    while (!b.atRest && steps < 1000) {
        Ball_Update(&b);
        ++steps;
        EXPECT_EQ(b.position.y, r);
        EXPECT_EQ(b.velocity.y, 0.0f);
        EXPECT_EQ(b.bouncedThisStep, 0);
        // Rolling spin from the speed at the start of the step.
        EXPECT_FLOAT_EQ(b.rollingSpin, -b.speed / r);
        if (!b.atRest) {
            EXPECT_NEAR(std::sqrt(b.velocity.x * b.velocity.x + b.velocity.z * b.velocity.z),
                        speedBefore * (1 - 0.0238f), 1e-6f);
        }
        speedBefore = std::sqrt(b.velocity.x * b.velocity.x + b.velocity.z * b.velocity.z);
    }
    ASSERT_EQ(b.atRest, 1);
    EXPECT_LT(b.speed, 0.005474f); // it stopped at the first speed below the stop line (friction x 0.23)
    EXPECT_NE(b.position.z, 0.0f);       // the sidespin curled it
    // At rest it stays put.
    Vector4 here = b.position;
    Ball_Update(&b);
    EXPECT_TRUE(MathFunctions_Vector4Equal(&here, &b.position));
}

TEST_F(BallTest, SecondFrictionForOtherTouchModes)
{
    BallState a = Rolling(0.3f), c = Rolling(0.3f);
    c.touchMode = 2;
    Ball_StepFrame(&a);
    Ball_StepFrame(&c);
    EXPECT_NEAR(a.velocity.x, 0.29286f, 1e-6f); // friction 0.0238
    EXPECT_NEAR(c.velocity.x, 0.2958f, 1e-6f);  // friction 0.014
}

TEST_F(BallTest, DroppedBallBouncesWithTheRestitutionThenRolls)
{
    BallState b = MakeBall(0, r + 1.0f, 0);
    b.atRest = 0;
    int bounces = 0;
    float lastImpact = 0;
    for (int i = 0; i < 400 && !b.onGround; ++i) {
        float vyBefore = b.velocity.y;
        Ball_Update(&b);
        EXPECT_GE(b.position.y, r);
        if (b.bouncedThisStep) {
            ++bounces;
            EXPECT_EQ(b.bouncedSinceKick, 1);
            EXPECT_GT(b.bounceFraction, 0.0f);
            EXPECT_LE(b.bounceFraction, 1.0f);
            if (bounces == 1) {
                // The impact speed comes back about 0.55 times, less the
                // gravity of the rest of the step.
                float impact = vyBefore - Gravity_GetPerFrame() * b.bounceFraction;
                EXPECT_NEAR(b.velocity.y, -0.55f * impact, 0.006f);
                EXPECT_GT(b.position.y, r);
                lastImpact = impact;
            }
        }
    }
    EXPECT_GE(bounces, 2);
    EXPECT_LT(lastImpact, 0.0f);
    EXPECT_EQ(b.onGround, 1);
    EXPECT_EQ(b.velocity.y, 0.0f);
    EXPECT_EQ(b.position.y, r);
    // The real ball's bounces go to the replay.
    EXPECT_EQ(Replay_GetBallContactRecord()->valid, 1);
    EXPECT_EQ(Replay_GetBallContactRecord()->flag, 1);
}

TEST_F(BallTest, SlowBounceEndsInRollingAndClearsTheSidespin)
{
    BallState b = MakeBall(0, r + 0.005f, 0);
    b.atRest = 0;
    b.velocity = Vector4{0.2f, -0.02f, 0, 0};
    b.sidespin = 0.05f;
    Ball_StepFrame(&b);
    EXPECT_EQ(b.bouncedThisStep, 1);
    EXPECT_EQ(b.onGround, 1);
    EXPECT_EQ(b.sidespin, 0.0f);
    EXPECT_EQ(b.velocity.y, 0.0f);
    EXPECT_EQ(b.position.y, r);
    EXPECT_FLOAT_EQ(b.rollingSpin, -b.speed / r);
}

TEST_F(BallTest, SidespinTurnsTheVelocityOnlyAboveItsThreshold)
{
    const struct {
        float spin;
        bool turns;
    } cases[] = {{1e-6f, false}, {-1e-6f, false}, {1.1e-6f, true}, {-1.1e-6f, true}, {0.02f, true}};
    for (const auto &c : cases) {
        BallState b = Rolling(0.5f);
        b.sidespin = c.spin;
        Ball_StepFrame(&b);
        SCOPED_TRACE(c.spin);
        EXPECT_EQ(b.velocity.z != 0.0f, c.turns);
        // Its own angle decreases by the spin.
        if (c.turns) {
            EXPECT_EQ(b.velocity.z < 0.0f, c.spin > 0.0f);
        }
    }
}

TEST_F(BallTest, BackspinThatReversesTheBallFlipsItsSign)
{
    const struct {
        float topspin;
        bool reverses;
    } cases[] = {{0.05f, true}, {-0.05f, false}, {0.0f, false}};
    for (const auto &c : cases) {
        BallState b = MakeBall(0, r + 0.05f, 0);
        b.atRest = 0;
        b.velocity = Vector4{0.05f, -0.3f, 0, 0};
        b.topspin = c.topspin;
        Ball_StepFrame(&b);
        SCOPED_TRACE(c.topspin);
        ASSERT_EQ(b.bouncedThisStep, 1);
        ASSERT_EQ(b.onGround, 0); // still bouncing
        EXPECT_EQ(b.velocity.x < 0.0f, c.reverses);
        if (c.reverses) {
            EXPECT_LT(b.topspin, 0.0f);
        }
        if (c.topspin < 0) {
            EXPECT_LT(b.topspin, 0.0f);
        }
    }
}

TEST_F(BallTest, SimulationCopiesWriteNoContactRecord)
{
    BallState b = MakeBall(0, r + 0.5f, 0);
    b.atRest = 0;
    BallState copy = b;
    Ball_SetNoEvents(&copy, 1);
    Ball_SetNoGuide(&copy, 1);
    for (int i = 0; i < 60; ++i) Ball_StepFrame(&copy);
    EXPECT_EQ(copy.bouncedSinceKick, 1);
    EXPECT_EQ(Replay_GetBallContactRecord()->valid, 0);
    for (int i = 0; i < 60; ++i) Ball_StepFrame(&b);
    EXPECT_EQ(Replay_GetBallContactRecord()->valid, 1);
}

TEST_F(BallTest, UpdateMovesTheFrameFlagsAndLeavesTheGroundWhenLifted)
{
    BallState b = MakeBall(0, r, 0);
    Vector4 v = {0.1f, 0.05f, 0, 0};
    Ball_SetVelocity(&b, &v);
    EXPECT_EQ(b.kickedThisStep, 1);
    Ball_Update(&b);
    EXPECT_EQ(b.justKicked, 1);
    EXPECT_EQ(b.kickedThisStep, 0);
    Ball_Update(&b);
    EXPECT_EQ(b.justKicked, 0);

    BallState g = Rolling(0.1f);
    g.position.y = r + 0.2f;
    Ball_Update(&g);
    EXPECT_EQ(g.onGround, 0);
    EXPECT_LT(g.velocity.y, 0.0f); // gravity again
}

TEST_F(BallTest, SmallAccessorsAndHelpers)
{
    BallState b = MakeBall(0, 1.0f, 0);
    EXPECT_EQ(Ball_IsAbove(&b, 1.0f), 0);
    EXPECT_EQ(Ball_IsAbove(&b, 0.999f), 1);

    const struct {
        float x, z;
        int on;
    } points[] = {{52.52f, 0, 1}, {52.53f, 0, 0}, {-52.52f, 34.86f, 1}, {0, 34.87f, 0}, {0, -34.8625f, 1}};
    for (const auto &p : points) {
        Vector4 v = {p.x, 0, p.z, 1};
        EXPECT_EQ(Ball_IsPointOnPitch(&v), p.on) << p.x << " " << p.z;
    }
    EXPECT_FLOAT_EQ(Ball_GetPitchMargin(), 0.06f);
    EXPECT_FLOAT_EQ(Ball_PerFrame(10.0f), 0.28f);
    EXPECT_FLOAT_EQ(Ball_PerSecond(0.28f), 10.0f);

    // The ball's own generator.
    EXPECT_EQ(Ball_Random(&b, 2), 0u);
    EXPECT_EQ(b.randomSeed, 1u);
    for (int i = 0; i < 5000; ++i) EXPECT_LT(Ball_Random(&b, 2048), 2048u);
    EXPECT_LT(b.randomSeed, 1u << 21);
}

TEST_F(BallTest, LerpTakesMotionFromBothAndTheRestFromTheSecond)
{
    BallState a = MakeBall(0, 1, 0), c = MakeBall(10, 3, 2);
    a.velocity = Vector4{1, 0, 0, 0};
    c.velocity = Vector4{3, 2, 0, 1};
    c.sidespin = 0.4f;
    c.netWord = 1;
    MathFunctions_MatrixRotationY(&c.orientation, 1.0f);
    BallState out;
    Ball_Lerp(&out, &a, &c, 0.0f);
    EXPECT_EQ(out.position.x, 0.0f);
    EXPECT_EQ(out.velocity.x, 1.0f);
    EXPECT_EQ(out.sidespin, 0.0f);
    EXPECT_EQ(out.netWord, 1);
    EXPECT_TRUE(MathFunctions_MatrixEqual(&out.orientation, &c.orientation));
    Ball_Lerp(&out, &a, &c, 0.5f);
    EXPECT_FLOAT_EQ(out.position.x, 5.0f);
    EXPECT_FLOAT_EQ(out.position.y, 2.0f);
    EXPECT_FLOAT_EQ(out.velocity.y, 1.0f);
    EXPECT_FLOAT_EQ(out.sidespin, 0.2f);
    // Into one of its inputs, and rolling when the result is on the ground.
    c.onGround = 1;
    Ball_Lerp(&c, &a, &c, 0.5f);
    EXPECT_FLOAT_EQ(c.position.x, 5.0f);
    EXPECT_EQ(c.position.y, r);
    EXPECT_EQ(c.velocity.y, 0.0f);
    EXPECT_EQ(c.sidespin, 0.0f);
}

TEST_F(BallTest, BounceTestKeepsEveryBounceWhole)
{
    BallState b = MakeBall(0, r, 0);
    Ball_ToggleBounceTest(&b);
    ASSERT_EQ(Ball_IsBounceTestOn(), 1);
    EXPECT_FLOAT_EQ(b.velocity.y, 0.1f);
    float top = 0;
    for (int i = 0; i < 300; ++i) {
        Ball_StepFrame(&b);
        if (i > 150 && b.position.y > top) top = b.position.y;
    }
    EXPECT_EQ(b.onGround, 0);
    // A throw at 0.1 per frame against gravity 0.004136 per frame rises
    // 1.209 m; bounce after bounce it keeps more than 80% of that (0.967 m).
    EXPECT_GT(top, r + 0.967f);
    Ball_ToggleBounceTest(&b);
    EXPECT_EQ(Ball_IsBounceTestOn(), 0);
}

// A headless scene at the tick's dt: the match ball is kicked with bend and
// dip through the ball-contact step, flies, bounces, rolls and comes to
// rest; its orientation stays a rotation.
TEST_F(BallTest, SceneKickBounceSpinRollAndRest)
{
    BallState *ball = MatchEntities_GetBall();
    KickRecord *record = MatchEntities_GetKickRecord(0);
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(record, nullptr);
    *ball = BallState{};
    *record = KickRecord{};
    Vector4 spot = {0, r, 0, 1};
    Ball_Reset(ball, &spot);
    ball->onGround = 1;
    KickParams k = {25.0f, 0.35f, 0.0f, 0.01f, -0.004f, 0};
    Ball_Kick(ball, &k);

    int firstBounce = -1, rolling = -1, frames = 0;
    float maxHeight = 0;
    for (; frames < 2000 && !ball->atRest; ++frames) {
        BallContact_Update(record, ball);
        EXPECT_EQ(ball->referencePosition.x, ball->previousPosition.x);
        if (ball->position.y > maxHeight) maxHeight = ball->position.y;
        if (ball->bouncedThisStep && firstBounce < 0) firstBounce = frames;
        if (ball->onGround && rolling < 0) rolling = frames;
    }
    EXPECT_EQ(ball->atRest, 1);
    EXPECT_GT(firstBounce, 10);
    EXPECT_GT(rolling, firstBounce);
    EXPECT_GT(maxHeight, 1.0f);
    EXPECT_GT(ball->position.x, 15.0f);
    EXPECT_LT(ball->position.z, -0.5f); // positive sidespin bends toward -z
    EXPECT_EQ(record->idleFrames, frames);
    for (int row = 0; row < 3; ++row) {
        const float *m = &ball->orientation.m[row * 4];
        EXPECT_NEAR(m[0] * m[0] + m[1] * m[1] + m[2] * m[2], 1.0f, 1e-5f);
    }
}

} // namespace

TEST_F(BallTest, ResetLeavesNothingOfThePreviousMatch)
{
    // A ball mid-flight from the last match: kicked, bounced, spinning, with
    // kick start and saved positions. A reset starts it afresh at the spot;
    // a simulation copy keeps its flags.
    BallState b = MakeBall(10, 3, -4);
    b.kickStartPosition = Vector4{7, 0, 7, 1};
    b.savedPosition = Vector4{5, 1, 5, 1};
    b.justKicked = b.bouncedSinceKick = b.bouncedThisStep = b.kickedThisStep = b.motionChanged = 1;
    b.onGround = 1;
    b.bounceFraction = 0.5f;
    b.netWord = 3;
    b.noEvents = b.noGuide = 1;
    const Vector4 spot = {20, r, 5, 1};
    Ball_Reset(&b, &spot);
    EXPECT_EQ(b.justKicked, 0);
    EXPECT_EQ(b.bouncedSinceKick, 0);
    EXPECT_EQ(b.bouncedThisStep, 0);
    EXPECT_EQ(b.kickedThisStep, 0);
    EXPECT_EQ(b.motionChanged, 0);
    EXPECT_EQ(b.netWord, 0);
    EXPECT_FLOAT_EQ(b.bounceFraction, 0.0f);
    EXPECT_FLOAT_EQ(b.kickStartPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(b.savedPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(b.referencePosition.x, 20.0f);
    EXPECT_FLOAT_EQ(b.position.z, 5.0f);
    EXPECT_EQ(b.atRest, 1);
    EXPECT_EQ(b.noEvents, 1);
    EXPECT_EQ(b.noGuide, 1);
}

// The air's drag on a flying ball, from a normal shot to speeds no kick
// reaches (a scripted or corrupted velocity): each step slows the ball, never
// turns it round or speeds it up, and many steps in a row stay finite.
TEST_F(BallTest, DragSlowsEveryFlyingBallAndNeverThrowsItBack)
{
    const BallPhysicsConstants *c = Ball_GetPhysicsConstants();
    const float speeds[] = {0.05f, 0.3f, 0.5f, 1.0f, 2.5f, 4.0f, 6.0f, 8.0f, 18.0f, 100.0f, 1e6f};
    for (float s : speeds) {
        SCOPED_TRACE(s);
        BallState b = MakeBall(0, 5.0f, 0);
        b.onGround = 0;
        b.velocity = Vector4{s * 0.6f, 0.0f, s * 0.8f, 0.0f};
        Ball_ApplyDrag(&b);
        const float after = std::sqrt(b.velocity.x * b.velocity.x + b.velocity.z * b.velocity.z);
        EXPECT_GT(b.velocity.x, 0.0f);
        EXPECT_GT(b.velocity.z, 0.0f);
        EXPECT_LE(after, s);
        // At a kick's speeds the step is the plain k s^2 share.
        const float k = s < c->dragThreshold ? c->dragSlow : c->dragFast;
        if (k * s * s < 0.3f) EXPECT_NEAR(after, s * (1.0f - k * s * s), 1e-6f * s);
        for (int i = 0; i < 50; ++i) Ball_ApplyDrag(&b);
        EXPECT_TRUE(std::isfinite(b.velocity.x) && std::isfinite(b.velocity.z));
        EXPECT_GT(b.velocity.x, 0.0f);
    }
    // A shot fired far too fast from in front of a post keeps flying on the
    // full step, finite frame after frame.
    BallState b = MakeBall(48.5f, 0.5f, 4.2f);
    b.atRest = 0;
    b.onGround = 0;
    b.velocity = Vector4{18.0f, 1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 20; ++i) {
        Ball_StepFrame(&b);
        ASSERT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.velocity.x)) << "step " << i;
    }
}

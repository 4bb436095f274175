// The predicted ball path against the real ball, its bounce, landing and
// search helpers, and the ball guide's shift window.
#include "game/characters/AnimChannel.h"
#include "game/characters/Man.h"
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/presentation/replay/Replay.h"
#include "game/common/Tweak.h"
#include "tests/Core/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class BallPathTest : public ::testing::Test {
protected:
    float r = 0.0f;
    BallState *ball = nullptr;

    void SetUp() override
    {
        MathTest_Start();
        Tweak_ResetValues();
        FrameTiming_Init();
        Ball_ComputePhysicsConstants();
        BallParams_Reset();
        BallGuide_Init();
        BallPath_Init();
        *Replay_GetBallContactRecord() = ReplayBallContact{};
        r = Ball_GetRadius();
        ball = MatchEntities_GetBall();
        *ball = BallState{};
        Vector4 spot = {0, r, 0, 1};
        Ball_Reset(ball, &spot);
        ball->onGround = 1;
    }
    void TearDown() override
    {
        BallGuide_Cancel();
        TestEngine_Stop();
    }

    void Kick(float power, float elevation, float direction, float side, float top, int ground = 0)
    {
        KickParams k = {power, elevation, direction, side, top, ground};
        Ball_Kick(ball, &k);
    }

    static bool Same(const Vector4 &a, const Vector4 &b) { return MathFunctions_Vector4Equal(&a, &b) != 0; }
};

// Point k of the path is the real ball after k updates, bit for bit, through
// flight, bounces and rolling; and so is every path predicted on the way.
TEST_F(BallPathTest, PathPointsAreTheRealBallStepByStep)
{
    const struct {
        float power, elevation, side, top;
        int ground;
    } kicks[] = {
        {22, 0.4f, 0.01f, -0.004f, 0}, // lob with bend and dip: flight, bounces, roll
        {30, 0.05f, -0.02f, 0.0f, 0},  // low drive
        {15, 0.0174533f, 0.0f, 0.0f, 1}, // ground pass with the pass loft
        {18, 0.9f, 0.0f, 0.01f, 0},    // steep with backspin
    };
    for (const auto &c : kicks) {
        SCOPED_TRACE(c.power);
        Vector4 spot = {5, r, -3, 1};
        Ball_Place(ball, &spot);
        ball->onGround = 1;
        Kick(c.power, c.elevation, 0.7f, c.side, c.top, c.ground);
        for (int frame = 0; frame < 200; frame += 37) {
            BallPath_Predict(ball);
            EXPECT_EQ(ball->noEvents, 0);
            EXPECT_EQ(ball->noGuide, 0);
            BallState real = *ball;
            const BallPathPoint *pts = BallPath_GetPoints();
            EXPECT_TRUE(Same(pts[0].position, real.position));
            int firstBounce = -1;
            for (int k = 1; k < BALLPATH_POINTS; ++k) {
                Ball_Update(&real);
                ASSERT_TRUE(Same(pts[k].position, real.position)) << "frame " << frame << " point " << k;
                Vector4 v = real.velocity;
                v.w = real.speed;
                ASSERT_TRUE(Same(pts[k].velocity, v)) << "point " << k;
                if (firstBounce < 0 && real.bouncedThisStep) firstBounce = k;
            }
            EXPECT_EQ(BallPath_HasBounce(), firstBounce > 0);
            if (firstBounce > 0) {
                EXPECT_EQ(BallPath_GetBounceIndex(), firstBounce);
            }
            EXPECT_EQ(BallPath_EndsOnGround(), real.onGround);
            for (int i = 0; i < 37; ++i) Ball_Update(ball);
        }
    }
}

// Right after a real bounce the copy starts with the bounce flag of the
// real ball: it must not count as a bounce of the path.
TEST_F(BallPathTest, ARealBounceJustMadeIsNotThePathsBounce)
{
    Kick(20, 0.6f, 0, 0, 0);
    int guard = 0;
    do Ball_Update(ball);
    while (!ball->bouncedThisStep && ++guard < 500);
    ASSERT_EQ(ball->bouncedThisStep, 1);
    ASSERT_EQ(ball->onGround, 0);
    BallPath_Predict(ball);
    ASSERT_TRUE(BallPath_HasBounce());
    EXPECT_GT(BallPath_GetBounceIndex(), 1);
}

TEST_F(BallPathTest, BallAtRestGivesAFlatPath)
{
    Ball_Update(ball); // rests on the ground
    ASSERT_EQ(ball->atRest, 1);
    BallPath_Predict(ball);
    for (int k = 0; k < BALLPATH_POINTS; ++k) EXPECT_TRUE(Same(BallPath_GetPoints()[k].position, ball->position)) << k;
    EXPECT_EQ(BallPath_HasBounce(), 0);
    EXPECT_EQ(BallPath_EndsOnGround(), 1);
    Vector4 landing;
    int noBounce = 0;
    BallPath_GetLanding(&landing, &noBounce);
    EXPECT_EQ(noBounce, 1);
    EXPECT_TRUE(Same(landing, ball->position));
    int release = 0;
    EXPECT_EQ(BallPath_GetReleaseIndex(&release), 0); // no holder
    EXPECT_EQ(release, -1);
    EXPECT_EQ(BallPath_ClampToRelease(50), 50);
}

TEST_F(BallPathTest, LobBouncePointLiesBetweenItsTwoPoints)
{
    Kick(20, 0.5f, 0.3f, 0, 0);
    BallPath_Predict(ball);
    ASSERT_EQ(BallPath_HasBounce(), 1);
    int i = BallPath_GetBounceIndex();
    ASSERT_GT(i, 1);
    ASSERT_LT(i + 1, BALLPATH_POINTS);
    const BallPathPoint *p = BallPath_GetPoints();
    EXPECT_GT(p[i - 1].position.y, p[i].position.y); // coming down into it
    int has = 0;
    Vector4 bounce;
    BallPath_GetBounce(&has, &bounce);
    EXPECT_EQ(has, 1);
    float t = BallPath_GetBounceFraction();
    EXPECT_GT(t, 0.0f);
    EXPECT_LE(t, 1.0f);
    EXPECT_FLOAT_EQ(bounce.x, p[i].position.x + (p[i + 1].position.x - p[i].position.x) * t);
    EXPECT_FLOAT_EQ(bounce.z, p[i].position.z + (p[i + 1].position.z - p[i].position.z) * t);
    // Before the bounce it rose above 1 m; the last point above it is found.
    EXPECT_EQ(BallPath_RisesAbove(1.0f), 1);
    EXPECT_EQ(BallPath_RisesAbove(100.0f), 0);
    int last = BallPath_LastIndexAbove(1.0f);
    EXPECT_GT(last, 0);
    EXPECT_LE(last, i);
    EXPECT_GT(p[last].position.y, 1.0f);
    for (int k = last + 1; k <= i; ++k) EXPECT_LE(p[k].position.y, 1.0f);
}

TEST_F(BallPathTest, RisingBallThatNeverLandsMirrorsItsHighestPoint)
{
    Vector4 up = {0.02f, 0.9f, 0.01f, 0};
    Ball_SetVelocity(ball, &up);
    BallPath_Predict(ball);
    ASSERT_EQ(BallPath_HasBounce(), 0);
    const BallPathPoint *p = BallPath_GetPoints();
    int top = 0;
    for (int k = 1; k < BALLPATH_POINTS; ++k)
        if (p[k].position.y >= p[top].position.y) top = k;
    Vector4 landing;
    BallPath_GetLanding(&landing, nullptr);
    EXPECT_FLOAT_EQ(landing.x, ball->position.x + 2 * (p[top].position.x - ball->position.x));
    EXPECT_FLOAT_EQ(landing.z, ball->position.z + 2 * (p[top].position.z - ball->position.z));
    EXPECT_EQ(landing.y, r);
}

TEST_F(BallPathTest, PredictionLeavesTheBallAndWritesNoContact)
{
    Kick(20, 0.5f, 0, 0.01f, 0);
    ball->noEvents = 1; // whatever they were, both end cleared
    BallState before = *ball;
    BallPath_Predict(ball);
    before.noEvents = before.noGuide = 0;
    EXPECT_EQ(std::memcmp(&before, ball, sizeof before), 0);
    ASSERT_EQ(BallPath_HasBounce(), 1);
    EXPECT_EQ(Replay_GetBallContactRecord()->valid, 0);

    // The caller-array form gives the same points.
    Vector4 pos[40], vel[40];
    BallPath_Simulate(ball, 40, pos, vel);
    for (int k = 0; k < 40; ++k) {
        EXPECT_TRUE(Same(pos[k], BallPath_GetPoints()[k].position)) << k;
        EXPECT_TRUE(Same(vel[k], BallPath_GetPoints()[k].velocity)) << k;
    }
    EXPECT_EQ(ball->noEvents, 0);
}

TEST_F(BallPathTest, DisabledPredictionKeepsThePath)
{
    Kick(20, 0.5f, 0, 0, 0);
    BallPath_Predict(ball);
    Vector4 p5 = BallPath_GetPoints()[5].position;
    BallPath_Disable();
    Kick(30, 0.1f, 2.0f, 0, 0);
    BallPath_Predict(ball);
    EXPECT_TRUE(Same(BallPath_GetPoints()[5].position, p5));
    EXPECT_EQ(BallPath_IsEnabled(), 0);
}

TEST_F(BallPathTest, SearchesStayInsideThePath)
{
    Kick(20, 0.5f, 0, 0, 0);
    BallPath_Predict(ball);
    const BallPathPoint *p = BallPath_GetPoints();

    // Closest point in the ground plane; the first of equals wins.
    int index = -1;
    Vector4 out;
    BallPath_FindClosestPoint(&p[30].position, &index, &out);
    EXPECT_EQ(index, 30);
    EXPECT_TRUE(Same(out, p[30].position));

    int found = 0, at = 0;
    // Above the height at the start index: index - 1.
    BallPath_FindHeightCrossing(20, 0.5f, 10, &found, &at, &out);
    ASSERT_GT(p[20].position.y, 0.5f);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(at, 19);
    EXPECT_TRUE(Same(out, p[19].position));
    // Never that high within the look-back: the lowest index - 1.
    BallPath_FindHeightCrossing(20, 100.0f, 5, &found, &at, &out);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(at, 14);
    BallPath_FindHeightCrossing(3, 100.0f, 10, &found, &at, nullptr);
    EXPECT_EQ(at, -1);
    // Indices beyond the path are brought inside it.
    BallPath_FindHeightCrossing(5000, -1.0f, 3, &found, &at, &out);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(at, BALLPATH_POINTS - 2);
    BallPath_FindHeightCrossing(5, 100.0f, -50, &found, &at, &out);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(BallPath_GetPoint(-3), &p[0]);
    EXPECT_EQ(BallPath_GetPoint(999), &p[BALLPATH_POINTS - 1]);
    EXPECT_EQ(BallPath_GetLastStep(), 127);
    EXPECT_EQ(BallPath_GetLength(), 128);
    EXPECT_EQ(BallPath_GetVersion(), 0);
    EXPECT_EQ(BallPath_Cut(0), 1);
    EXPECT_EQ(BallPath_Cut(128), 1);
    EXPECT_EQ(BallPath_Cut(64), 0);
    EXPECT_EQ(BallPath_GetVersion(), 1);
    EXPECT_EQ(BallPath_GetPoint(100), &p[63]);
}

// The guide: a shift spread over the frames to the contact, after a delay.
TEST_F(BallPathTest, GuideShiftWindow)
{
    // 100 ms at 34 ms a frame covers 3 frames; with a delay of 2 only one is
    // left: no shift.
    BallGuide_Schedule(1, 0, 0, 2, 100.0f, nullptr);
    EXPECT_EQ(BallGuide_GetShiftFrames(), 1);
    EXPECT_EQ(BallGuide_IsWaiting(), 0);
    EXPECT_EQ(BallGuide_IsShifting(), 0);

    // 330 ms: 10 frames, 2 waited, 8 shifting. Without a man the vector is
    // applied whole each frame.
    Vector4 up = {0, 0.05f, 0, 0};
    Ball_SetVelocity(ball, &up); // in the air: the guide works on flying balls
    BallGuide_Schedule(0.01f, 0, 0, 2, 330.0f, nullptr);
    EXPECT_EQ(BallGuide_IsWaiting(), 1);
    EXPECT_EQ(BallGuide_GetShiftFrames(), 8);
    int shifted = 0;
    for (int i = 0; i < 20; ++i) {
        BallState copy = *ball;
        Ball_Update(ball);
        Ball_SetNoGuide(&copy, 1);
        Ball_Update(&copy);
        if (ball->position.x != copy.position.x) {
            ++shifted;
            EXPECT_NEAR(ball->position.x - copy.position.x, 0.01f, 1e-6f);
        }
    }
    EXPECT_EQ(shifted, 8);
    EXPECT_EQ(BallGuide_IsShifting(), 0);
}

TEST_F(BallPathTest, GuideStopsWhenTheBallIsOnTheGround)
{
    Vector4 flat = {0.1f, 0, 0, 0};
    Ball_SetVelocity(ball, &flat);
    ball->onGround = 1;
    BallGuide_Schedule(0.5f, 0, 0, 0, 330.0f, nullptr);
    float x = ball->position.x;
    BallGuide_Update(); // starts, but the ball rolls: ends at once
    EXPECT_EQ(ball->position.x, x);
    EXPECT_EQ(BallGuide_IsShifting(), 0);
}

// A contact time already past when the shift starts: the share stays a
// finite forward step instead of a division by nothing, and the shift frames
// together move the ball no further than asked.
TEST_F(BallPathTest, GuideWithAPastContactTimeStaysFinite)
{
    // A Man playing nothing: his elapsed time reads 0.
    static Man body{};
    Man *man = &body;
    Vector4 up = {0, 0.05f, 0, 0};
    Ball_SetVelocity(ball, &up);
    // -34 ms is one whole frame past: frames -1 and fraction 1 sum to 0.
    BallGuide_Schedule(0.01f, 0, 0, -5, -34.0f, man);
    ASSERT_EQ(BallGuide_IsWaiting(), 1);
    BallState copy = *ball;
    Ball_Update(ball);
    Ball_SetNoGuide(&copy, 1);
    Ball_Update(&copy);
    ASSERT_EQ(BallGuide_IsShifting(), 1);
    EXPECT_TRUE(std::isfinite(ball->position.x));
    ASSERT_GT(BallGuide_GetShiftFrames(), 1);
    EXPECT_NEAR(ball->position.x - copy.position.x, 0.01f / (float)BallGuide_GetShiftFrames(), 1e-6f);
}

// The man's clock still on the animation before the one that meets the ball
// (a keeper whose save starts a frame or two after it is planned): the ball
// is lifted by the asked height over the shift, not by that height each frame.
TEST_F(BallPathTest, GuideOnAManStillInHisPreviousAnimationShiftsOnlyAsAsked)
{
    static AnimChannel channel{};
    channel.time = 1000.0f; // far past the contact time
    static Man body{};
    body.channel = &channel;
    Vector4 up = {0, 0.05f, 0, 0};
    Ball_SetVelocity(ball, &up);
    Vector4 high = {0, 1.0f, 0, 1};
    Ball_Place(ball, &high);
    ball->onGround = 0;
    Ball_SetVelocity(ball, &up);
    BallGuide_Schedule(0, 0.3f, 0, 0, 170.0f, &body);
    ASSERT_GT(BallGuide_GetShiftFrames(), 1);
    float lifted = 0.0f;
    for (int i = 0; i < 20; ++i) {
        BallState copy = *ball;
        Ball_Update(ball);
        Ball_SetNoGuide(&copy, 1);
        Ball_Update(&copy);
        lifted += ball->position.y - copy.position.y;
    }
    EXPECT_NEAR(lifted, 0.3f, 1e-4f);
    EXPECT_EQ(BallGuide_IsShifting(), 0);
}

} // namespace

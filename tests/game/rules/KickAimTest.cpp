// The kick aim's ball-flight probes against the real ball and the predicted
// path, the power solver, and the aim search over several frames.
#include "Core/system/Random.h"
#include "game/common/Tweak.h"
#include "game/control/Aftertouch.h"
#include "game/control/PassTarget.h"
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/SetPieceState.h"
#include "game/rules/KickAim.h"
#include "game/rules/SetPieceKick.h"
#include "tests/Core/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class KickAimTest : public ::testing::Test {
protected:
    float r = 0.0f;

    void SetUp() override
    {
        MathTest_Start();
        Tweak_ResetValues();
        FrameTiming_Init();
        Ball_ComputePhysicsConstants();
        BallParams_Reset();
        BallGuide_Init();
        BallPath_Init();
        SetPieceState_Reset();
        SetPieceState_Init();
        Aftertouch_Init();
        KickAim_ClearSearches();
        r = Ball_GetRadius();
    }
    void TearDown() override
    {
        KickAim_ClearSearches();
        BallGuide_Cancel();
        TestEngine_Stop();
    }

    static const Vector4 &P(int i) { return BallPath_GetPoints()[i].position; }
    static float Flat(const Vector4 &a, const Vector4 &b) { return std::hypot(b.x - a.x, b.z - a.z); }
    static bool Same(const Vector4 &a, const Vector4 &b) { return MathFunctions_Vector4Equal(&a, &b) != 0; }

    // A free kick of the set-piece model from the origin along +x.
    static KickTrial Trial(float power, float loft = 0.5f, float bend = 0.0f, float direction = 0.0f)
    {
        KickTrial t{};
        t.power = power;
        t.loft = loft;
        t.bend = bend;
        t.direction = direction;
        t.position = Vector4{0, 0, 0, 1};
        return t;
    }

    // The landing of a trial.
    static Vector4 LandingOf(const KickTrial &t, int builder = SETPIECEKICK_TABLE_FREE_KICK)
    {
        KickAim_SimulateTrial(&t, builder);
        Vector4 l{};
        EXPECT_EQ(KickAim_LandingPoint(&l), 1);
        return l;
    }
};

// ---- probes -----------------------------------------------------------------

// The predicted trial flight is the real match ball's: placed where the kick
// is taken, kicked with the same parameters and updated frame by frame as
// the match updates a free ball, through flight, bounces and rolling.
TEST_F(KickAimTest, PredictedKickIsTheRealBallsFlightStepByStep)
{
    const struct {
        KickParams kick;
        Vector4 spot;
    } cases[] = {
        {{30.0f, 0.35f, 0.7f, -0.011f, -0.004f, 0}, {-20.0f, 0.0f, 10.0f, 1.0f}}, // bent lofted kick
        {{45.0f, 0.08f, -2.5f, 0.004f, -0.008f, 0}, {30.0f, 0.0f, -34.0f, 1.0f}}, // low drive with dip
        {{12.0f, 0.0174533f, 3.0f, 0.0f, -0.004f, 0}, {0.0f, 0.0f, 0.0f, 1.0f}},  // pass along the ground
        {{25.0f, 0.9f, 1.2f, 0.0f, 0.01f, 0}, {50.0f, 0.0f, 20.0f, 1.0f}},       // steep with backspin, aloft
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kick.power);
        KickAim_PredictKick(&c.kick, &c.spot);

        BallState *real = MatchEntities_GetBall();
        *real = BallState{};
        Ball_Reset(real, &c.spot);
        KickParams k = c.kick;
        Ball_Kick(real, &k);
        const BallPathPoint *pts = BallPath_GetPoints();
        EXPECT_TRUE(Same(pts[0].position, real->position));
        int bounce = -1;
        for (int i = 1; i < BALLPATH_POINTS; ++i) {
            Ball_Update(real);
            ASSERT_TRUE(Same(pts[i].position, real->position)) << "point " << i;
            Vector4 v = real->velocity;
            v.w = real->speed;
            ASSERT_TRUE(Same(pts[i].velocity, v)) << "point " << i;
            if (bounce < 0 && real->bouncedThisStep) bounce = i;
        }
        EXPECT_EQ(BallPath_HasBounce(), bounce > 0);
        if (bounce > 0) {
            EXPECT_EQ(BallPath_GetBounceIndex(), bounce);
        }
    }
}

// A trial is the kick model's kick: the set-piece tables with bend and the
// kind's topspin, or the pass kick for the pass builder.
TEST_F(KickAimTest, TrialFliesTheKickModelsKick)
{
    SetPieceState_SetKickKind(SETPIECEKICK_FREE_KICK_SECOND); // shot-style topspin
    SetPieceState_GetControlFlags()->word1 = SetPieceState_GetTweaks()[SPK_TWEAK_BEND_SCALE];
    const KickTrial t = Trial(0.7f, 0.4f, -0.6f, 0.3f);
    struct Case {
        int builder;
        KickParams kick;
    } cases[] = {{SETPIECEKICK_TABLE_FREE_KICK, {}}, {SETPIECEKICK_TABLE_CORNER, {}}, {KICKAIM_BUILDER_PASS, {}}};
    for (Case &c : cases) {
        KickParams &k = c.kick;
        if (c.builder == KICKAIM_BUILDER_PASS) {
            PassTarget_Class11Kick(t.power, &k.power, &k.elevation);
            k.topspin = -0.004f;
        } else {
            SetPieceKick_PowerAndElevation(t.power, t.loft, c.builder, &k.power, &k.elevation);
            SetPieceKick_BendToSidespin(t.bend, &k.sidespin);
            SetPieceKick_Topspin(&k.topspin);
        }
        k.direction = t.direction;
        KickAim_PredictKick(&k, &t.position);
        BallPathPoint expected[BALLPATH_POINTS];
        for (int i = 0; i < BALLPATH_POINTS; ++i) expected[i] = BallPath_GetPoints()[i];
        // Another flight in between: the trial must not depend on it.
        KickParams other = {50.0f, 1.0f, -1.0f, 0.02f, 0.0f, 0};
        KickAim_PredictKick(&other, &t.position);
        KickAim_SimulateTrial(&t, c.builder);
        for (int i = 0; i < BALLPATH_POINTS; ++i)
            ASSERT_TRUE(Same(BallPath_GetPoints()[i].position, expected[i].position))
                << "builder " << c.builder << " point " << i;
    }
    // The three kicks differ.
    EXPECT_NE(cases[0].kick.power, cases[1].kick.power);
    EXPECT_NE(cases[0].kick.sidespin, 0.0f);
    EXPECT_EQ(cases[2].kick.sidespin, 0.0f);
    EXPECT_NE(cases[0].kick.topspin, -0.004f);
}

// A probe is no kick of the match: the last kick's statistics and an open
// aftertouch wait for the real one.
TEST_F(KickAimTest, ProbeLeavesTheMatchKickAlone)
{
    BallState *real = MatchEntities_GetBall();
    *real = BallState{};
    Vector4 spot = {0, r, 0, 1};
    Ball_Reset(real, &spot);
    KickParams kick = {20.0f, 0.3f, 0.0f, 0.0f, 0.0f, 0};
    Ball_Kick(real, &kick);
    ASSERT_EQ(MatchStats_GetLastKick()->power, 20.0f);

    Aftertouch_Start(MatchEntities_GetMan(0, 0), 1);
    ASSERT_EQ(Aftertouch_IsActive(), 1);
    const KickTrial t = Trial(0.9f);
    KickAim_SimulateTrial(&t, SETPIECEKICK_TABLE_FREE_KICK);
    KickParams probe = {33.0f, 0.2f, 1.0f, 0.0f, 0.0f, 0};
    KickAim_PredictKick(&probe, &spot);
    EXPECT_EQ(MatchStats_GetLastKick()->power, 20.0f);
    EXPECT_EQ(Aftertouch_GetState()->applied, 0);
    EXPECT_EQ(real->noEvents, 0);
}

TEST_F(KickAimTest, LandingIsTheFirstBounceBetweenItsTwoPoints)
{
    const KickTrial t = Trial(0.6f);
    KickAim_SimulateTrial(&t, SETPIECEKICK_TABLE_FREE_KICK);
    ASSERT_TRUE(BallPath_HasBounce());
    const int i = BallPath_GetBounceIndex();
    ASSERT_GE(i, 2);
    const float f = BallPath_GetBounceFraction();
    Vector4 l = {-1, -1, -1, -1};
    EXPECT_EQ(KickAim_LandingPoint(&l), 1);
    EXPECT_FLOAT_EQ(l.x, P(i - 1).x + (P(i).x - P(i - 1).x) * f);
    EXPECT_FLOAT_EQ(l.z, P(i - 1).z + (P(i).z - P(i - 1).z) * f);
    EXPECT_EQ(l.y, r);
    EXPECT_GT(P(i - 1).y, r); // still in the air before it
}

// Without a bounce in the path (a kick still climbing or falling after 128
// frames) or with one at once, the last path point stands in: the landing is
// never left unset.
TEST_F(KickAimTest, LandingWithoutABounceInThePathIsTheLastPoint)
{
    const struct {
        const char *what;
        KickParams kick;
    } cases[] = {
        {"aloft for the whole path", {40.0f, 1.35f, 0.0f, 0.0f, 0.0f, 0}},
        {"down at the first step", {20.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Vector4 spot = {0, r, 0, 1};
        KickAim_PredictKick(&c.kick, &spot);
        ASSERT_TRUE(!BallPath_HasBounce() || BallPath_GetBounceIndex() < 2);
        Vector4 l = {12345679.0f, 12345679.0f, 12345679.0f, 12345679.0f};
        EXPECT_EQ(KickAim_LandingPoint(&l), 0);
        EXPECT_TRUE(Same(l, P(BALLPATH_POINTS - 1)));
    }
}

// The point at the target's distance: on the flight before the bounce, on
// the way to a bounce that comes within the step, and the bounce point with
// minus the shortfall when the ball comes down before the distance.
TEST_F(KickAimTest, PointAtDistanceBeforeAndAfterTheBounce)
{
    const Vector4 kick = {0, 0, 0, 1};
    const KickTrial t = Trial(0.6f);
    KickAim_SimulateTrial(&t, SETPIECEKICK_TABLE_FREE_KICK);
    const int i = BallPath_GetBounceIndex();
    Vector4 bounce{};
    ASSERT_EQ(KickAim_LandingPoint(&bounce), 1);
    const float kb = Flat(kick, bounce);
    const float before = Flat(kick, P(i - 1));
    ASSERT_LT(before, kb);

    // In flight: between points 10 and 11, at the distance, at the height.
    {
        const float D = (Flat(kick, P(10)) + Flat(kick, P(11))) * 0.5f;
        const Vector4 target = {D * 0.6f, 3.0f, D * 0.8f, 1}; // any direction: distance only
        Vector4 p{};
        float h = 0.0f;
        EXPECT_EQ(KickAim_PointAtDistance(&kick, &target, &p, &h), 1);
        EXPECT_NEAR(Flat(kick, p), D, 1e-3f);
        EXPECT_GT(p.y, std::fmin(P(10).y, P(11).y) - 1e-4f);
        EXPECT_LT(p.y, std::fmax(P(10).y, P(11).y) + 1e-4f);
        EXPECT_EQ(h, p.y);
    }
    // Within the bounce step, short of the bounce: toward the bounce point.
    {
        const float D = (before + kb) * 0.5f;
        const Vector4 target = {D, 0, 0, 1};
        Vector4 p{};
        float h = 0.0f;
        EXPECT_EQ(KickAim_PointAtDistance(&kick, &target, &p, &h), 1);
        Vector4 want;
        KickAim_LerpPoint(&P(i - 1), &bounce, (D - before) / (kb - before), &want);
        EXPECT_FLOAT_EQ(p.x, want.x);
        EXPECT_FLOAT_EQ(p.y, want.y);
        EXPECT_EQ(h, p.y);
        EXPECT_GT(h, r);
    }
    // Beyond the bounce (the ball bounces on past it): the bounce point and
    // minus the shortfall.
    for (float beyond : {0.5f, 3.0f, 500.0f}) {
        SCOPED_TRACE(beyond);
        const float D = kb + beyond;
        const Vector4 target = {0, 0, -D, 1};
        Vector4 p{};
        float h = 0.0f;
        EXPECT_EQ(KickAim_PointAtDistance(&kick, &target, &p, &h), 1);
        EXPECT_TRUE(Same(p, bounce));
        EXPECT_NEAR(h, -beyond, 1e-4f);
    }
}

// A flight that neither reaches the distance nor comes down in the path
// still answers: the last point, short by what is left.
TEST_F(KickAimTest, PointAtDistanceBeyondAFlightStillInTheAir)
{
    const Vector4 kick = {0, r, 0, 1};
    KickParams k = {40.0f, 1.35f, 0.0f, 0.0f, 0.0f, 0};
    KickAim_PredictKick(&k, &kick);
    ASSERT_FALSE(BallPath_HasBounce());
    const Vector4 target = {1000.0f, 0, 0, 1};
    Vector4 p{};
    float h = 1.0f;
    EXPECT_EQ(KickAim_PointAtDistance(&kick, &target, &p, &h), 0);
    EXPECT_TRUE(Same(p, P(BALLPATH_POINTS - 1)));
    EXPECT_NEAR(h, -(1000.0f - Flat(kick, p)), 1e-2f);
}

TEST_F(KickAimTest, PathCrossesLine)
{
    const KickTrial t = Trial(0.6f);
    KickAim_SimulateTrial(&t, SETPIECEKICK_TABLE_FREE_KICK); // along +x, z = 0
    ASSERT_GT(P(20).x, 10.0f);
    // The step that crosses x = 10 and the height there.
    int step = 1;
    while (P(step).x <= 10.0f) ++step;
    const float u = (10.0f - P(step - 1).x) / (P(step).x - P(step - 1).x);
    const float y = P(step - 1).y + (P(step).y - P(step - 1).y) * u;

    struct Case {
        const char *what;
        Vector4 a, b;
        int result;
        bool crossed;
    } cases[] = {
        {"ahead of a", {10, 7, -5, 1}, {10, -3, 5, 1}, 1, true},        // heights of a, b play no part
        {"behind a", {10, 0, 5, 1}, {10, 0, 20, 1}, 0, true},            // the line's parameter is negative
        {"slanted ahead", {8, 0, -4, 1}, {12, 0, 4, 1}, 1, true},        // crosses at x = 10
        {"never reached", {500, 0, -5, 1}, {500, 0, 5, 1}, 0, false},
        {"along the flight", {0, 0, 0, 1}, {40, 0, 0, 1}, 0, false},     // parallel: no crossing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        float h = -77.0f;
        EXPECT_EQ(KickAim_PathCrossesLine(&c.a, &c.b, &h), c.result);
        if (c.crossed) {
            EXPECT_NEAR(h, y, 1e-3f);
        } else {
            EXPECT_EQ(h, -77.0f);
        }
    }
}

// The profile: where the kick comes down to a height after rising above
// it, and how far it swings either way on the way.
// A kick that crosses a touchline or goal line before it has come as far
// as its target gives the ball away; what happens beyond the target does
// not count.
TEST_F(KickAimTest, LeavesPlayBeforeTheTarget)
{
    SetPieceState_SetKickKind(SETPIECEKICK_CORNER);
    struct Case {
        const char *what;
        Vector4 from, target;
        float power, loft, direction;
        int want;
    } cases[] = {
        // From the corner spot, turned a little over the goal line.
        {"corner over the line", {52.35f, r, 33.80f, 1}, {46.31f, 2.2f, 1.11f, 1}, 0.712f, 0.495f, -1.476f, 1},
        {"corner at the target", {52.35f, r, 33.80f, 1}, {46.31f, 2.2f, 1.11f, 1}, 0.531f, 0.495f, -1.753f, 0},
        {"along the touchline's side", {0.0f, r, 34.5f, 1}, {20.0f, 0.0f, 34.0f, 1}, 0.6f, 0.5f, 0.3f, 1},
        {"out only beyond the target", {40.0f, r, 0.0f, 1}, {48.0f, 0.0f, 0.0f, 1}, 1.0f, 0.5f, 0.0f, 0},
        {"out before the far target", {40.0f, r, 0.0f, 1}, {40.0f, 0.0f, 30.0f, 1}, 1.0f, 0.5f, 0.0f, 1},
    };
    for (const Case &c : cases) {
        KickTrial t = Trial(c.power, c.loft, 0.0f, c.direction);
        t.position = c.from;
        EXPECT_EQ(KickAim_LeavesPlayBefore(&t, SETPIECEKICK_TABLE_CORNER, &c.target), c.want) << c.what;
    }
    const Vector4 target{10, 0, 0, 1};
    const KickTrial t = Trial(0.5f);
    EXPECT_EQ(KickAim_LeavesPlayBefore(nullptr, SETPIECEKICK_TABLE_CORNER, &target), 0);
    EXPECT_EQ(KickAim_LeavesPlayBefore(&t, SETPIECEKICK_TABLE_CORNER, nullptr), 0);
}

TEST_F(KickAimTest, KickProfileDistanceAndSwing)
{
    // At the ground: the first bounce.
    const KickTrial straight = Trial(0.5f, KickAim_LoftForBend(0.0f));
    float d = -1.0f, negZ = -1.0f, posZ = -1.0f;
    EXPECT_EQ(KickAim_KickProfile(&straight, SETPIECEKICK_TABLE_CORNER, SETPIECEKICK_CORNER, 0.0f, &d, &negZ, &posZ), 1);
    EXPECT_EQ(SetPieceState_GetKickKind(), SETPIECEKICK_CORNER);
    Vector4 l{};
    ASSERT_EQ(KickAim_LandingPoint(&l), 1);
    EXPECT_NEAR(d, std::sqrt(l.x * l.x + r * r + l.z * l.z), 1e-3f);
    EXPECT_EQ(negZ, 0.0f);
    EXPECT_EQ(posZ, 0.0f);

    // Down to 2 m: nearer than the bounce; exactly between its two points.
    float d2 = 0.0f;
    EXPECT_EQ(KickAim_KickProfile(&straight, SETPIECEKICK_TABLE_CORNER, SETPIECEKICK_CORNER, 2.0f, &d2, nullptr, nullptr), 1);
    EXPECT_LT(d2, d);
    int i = 1;
    while (!(P(i - 1).y > 2.0f && P(i).y <= 2.0f)) ++i;
    const float f = (P(i - 1).y - 2.0f) / (P(i - 1).y - P(i).y);
    const float x = P(i - 1).x + (P(i).x - P(i - 1).x) * f;
    EXPECT_NEAR(d2, std::sqrt(x * x + r * r), 1e-3f);

    // A bend swings the ball to one side only; the other bend the other way.
    // The restart's control block carries the bend scale.
    SetPieceState_GetControlFlags()->word1 = SetPieceState_GetTweaks()[SPK_TWEAK_BEND_SCALE];
    float swingTowardZ[2] = {};
    int n = 0;
    for (float bend : {0.8f, -0.8f}) {
        SCOPED_TRACE(bend);
        const KickTrial bent = Trial(0.5f, KickAim_LoftForBend(bend), bend);
        EXPECT_EQ(KickAim_KickProfile(&bent, SETPIECEKICK_TABLE_CORNER, SETPIECEKICK_CORNER, 0.0f, &d, &negZ, &posZ), 1);
        float lo = 0.0f, hi = 0.0f;
        for (int k = 1; k <= BallPath_GetBounceIndex(); ++k) {
            lo = std::fmax(lo, -P(k).z);
            hi = std::fmax(hi, P(k).z);
        }
        EXPECT_EQ(negZ, lo);
        EXPECT_EQ(posZ, hi);
        EXPECT_GT(std::fmax(lo, hi), 0.5f);
        EXPECT_EQ(std::fmin(lo, hi), 0.0f);
        swingTowardZ[n++] = hi - lo;
    }
    EXPECT_LT(swingTowardZ[0] * swingTowardZ[1], 0.0f);
}

// Never that high, or still up at the end of the path: not found, and the
// distance says no reach rather than something unset.
TEST_F(KickAimTest, KickProfileNotFound)
{
    const KickTrial low = Trial(0.3f);
    const KickTrial sky = [] {
        KickTrial t{};
        t.power = 1.0f;
        t.position = Vector4{0, 0, 0, 1};
        return t;
    }();
    // The throw table at full power keeps a long throw low; the sky trial
    // is flown through a raised loft scale so it stays up for the path.
    float d = 99.0f, negZ = 99.0f, posZ = 99.0f;
    EXPECT_EQ(KickAim_KickProfile(&low, SETPIECEKICK_TABLE_FREE_KICK, SETPIECEKICK_FREE_KICK, 100.0f, &d, &negZ, &posZ), 0);
    EXPECT_EQ(d, 0.0f);
    EXPECT_EQ(negZ, 0.0f);
    EXPECT_EQ(posZ, 0.0f);

    SetPieceState_GetControlFlags()->word0 = 3.0f; // loft scale: a kick nearly straight up
    d = 99.0f;
    EXPECT_EQ(KickAim_KickProfile(&sky, SETPIECEKICK_TABLE_CORNER, SETPIECEKICK_CORNER, 0.0f, &d, &negZ, &posZ), 0);
    ASSERT_FALSE(BallPath_HasBounce());
    EXPECT_EQ(d, 0.0f);
}

TEST_F(KickAimTest, LoftForBendPutsTheShapeOnTheUnitCircle)
{
    const struct {
        float x, loft;
    } cases[] = {{0.0f, 1.0f}, {0.6f, 0.8333333f}, {-0.6f, 0.8333333f}, {1.0f, 0.1666667f}, {1.5f, 0.1666667f}};
    for (const auto &c : cases) {
        const float l = KickAim_LoftForBend(c.x);
        EXPECT_NEAR(l, c.loft, 1e-6f) << c.x;
        if (std::fabs(c.x) <= 1.0f) {
            EXPECT_NEAR(c.x * c.x + std::pow(l * 1.2f - 0.2f, 2.0f), 1.0f, 1e-5f);
        }
    }
}

TEST_F(KickAimTest, RandomSplitTakesAGeneratorFraction)
{
    RandomParams rp;
    Random_GetDefaults(&rp);
    Random_Init(&rp);
    for (uint32_t seed : {1u, 77u, 4242u}) {
        Random_Seed(0, seed);
        const float want = 10.0f * ((float)Random_Get(0) / (float)Random_GetMask(0));
        Random_Seed(0, seed);
        float rest = -1.0f;
        const float got = KickAim_RandomSplit(10.0f, &rest);
        EXPECT_EQ(got, want);
        EXPECT_GE(got, 0.0f);
        EXPECT_LE(got, 10.0f);
        EXPECT_FLOAT_EQ(rest, (10.0f - got) * 0.33333334f);
    }
}

TEST_F(KickAimTest, CorrectDirectionTurnsByTheMiss)
{
    const float pi = 3.14159265f;
    const struct {
        Vector4 v;
        float target, trial, want;
    } cases[] = {
        {{10, 0, 0, 0}, 0.2f, 0.1f, 0.3f},                        // landed along 0, wanted 0.2
        {{10, 0, 0.0005f, 0}, 0.0f, 0.1f, 0.1f},                  // a miss under 0.0001 is none
        {{-10, 0, -0.5f, 0}, pi - 0.05f, pi - 0.02f, pi - 0.12f},  // landed 0.1 past the target, over pi
        {{-10, 0, 0.5f, 0}, -pi + 0.05f, pi - 0.02f, -pi + 0.08f}, // 0.1 short of it, back over pi
    };
    for (const auto &c : cases) EXPECT_NEAR(KickAim_CorrectDirection(&c.v, c.target, c.trial), c.want, 2e-3f);
}

// ---- solver -------------------------------------------------------------------

TEST_F(KickAimTest, SolverStallsWhenTheErrorStopsShrinking)
{
    AimSolverState s{0.9f, 5.0f, 0.02f, AIMSOLVER_LONG, 3};
    float p = 0.0f;
    EXPECT_EQ(KickAim_SolverUpdate(&s, 0.8f, 6.0f, AIMSOLVER_LONG, &p), 1);
    EXPECT_EQ(s.x0, 0.9f); // the better point stays
    EXPECT_EQ(s.e0, 5.0f);
    EXPECT_FLOAT_EQ(p, 0.8f - 6.0f * 0.02f);
    EXPECT_EQ(s.count, 4);

    // Shrinking by no more than a millimetre: kept, but stalled.
    s = AimSolverState{0.5f, 5.0f, 0.02f, AIMSOLVER_SHORT, 0};
    EXPECT_EQ(KickAim_SolverUpdate(&s, 0.51f, 4.9995f, AIMSOLVER_SHORT, &p), 1);
    EXPECT_EQ(s.x0, 0.51f);
    EXPECT_EQ(s.slope, 0.02f);
    EXPECT_FLOAT_EQ(p, 0.51f + 4.9995f * 0.02f);
}

TEST_F(KickAimTest, SolverSameSideSteepensBySecant)
{
    AimSolverState s{0.9f, 5.0f, 0.02f, AIMSOLVER_LONG, 0};
    float p = 0.0f;
    EXPECT_EQ(KickAim_SolverUpdate(&s, 0.8f, 2.0f, AIMSOLVER_LONG, &p), 0);
    EXPECT_FLOAT_EQ(s.slope, 0.1f / 3.0f);
    EXPECT_EQ(s.x0, 0.8f);
    EXPECT_EQ(s.e0, 2.0f);
    EXPECT_FLOAT_EQ(p, 0.8f - 2.0f * (0.1f / 3.0f)); // long: less power
}

TEST_F(KickAimTest, SolverBracketsTheTarget)
{
    const struct {
        float e;
        float step, slope, x0, e0;
        int side0;
    } cases[] = {
        // The new point is the better one: it is kept, the step is its share.
        {1.0f, (1.0f / 3.0f) * 0.2f, (1.0f / 3.0f) * 0.2f / 1.0f, 0.6f, 1.0f, AIMSOLVER_SHORT},
        // The kept point is better: it stays, the step is its share.
        {4.0f, (2.0f / 6.0f) * 0.2f, (2.0f / 6.0f) * 0.2f / 2.0f, 0.8f, 2.0f, AIMSOLVER_LONG},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.e);
        AimSolverState s{0.8f, 2.0f, 0.05f, AIMSOLVER_LONG, 0};
        float p = 0.0f;
        EXPECT_EQ(KickAim_SolverUpdate(&s, 0.6f, c.e, AIMSOLVER_SHORT, &p), 0);
        EXPECT_FLOAT_EQ(p, 0.6f + c.step);
        EXPECT_FLOAT_EQ(s.slope, c.slope);
        EXPECT_EQ(s.x0, c.x0);
        EXPECT_EQ(s.e0, c.e0);
        EXPECT_EQ(s.side, c.side0);
        EXPECT_EQ(s.count, 1);
    }
}

TEST_F(KickAimTest, SolverPowerStaysWithinZeroAndOne)
{
    struct Case {
        AimSolverState s;
        float x, e;
        int side;
        float want;
    } cases[] = {
        {{0.0f, 70.0f, 1.0f / 70.0f, AIMSOLVER_SHORT, 0}, 0.9f, 60.0f, AIMSOLVER_SHORT, 1.0f}, // 0.9 + 5.4
        {{0.5f, 40.0f, 0.05f, AIMSOLVER_LONG, 0}, 0.1f, 30.0f, AIMSOLVER_LONG, 0.0f},         // 0.1 - 1.2
        {{3.0f, 0.5f, 0.05f, AIMSOLVER_LONG, 0}, 0.9f, 0.5f, AIMSOLVER_SHORT, 1.0f},          // bracket toward 3
    };
    for (Case &c : cases) {
        float p = -5.0f;
        KickAim_SolverUpdate(&c.s, c.x, c.e, c.side, &p);
        EXPECT_EQ(p, c.want);
    }
    AimSolverState start{};
    KickAim_SolverStart(&start);
    EXPECT_EQ(start.x0, 0.0f);
    EXPECT_EQ(start.e0, 70.0f);
    EXPECT_FLOAT_EQ(start.slope, 0.014285714f);
    EXPECT_EQ(start.side, AIMSOLVER_SHORT);
    EXPECT_EQ(start.count, 0);
}

// ---- search -------------------------------------------------------------------

struct SearchOut {
    KickTrial result{};
    int32_t done = -1, success = -1;
};

AimSearchRequest Request(const Vector4 *target, const Vector4 *kick, SearchOut *out, int mode = AIMSEARCH_LAND_ON_TARGET,
                         float startPower = -1.0f, int iterations = 20)
{
    AimSearchRequest q{};
    q.target = target;
    q.kickPosition = kick;
    q.loft = 0.5f;
    q.bend = 0.0f;
    q.maxIterations = iterations;
    q.hasStartPower = startPower >= 0.0f;
    q.startPower = startPower;
    q.heightMode = mode;
    q.builderKind = SETPIECEKICK_TABLE_FREE_KICK;
    q.result = &out->result;
    q.done = &out->done;
    q.success = &out->success;
    return q;
}

// Run to the end; the frames it took.
int RunSearch(const SearchOut &out)
{
    int frames = 0;
    while (KickAim_GetSearchCount() > 0 && frames < 100) {
        KickAim_UpdateSearches();
        ++frames;
        EXPECT_EQ(out.done, KickAim_GetSearchCount() == 0 ? 1 : 0);
    }
    return frames;
}

TEST_F(KickAimTest, SearchLandsOnTheTarget)
{
    const Vector4 kick = {-10.0f, 0.0f, 5.0f, 1.0f};
    for (const Vector4 target : {Vector4{30.0f, 0, 10.0f, 1}, Vector4{-50.0f, 0, -16.0f, 1}}) {
        SearchOut out;
        const AimSearchRequest q = Request(&target, &kick, &out);
        ASSERT_EQ(KickAim_StartSearch(&q), 1);
        EXPECT_EQ(KickAim_GetSearchJob()->status, AIMSEARCH_RUNNING);
        EXPECT_EQ(KickAim_GetSearchCount(), 1);
        EXPECT_EQ(out.done, 0);
        EXPECT_EQ(out.success, 0);
        const int frames = RunSearch(out);
        EXPECT_GT(frames, 1); // spread over frames, one flight each
        EXPECT_EQ(out.success, 1);
        EXPECT_EQ(KickAim_GetSearchJob()->status, AIMSEARCH_SUCCEEDED);
        KickAim_SimulateTrial(&out.result, SETPIECEKICK_TABLE_FREE_KICK);
        Vector4 l{};
        ASSERT_EQ(KickAim_LandingPoint(&l), 1);
        EXPECT_LT(Flat(l, target), 0.25f);
        EXPECT_GE(out.result.power, 0.0f);
        EXPECT_LE(out.result.power, 1.0f);
    }
}

// Short of the target twice, the second time by more: no progress, and the
// search ends as a success with the trial it has rather than going on.
TEST_F(KickAimTest, SearchThatStopsImprovingEndsAsASuccess)
{
    const Vector4 kick = {-10.0f, 0.0f, 5.0f, 1.0f};
    const Vector4 target = {-35.0f, 0, -12.0f, 1};
    SearchOut out;
    const AimSearchRequest q = Request(&target, &kick, &out);
    ASSERT_EQ(KickAim_StartSearch(&q), 1);
    int stalls = 0;
    while (KickAim_GetSearchCount() > 0) {
        const AimSearchJob before = *KickAim_GetSearchJob();
        KickAim_UpdateSearches();
        if (KickAim_GetSearchCount() > 0) continue;
        // The trial the last iteration flew.
        KickTrial flown = before.trial;
        flown.power = before.nextPower;
        const Vector4 l = LandingOf(flown);
        const float e = Flat(kick, l) - before.targetDistance;
        if (Flat(l, target) >= 0.01f && (e <= 0.0f) == (before.solver.side == AIMSOLVER_SHORT) &&
            std::fabs(e) >= before.solver.e0)
            ++stalls;
    }
    EXPECT_EQ(stalls, 1);
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(out.success, 1);
    EXPECT_EQ(KickAim_GetSearchJob()->status, AIMSEARCH_SUCCEEDED);
}

TEST_F(KickAimTest, TargetOnTheStartTrialsLandingIsSolvedAtOnce)
{
    const Vector4 kick = {0, 0, 0, 1};
    KickTrial start = Trial(0.8f);
    const Vector4 target = LandingOf(start);
    SearchOut out;
    const AimSearchRequest q = Request(&target, &kick, &out, AIMSEARCH_LAND_ON_TARGET, 0.8f);
    ASSERT_EQ(KickAim_StartSearch(&q), 1);
    KickAim_UpdateSearches();
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(out.success, 1);
    EXPECT_EQ(out.result.power, 0.8f);
    EXPECT_EQ(KickAim_GetSearchCount(), 0);
}

TEST_F(KickAimTest, StartThatFallsShortIsRefused)
{
    const Vector4 kick = {0, 0, 0, 1};
    const Vector4 far = {150.0f, 0, 0, 1};
    SearchOut out;
    AimSearchRequest q = Request(&far, &kick, &out);
    EXPECT_EQ(KickAim_StartSearch(&q), 0);
    EXPECT_EQ(KickAim_GetSearchJob()->status, AIMSEARCH_REFUSED);
    EXPECT_EQ(KickAim_GetSearchCount(), 0);
    EXPECT_EQ(out.done, 0);
    EXPECT_EQ(out.success, 0);
    KickAim_UpdateSearches(); // nothing runs
    EXPECT_EQ(out.done, 0);

    // A running search refuses a second one and keeps its own.
    const Vector4 near = {25.0f, 0, 0, 1};
    SearchOut first, second;
    q = Request(&near, &kick, &first);
    ASSERT_EQ(KickAim_StartSearch(&q), 1);
    q = Request(&near, &kick, &second);
    EXPECT_EQ(KickAim_StartSearch(&q), 0);
    EXPECT_EQ(second.done, -1); // untouched
    EXPECT_EQ(KickAim_GetSearchCount(), 1);
    KickAim_UpdateSearches();
    EXPECT_EQ(second.done, -1);
    KickAim_ClearSearches();
    EXPECT_EQ(KickAim_GetSearchCount(), 0);
}

TEST_F(KickAimTest, SearchEndsWithFailureAtItsIterationLimit)
{
    const Vector4 kick = {0, 0, 0, 1};
    const Vector4 target = {22.0f, 0, 3.0f, 1};
    SearchOut out;
    const AimSearchRequest q = Request(&target, &kick, &out, AIMSEARCH_LAND_ON_TARGET, -1.0f, 2);
    ASSERT_EQ(KickAim_StartSearch(&q), 1);
    KickAim_UpdateSearches(); // the start made the first solver step
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(out.success, 0);
    EXPECT_EQ(KickAim_GetSearchJob()->status, AIMSEARCH_FAILED);
    EXPECT_EQ(KickAim_GetSearchCount(), 0);
    // The last trial is still handed over.
    EXPECT_EQ(out.result.power, KickAim_GetSearchJob()->trial.power);
    EXPECT_LT(out.result.power, 1.0f);
    EXPECT_EQ(out.result.loft, 0.5f);
}

// Passing a point at a height: a trial that comes down before the distance
// reads minus its shortfall as its height and gets more power.
TEST_F(KickAimTest, HeightSearchRaisesThePowerAfterABounceShortOfTheTarget)
{
    const Vector4 kick = {0, 0, 0, 1};
    const Vector4 target = {30.0f, 0.5f, 0.0f, 1};
    SearchOut out;
    const AimSearchRequest q = Request(&target, &kick, &out, AIMSEARCH_PASS_AT_HEIGHT);
    ASSERT_EQ(KickAim_StartSearch(&q), 1);
    int shortTrials = 0;
    while (KickAim_GetSearchCount() > 0) {
        const float tried = KickAim_GetSearchJob()->nextPower;
        KickAim_UpdateSearches();
        // What that trial did (the update flew it last).
        Vector4 bounce{}, p{};
        float h = 0.0f;
        KickTrial t = out.result;
        t.power = tried;
        KickAim_SimulateTrial(&t, SETPIECEKICK_TABLE_FREE_KICK);
        KickAim_PointAtDistance(&kick, &target, &p, &h);
        if (KickAim_LandingPoint(&bounce) && Flat(kick, bounce) < 30.0f) {
            ++shortTrials;
            EXPECT_NEAR(h, -(30.0f - Flat(kick, bounce)), 1e-4f);
            EXPECT_GT(out.result.power, tried);
        }
    }
    EXPECT_GT(shortTrials, 0);
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(out.success, 1);
    Vector4 p{};
    float h = 0.0f;
    KickAim_SimulateTrial(&out.result, SETPIECEKICK_TABLE_FREE_KICK);
    KickAim_PointAtDistance(&kick, &target, &p, &h);
    EXPECT_NEAR(h, 0.5f, 0.25f);
}

} // namespace

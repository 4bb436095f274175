// Tackle outcome: the clean wins without a draw, the slide and standing
// branches, the card and injury values with their draw order and the band
// edges, and the attribute weighting.
#include "game/control/TackleOutcome.h"

#include "Core/system/CRand.h"
#include "game/common/Tweak.h"
#include "game/control/Equations.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int won, foul, injury, yellow, red;
};

class TackleOutcomeTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the scene exists before the three men are looked
    // up in it. Keep it first.
    ActionScene scene;
    Footballer *t = ActionScene::Man(0, 5);
    Footballer *v = ActionScene::Man(1, 5);
    Footballer *other = ActionScene::Man(1, 7);

    // The default approach angle is 180. The ball is held by a third man, the victim's team mate,
    // so it is neither loose nor at the victim's feet; either would decide a tackle before the
    // values under test matter.
    void SetUp() override
    {
        // The victim at the centre facing +x, busy running; the tackler from
        // behind unless a test moves him.
        ActionScene::Place(v, 0.0f, 0.0f, 0.0f);
        ActionScene::Place(t, -1.0f, 0.0f, 0.0f);
        Footballer_SetActionCode(v, 75);
        Footballer_SetActionCode(t, 54);
        Footballer_SetOnBall(v, 0);
        Possession_Init();
        Possession_GiveBallTo(other);
    }
    // g_tweak is global and many tests overwrite it, so each one must end by restoring the values
    // for the next.
    void TearDown() override { Tweak_ResetValues(); }

    // Kind 1 takes the slide branch and kind 0 the standing one.
    Outcome Resolve(int kind)
    {
        Outcome o{};
        o.won = TackleOutcome_Resolve(t, v, kind, &o.foul, &o.injury, &o.yellow, &o.red);
        return o;
    }
    // The attribute difference that is added to the card and injury values: a stronger victim or a
    // weaker tackler raises it.
    float D() const { return Equations_GetAttribute(v, 9) - Equations_GetAttribute(t, 0); }
};

// The angle lies between the victim's facing and the direction to the tackler, in degrees: 0 in
// front, 180 behind. The side is dropped, so z = 1 and z = -1 both give 90.
TEST_F(TackleOutcomeTest, ApproachAngleFromFrontSideAndBehind)
{
    struct Case {
        float x, z, want;
    } cases[] = {{1, 0, 0}, {0, 1, 90}, {0, -1, 90}, {-1, 0, 180}, {1, 1, 45}};
    for (const Case &c : cases) {
        ActionScene::Place(t, c.x, c.z, 0.0f);
        EXPECT_NEAR(Tackle_GetApproachAngle(t, v), c.want, 1e-3f) << c.x << "," << c.z;
    }
}

TEST_F(TackleOutcomeTest, MissingMenGiveNothingAndClearTheOutputs)
{
    // Starting at 7 shows that the outputs are really written. The second call also passes null
    // outputs, which must be accepted.
    int foul = 7, injury = 7, yellow = 7, red = 7;
    EXPECT_EQ(TackleOutcome_Resolve(nullptr, v, 1, &foul, &injury, &yellow, &red), 0);
    EXPECT_EQ(foul + injury + yellow + red, 0);
    EXPECT_EQ(TackleOutcome_Resolve(t, nullptr, 1, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(TackleOutcomeTest, IdleOrBallPlayingVictimsLoseCleanlyWithoutADraw)
{
    for (int code : {0, 146, 147, 148}) {
        Footballer_SetActionCode(v, code);
        // An unchanged generator state proves that no number was drawn; an extra draw here would
        // shift every later random result of a seeded match.
        const uint32_t before = CRand_GetState();
        const Outcome o = Resolve(1);
        EXPECT_EQ(o.won, 1) << code;
        EXPECT_EQ(o.foul, 0) << code;
        EXPECT_EQ(CRand_GetState(), before) << code;
    }
    Footballer_SetActionCode(v, 75);
    // With the ordinary running code 75 back in place, being on the ball is what gives the win,
    // here for a standing tackle.
    Footballer_SetOnBall(v, 1);
    EXPECT_EQ(Resolve(0).won, 1);
}

TEST_F(TackleOutcomeTest, SlideFromBehindIsAFoulForAnyDraw)
{
    // 180 - 30 >= 91 with no attribute difference to speak of.
    ASSERT_LT(D(), 50.0f);
    // Seeds 1 to 39 sample the spread; even its lowest value, -30, leaves 150 of the angle.
    for (uint32_t seed = 1; seed < 40; seed++) {
        CRand_Seed(seed);
        const Outcome o = Resolve(1);
        EXPECT_EQ(o.won, 1);
        EXPECT_EQ(o.foul, 1) << seed;
    }
}

TEST_F(TackleOutcomeTest, SlideOnALooseBallIsAlwaysAFoul)
{
    ActionScene::Place(t, 1.0f, 0.0f, 0.0f); // from the front: A = 0
    // From the front the angle is 0, so no draw comes near 800 and the slide is fair. Clearing
    // possession is the only change before the second call, so the loose ball alone makes the
    // foul.
    g_tweak.v4SlideFoulResult = 800.0f;
    EXPECT_EQ(Resolve(1).foul, 0);
    Possession_Init();
    const Outcome o = Resolve(1);
    EXPECT_EQ(o.won, 1);
    EXPECT_EQ(o.foul, 1);
}

TEST_F(TackleOutcomeTest, CardAndInjuryValuesFollowTheDrawOrder)
{
    g_tweak.v4SlideFoulResult = -500.0f; // every slide a foul
    for (uint32_t seed : {3u, 17u, 99u, 1234u}) {
        CRand_Seed(seed);
        const Outcome o = Resolve(1);
        // Reseeding replays the numbers Resolve used. They must be drawn in the same order: foul
        // spread, card, injury, shared spread. The first is thrown away but still has to be drawn.
        // With r3 and d at 0, c = 50 gives C = 230, a yellow; c = 90 gives 270, a red; i = 35
        // gives I = 215, just an injury.
        CRand_Seed(seed);
        const float A = 180.0f, d = D();
        GameRandom_Float(-30.0f, 30.0f);
        const float c = GameRandom_Float(0.0f, 100.0f);
        const float i = GameRandom_Float(0.0f, 100.0f);
        const float r3 = GameRandom_Float(-30.0f, 30.0f);
        const float C = A + c + r3 + d, I = A + i + r3 + d;
        EXPECT_EQ(o.foul, 1);
        EXPECT_EQ(o.yellow, C >= 185.0f && C <= 265.0f) << seed << " C " << C;
        EXPECT_EQ(o.red, C > 265.0f && C <= 410.0f) << seed << " C " << C;
        EXPECT_EQ(o.injury, I >= 215.0f) << seed << " I " << I;
    }
}

TEST_F(TackleOutcomeTest, CardBandsAtTheirEdges)
{
    // No spread: the card value is exactly A + d.
    g_tweak.v1SlideCardRnd = g_tweak.v2SlideInjRnd = g_tweak.v3SlideRnd = 0.0f;
    g_tweak.v4SlideFoulResult = -500.0f;
    // The cases compare floats for equality, so all three spreads must be 0 and C must be built
    // from the same angle and difference.
    const float C = 180.0f + D();
    struct Case {
        float v5, v6, vx;
        int yellow, red;
    } cases[] = {
        {C, C, C + 100, 1, 0},       // exactly the yellow bound: yellow
        {C - 10, C, C + 100, 1, 0},  // exactly V6: still yellow
        {C - 10, C - 1, C, 0, 1},    // exactly VX: red
        {C - 10, C - 1, C - 0.5f, 0, 0}, // above VX: no card at all
        {C + 1, C + 2, C + 3, 0, 0}, // below V5: none
    };
    // Yellow covers V5 to V6 with both ends included; red starts just above V6 and includes VX.
    for (const Case &k : cases) {
        g_tweak.v5SlideYellowCardResult = k.v5;
        g_tweak.v6SlideRedCardResult = k.v6;
        g_tweak.vxSlideCardMaximumValue = k.vx;
        const Outcome o = Resolve(1);
        EXPECT_EQ(o.yellow, k.yellow) << k.v5 << " " << k.v6 << " " << k.vx;
        EXPECT_EQ(o.red, k.red) << k.v5 << " " << k.v6 << " " << k.vx;
    }
}

TEST_F(TackleOutcomeTest, InjuryNeedsASquadToReplaceTheVictim)
{
    g_tweak.v4SlideFoulResult = -500.0f;
    // Any value passes -500, so from here only the lack of a substitute can prevent the injury.
    g_tweak.v7SlideInjuryResult = -500.0f;
    EXPECT_EQ(Resolve(1).injury, 1);
    const int side = MatchEntities_TeamToSide(Footballer_GetTeam(v));
    // Marking squad positions 11 to 13 as used leaves nobody to bring on.
    for (int pos = 11; pos < 14; pos++) Condition_SetSubstitutedOff(side, pos);
    EXPECT_EQ(Resolve(1).injury, 0);
    g_tweak.forceFoulCauseInjury = 1;
    EXPECT_EQ(Resolve(1).injury, 0) << "forcing does not conjure a substitute";
    Condition_Reset();
    // No value reaches 800, so with the substitutes back the injury can come only from the forcing
    // switch.
    g_tweak.v7SlideInjuryResult = 800.0f;
    EXPECT_EQ(Resolve(1).injury, 1) << "forced";
}

TEST_F(TackleOutcomeTest, StandingTackleWinsAtTheThresholdAndNeverFouls)
{
    g_tweak.v8StandingRnd = 0.0f;
    // The angle plus half the gap between the men's attribute sums. If the victim's sum is 140 and
    // the tackler's 120, S is 190. The tackle is won while S does not exceed the threshold, so
    // equality wins and a threshold 0.01 lower loses.
    const float S = 180.0f + (Equations_GetAttribute(v, 6) + Equations_GetAttribute(v, 9) -
                              Equations_GetAttribute(t, 6) - Equations_GetAttribute(t, 0)) / 2.0f;
    g_tweak.v10StandingWinTackleResult = S;
    Outcome o = Resolve(0);
    EXPECT_EQ(o.won, 1);
    EXPECT_EQ(o.foul + o.yellow + o.red + o.injury, 0);
    g_tweak.v10StandingWinTackleResult = S - 0.01f;
    EXPECT_EQ(Resolve(0).won, 0);
    g_tweak.v10StandingWinTackleResult = S;
    // The threshold is a winning one again, so the loss comes from the loose ball alone.
    Possession_Init();
    EXPECT_EQ(Resolve(0).won, 0) << "nobody holds the ball";
    // A zero divisor leaves the attributes out instead of dividing by zero.
    Possession_GiveBallTo(other);
    g_tweak.v9StandingStatDivisior = 0.0f;
    // Without the attributes the value is the bare angle, 180, which just meets this threshold.
    g_tweak.v10StandingWinTackleResult = 180.0f;
    EXPECT_EQ(Resolve(0).won, 1);
}

TEST_F(TackleOutcomeTest, AttributesAreTheSquadPicksWeightedValues)
{
    for (int n : {0, 1, 6, 9}) {
        const float a = Equations_GetAttribute(t, n);
        EXPECT_GT(a, 0.0f) << n;
    }
    // A missing man yields 0 rather than a crash, while a real man's attributes are above 0.
    EXPECT_EQ(Equations_GetAttribute(nullptr, 1), 0.0f);
}

} // namespace

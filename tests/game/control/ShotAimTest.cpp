// Shot aim: the tuning table, the bar curve, the aim target by side and
// attack direction, penalties, odds, error sides, the facing-away shot, the
// bend simulation, the computer's bar for a distance and the free kick.
#include "game/control/ShotAim.h"

#include "Core/system/CRand.h"
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PowerBar.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Checks how a shot is aimed, from the tuning values up to a complete ActionPlan. Plain tests
// cover the arithmetic: tuning access, the bar curve, odds and penalties. The scene tests place a
// shooter, keepers and ball, usually let ShotAim_ComputeTarget choose a point and side, then pass
// that target to ShotAim_AimShot and read power, elevation, direction and spin from the plan. The
// tuning and the last chosen side are shared state inside ShotAim, so ShotAim_Init must run before
// a test relies on defaults. Where a result is random, the tests check a range or set both ends of
// the range equal.
constexpr float kDeg = 0.017453292f;
constexpr float kPi = 3.1415927f;

TEST(ShotAimTuningTest, DefaultsByIndexAndRefusedIndices)
{
    ShotAim_Init();
    struct Case {
        int index;
        float value;
    } cases[] = {
        {0, 26},   {1, 37},   {2, 31},   {3, 17},    {4, 24},         {5, 20},          {6, 19},   {7, 26},
        {8, 22},   {9, 95},   {10, 45},  {11, 7},    {12, 3},         {13, 1.75f * kDeg}, {14, 27 * kDeg},
        {15, 48.5f * kDeg},   {16, 4},   {17, 20},   {18, 15},        {19, 10 * kDeg},  {20, 0.7f}, {21, 0.85f},
        {22, 0.1f}, {23, 0.75f}, {24, 0.75f}, {25, 0.9f}, {26, 0.5f}, {27, 0.85f},      {28, 0.2f}, {29, 1},
        {30, 0.6f}, {31, 0.1f}, {32, 0.2f}, {33, 8 * kDeg}, {34, 15 * kDeg}, {35, 15},  {36, 15},   {37, 14.75f},
        {38, 8.75f}, {39, 0},  {40, 15},   {41, 10},   {42, 0.2f},      {43, 0},          {44, 3},   {45, 10},
        {46, 5},   {47, 10},  {48, 60},   {49, 30},   {50, 90},        {51, 0},          {52, 3 * kDeg},
        {53, 3 * kDeg},       {54, 9 * kDeg},         {55, 5 * kDeg},  {56, 10 * kDeg},  {57, 5 * kDeg},
        {58, 20 * kDeg},      {59, 10 * kDeg},        {60, 30 * kDeg}, {61, 6 * kDeg},   {62, 25 * kDeg},
        {63, 15 * kDeg},      {64, 40 * kDeg},        {65, 10},        {66, 10},         {67, 10},  {68, 7.5f},
        {69, 15},  {70, 0.05f}, {71, 16}, {72, 40},   {73, 0.4f},      {74, 3 * kDeg},   {75, 16 * kDeg},
        {76, 1},   {77, 0},   {78, 1},    {79, 0},    {80, 5 * kDeg},  {81, 5 * kDeg},   {82, 14 * kDeg},
        {83, 0.7f}, {84, 15},
    };
    // Doubles as the next expected index, so a skipped, repeated or misplaced row fails at once,
    // and the final count must equal the size of the table.
    int seen = 0;
    for (const Case &c : cases) {
        EXPECT_NEAR(ShotAim_GetTuning(c.index), c.value, 1e-6f) << c.index;
        EXPECT_EQ(c.index, seen++) << "the table lists every index once, in order";
    }
    EXPECT_EQ(seen, SHOTAIM_TUNING_VALUES);
    // Reading outside the table gives 0, while writing there is refused with a return value of 1.
    // A write that is accepted returns 0.
    EXPECT_EQ(ShotAim_GetTuning(85), 0.0f);
    EXPECT_EQ(ShotAim_GetTuning(-1), 0.0f);
    EXPECT_EQ(ShotAim_SetTuning(85, 1.0f), 1);
    EXPECT_EQ(ShotAim_SetTuning(-1, 1.0f), 1);
    // The normal power span derives from 0 and 1.
    EXPECT_FLOAT_EQ(ShotAim_PowerToFraction(31.5f), 0.5f);
    // The span now runs from 26 to 46, so power 36 is (36 - 26) / 20 = 0.5. This shows that the
    // span is worked out again after a change.
    EXPECT_EQ(ShotAim_SetTuning(1, 46.0f), 0);
    EXPECT_FLOAT_EQ(ShotAim_PowerToFraction(36.0f), 0.5f);
    // Both ends are now 26, so the fraction would be 4 / 0; the expected answer is 0.
    ShotAim_SetTuning(1, 26.0f);
    EXPECT_EQ(ShotAim_PowerToFraction(30.0f), 0.0f) << "a nil span is no division";
    // Puts the defaults back, since the tuning outlives this test.
    ShotAim_Init();
}

// The curve is two straight segments that meet at a knee, and the knee itself slides with distance
// from 9 m to 19 m. At 9 m, bar 0.75 gives power 0.75 and elevation 0.9; at 19 m, bar 0.5 gives
// 0.85 and 0.2. At 14 m the knee is half way, so bar 0.625 gives 0.8 and 0.55. Above the 19 m
// knee, bar 0.75 is half way to the top: 0.85 + 0.5 * 0.15 = 0.925.
TEST(ShotAimCurveTest, BarCurveAboutItsKnee)
{
    ShotAim_Init();
    struct Case {
        float bar, distance, power, elevation;
    } cases[] = {
        {0.75f, 9.0f, 0.75f, 0.9f},     // at the knee of 9 m
        {0.75f, 5.0f, 0.75f, 0.9f},     // closer is as at 9 m
        {0.75f, 19.0f, 0.925f, 0.6f},   // above the knee of 19 m
        {0.75f, 40.0f, 0.925f, 0.6f},   // further is as at 19 m
        {0.375f, 9.0f, 0.375f, 0.45f},  // half way up the first segment
        {0.25f, 19.0f, 0.425f, 0.1f},
        {0.625f, 14.0f, 0.8f, 0.55f},   // the knee half way between
        {1.0f, 14.0f, 1.0f, 1.0f},
        {0.0f, 14.0f, 0.0f, 0.0f},
    };
    for (const Case &c : cases) {
        // Starts outside the valid range, so an output that is not written shows up as a failure.
        float p = -1, e = -1;
        ShotAim_BarCurve(c.bar, c.distance, &p, &e);
        EXPECT_NEAR(p, c.power, 1e-5f) << c.bar << " at " << c.distance;
        EXPECT_NEAR(e, c.elevation, 1e-5f) << c.bar << " at " << c.distance;
        float kp, ke;
        // The last result is also kept inside ShotAim and must match what the caller received.
        ShotAim_GetLastCurve(&kp, &ke);
        EXPECT_EQ(kp, p);
        EXPECT_EQ(ke, e);
    }
    // Knees set to 0 or 1 divide by nothing.
    for (float knee : {0.0f, 1.0f}) {
        // Both knees get the same value, so the knee at 12 m is exactly 0 or 1 as well. One of the
        // two segments then has no length, and its slope would be a division by zero.
        ShotAim_SetTuning(23, knee);
        ShotAim_SetTuning(26, knee);
        for (float bar : {0.0f, 0.5f, 1.0f}) {
            float p, e;
            ShotAim_BarCurve(bar, 12.0f, &p, &e);
            EXPECT_TRUE(std::isfinite(p) && std::isfinite(e)) << knee << " " << bar;
            EXPECT_GE(p, 0.0f);
            EXPECT_LE(p, 1.0f);
        }
    }
    ShotAim_Init();
}

TEST(ShotAimCurveTest, OddsByDistancePenaltiesAndPowerMasks)
{
    ShotAim_Init();
    KickExec_Init();
    struct Odds {
        // Both odds are blended linearly between 9 m and 19 m and held constant outside. At 14 m
        // the low one is (0.3 + 0.1) / 2 = 0.2 and the high one (0.9 + 0.6) / 2 = 0.75.
        float distance, low, high;
    } odds[] = {{9.0f, 0.3f, 0.9f}, {4.0f, 0.3f, 0.9f}, {19.0f, 0.1f, 0.6f}, {35.0f, 0.1f, 0.6f}, {14.0f, 0.2f, 0.75f}};
    for (const Odds &o : odds) {
        float lo, hi;
        ShotAim_AccuracyOdds(o.distance, &lo, &hi);
        EXPECT_NEAR(lo, o.low, 1e-6f) << o.distance;
        EXPECT_NEAR(hi, o.high, 1e-6f) << o.distance;
    }
    // Attribute-9 penalty: the floor fraction when attribute 9 is full.
    struct Nine {
        // The penalty shrinks as the attribute grows but keeps a fifth of its full size. At 50 the
        // factor is 0.2 + 0.8 * 0.5 = 0.6, which gives 15 * 0.6 = 9 points and 10 * 0.6 = 6
        // percent.
        int attribute9;
        float points, percent;
    } nines[] = {{100, 3.0f, 2.0f}, {0, 15.0f, 10.0f}, {50, 9.0f, 6.0f}};
    for (const Nine &n : nines) {
        float points, percent;
        ShotAim_PenaliseByAttribute9(n.attribute9, &points, &percent);
        EXPECT_NEAR(points, n.points, 1e-5f) << n.attribute9;
        EXPECT_NEAR(percent, n.percent, 1e-5f) << n.attribute9;
    }
    struct Pen {
        // Points come off the attribute and a percentage comes off the power: 80 - 15 = 65 and 30
        // * 0.85 = 25.5. The points are cut to a whole number first, so 14.75 takes 14 and leaves
        // 36. A negative percentage raises the power: 190 * 1.1 = 209, which is capped at 200.
        int attribute;
        float power, points, percent;
        int wantAttribute;
        float wantPower;
    } pens[] = {{80, 30.0f, 15.0f, 15.0f, 65, 25.5f},
                {10, 30.0f, 15.0f, 0.0f, 0, 30.0f},       // kept at 0
                {50, 30.0f, 14.75f, 0.0f, 36, 30.0f},     // whole points
                {50, 190.0f, 0.0f, -10.0f, 50, 200.0f}};  // power kept at 200
    for (const Pen &p : pens) {
        int a = p.attribute;
        float power = p.power;
        ShotAim_Penalise(&a, &power, p.points, p.percent);
        EXPECT_EQ(a, p.wantAttribute);
        EXPECT_NEAR(power, p.wantPower, 1e-4f);
    }
    struct Mask {
        // The limits belong to different sides: 25 still falls in mask 1, while 30 already falls
        // in mask 4.
        float power;
        int mask;
    } masks[] = {{20.0f, 1}, {25.0f, 1}, {25.01f, 2}, {29.99f, 2}, {30.0f, 4}, {40.0f, 4}};
    for (const Mask &m : masks) EXPECT_EQ(ShotAim_PowerMask(m.power), m.mask) << m.power;
}

// Aims in a small scene: side 0 attacks +x, side 1 attacks -x.
class ShotAimSceneTest : public ::testing::Test {
protected:
    ActionScene scene;
    void SetUp() override
    {
        // Ports are cleared before the pad slots and active men are set up. A test that wants a
        // human player sets its ports and then repeats those two calls in the same order.
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
        Attributes_Init();
        ShotAim_Init();
        KickExec_Init();
        KickAction_Init();
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
    }
    void TearDown() override
    {
        // Some tests switch attributes off and leave it to this line to switch them on again,
        // including when an ASSERT ends the test early.
        Attributes_SetDisabled(0);
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    // A shooter facing `heading`, the ball at his feet; both keepers away in
    // their goals unless placed.
    static Footballer *Shooter(int team, float x, float z, float heading)
    {
        // Man 9 of the team is used throughout, so attributes and human control have to be set for
        // that slot.
        Footballer *f = ActionScene::Man(team, 9);
        ActionScene::Place(f, x, z, heading);
        // The end heading and end position are set to where he stands, as if his run finished
        // there. Tests that need another run overwrite them after this call.
        Footballer_SetEndHeading(f, heading);
        *Footballer_GetAnimEndPosition(f) = Vector4{x, 0, z, 1};
        // Both keepers are moved on each call, so a test that wants a keeper elsewhere has to
        // place him after calling Shooter.
        ActionScene::Place(ActionScene::Man(0, 0), -51.0f, 0.0f, 0.0f);
        ActionScene::Place(ActionScene::Man(1, 0), 51.0f, 0.0f, kPi);
        ActionScene::LaunchBall(Vector4{x + 0.4f * std::cos(heading), Ball_GetRadius(), z + 0.4f * std::sin(heading), 1},
                                Vector4{0, 0, 0, 0});
        return f;
    }
    // The aim stays one ball diameter inside the post.
    static float HalfWidth() { return 3.72f - 2.0f * Ball_GetRadius(); }
    // The aim point lies five ball radii beyond the goal line, on the side the team attacks.
    static float AimX(int sign) { return (float)sign * (52.46f + 5.0f * Ball_GetRadius()); }
};

TEST_F(ShotAimSceneTest, TargetBySectorSideAndAttackSign)
{
    struct Case {
        int team, sector;
        // Sectors are sixteenths of a turn counted from +z, so the expected value is the cosine of
        // sector * 22.5 degrees: sector 2 gives 0.707, sector 8 gives -1 and sector 10 gives
        // -0.707.
        float wantZ; // in half widths
        // Sides are seen from the attacking team. The same +z aim is side 0 for team 0 and side 2
        // for team 1.
        int side;
    } cases[] = {{0, 0, 1.0f, 0}, {0, 8, -1.0f, 2}, {0, 2, 0.70710678f, 0}, {0, 14, 0.70710678f, 0},
                 {1, 0, 1.0f, 2}, {1, 8, -1.0f, 0}, {1, 10, -0.70710678f, 0}};
    for (const Case &c : cases) {
        const int sign = c.team == 0 ? 1 : -1;
        Footballer *f = Shooter(c.team, (float)sign * 30.0f, 4.0f, c.team == 0 ? 0.0f : -kPi);
        ShotAimTarget aim;
        ShotAim_ComputeTarget(f, &aim, c.sector);
        EXPECT_EQ(ShotAim_GetSide(), c.side) << c.team << " " << c.sector;
        EXPECT_NEAR(aim.point.x, AimX(sign), 1e-4f);
        EXPECT_NEAR(aim.point.z, c.wantZ * HalfWidth(), 1e-4f) << c.team << " " << c.sector;
        // The direction runs from the man's own position, not from the ball, which lies 0.4 m in
        // front of him.
        EXPECT_NEAR(aim.direction, std::atan2(aim.point.z - 4.0f, aim.point.x - (float)sign * 30.0f), 1e-5f);
        EXPECT_EQ(ShotAim_GetAimPoint()->z, aim.point.z);
    }
    // Sector 16 takes the posted direction, else the end heading.
    Footballer *f = Shooter(0, 30.0f, 0.0f, kPi / 2.0f);
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 16);
    EXPECT_EQ(ShotAim_GetSide(), 0) << "facing +z";
    const Vector4 down = {0, 0, -1, 0};
    // A posted direction wins over the end heading, which still points to +z here.
    ManAction_SetDirection(f, &down);
    ShotAim_ComputeTarget(f, &aim, 16);
    EXPECT_EQ(ShotAim_GetSide(), 2) << "pushed -z";
    const Vector4 none = {0, 0, 0, 0};
    // Clears the posted direction, so that the man does not carry it into later aims.
    ManAction_SetDirection(f, &none);
}

TEST_F(ShotAimSceneTest, CentreAimGoesAwayFromTheKeeperOrToTheCentrePastHim)
{
    // The distance from the centre is drawn at random between 0.5 m and 1.8 m, so the check is
    // repeated. The limits carry a one percent tolerance.
    for (int round = 0; round < 20; round++) {
        Footballer *f = Shooter(0, 30.0f, 0.0f, 0.0f);
        // The keeper off his line toward +z: the aim goes to -z.
        ActionScene::Place(ActionScene::Man(1, 0), 45.0f, 1.0f, kPi);
        ShotAimTarget aim;
        // Sector 4 is a quarter turn from +z, where the cosine is 0, so the aim is central and the
        // side is 1.
        ShotAim_ComputeTarget(f, &aim, 4);
        EXPECT_EQ(ShotAim_GetSide(), 1);
        EXPECT_LE(aim.point.z, -0.5f * 0.99f);
        EXPECT_GE(aim.point.z, -1.8f * 1.01f);
        ActionScene::Place(ActionScene::Man(1, 0), 45.0f, -1.0f, kPi);
        ShotAim_ComputeTarget(f, &aim, 4);
        EXPECT_GE(aim.point.z, 0.5f * 0.99f);
    }
    // His run ends past the keeper: the goal centre.
    Footballer *f = Shooter(0, 30.0f, 0.0f, 0.0f);
    // The keeper stands at x = 45 and the shooter's run is then set to end at x = 47, beyond him.
    // The aim no longer has to avoid the keeper and no random offset is expected.
    ActionScene::Place(ActionScene::Man(1, 0), 45.0f, 1.0f, kPi);
    *Footballer_GetAnimEndPosition(f) = Vector4{47.0f, 0, 0, 1};
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 4);
    EXPECT_NEAR(aim.point.z, 0.0f, 1e-6f);
}

TEST_F(ShotAimSceneTest, HumanThroughShotsAimAlongTheAttackNeverAtTheOwnGoal)
{
    MatchInfo_SetPort(0, 0, 0, 0);
    MatchInfo_SetPort(1, 1, 0, 0);
    // Both calls follow the port changes, so that the two sides have a human controller before man
    // 9 is assigned to each.
    PadSlot_Init();
    ActiveMan_Init();
    for (int team = 0; team < 2; team++) {
        const int sign = team == 0 ? 1 : -1;
        Footballer *f = Shooter(team, (float)sign * 20.0f, 6.0f, team == 0 ? 0.5f : 2.5f);
        ActiveMan_Assign(team, 0, 9);
        ASSERT_TRUE(ActiveMan_IsHumanControlled(team, 9));
        ShotAimTarget aim;
        ShotAim_ComputeTarget(f, &aim, 0);
        // Sector 0 would send a computer player's aim to the +z side of the goal; for a
        // human-controlled man the point is the middle.
        EXPECT_NEAR(aim.point.x, AimX(sign), 1e-4f);
        EXPECT_EQ(aim.point.z, 0.0f);
        // Along the team's attack: toward the goal it attacks.
        EXPECT_GT(std::cos(aim.direction) * (float)sign, 0.99f) << team;
        EXPECT_NEAR(ShotAim_GetTeamShotHeading(team), team == 0 ? 0.0f : -kPi, 1e-6f);
    }
}

TEST_F(ShotAimSceneTest, ComputerChipPlainShotAndPowerAttribute)
{
    // Attributes off: every attribute 100, every roll a success; full power
    // attribute (6 and its blend partner 12) at full stamina.
    Attributes_SetDisabled(1);
    Footballer *f = Shooter(0, 33.46f, 0.0f, 0.0f); // 19 m out
    // Both attributes are needed because the power attribute is a blend of the two.
    MatchPlayer_SetAttribute(0, 9, 6, 100);
    MatchPlayer_SetAttribute(0, 9, 12, 100);
    Condition_SetStamina(0, 9, 100.0f);
    struct Case {
        // Kind 0 takes power and elevation from the bar curve: at 19 m, bar 0.5 gives 26 + 0.85 *
        // 11 = 35.35 and 1.75 + 0.2 * 25.25 = 6.8 degrees. Modes 1 and 2 at full bar have
        // elevations of their own, 10 and 48.5 degrees, and mode 2 also changes the action kind.
        // Kinds 1 and 2 have their own full power, and their expected elevation equals the one
        // passed to the call.
        int mode, kind;
        float bar;
        float power, elevation;
        int actionKind;
    } cases[] = {
        {0, 0, 1.0f, 37.0f, 27 * kDeg, 12},
        {0, 0, 0.5f, 26.0f + 0.85f * 11.0f, (1.75f + 0.2f * 25.25f) * kDeg, 12}, // 0.5 is the knee at 19 m
        {2, 0, 1.0f, 20.0f, 48.5f * kDeg, 13},
        {1, 0, 1.0f, 37.0f, 10 * kDeg, 12},
        {0, 1, 1.0f, 24.0f, 5 * kDeg, 12},
        {0, 2, 1.0f, 26.0f, 5 * kDeg, 12},
    };
    for (const Case &c : cases) {
        ShotAimTarget aim;
        ShotAim_ComputeTarget(f, &aim, 4);
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        ShotAim_AimShot(&plan, ActionScene::Ball(), f, 100, c.bar, c.kind, 5 * kDeg, &aim, c.mode);
        EXPECT_NEAR(plan.kick.power, c.power, 1e-3f) << c.mode << " " << c.kind;
        EXPECT_NEAR(plan.kick.elevation, c.elevation, 1e-5f) << c.mode << " " << c.kind;
        EXPECT_EQ(plan.kickClass, 10);
        EXPECT_EQ(plan.actionKind, c.actionKind);
        EXPECT_FLOAT_EQ(plan.kick.topspin, -0.004f);
        EXPECT_LE(std::fabs(plan.kick.sidespin), 0.005f);
        EXPECT_EQ(Footballer_GetTouchKind(f), 2);
        // Toward the goal mouth.
        const float z = std::tan(plan.kick.direction) * 19.0f;
        EXPECT_LT(std::fabs(z), 3.72f) << c.mode << " " << c.kind;
    }
    // The attribute values set next count only with this switch off; otherwise each one would read
    // 100.
    Attributes_SetDisabled(0);
    // With power attribute 0 a full bar gives 31 (stamina-scaled attribute 6
    // below 45).
    MatchPlayer_SetAttribute(0, 9, 6, 0);
    MatchPlayer_SetAttribute(0, 9, 12, 0);
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 0);
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    ShotAim_AimShot(&plan, ActionScene::Ball(), f, 100, 1.0f, 1, 0.0f, &aim, 0);
    EXPECT_NEAR(plan.kick.power, 20.0f, 1e-3f) << "kind 1 at power attribute 0";
    // A power span set to nothing divides by nothing.
    ShotAim_SetTuning(9, 45.0f);
    ShotAim_AimShot(&plan, ActionScene::Ball(), f, 100, 1.0f, 1, 0.0f, &aim, 0);
    EXPECT_TRUE(std::isfinite(plan.kick.power));
}

TEST_F(ShotAimSceneTest, ErrorSidesFollowTheAimAndItsFlip)
{
    // A fixed error of 4 degrees, accurate or not.
    for (int i : {51, 53}) ShotAim_SetTuning(i, 4 * kDeg);
    // Indices 51 to 54 are the lower and upper limits of the error for the accurate and the
    // inaccurate case. With all four equal, neither the roll nor the draw can change its size.
    for (int i : {52, 54}) ShotAim_SetTuning(i, 4 * kDeg);
    struct Case {
        int team, sector;
        // Follows the side that ComputeTarget picks: positive for side 0, negative for side 2.
        // This is the sign before the flip below.
        float sign; // of the error against the aim direction
    } cases[] = {{0, 0, 1.0f}, {0, 8, -1.0f}, {1, 8, 1.0f}, {1, 0, -1.0f}};
    for (const Case &c : cases) {
        const int s = c.team == 0 ? 1 : -1;
        // Shooting from the side of the box, facing the goal line, with the
        // end heading outside the inside-post span so only the error moves it.
        Footballer *f = Shooter(c.team, (float)s * 40.0f, 25.0f, s > 0 ? -kPi / 2 + 0.1f : -kPi / 2 - 0.1f);
        Footballer_SetEndHeading(f, s > 0 ? 0.0f : -kPi);
        ShotAimTarget aim;
        ShotAim_ComputeTarget(f, &aim, c.sector);
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        ShotAim_AimShot(&plan, ActionScene::Ball(), f, 100, 0.5f, 1, 0.0f, &aim, 0);
        // The sign turns round when the aim is more than 70 degrees from +x. Team 0 aims at
        // roughly 59 and 65 degrees here, so it keeps its sign. Team 1 aims well past 90 degrees,
        // so its cases flip: team 1 with sector 8 expects 1 * -1 * 4 = -4 degrees.
        const bool flip = std::fabs(aim.direction) > 70 * kDeg;
        const float want = c.sign * (flip ? -1.0f : 1.0f) * 4 * kDeg;
        EXPECT_NEAR(Angle_Wrap(plan.kick.direction - aim.direction), want, 1e-4f) << c.team << " " << c.sector;
    }
    // Side none (no aim computed since the match start) adds no error.
    ShotAim_Init();
    // ShotAim_Init has just restored the default limits as well as clearing the side, so they are
    // set again. Without that, a missing error could not be told from a small one.
    for (int i : {51, 52, 53, 54}) ShotAim_SetTuning(i, 4 * kDeg);
    Footballer *f = Shooter(0, 40.0f, 0.0f, 0.0f);
    ShotAimTarget aim{};
    // Filled in by hand because calling ComputeTarget would choose a side.
    aim.direction = 0.05f;
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    ShotAim_AimShot(&plan, ActionScene::Ball(), f, 100, 0.5f, 1, 0.0f, &aim, 0);
    EXPECT_EQ(ShotAim_GetSide(), SHOTAIM_SIDE_NONE);
    EXPECT_NEAR(plan.kick.direction, 0.05f, 1e-6f);
}

// The direction is turned back into a crossing point on the goal line, which must lie 1.5 m to 2 m
// inside the post, that is 1.72 m to 2.22 m from the centre. For team 1 the direction is close to
// half a turn, where the tangent has the opposite sense, hence the extra sign. The loop repeats
// because the point varies within that strip.
TEST_F(ShotAimSceneTest, InsidePostTargetBySideAndSign)
{
    struct Case {
        int team, side;
        float zSign;
    } cases[] = {{0, 0, 1.0f}, {0, 2, -1.0f}, {1, 2, 1.0f}, {1, 0, -1.0f}};
    for (const Case &c : cases) {
        const int s = c.team == 0 ? 1 : -1;
        Footballer *f = Shooter(c.team, (float)s * 40.0f, 0.0f, s > 0 ? 0.0f : -kPi);
        for (int i = 0; i < 10; i++) {
            float d = 99.0f;
            ASSERT_EQ(ShotAim_InsidePostTarget(f, c.side, &d), 1);
            const float z = std::tan(d) * (52.46f - 40.0f) * (s > 0 ? 1.0f : -1.0f);
            EXPECT_GE(z * c.zSign, 3.72f - 2.0f - 1e-3f) << c.team << " " << c.side;
            EXPECT_LE(z * c.zSign, 3.72f - 1.5f + 1e-3f) << c.team << " " << c.side;
        }
    }
    // Facing across the pitch: outside the span.
    Footballer *f = Shooter(0, 40.0f, 0.0f, kPi / 2);
    float d = 99.0f;
    EXPECT_EQ(ShotAim_InsidePostTarget(f, 0, &d), 0);
    // When the function refuses, the caller's value stays as it was.
    EXPECT_EQ(d, 99.0f);
}

TEST_F(ShotAimSceneTest, FacingAwayTakesTheBarWithoutPenaltiesOrRoll)
{
    // The roll always fails and the error would be large: neither applies.
    for (int i : {47, 48, 49, 50}) ShotAim_SetTuning(i, 0.0f);
    for (int i : {53, 54}) ShotAim_SetTuning(i, 40 * kDeg);
    Footballer *f = Shooter(0, 40.0f, 0.0f, kPi); // back to the goal
    for (float bar : {0.5f, 0.8f}) {
        ShotAimTarget aim{};
        aim.direction = 0.0f;
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        // The attribute argument is 0, which would cost power in an ordinary shot. The expected
        // power below depends on the bar alone.
        ShotAim_AimShot(&plan, ActionScene::Ball(), f, 0, bar, 0, 0.0f, &aim, 0);
        // The bar is shifted before the curve is read: 0.5 becomes 0.3 and 0.8 becomes 0.9. The
        // curve is read at 11 m, where the knee is at bar 0.7 with power 0.77, so 0.3 gives 0.33
        // and a power of 26 + 11 * 0.33 = 29.63.
        const float v = bar < 0.6f ? bar - 0.2f : bar + 0.1f;
        float pf, ef;
        ShotAim_BarCurve(v, 11.0f, &pf, &ef);
        EXPECT_NEAR(plan.kick.power, 26.0f + 11.0f * pf, 1e-3f) << bar;
        EXPECT_NEAR(plan.kick.elevation, (1.75f + 25.25f * ef) * kDeg, 1e-5f) << bar;
        const float turn = std::fabs(Angle_Wrap(plan.kick.direction));
        // The shot is turned by 8 to 15 degrees to either side, so the size is checked and not the
        // sign.
        EXPECT_GE(turn, 8 * kDeg - 1e-5f);
        EXPECT_LE(turn, 15 * kDeg + 1e-5f);
    }
}

// Man, ball, target and direction all lie on z = 0, so the sidespin is the one thing that moves
// the simulated ball sideways. Reversing the spin should therefore mirror the angle, within a
// small tolerance.
TEST_F(ShotAimSceneTest, BendReachesTheLineOrGivesUp)
{
    Footballer *f = Shooter(0, 30.0f, 0.0f, 0.0f);
    const Vector4 target = {52.46f, 0, 0, 1};
    KickParams k{};
    k.power = 28.0f;
    k.elevation = 5 * kDeg;
    k.direction = 0.0f;
    k.sidespin = 0.01f;
    float angle = 0.0f;
    ASSERT_EQ(ShotAim_SimulateBend(ActionScene::Ball(), f, &k, &target, &angle), 1);
    EXPECT_GT(angle, 0.0f);
    EXPECT_LT(angle, kPi / 2);
    k.sidespin = -0.01f;
    float negative = 0.0f;
    ASSERT_EQ(ShotAim_SimulateBend(ActionScene::Ball(), f, &k, &target, &negative), 1);
    EXPECT_NEAR(negative, -angle, 0.02f);
    // Too soft to get there: no result, the angle untouched.
    k.power = 3.0f;
    // A marker value that shows the output is not written when the ball falls short.
    float none = 7.0f;
    EXPECT_EQ(ShotAim_SimulateBend(ActionScene::Ball(), f, &k, &target, &none), 0);
    EXPECT_EQ(none, 7.0f);
    // The real ball is untouched.
    EXPECT_EQ(Ball_GetSpeed(ActionScene::Ball()), 0.0f);
}

// A finished stick spin curls the shot: full sidespin by attribute 4 when
// the simulated ball reaches the line, the direction turned by the triangle's
// angle against the spin.
TEST_F(ShotAimSceneTest, StickSpinBendsTheShot)
{
    Attributes_SetDisabled(1); // attribute 4 reads 100, no roll fails
    Footballer *f = Shooter(0, 30.0f, 8.0f, 0.0f);
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 2);
    ActionPlan plain{};
    KickAction_ResetActionPlan(&plain);
    // The straight shot is taken before any rotation is posted and serves as the baseline for the
    // turn measured at the end.
    ShotAim_AimShot(&plain, ActionScene::Ball(), f, 100, 0.6f, 0, 0.0f, &aim, 0);
    EXPECT_LE(std::fabs(plain.kick.sidespin), 0.005f);
    const Vector4 toward = {1, 0, 0, 0};
    ActionUpdate_RandomRotation(&toward);
    ActionRotation rot{};
    ActionUpdate_ReadRotation(&rot);
    // The sense of the rotation is random, so it is read back to learn which sign of sidespin to
    // expect. Stops here if the spin is not finished, as the checks below would mean nothing.
    ASSERT_TRUE(rot.done);
    ShotAim_ComputeTarget(f, &aim, 2);
    ActionPlan bent{};
    KickAction_ResetActionPlan(&bent);
    ShotAim_AimShot(&bent, ActionScene::Ball(), f, 100, 0.6f, 0, 0.0f, &aim, 0);
    EXPECT_NEAR(std::fabs(bent.kick.sidespin), 0.011f, 1e-6f);
    // Clockwise rotation gives negative sidespin and the other sense gives positive.
    EXPECT_EQ(bent.kick.sidespin < 0.0f, rot.clockwise != 0);
    // Turned away from the side it curls to, by a few degrees.
    const float turn = Angle_Wrap(bent.kick.direction - plain.kick.direction);
    EXPECT_GT(std::fabs(turn), 0.5f * kDeg);
    EXPECT_LT(std::fabs(turn), 20.0f * kDeg);
    // SetUp and TearDown do not call this, so the finished rotation is cleared here.
    ActionUpdate_Init();
}

TEST_F(ShotAimSceneTest, BarForDistanceByDistanceSignAndChipMargin)
{
    // The wanted loft falls from atan 0.25 at 9 m to atan 0.118421 at 19 m.
    const float near = (std::atan(0.25f) / kDeg - 1.75f) / 25.25f;
    const float far = (std::atan(0.118421f) / kDeg - 1.75f) / 25.25f;
    struct Case {
        float distance;
        int chip;
        // The chip margin starts at 0.22 beyond 13 m and gains up to 0.11 more over the next 9 m.
        // At 19 m that is 6/9 of the way, about 0.293 in total; at 30 m it is the full 0.33. A
        // negative value means the answer must equal the one without a chip.
        float bar;
    } cases[] = {
        {5.0f, 0, 0.75f * near / 0.9f},
        {9.0f, 0, 0.75f * near / 0.9f},
        {19.0f, 0, 0.5f * far / 0.2f},
        {19.0f, 1, 0.5f * far / 0.2f + 0.22f + 6.0f / 9.0f * 0.11f},
        {30.0f, 1, 0.5f * far / 0.2f + 0.33f},
        {12.0f, 1, -1.0f}, // no margin at 13 m or closer: as without
    };
    for (const Case &c : cases)
        for (int team = 0; team < 2; team++) {
            const int s = team == 0 ? 1 : -1;
            // The heading is 0 for both teams, so team 1 faces away from its target and must still
            // get the same bar.
            Footballer *f = Shooter(team, (float)s * (52.46f - c.distance), 0.0f, 0.0f);
            const float got = ShotAim_BarForDistance(f, s, c.chip);
            const float want = c.bar >= 0.0f ? c.bar : ShotAim_BarForDistance(f, s, 0);
            EXPECT_NEAR(got, want, 2e-4f) << c.distance << " " << c.chip << " team " << team;
        }
}

TEST_F(ShotAimSceneTest, FreeKickSideFromTheStickAndItsCurve)
{
    struct Case {
        int team;
        Vector4 stick;
        // The side depends on the team, but the aimed z follows the stick alone: pushing to +z
        // gives 2.72, one metre inside the post, for both teams. A stick along x, or at rest,
        // means the centre.
        int side;
        float z;
    } cases[] = {{0, {0, 0, 1, 0}, 0, 2.72f},  {0, {0, 0, -1, 0}, 2, -2.72f}, {0, {1, 0, 0, 0}, 1, 0.0f},
                 {0, {0, 0, 0, 0}, 1, 0.0f},   {1, {0, 0, 1, 0}, 2, 2.72f},   {1, {0, 0, -1, 0}, 0, -2.72f}};
    for (const Case &c : cases) {
        const int s = c.team == 0 ? 1 : -1;
        Footballer *f = Shooter(c.team, (float)s * 30.0f, 5.0f, 0.0f);
        ManAction_SetStick(f, &c.stick);
        float d = 0.0f;
        EXPECT_EQ(ShotAim_StickSideFromBall(f, &d), c.side) << c.team << " " << c.stick.z;
        const Vector4 &b = ActionScene::Ball()->position;
        // Unlike ComputeTarget, this measures from the ball and to the goal line itself, not to a
        // point behind it.
        EXPECT_NEAR(d, std::atan2(c.z - b.z, (float)s * 52.46f - b.x), 1e-5f);
    }
    float p, e;
    // Both outputs rise with the bar, from power 16 and 3 degrees when empty to 40 and 16 degrees
    // when full.
    ShotAim_SetPieceCurve(1.0f, &p, &e);
    EXPECT_NEAR(p, 40.0f, 1e-4f);
    EXPECT_NEAR(e, 16 * kDeg, 1e-5f);
    ShotAim_SetPieceCurve(0.0f, &p, &e);
    EXPECT_NEAR(p, 16.0f, 1e-4f);
    EXPECT_NEAR(e, 3 * kDeg, 1e-5f);
    // The kick: the curve, kick class 10 and a direction within the spread.
    Footballer *f = Shooter(0, 30.0f, 5.0f, 0.0f);
    const Vector4 up = {0, 0, 1, 0};
    ManAction_SetStick(f, &up);
    // FreeKickShot takes no bar argument, so the power has to be on the power bar beforehand. The
    // expected values come from the curve at the same 0.5.
    PowerBar_SetPower(0, 0.5f);
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    ShotAim_FreeKickShot(&plan, f);
    ShotAim_SetPieceCurve(0.5f, &p, &e);
    EXPECT_NEAR(plan.kick.power, p, 1e-4f);
    EXPECT_NEAR(plan.kick.elevation, e, 1e-5f);
    EXPECT_EQ(plan.kickClass, 10);
    const Vector4 &b = ActionScene::Ball()->position;
    const float aimed = std::atan2(2.72f - b.z, 52.46f - b.x);
    // The final direction carries a random spread, so it is allowed up to 14 degrees on either
    // side of the aimed one.
    EXPECT_LE(std::fabs(Angle_Wrap(plan.kick.direction - aimed)), 14 * kDeg + 1e-5f);
    const Vector4 none = {0, 0, 0, 0};
    // Releases the stick, which would otherwise stay pushed for this man.
    ManAction_SetStick(f, &none);
}

} // namespace

// The on-ball option evaluation: the option rows, the tuning, the row data
// from the bank, the levels, the path samples, the row filters, the turn,
// the angle windows, the contact test, the choice between candidates, the
// low and fast ball, the decision, whole evaluations of a human and a
// computer man, the entry point and the path-near walk.
#include "game/control/OnBallEval.h"

#include "game/actions/ActionAnimData.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/control/Selection.h"
#include "game/control/ShotAim.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/data/MatchInfo.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/PitchGeom.h"
#include "game/match/PitchGrid.h"
#include "tests/game/control/OnBallFixture.h"
#include "tests/support/ActionScene.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDeg = 0.017453292f;

// Every option animation plays the scene's kick (first contact at 170 ms).
void RouteOptionMoves(int slot)
{
    for (int move = 784; move <= 866; move++) {
        AnimMoveRow row = *AnimFlags_GetMoveRow(move);
        row.animId = ActionBank::Anim(slot);
        row.mirrored = 0;
        AnimFlags_SetMoveRow(move, &row);
    }
}

class OnBallEvalTest : public OnBallFixture {
protected:
    void SetUp() override
    {
        OnBallFixture::SetUp();
        RouteOptionMoves(ACTIONBANK_KICK);
        OnBallEval_Init();
    }
    void TearDown() override
    {
        Attributes_SetDisabled(0);
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    // Team 0's pad drives man `slot`.
    static void MakeHuman(int slot)
    {
        MatchInfo_SetPort(0, 0, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
        ActiveMan_Assign(0, 0, slot);
    }
    static Footballer *Man(int team, int slot, float x, float z, float heading)
    {
        Footballer *f = ActionScene::Man(team, slot);
        ActionScene::Place(f, x, z, heading);
        Footballer_SetEndHeading(f, heading);
        return f;
    }
    // Everybody but the men a test places stands far off.
    static void ClearPitch()
    {
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) ActionScene::Place(ActionScene::Man(t, s), t ? 45.0f : -45.0f, -30.0f + 2.0f * s, 0.0f);
    }
};

// ---- the option table ------------------------------------------------------------------------

TEST(OnBallRowTableTest, RowsAsTheTableGivesThem)
{
    struct Case {
        int row, anim, kind, l3, l4, l5, l6, flags;
    } cases[] = {
        {0, 834, 2, 0, 2, 0, 2, 41},  {8, 842, 2, 0, 2, 0, 2, 41},  {9, 843, 0, 0, 2, 0, 2, 41},
        {13, 847, 0, 0, 2, 0, 2, 41}, {14, 789, 2, 2, 2, 0, 2, 14}, {17, 792, 2, 2, 2, 0, 2, 14},
        {18, 793, 2, 1, 2, 0, 1, 14}, {19, 788, 2, 2, 2, 0, 2, 14}, {20, 785, 2, 0, 1, 1, 2, 13},
        {21, 786, 2, 0, 0, 1, 2, 15}, {22, 787, 2, 1, 1, 1, 2, 15}, {23, 794, 2, 0, 1, 1, 2, 15},
        {24, 795, 2, 0, 0, 1, 2, 15}, {25, 796, 2, 0, 0, 1, 2, 15}, {26, 797, 2, 2, 2, 0, 2, 15},
        {27, 798, 2, 2, 2, 0, 2, 79}, {28, 799, 2, 2, 2, 0, 2, 15}, {29, 848, 2, 0, 2, 0, 2, 42},
        {35, 854, 2, 0, 2, 0, 2, 42}, {36, 855, 0, 0, 2, 0, 2, 42}, {38, 857, 0, 0, 2, 0, 2, 42},
        {39, 858, 1, 0, 2, 0, 2, 42}, {47, 866, 1, 0, 2, 0, 2, 42}, {48, 820, 2, 0, 2, 0, 2, 44},
        {55, 827, 2, 0, 2, 0, 2, 44}, {56, 828, 0, 0, 2, 0, 2, 44}, {58, 830, 0, 0, 2, 0, 2, 44},
        {59, 831, 1, 0, 2, 0, 2, 44}, {61, 833, 1, 0, 2, 0, 2, 44}, {62, 800, 0, 2, 2, 0, 2, 95},
        {63, 801, 0, 1, 2, 0, 2, 95}, {65, 803, 0, 1, 2, 0, 2, 95}, {66, 805, 0, 0, 0, 2, 2, 8},
        {67, 806, 0, 0, 2, 0, 2, 15}, {69, 808, 0, 0, 2, 0, 2, 15}, {70, 809, 0, 0, 0, 1, 2, 15},
        {71, 810, 0, 0, 0, 1, 2, 15}, {72, 811, 0, 0, 2, 0, 2, 15}, {73, 812, 0, 0, 0, 0, 1, 15},
        {74, 813, 0, 0, 0, 0, 1, 15}, {75, 814, 0, 0, 0, 1, 2, 15}, {78, 817, 0, 0, 0, 1, 2, 15},
        {79, 818, 1, 0, 0, 1, 2, 79}, {80, 819, 1, 0, 0, 1, 2, 79}, {81, 784, 2, 2, 2, 2, 2, 12},
    };
    for (const Case &c : cases) {
        const OnBallRow *r = OnBallEval_GetRow(c.row);
        ASSERT_NE(r, nullptr) << c.row;
        EXPECT_EQ(r->anim, c.anim) << c.row;
        EXPECT_EQ(r->kind, c.kind) << c.row;
        EXPECT_EQ(r->level[0], c.l3) << c.row;
        EXPECT_EQ(r->level[1], c.l4) << c.row;
        EXPECT_EQ(r->level[2], c.l5) << c.row;
        EXPECT_EQ(r->level[3], c.l6) << c.row;
        EXPECT_EQ(r->flags, c.flags) << c.row;
    }
    // Every animation 784..866 but 804 once, every rate 1.
    std::set<int> anims;
    for (int i = 0; i < ONBALL_ROWS; i++) {
        anims.insert(OnBallEval_GetRow(i)->anim);
        EXPECT_EQ(OnBallEval_GetRow(i)->rate, 1.0f);
    }
    EXPECT_EQ(anims.size(), 82u);
    EXPECT_EQ(anims.count(804), 0u);
    EXPECT_EQ(*anims.begin(), 784);
    EXPECT_EQ(*anims.rbegin(), 866);
    EXPECT_EQ(OnBallEval_GetRow(-1), nullptr);
    EXPECT_EQ(OnBallEval_GetRow(82), nullptr);
}

TEST(OnBallRowTableTest, RowKindForFlagsTakesTheFirstRow)
{
    struct Case {
        int flags, kind;
    } cases[] = {{41, 2}, {14, 2}, {13, 2}, {15, 2}, {79, 2}, {42, 2}, {44, 2}, {95, 0}, {8, 0}, {12, 2}, {7, 3}, {0, 3}};
    for (const Case &c : cases) EXPECT_EQ(OnBallEval_RowKindForFlags(c.flags), c.kind) << c.flags;
}

TEST(OnBallTuningTest, DefaultsAndRefusedIndices)
{
    OnBallEval_Init();
    struct Case {
        int index;
        float value;
    } cases[] = {
        {0, 2},          {1, 0.3f},       {2, 1.5f},      {4, 1},         {7, 1},         {8, 0.5f},
        {9, 0.3f},       {10, 1},         {11, 0.3f},     {12, 500},      {13, 0.85f},    {14, 1.1f},
        {15, 12},        {16, 20 * kDeg}, {17, 0},        {18, -0.004f},  {19, 10},       {20, 15},
        {21, 0.75f},     {22, 25},        {23, 2.5f},     {24, 0.6f},     {25, 0.9f},     {26, 0.6f},
        {27, 0.9f},      {28, 1},         {29, 0.85f},    {30, 20 * kDeg}, {31, 40 * kDeg}, {32, 0.5f},
        {33, 0.8f},      {34, -5 * kDeg}, {35, 5 * kDeg}, {36, 10 * kDeg}, {37, 5 * kDeg}, {38, 10 * kDeg},
        {39, 20 * kDeg}, {40, 0.1f},      {41, 0.3f},     {42, 0.5f},     {43, 0.3f},     {44, 0.5f},
        {45, 0.7f},      {46, 2.5f},      {47, 45 * kDeg},
    };
    for (const Case &c : cases) EXPECT_NEAR(OnBallEval_GetTuning(c.index), c.value, 1e-6f) << c.index;
    EXPECT_EQ(OnBallEval_GetTuning(48), 0.0f);
    EXPECT_EQ(OnBallEval_GetTuning(-1), 0.0f);
    EXPECT_EQ(OnBallEval_SetTuning(48, 1.0f), 1);
    EXPECT_EQ(OnBallEval_SetTuning(-1, 1.0f), 1);
    EXPECT_EQ(OnBallEval_SetTuning(22, 30.0f), 0);
    EXPECT_EQ(OnBallEval_GetTuning(22), 30.0f);
    OnBallEval_Init();
    EXPECT_EQ(OnBallEval_GetTuning(22), 25.0f);
}

// ---- row data ---------------------------------------------------------------------------------

TEST_F(OnBallEvalTest, RowDataFromTheBankAndItsSpan)
{
    const int kick = ActionScene::Anim(ACTIONBANK_KICK);
    for (int i = 0; i < ONBALL_ROWS; i++) {
        const OnBallRowData *d = OnBallEval_GetRowData(i);
        EXPECT_EQ(d->anim, kick) << i;
        // 170 ms at 34 animation ms a frame.
        EXPECT_EQ(d->framesToContact, 5) << i;
    }
    int lo = 0, hi = 0;
    OnBallEval_GetContactSpan(&lo, &hi);
    EXPECT_EQ(lo, 4);
    EXPECT_EQ(hi, 6);
    EXPECT_EQ(OnBallEval_GetTrapRow(), 66);
    EXPECT_TRUE(OnBallEval_IsOptionAnim(kick));
    EXPECT_FALSE(OnBallEval_IsOptionAnim(ActionScene::Anim(ACTIONBANK_STEP)));
    EXPECT_FALSE(OnBallEval_IsOptionAnim(-1));

    // Animation 813 faces straight back, whatever its ball direction.
    const float h74 = OnBallEval_GetRowData(74)->contactHeading, h73 = OnBallEval_GetRowData(73)->contactHeading;
    EXPECT_NEAR(h74, kPi, 1e-6f);
    EXPECT_NE(h73, h74);
}

TEST_F(OnBallEvalTest, FrameTimingChangeRebuildsTheContactFrames)
{
    // Half speed: twice the animation milliseconds per tick, so 170 ms fall in 3 ticks.
    FrameTiming_SetGameSpeed(50);
    const float framesPerMs = FrameTiming_GetFramesPerMs();
    OnBallEval_ResetFrame();
    const int expected = (int)std::ceil(170.0f * framesPerMs);
    EXPECT_NE(expected, 5);
    EXPECT_EQ(OnBallEval_GetRowData(0)->framesToContact, expected);
    FrameTiming_SetGameSpeed(100);
    OnBallEval_ResetFrame();
    EXPECT_EQ(OnBallEval_GetRowData(0)->framesToContact, 5);
}

TEST_F(OnBallEvalTest, ARowWhoseAnimationTheBankLacksNeverPlays)
{
    AnimMoveRow row = *AnimFlags_GetMoveRow(834);
    row.animId = -1;
    AnimFlags_SetMoveRow(834, &row);
    OnBallEval_ResetFrame();
    EXPECT_EQ(OnBallEval_GetRowData(0)->anim, -1);
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f);
    Footballer_SetPlayOption(f, 0);
    uint8_t allowed[ONBALL_ROWS];
    OnBallEval_FilterRows(f, nullptr, 1, allowed);
    EXPECT_EQ(allowed[0], 0);
    EXPECT_EQ(allowed[1], 1);
}

TEST_F(OnBallEvalTest, ResetClearsEveryMansResults)
{
    Footballer *f = Man(0, 4, 0.0f, 0.0f, 0.0f);
    const Vector4 p{3.0f, 0.0f, 4.0f, 1.0f};
    OnBallEval_SetTargetPoint(f, &p, 7);
    OnBallEval_Stamp(3);
    OnBallEval_SetPassState(1);
    OnBallEval_ResetFrame();
    Vector4 out;
    OnBallEval_GetTargetPoint(f, &out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.w, 1.0f);
    EXPECT_EQ(OnBallEval_GetManCounter(f), 0);
    EXPECT_EQ(OnBallEval_GetDecision(f), 0);
    EXPECT_EQ(OnBallEval_GetPlannedAnim(f), 1452);
    EXPECT_EQ(OnBallEval_GetStamp(3), 1452u);
    EXPECT_EQ(OnBallEval_GetPassState(), 0);
    EXPECT_EQ(OnBallEval_GetStamp(22), 0u);
}

// ---- levels -------------------------------------------------------------------------------------

TEST_F(OnBallEvalTest, LevelsByPlayOptionAndDistanceToGoal)
{
    struct Case {
        int team, option;
        float x;
        int a, b, c, d;
    } cases[] = {
        {0, 0, 0.0f, 0, 1, 0, 1},    {0, 10, 30.0f, 0, 1, 0, 1},  {0, 1, 0.0f, 1, 1, 1, 2},
        {0, 11, -30.0f, 1, 1, 1, 2}, {0, 2, 45.0f, 2, 2, 0, 0},   // 7.46 m out
        {0, 9, 40.0f, 2, 2, 1, 1},   // 12.46 m
        {0, 16, 30.0f, 1, 1, 2, 2},  // 22.46 m
        {0, 2, -5.0f, 2, 2, 2, 2},   // in his own half
        {1, 2, -45.0f, 2, 2, 0, 0},  // the other team attacks -x
        {1, 2, 45.0f, 2, 2, 2, 2},   {0, 5, 45.0f, 0, 0, 0, 0},   {0, 17, 45.0f, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Footballer *f = Man(c.team, 9, c.x, 0.0f, 0.0f);
        Footballer_SetPlayOption(f, c.option);
        int l[4];
        OnBallEval_GetLevels(f, l);
        EXPECT_EQ(l[0], c.a) << c.option << " " << c.x;
        EXPECT_EQ(l[1], c.b) << c.option << " " << c.x;
        EXPECT_EQ(l[2], c.c) << c.option << " " << c.x;
        EXPECT_EQ(l[3], c.d) << c.option << " " << c.x;
    }
}

TEST(OnBallSuitabilityTest, LevelsAgainstTheRowsLowerBounds)
{
    struct Case {
        int row;
        int levels[4];
        int expected;
    } cases[] = {
        {0, {0, 1, 0, 1}, 2},  // B >= 0, D >= 0
        {14, {0, 1, 0, 1}, 1}, // B below L3 = 2
        {14, {2, 2, 0, 0}, 2},
        {66, {0, 0, 0, 1}, 1}, // D below L5 = 2
        {81, {1, 1, 2, 2}, 1}, // B below 2, D at 2
        {81, {0, 0, 0, 0}, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(OnBallEval_Suitability(c.row, c.levels), c.expected) << c.row;
    const int any[4] = {2, 2, 2, 2};
    EXPECT_EQ(OnBallEval_Suitability(-1, any), 0);
}

// ---- samples --------------------------------------------------------------------------------------

TEST_F(OnBallEvalTest, SamplesInterpolateThePathBetweenItsSteps)
{
    ActionScene::LaunchBall(Vector4{0.0f, 2.0f, 0.0f, 1.0f}, Vector4{0.3f, 0.1f, 0.2f, 0.0f});
    const Vector4 &p3 = BallPath_GetPoint(3)->position, &p4 = BallPath_GetPoint(4)->position;
    const Vector4 &p5 = BallPath_GetPoint(5)->position;
    OnBallSample s;
    // Four samples over frames 4..6: at 4, 4.5, 5 and 5.5 steps.
    ASSERT_TRUE(OnBallEval_GetSample(4, 6, 4, 0, &s));
    EXPECT_EQ(s.index, 4);
    EXPECT_NEAR(s.time, 4.0f, 1e-5f);
    EXPECT_NEAR(s.position.x, p4.x, 1e-5f);
    EXPECT_NEAR(s.position.y, p4.y, 1e-5f);
    ASSERT_TRUE(OnBallEval_GetSample(4, 6, 4, 1, &s));
    EXPECT_EQ(s.index, 5);
    EXPECT_NEAR(s.time, 4.5f, 1e-5f);
    EXPECT_NEAR(s.position.x, 0.5f * (p4.x + p5.x), 1e-5f);
    EXPECT_NEAR(s.position.y, 0.5f * (p4.y + p5.y), 1e-5f);
    EXPECT_NEAR(s.position.z, 0.5f * (p4.z + p5.z), 1e-5f);
    EXPECT_EQ(s.velocity.x, BallPath_GetPoint(5)->velocity.x);
    ASSERT_TRUE(OnBallEval_GetSample(3, 4, 1, 0, &s));
    EXPECT_NEAR(s.position.x, p3.x, 1e-5f);
    // Out of range or past the path: no sample.
    EXPECT_FALSE(OnBallEval_GetSample(4, 6, 4, 4, &s));
    EXPECT_FALSE(OnBallEval_GetSample(4, 6, 0, 0, &s));
    EXPECT_FALSE(OnBallEval_GetSample(400, 402, 2, 0, &s));
}

// ---- turn, windows, contact ---------------------------------------------------------------------

TEST_F(OnBallEvalTest, TurnFacesAwayFromABallMoreThanAQuarterBehind)
{
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f);
    struct Case {
        float x, z;
        int behind;
        float heading;
    } cases[] = {
        {2.0f, 1.0f, 0, std::atan2(1.0f, 2.0f)},
        {0.1f, 2.0f, 0, std::atan2(2.0f, 0.1f)},
        {-2.0f, 0.5f, 1, std::atan2(0.5f, -2.0f) - kPi},
        {-1.0f, -1.0f, 1, std::atan2(-1.0f, -1.0f) + kPi},
    };
    for (const Case &c : cases) {
        const Vector4 sample{c.x, 0.3f, c.z, 1.0f};
        int behind = -1;
        const float h = OnBallEval_Turn(f, &sample, &behind);
        EXPECT_EQ(behind, c.behind) << c.x << " " << c.z;
        EXPECT_NEAR(h, c.heading, 1e-5f) << c.x << " " << c.z;
    }
    // The end heading decides, not the current one.
    Footballer_SetEndHeading(f, kPi);
    const Vector4 ahead{2.0f, 0.0f, 0.0f, 1.0f};
    int behind = 0;
    EXPECT_NEAR(std::fabs(OnBallEval_Turn(f, &ahead, &behind)), kPi, 1e-5f);
    EXPECT_EQ(behind, 1);
}

TEST(OnBallWindowsTest, MirroringAndTheTwoWindows)
{
    OnBallRowData d{};
    d.contactHeading = 0.5f;
    d.arrival[0] = -0.2f;
    d.arrival[1] = 1.0f;
    d.kickWindow[0] = 0.1f;
    d.kickWindow[1] = 0.9f;
    const float h = 1.0f; // contact heading of the man
    struct Case {
        float e, b;
        int keep, mirrored;
    } cases[] = {
        {0.5f, 0.0f, 1, 0},   // both inside
        {0.5f, 1.2f, 0, 0},   // ball from outside the arrival window
        {0.5f, -0.3f, 0, 0},
        {0.95f, 0.0f, 0, 0},  // kick outside
        {-0.5f, 0.0f, 1, 1},  // the other side: windows (-1, 0.2) and (-0.9, -0.1)
        {-0.5f, 0.5f, 0, 1},  // arrival beyond the mirrored high end
        {-0.5f, -0.9f, 1, 1},
        {-0.05f, 0.0f, 0, 1}, // above the mirrored kick window's high end -0.1
    };
    for (const Case &c : cases) {
        int mirrored = -1;
        const int keep = OnBallEval_ApplyWindows(&d, h + c.e, h, h + c.b, &mirrored);
        EXPECT_EQ(keep, c.keep) << c.e << " " << c.b;
        EXPECT_EQ(mirrored, c.mirrored) << c.e << " " << c.b;
    }
    // The angles wrap: a kick across pi still lies inside.
    d.contactHeading = 0.5f;
    int mirrored = 0;
    EXPECT_EQ(OnBallEval_ApplyWindows(&d, 3.5f - 2.0f * kPi, 3.0f, 3.0f, &mirrored), 1);
    EXPECT_EQ(mirrored, 0);
    // A kick more than a quarter turn off the row's heading is dropped even
    // inside a wide window.
    d.contactHeading = -1.0f;
    d.kickWindow[0] = -3.0f;
    d.kickWindow[1] = 3.0f;
    d.arrival[0] = -3.0f;
    d.arrival[1] = 3.0f;
    EXPECT_EQ(OnBallEval_ApplyWindows(&d, h - 2.9f, h, h, &mirrored), 0);
    EXPECT_EQ(OnBallEval_ApplyWindows(&d, h - 1.5f, h, h, &mirrored), 1);
    // A window crossing the back of the circle: from 2.9 round to -2.9.
    d.contactHeading = 0.0f;
    d.arrival[0] = 2.9f;
    d.arrival[1] = -2.9f;
    d.kickWindow[0] = -0.5f;
    d.kickWindow[1] = 0.5f;
    EXPECT_EQ(OnBallEval_ApplyWindows(&d, 0.0f, 0.0f, kPi - 0.1f, &mirrored), 1);
    EXPECT_EQ(OnBallEval_ApplyWindows(&d, 0.0f, 0.0f, -kPi + 0.1f, &mirrored), 1);
    EXPECT_EQ(OnBallEval_ApplyWindows(&d, 0.0f, 0.0f, 0.0f, &mirrored), 0);
    EXPECT_EQ(OnBallEval_ApplyWindows(&d, 0.0f, 0.0f, 2.5f, &mirrored), 0);
    EXPECT_EQ(OnBallEval_ApplyWindows(nullptr, 0.0f, 0.0f, 0.0f, &mirrored), 0);
}

TEST_F(OnBallEvalTest, ContactTestScalesTurnsAndLimitsSideways)
{
    OnBallRowData d{};
    d.anim = ActionScene::Anim(ACTIONBANK_KICK);
    d.contactOffset = Vector4{0.5f, 0.2f, 0.0f, 1.0f};
    const Vector4 at{10.0f, 0.0f, 5.0f, 1.0f};
    const float north = kPi / 2.0f; // ahead is +z
    struct Case {
        float x, y, z, scale;
        int sideways; // within the 1 m sideways limit
        float cost;   // squared miss of the scaled, turned contact point
    } cases[] = {
        {10.0f, 0.2f, 5.5f, 1.0f, 1, 0.0f},
        {10.0f, 0.3f, 5.5f, 1.0f, 1, 0.01f},
        {10.0f, 0.4f, 6.0f, 2.0f, 1, 0.0f}, // a taller man reaches further
        {10.0f, 0.2f, 6.0f, 1.0f, 1, 0.25f},
        {11.2f, 0.2f, 5.5f, 1.0f, 0, 1.44f}, // 1.2 m to his side
        {8.95f, 0.2f, 5.5f, 1.0f, 0, 1.1025f},
        {9.1f, 0.2f, 5.5f, 1.0f, 1, 0.81f},
    };
    for (const Case &c : cases) {
        const Vector4 sample{c.x, c.y, c.z, 1.0f};
        float cost = -1.0f;
        const int found = OnBallEval_TestContact(&d, &at, north, &sample, c.scale, &cost);
        EXPECT_NEAR(cost, c.cost, 1e-4f) << c.x << " " << c.z;
        if (!c.sideways) {
            EXPECT_EQ(found, 0) << c.x << " " << c.z;
            continue;
        }
        // Ahead and up: the ball in his frame (x ahead, z sideways) must lie
        // in the animation's reach box at his scale.
        Vector4 local{c.z - at.z, c.y - at.y, at.x - c.x, 1.0f};
        const int inBox = ActionAnimData_ClampToReachScaled(d.anim, 2 | 4, c.scale, &local) ? 0 : 1;
        EXPECT_EQ(found, inBox) << c.x << " " << c.z;
    }
    OnBallEval_SetTuning(10, 0.5f);
    const Vector4 side{10.8f, 0.2f, 5.5f, 1.0f};
    float cost = 0.0f;
    EXPECT_EQ(OnBallEval_TestContact(&d, &at, north, &side, 1.0f, &cost), 0);
    EXPECT_EQ(OnBallEval_TestContact(nullptr, &at, north, &side, 1.0f, &cost), 0);
    EXPECT_EQ(cost, FLT_MAX);
}

OnBallCandidate Cand(int found, int row, int suit, float cost)
{
    OnBallCandidate c{};
    c.found = found;
    c.row = row;
    c.anim = row >= 0 ? 800 : 1452;
    c.suitability = suit;
    c.cost = cost;
    return c;
}

TEST(OnBallKeepBetterTest, SuitabilityThenContactThenCost)
{
    const OnBallCandidate none = Cand(0, -1, 0, FLT_MAX);
    struct Case {
        OnBallCandidate best, cand;
        int keep;
    } cases[] = {
        {none, Cand(1, 0, 0, 9.0f), 1},            // a contact takes the empty best
        {none, Cand(0, 0, 2, 1.0f), 0},            // without contact it never does
        {Cand(1, 0, 1, 1.0f), Cand(1, 3, 1, 0.5f), 1},
        {Cand(1, 0, 1, 1.0f), Cand(1, 3, 1, 1.0f), 1}, // equal cost: the later one
        {Cand(1, 0, 1, 1.0f), Cand(1, 3, 1, 1.5f), 0},
        {Cand(1, 0, 1, 0.1f), Cand(1, 3, 2, 5.0f), 0}, // higher suitability alone is not enough
        {Cand(1, 0, 2, 1.0f), Cand(1, 3, 1, 0.0f), 0}, // lower suitability never
        {Cand(0, 0, 1, 0.1f), Cand(1, 3, 1, 5.0f), 1}, // a contact beats no contact
        {Cand(1, 0, 1, 5.0f), Cand(0, 3, 2, 0.0f), 0},
        {Cand(0, 0, 1, 1.0f), Cand(0, 3, 1, 0.5f), 1}, // row 0 may stand without contact
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++)
        EXPECT_EQ(OnBallEval_KeepBetter(&cases[i].best, &cases[i].cand), cases[i].keep) << i;
}

// ---- row filters ---------------------------------------------------------------------------------

TEST_F(OnBallEvalTest, RowFiltersByClassOptionWedgeAndProperty)
{
    ClearPitch();
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{10.0f, Ball_GetRadius(), 0.0f, 1.0f}, Vector4{-0.2f, 0.0f, 0.0f, 0.0f});
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) MatchEntities_SetManActive(ManRef{t, s}, 1);
    MatchEntities_BuildActiveList();
    PitchGrid_Init();
    PitchGrid_Update();
    uint8_t a[ONBALL_ROWS];

    // A pass: the class-1 rows, without those of L3 = 2.
    Footballer_SetPlayOption(f, 0);
    OnBallEval_FilterRows(f, nullptr, 1, a);
    for (int i = 0; i < ONBALL_ROWS; i++) {
        const OnBallRow *r = OnBallEval_GetRow(i);
        const bool expect = (r->flags & 1) && r->level[0] != 2;
        EXPECT_EQ(a[i], expect ? 1 : 0) << i;
    }
    EXPECT_EQ(a[62], 0);
    EXPECT_EQ(a[63], 1);

    // A shot keeps the L3 = 2 rows of its class.
    Footballer_SetPlayOption(f, 2);
    OnBallEval_FilterRows(f, nullptr, 130, a);
    EXPECT_EQ(a[14], 1);
    EXPECT_EQ(a[29], 1);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[48], 0);
    OnBallEval_FilterRows(f, nullptr, 4, a);
    EXPECT_EQ(a[48], 1);
    EXPECT_EQ(a[81], 1);
    EXPECT_EQ(a[29], 0);
    OnBallEval_FilterRows(f, nullptr, 0, a);
    for (int i = 0; i < ONBALL_ROWS; i++) EXPECT_EQ(a[i], 0) << i;

    // A neighbour in the wedge toward the ball drops rows 62-65.
    Footballer_SetPlayOption(f, 1);
    EXPECT_FALSE(OnBallEval_WedgeOccupied(f, &BallPath_GetPoint(0)->position));
    Man(1, 5, 1.2f, 0.3f, 0.0f);
    PitchGrid_Update();
    EXPECT_TRUE(OnBallEval_WedgeOccupied(f, &BallPath_GetPoint(0)->position));
    OnBallEval_FilterRows(f, nullptr, 1, a);
    for (int i = 62; i <= 65; i++) EXPECT_EQ(a[i], 0) << i;
    EXPECT_EQ(a[67], 1);
    // Beside the wedge (more than 45 degrees off), behind him or beyond its
    // depth: free.
    Man(1, 5, 0.5f, 1.2f, 0.0f);
    PitchGrid_Update();
    EXPECT_FALSE(OnBallEval_WedgeOccupied(f, &BallPath_GetPoint(0)->position));
    Man(1, 5, -1.2f, 0.0f, 0.0f);
    PitchGrid_Update();
    EXPECT_FALSE(OnBallEval_WedgeOccupied(f, &BallPath_GetPoint(0)->position));
    Man(1, 5, 1.3f, 0.0f, 0.0f);
    PitchGrid_Update();
    EXPECT_TRUE(OnBallEval_WedgeOccupied(f, &BallPath_GetPoint(0)->position));
    OnBallEval_SetTuning(46, 1.0f);
    EXPECT_FALSE(OnBallEval_WedgeOccupied(f, &BallPath_GetPoint(0)->position));
    OnBallEval_SetTuning(46, 2.5f);
    // A team-mate counts as well.
    Man(1, 5, 45.0f, 0.0f, 0.0f);
    Man(0, 6, 1.0f, -0.3f, 0.0f);
    PitchGrid_Update();
    EXPECT_TRUE(OnBallEval_WedgeOccupied(f, &BallPath_GetPoint(0)->position));

    // Property 45 on his current animation drops the rows of bit 5.
    Man(0, 6, -45.0f, 0.0f, 0.0f);
    PitchGrid_Update();
    OnBallEval_FilterRows(f, nullptr, 7, a);
    EXPECT_EQ(a[0], 1);
    ASSERT_EQ(ManAnim_Play(Footballer_GetMan(f), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND), nullptr), 1);
    ActionScene::AnimStep(f);
    ActionBank::SetProperty(ACTIONBANK_STAND, 45);
    ASSERT_EQ(ManAnim_GetAnimId(Footballer_GetMan(f)), ActionScene::Anim(ACTIONBANK_STAND));
    ASSERT_TRUE(AnimProp_HasFlag(ActionScene::Anim(ACTIONBANK_STAND), 45));
    OnBallEval_FilterRows(f, nullptr, 7, a);
    for (int i = 0; i < ONBALL_ROWS; i++) {
        const bool bit5 = (OnBallEval_GetRow(i)->flags & 32) != 0;
        if (bit5) {
            EXPECT_EQ(a[i], 0) << i;
        }
    }
    EXPECT_EQ(a[21], 1);
    ActionBank::SetProperty(ACTIONBANK_STAND, 45, false);
}

// ---- low ball, fast ball, decision ------------------------------------------------------------------

TEST_F(OnBallEvalTest, LowBallOfAComputerManTurnsToTheTrap)
{
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f);
    OnBallCandidate c = Cand(1, 9, 1, 0.0f); // kind 0
    const float contactY = OnBallEval_GetRowData(9)->contactOffset.y;
    Vector4 corner{};
    // The ball far below the contact point: the gap exceeds 0.75.
    c.ballPosition = Vector4{1.0f, contactY - 2.0f, 0.0f, 1.0f};
    OnBallEval_CheckLowBall(f, &c);
    // The low corner of the reach box is added; with no reach data it is the origin.
    (void)corner;
    EXPECT_EQ(c.lowBall, 1);
    EXPECT_EQ(c.row, 66);
    // The ball at the contact height: no low ball.
    c = Cand(1, 9, 1, 0.0f);
    c.ballPosition = Vector4{1.0f, contactY + 0.5f, 0.0f, 1.0f};
    OnBallEval_CheckLowBall(f, &c);
    EXPECT_EQ(c.lowBall, 0);
    EXPECT_EQ(c.row, 9);
    // A computer man's kind-2 row is never checked; nor is a candidate without contact.
    c = Cand(1, 0, 1, 0.0f);
    c.ballPosition = Vector4{1.0f, contactY - 2.0f, 0.0f, 1.0f};
    OnBallEval_CheckLowBall(f, &c);
    EXPECT_EQ(c.lowBall, 0);
    c = Cand(0, 9, 1, 0.0f);
    c.ballPosition = Vector4{1.0f, contactY - 2.0f, 0.0f, 1.0f};
    OnBallEval_CheckLowBall(f, &c);
    EXPECT_EQ(c.lowBall, 0);
}

TEST_F(OnBallEvalTest, LowBallOfAHumanIsTheBallOutOfHisReach)
{
    MakeHuman(9);
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Selection_TeamIsSelected(0));
    struct Case {
        int row;
        float x;
        int low;
    } cases[] = {{0, 2.0f, 0}, {0, 2.6f, 1}, {9, 3.0f, 1}, {9, 0.5f, 0}};
    for (const Case &k : cases) {
        OnBallCandidate c = Cand(1, k.row, 1, 0.0f);
        c.ballPosition = Vector4{k.x, 0.1f, 0.0f, 1.0f};
        OnBallEval_CheckLowBall(f, &c);
        EXPECT_EQ(c.lowBall, k.low) << k.x;
        EXPECT_EQ(c.row, k.row) << "a human keeps his row";
        OnBallEval_CheckFastBall(f, &c, 1);
        EXPECT_EQ(c.fastBall, c.lowBall);
    }
}

TEST_F(OnBallEvalTest, FastBallIsAKindTwoRowAboveTheSpeed)
{
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f);
    const float tps = FrameTiming_GetTicksPerSecond();
    struct Case {
        int found, row;
        float speed; // m/s
        int fast;
    } cases[] = {{1, 0, 26.0f, 1}, {1, 0, 24.0f, 0}, {1, 9, 30.0f, 0}, {0, 0, 30.0f, 0}};
    for (const Case &k : cases) {
        OnBallCandidate c = Cand(k.found, k.row, 1, 0.0f);
        c.ballVelocity = Vector4{k.speed / tps * 0.6f, 0.0f, k.speed / tps * 0.8f, 0.0f};
        OnBallEval_CheckFastBall(f, &c, 0);
        EXPECT_EQ(c.fastBall, k.fast) << k.speed << " " << k.row;
    }
}

TEST_F(OnBallEvalTest, DecisionBranches)
{
    ClearPitch();
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f);
    // The ball rolls past him from +x.
    ActionScene::LaunchBall(Vector4{4.0f, Ball_GetRadius(), 0.0f, 1.0f}, Vector4{-0.4f, 0.0f, 0.0f, 0.0f});
    // Within the span of the search the ball rolls from 4 m to about 2 m.
    const Vector4 onPath{2.2f, 0.0f, 0.1f, 1.0f}, offPath{2.0f, 0.0f, 0.8f, 1.0f}, far{3.0f, 0.0f, 0.0f, 1.0f};

    OnBallCandidate found = Cand(1, 9, 1, 0.0f);
    OnBallCandidate lowFound = found;
    lowFound.lowBall = 1;
    EXPECT_EQ(OnBallEval_Decide(f, &found, 0), 2);
    EXPECT_EQ(OnBallEval_Decide(f, &lowFound, 0), 2) << "a computer man plays a found low ball";

    // Not found: the target point test, then the option and the row kind.
    OnBallCandidate lost = Cand(0, 9, 1, 1.0f);
    OnBallCandidate lost2 = Cand(0, 0, 1, 1.0f);
    OnBallCandidate empty = Cand(0, -1, 0, FLT_MAX);
    struct Case {
        const OnBallCandidate *c;
        Vector4 target;
        int option;
        int decision;
    } cases[] = {
        {&lost, onPath, 0, 1},   {&lost2, onPath, 0, 0}, {&lost2, onPath, 2, 1}, {&lost, onPath, 17, 1},
        {&lost, offPath, 0, 0},  {&lost, far, 0, 0},     {&empty, onPath, 0, 0},
    };
    for (const Case &k : cases) {
        OnBallEval_SetTargetPoint(f, &k.target, 3);
        Footballer_SetPlayOption(f, k.option);
        EXPECT_EQ(OnBallEval_Decide(f, k.c, 0), k.decision) << k.target.z << " " << k.option << " " << k.c->row;
    }

    MakeHuman(9);
    OnBallCandidate fast = found;
    fast.fastBall = 1;
    EXPECT_EQ(OnBallEval_Decide(f, &found, 1), 2);
    EXPECT_EQ(OnBallEval_Decide(f, &lowFound, 1), 1);
    EXPECT_EQ(OnBallEval_Decide(f, &fast, 1), 1);
    EXPECT_EQ(OnBallEval_Decide(f, &empty, 1), 1);
}

// ---- whole evaluations ---------------------------------------------------------------------------------

TEST_F(OnBallEvalTest, HumanGetsACandidateWithoutConfirmedContact)
{
    ClearPitch();
    MakeHuman(9);
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f);
    Footballer_SetPlayOption(f, 17); // no kick: only the class-mask filter would stop him
    ActionScene::LaunchBall(Vector4{3.0f, Ball_GetRadius(), 0.0f, 1.0f}, Vector4{-0.3f, 0.0f, 0.0f, 0.0f});
    OnBallRequest req{0, 0, 1};
    OnBallEval_EvaluateMan(f, &req);
    EXPECT_EQ(OnBallEval_GetDecision(f), 1) << "no kick class admits no row";
    EXPECT_EQ(OnBallEval_GetPlannedAnim(f), 1452);

    Footballer_SetPlayOption(f, 0);
    OnBallEval_EvaluateMan(f, &req);
    const OnBallCandidate *c = OnBallEval_GetLastCandidate();
    ASSERT_GE(c->row, 0);
    EXPECT_EQ(c->found, 1);
    EXPECT_EQ(OnBallEval_GetPlannedAnim(f), ActionScene::Anim(ACTIONBANK_KICK));
    EXPECT_EQ(OnBallEval_GetSampleCount(), (int)(FrameTiming_GetFrameScale() * 2.0f));
    // The ball near him at contact: no low ball, so he plays it.
    Vector4 ball;
    OnBallEval_GetBallAtContact(f, &ball);
    EXPECT_LT(std::hypot(ball.x, ball.z), 2.5f);
    EXPECT_EQ(OnBallEval_GetLowBall(f), 0);
    EXPECT_EQ(OnBallEval_GetDecision(f), 2);
    EXPECT_GE(OnBallEval_GetSampleTime(f), 4.0f);
    EXPECT_LE(OnBallEval_GetSampleTime(f), 6.0f);
    // He faces the ball coming from +x.
    EXPECT_NEAR(std::cos(OnBallEval_GetContactHeading(f)), 1.0f, 0.05f);

    // A ball still out of his reach at contact: found all the same, but low, so 1.
    ActionScene::LaunchBall(Vector4{5.0f, Ball_GetRadius(), 0.0f, 1.0f}, Vector4{-0.3f, 0.0f, 0.0f, 0.0f});
    OnBallEval_EvaluateMan(f, &req);
    EXPECT_EQ(OnBallEval_GetLastCandidate()->found, 1);
    EXPECT_EQ(OnBallEval_GetLowBall(f), 1);
    EXPECT_EQ(OnBallEval_GetFastBall(f), 1);
    EXPECT_EQ(OnBallEval_GetDecision(f), 1);
}

TEST_F(OnBallEvalTest, ComputerManConsidersOnlyRowsDueAtTheSampleFrame)
{
    ClearPitch();
    Footballer *f = Man(0, 9, 0.0f, 0.0f, 0.0f);
    Footballer_SetPlayOption(f, 0);
    ActionScene::LaunchBall(Vector4{6.0f, Ball_GetRadius(), 0.0f, 1.0f}, Vector4{-0.3f, 0.0f, 0.0f, 0.0f});
    // Every row is due at frame 5; with no row due in the span nothing can play.
    for (int move = 784; move <= 866; move++) {
        AnimMoveRow row = *AnimFlags_GetMoveRow(move);
        row.animId = ActionBank::Anim(ACTIONBANK_STEP); // no contact: due at frame 0
        AnimFlags_SetMoveRow(move, &row);
    }
    RouteOptionMoves(ACTIONBANK_KICK);
    AnimMoveRow late = *AnimFlags_GetMoveRow(834);
    late.animId = ActionBank::Anim(ACTIONBANK_STEP);
    AnimFlags_SetMoveRow(834, &late);
    OnBallEval_ResetFrame();
    int lo = 0, hi = 0;
    OnBallEval_GetContactSpan(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 6);
    OnBallRequest req{0, 0, 1};
    OnBallEval_EvaluateMan(f, &req);
    const OnBallCandidate *c = OnBallEval_GetLastCandidate();
    if (c->row >= 0) {
        EXPECT_EQ(c->framesSlack, 0) << "a computer man's row is due exactly at its sample";
        EXPECT_NE(c->row, 0);
        EXPECT_EQ(OnBallEval_GetRowData(c->row)->framesToContact, (int)std::ceil(c->sampleTime));
    }
    // A team with a human selection weighs every row at every sample.
    MakeHuman(9);
    OnBallEval_EvaluateMan(f, &req);
    c = OnBallEval_GetLastCandidate();
    ASSERT_GE(c->row, 0);
    EXPECT_EQ(c->framesSlack, (int)std::ceil(c->sampleTime) - OnBallEval_GetRowData(c->row)->framesToContact);
}

TEST_F(OnBallEvalTest, EvaluationOfANonFootballerDoesNothing)
{
    OnBallEval_EvaluateMan(nullptr, nullptr);
    EXPECT_EQ(OnBallEval_GetDecision(nullptr), 0);
    EXPECT_EQ(OnBallEval_GetPlannedAnim(nullptr), 1452);
}

// ---- the entry point -------------------------------------------------------------------------------

TEST_F(OnBallEvalTest, EntryPointWhereAHighBallComesDownToPlayingHeight)
{
    OnBallEval_SetTuning(3, 1.0f);
    ActionScene::LaunchBall(Vector4{0.0f, 0.5f, 0.0f, 1.0f}, Vector4{0.3f, 0.2f, 0.1f, 0.0f});
    ASSERT_TRUE(BallPath_RisesAbove(1.5f));
    ASSERT_EQ(OnBallEval_FindEntryPoint(), 1);
    EXPECT_TRUE(OnBallEval_HasEntryPoint());
    Vector4 e;
    OnBallEval_GetEntryPoint(&e);
    // The first point below 1 m after the ball rose above 1.5 m.
    int above = -1, below = -1;
    for (int i = 0; i < BallPath_GetLength() && below < 0; i++) {
        const float y = BallPath_GetPoint(i)->position.y;
        if (above < 0 && y > 1.5f) above = i;
        else if (above >= 0 && y < 1.0f) below = i;
    }
    ASSERT_GT(below, 0);
    EXPECT_EQ(OnBallEval_GetEntryIndex(), below + 1);
    EXPECT_NEAR(e.y, 1.0f, 1e-4f);
    const Vector4 &a = BallPath_GetPoint(below - 1)->position, &b = BallPath_GetPoint(below)->position;
    EXPECT_GE(e.x, a.x - 1e-4f);
    EXPECT_LE(e.x, b.x + 1e-4f);
    EXPECT_NEAR(OnBallEval_GetEntryHeading(), std::atan2(b.z - a.z, b.x - a.x), 1e-5f);
    Vector4 landing;
    EXPECT_EQ(OnBallEval_GetLandingPoint(&landing), 1);
    EXPECT_EQ(landing.x, e.x);

    // Counting down, and the man's target taken from it.
    Footballer *f = Man(0, 3, 0.0f, 0.0f, 0.0f);
    OnBallEval_SetTargetToEntry(f);
    EXPECT_EQ(OnBallEval_GetManCounter(f), below + 1);
    OnBallEval_DecrementManCounter(f);
    EXPECT_EQ(OnBallEval_GetManCounter(f), below);
    OnBallEval_DecrementEntryIndex();
    EXPECT_EQ(OnBallEval_GetEntryIndex(), below);
    OnBallEval_ClearEntryFlag();
    EXPECT_FALSE(OnBallEval_HasEntryPoint());

    // A ball on the ground never enters.
    ActionScene::LaunchBall(Vector4{0.0f, Ball_GetRadius(), 0.0f, 1.0f}, Vector4{0.3f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(OnBallEval_FindEntryPoint(), 0);
    EXPECT_EQ(OnBallEval_GetLandingPoint(&landing), 0);
    for (int i = 0; i < 200; i++) OnBallEval_DecrementEntryIndex();
    EXPECT_EQ(OnBallEval_GetEntryIndex(), 0);
}

TEST_F(OnBallEvalTest, EntryOutsideThePitchTakesTheLastPointInside)
{
    OnBallEval_SetTuning(3, 1.0f);
    // Toward the touch line at z = 34.8: it comes down beyond it.
    ActionScene::LaunchBall(Vector4{0.0f, 0.5f, 30.0f, 1.0f}, Vector4{0.0f, 0.25f, 0.4f, 0.0f});
    ASSERT_EQ(OnBallEval_FindEntryPoint(), 1);
    Vector4 e;
    OnBallEval_GetEntryPoint(&e);
    EXPECT_EQ(OnBallEval_GetEntryIndex(), 1);
    EXPECT_TRUE(PitchGeom_IsInsidePitch(&e));
    bool isPathPoint = false;
    for (int i = 0; i < BallPath_GetLength(); i++)
        if (BallPath_GetPoint(i)->position.z == e.z && BallPath_GetPoint(i)->position.y == e.y) isPathPoint = true;
    EXPECT_TRUE(isPathPoint);
}

TEST_F(OnBallEvalTest, PathPassesNearStopsAtTheFirstGrowingDistance)
{
    // Rolling along +x from the centre spot.
    ActionScene::LaunchBall(Vector4{0.0f, Ball_GetRadius(), 0.0f, 1.0f}, Vector4{0.4f, 0.0f, 0.0f, 0.0f});
    struct Case {
        float x, z;
        int near;
    } cases[] = {
        {5.0f, 1.9f, 1},  // approached within 2 m
        {5.0f, 2.1f, 0},  // never within 2 m
        {-1.0f, 0.0f, 1}, // already within 2 m at the start
        {-3.0f, 0.0f, 0}, // the ball moves away at once
        {0.5f, 2.5f, 0},  // nearest at 2.5, then growing
    };
    for (const Case &c : cases) {
        const Vector4 p{c.x, 0.0f, c.z, 1.0f};
        EXPECT_EQ(OnBallEval_PathPassesNear(&p), c.near) << c.x << " " << c.z;
    }
    // The walk stops at the first growing distance: a ball rolling away
    // first never counts later points, even those passing within 2 m of a
    // point ahead of a bend. A point the path comes near only after
    // receding: the ball goes up and comes back down over it.
    ActionScene::LaunchBall(Vector4{0.0f, 0.5f, 0.0f, 1.0f}, Vector4{0.0f, 0.3f, 0.0f, 0.0f});
    const Vector4 over{1.5f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(OnBallEval_PathPassesNear(&over), 1) << "planar distance: the height does not count";

    OnBallEval_SetTuning(0, 3.0f);
    const Vector4 wider{5.0f, 0.0f, 2.5f, 1.0f};
    ActionScene::LaunchBall(Vector4{0.0f, Ball_GetRadius(), 0.0f, 1.0f}, Vector4{0.4f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(OnBallEval_PathPassesNear(&wider), 1);
    // The wrappers: the entry point and the man's target point.
    Footballer *f = Man(0, 2, 0.0f, 0.0f, 0.0f);
    OnBallEval_SetTargetPoint(f, &wider, 0);
    EXPECT_EQ(OnBallEval_ManPathNear(f), 1);
    EXPECT_EQ(OnBallEval_PathPassesNear(nullptr), 0);
}

TEST_F(OnBallEvalTest, StampsKeepTheClockPerSlot)
{
    OnBallEval_Stamp(1);
    EXPECT_NE(OnBallEval_GetStamp(1), 1452u);
    EXPECT_EQ(OnBallEval_GetStamp(0), 1452u);
    OnBallEval_Stamp(-1);
    OnBallEval_Stamp(22);
    EXPECT_EQ(OnBallEval_GetStamp(-1), 0u);
}

} // namespace

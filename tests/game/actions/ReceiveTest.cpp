// The reception class of an animation at a time, the receive tables and
// the choice of the step for a wanted facing.
#include "game/actions/Receive.h"

#include "game/match/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

void SetClass23(int slot, int value)
{
    AnimPropRow row = *AnimFlags_GetRow(slot);
    row.pair23 = value;
    AnimFlags_SetRow(slot, &row);
}

TEST(ReceiveClassTest, ByIdAndTime)
{
    ActionBank bank;
    struct Case {
        int anim;
        float t;
        int cls;
    } cases[] = {
        {282, 200, 0},  {282, 201, 1},  {283, 201, 0},  {283, 200, 1},
        {298, 60, 0},   {298, 61, 1},   {299, 61, 0},   {299, 60, 1},   {2001, 201, 0}, // d 18: not B
        {2015, 201, 0}, {2014, 201, 1}, {2013, 61, 0},  {2017, 61, 1}, {2016, 61, 0}, // d 32, 31, 30, 34, 33
        {999, 40, 0},   {999, 41, 1},   {1500, 399, 1}, {938, 400, 0},
        {956, 300, 0},  {956, 301, 1},  {956, 900, 0},
        {973, 201, 1},  {1923, 200, 0}, {1604, 61, 0},  {1932, 60, 1},  {2000, 61, 1}, {1609, 60, 0},
        {295, 500, 0}, // d 13: property 23, none here
    };
    for (const Case &c : cases) EXPECT_EQ(Receive_ClassifyTrap(c.anim, c.t, 0), c.cls) << c.anim << " at " << c.t;
}

// The timed classes were once a switch on ids; the table must answer the
// same for every id and at every switch time, either side of it.
int TimedClassBySwitch(int anim, float t, bool *known)
{
    *known = true;
    switch (anim) {
    case 929: case 930: case 938: case 999: case 1500: return t > 40.0f && t < 400.0f ? 1 : 0;
    case 956: return t > 300.0f && t < 900.0f ? 1 : 0;
    case 973: case 1503: case 1923: case 1929: return t > 200.0f ? 1 : 0;
    case 1604: case 1606: case 1610: case 1932: return t > 60.0f ? 0 : 1;
    case 1605: case 1609: case 2000: return t > 60.0f ? 1 : 0;
    default: *known = false; return 0;
    }
}

TEST(ReceiveClassTest, TimedTableMatchesTheSwitchForEveryId)
{
    ActionBank bank;
    const float times[] = {0.0f, 39.9f, 40.0f, 40.1f, 60.0f, 60.1f, 200.0f, 200.1f, 300.0f,
                           300.1f, 399.9f, 400.0f, 899.9f, 900.0f, 5000.0f, -1.0f};
    int known = 0;
    for (int anim = 0; anim <= 2117; anim++) {
        if (anim >= RECEIVE_ANIM_TRAP_FIRST && anim <= RECEIVE_ANIM_TRAP_LAST) continue;
        if (anim >= RECEIVE_ANIM_TRAP2_FIRST && anim <= RECEIVE_ANIM_TRAP2_LAST) continue;
        for (float t : times) {
            bool isTimed = false;
            const int want = TimedClassBySwitch(anim, t, &isTimed);
            if (!isTimed) continue;
            known++;
            // The property rule comes first and is tested on its own.
            if ((AnimProp_HasFlag(anim, 9) || AnimProp_HasFlag(anim, 19)) && !AnimProp_HasFlag(anim, 3)) continue;
            EXPECT_EQ(Receive_ClassifyTrap(anim, t, 0), want) << anim << " at " << t;
        }
    }
    EXPECT_EQ(known, 17 * 16);
}

TEST(ReceiveClassTest, MirrorSwapsZeroAndOneButNotTwo)
{
    ActionBank bank;
    EXPECT_EQ(Receive_ClassifyTrap(1500, 100, 1), 0);
    EXPECT_EQ(Receive_ClassifyTrap(1500, 10, 1), 1);
    ActionBank::SetProperty(ACTIONBANK_STEP, 9);
    EXPECT_EQ(Receive_ClassifyTrap(ActionBank::Anim(ACTIONBANK_STEP), 0, 1), 2);
}

// Property 9 or 19 gives class 2 unless property 3 is there too; otherwise
// property 23's value names the class, read as 0 outside 0..2.
TEST(ReceiveClassTest, ByProperty)
{
    ActionBank bank;
    const int stand = ActionBank::Anim(ACTIONBANK_STAND);
    ActionBank::SetProperty(ACTIONBANK_STAND, 19);
    EXPECT_EQ(Receive_ClassifyTrap(stand, 0, 0), 2);
    ActionBank::SetProperty(ACTIONBANK_STAND, 3);
    SetClass23(ACTIONBANK_STAND, 1);
    EXPECT_EQ(Receive_ClassifyTrap(stand, 0, 0), 1);
    struct Case {
        int value, cls;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {1000, 0}};
    const int step = ActionBank::Anim(ACTIONBANK_STEP);
    for (const Case &c : cases) {
        SetClass23(ACTIONBANK_STEP, c.value);
        EXPECT_EQ(Receive_ClassifyTrap(step, 0, 0), c.cls) << c.value;
    }
}

TEST(ReceiveClassTest, StandingTable)
{
    struct Case {
        int index, side, anim;
    } cases[] = {{0, 0, 1222}, {1, 1, 1223}, {2, 0, 1226}, {2, 2, 1227}, {3, 0, 1224},
                 {3, 1, 1225},  {4, 0, 1228}, {4, -1, 1229}, {5, 0, ACTION_NO_ANIM}, {-1, 0, ACTION_NO_ANIM}};
    for (const Case &c : cases) EXPECT_EQ(Receive_StandingAnim(c.index, c.side), c.anim) << c.index << " " << c.side;
}

} // namespace

namespace {

constexpr float kDeg = 0.017453292f;

// The ball-angle table: the first band includes its bounds, the sector-8
// row splits its front band at 0, the side flag swaps 574/575.
TEST(ReceiveTableTest, BallAngleBands)
{
    struct Case {
        int sector, cls;
        float degrees;
        int side, anim;
    } cases[] = {
        {0, 0, 45, 0, 735},   {0, 1, 45, 0, 734},   {0, 2, -45, 0, 734},  {0, 0, -90, 0, 574},  {0, 0, -90, 1, 576},
        {0, 0, 90, 1, 577},   {0, 0, 179, 0, 1227}, {0, 0, -179, 0, 1226}, {8, 0, -90, 0, 744}, {8, 0, -30, 0, 739},
        {8, 0, 30, 0, 763},   {-3, 0, 100, 0, 775}, {-5, 1, -100, 0, 766}, {7, 0, 150, 0, 758},  {2, 0, 0, 0, 736},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Receive_BallAngleAnim(c.sector, c.cls, c.degrees * kDeg, c.side), c.anim)
            << c.sector << " " << c.degrees;
}

TEST(ReceiveTableTest, MovingAndTrapTables)
{
    // Skilled men with the right foot take the flicks behind them.
    EXPECT_EQ(Receive_MovingAnim(8, 1, 1, 1), 166);
    EXPECT_EQ(Receive_MovingAnim(8, 1, 0, 1), 156);
    EXPECT_EQ(Receive_MovingAnim(-7, 0, 0, 1), 165);
    EXPECT_EQ(Receive_MovingAnim(-7, 0, 1, 1), 163);
    EXPECT_EQ(Receive_MovingAnim(0, 1, 0, 0), 1227);
    EXPECT_EQ(Receive_MovingTrapAnim(-1, 1), 193);
    EXPECT_EQ(Receive_MovingTrapAnim(3, 0), 0);
    // Set-piece traps: the straight sectors take 118 whatever the foot.
    EXPECT_EQ(Receive_SetPieceTrapAnim(1, 1, 0, 0.0f), 118);
    EXPECT_EQ(Receive_SetPieceTrapAnim(1, 2, 1, -0.5f), 714);  // right of the sector: positive
    EXPECT_EQ(Receive_SetPieceTrapAnim(1, 2, 1, -1.0f), 710);
    EXPECT_EQ(Receive_SetPieceTrapAnim(0, 2, 1, -1.0f), 714);  // unskilled counts as positive
    EXPECT_EQ(Receive_SetPieceTrapAnim(1, 8, 0, -3.0f), 721);
    EXPECT_EQ(Receive_SetPieceTrapAnim(1, 8, 0, 3.0f), 733);
    // The trap's run-sector row, and -6's own entry for run sector 6.
    EXPECT_EQ(Receive_TrapAnim(2, 6, 1), 94);
    EXPECT_EQ(Receive_TrapAnim(-6, 6, 1), 95);
    EXPECT_EQ(Receive_TrapAnim(1, 0, 1), 0);
    EXPECT_EQ(Receive_TrapAnim(3, 0, 0), 203);
    EXPECT_EQ(Receive_TurnAnim(0, 2), 126);
    EXPECT_EQ(Receive_TurnAnim(-3, 1), 169);
}

struct ReceiveChoiceTest : ::testing::Test {
    ActionScene scene;
    ReceiveContext c;
    void SetUp() override
    {
        Receive_ResetContext(&c);
        c.fixedOne = 1;
        c.receptionClass = 0;
        c.foot = 0;
    }
};

TEST_F(ReceiveChoiceTest, KindsOutsideTheTablesAndTheFixedKinds)
{
    ReceiveChoice out;
    Receive_Choose(nullptr, &out, &c, 0.0f, 0.0f, 0); // the reset kind 7, straight ahead
    EXPECT_EQ(out.anim, 0);
    Receive_Choose(nullptr, &out, &c, 1.0f, 0.0f, 0);
    EXPECT_EQ(out.anim, 0);
    c.plain = 1;
    c.kind = 0;
    Receive_Choose(nullptr, &out, &c, 0.5f, 0.0f, 0);
    EXPECT_EQ(out.anim, 1);
    c.kind = 6;
    c.receptionClass = 1;
    Receive_Choose(nullptr, &out, &c, 0.5f, 0.0f, 0);
    EXPECT_EQ(out.anim, 581);
}

// Header-like: kind 5 straight ahead (or after a property-13 animation) with
// neither plain nor trap flag; on the move the side sectors fold to +-1.
TEST_F(ReceiveChoiceTest, HeaderCase)
{
    ReceiveChoice out;
    c.kind = 5;
    Receive_Choose(nullptr, &out, &c, 0.0f, 0.0f, 0);
    EXPECT_EQ(out.anim, Receive_StandingAnim(3, 0));
    c.onMove = 1;
    c.prop13 = 1;
    Receive_Choose(nullptr, &out, &c, -3.0f * 0.3927f, 0.0f, 0); // sector 3
    EXPECT_EQ(out.turnSector, 1);
    EXPECT_EQ(out.anim, 208);
    c.plain = 1; // a plain animation is never header-like
    Receive_Choose(nullptr, &out, &c, 0.0f, 0.0f, 0);
    EXPECT_EQ(out.anim, Receive_MovingTrapAnim(0, 0));
}

// The standing turn table snaps its sector for the wanted facing: what is
// left of the turn is the remaining turn.
TEST_F(ReceiveChoiceTest, SnappingForTheWantedFacing)
{
    c.kind = 4;
    c.facing = 0.2f;
    struct Case {
        float turn;
        int sector;
        int anim;
    } cases[] = {{-4.0f * 0.3927f, 2, 176}, {-6.0f * 0.3927f, 0, 37}, {3.0f, 0, 37}, {4.0f * 0.3927f, -2, 168},
                 {-2.0f * 0.3927f, 2, 176}};
    for (const Case &k : cases) {
        c.wantedFacing = 0.2f + k.turn;
        ReceiveChoice out;
        Receive_ChooseForWanted(nullptr, &out, &c);
        EXPECT_EQ(out.turnSector, k.sector) << k.turn;
        EXPECT_EQ(out.anim, k.anim) << k.turn;
        const float sectorAngle = -(float)k.sector * 0.39269908f;
        EXPECT_NEAR(out.startFacing, 0.2f + sectorAngle, 1e-4f) << k.turn;
        EXPECT_NEAR(out.remainingTurn, std::remainder(k.turn - sectorAngle, 6.2831853f), 1e-3f) << k.turn;
    }
}

TEST_F(ReceiveChoiceTest, TurnOnTheSpotByApproach)
{
    struct Case {
        float approach;
        int prop15, cls, anim;
    } cases[] = {{0.0f, 0, 0, 37},  {-0.785f, 0, 0, 41}, {0.785f, 0, 1, 40}, {3.0f, 0, 0, 51},
                 {3.0f, 1, 1, 64},  {-3.0f, 1, 1, 62},   {-3.0f, 1, 0, 61},  {-1.57f, 1, 0, 55}};
    for (const Case &k : cases) {
        c.approachAngle = k.approach;
        c.prop15 = k.prop15;
        c.receptionClass = k.cls;
        EXPECT_EQ(Receive_TurnOnSpotAnim(&c), k.anim) << k.approach << " " << k.prop15 << " " << k.cls;
    }
}

// The placement of a chosen step: the choice's start facing and remaining
// turn, the copy's length, and its displacement (mirrored when asked) turned
// from the start facing into the world.
TEST(ReceivePlacementTest, OrientTurnsTheDisplacementByTheStartFacing)
{
    AnimInfoCopy copy{};
    copy.info.displacement = Vector4{2.0f, 0.0f, 0.5f, 0.0f};
    copy.info.frameCount = 340;
    struct Case {
        float facing;
        int mirrored;
        float x, z;
    } cases[] = {{0.0f, 0, 2.0f, 0.5f},
                 {0.0f, 1, 2.0f, -0.5f},
                 {3.1415927f, 0, -2.0f, -0.5f},
                 {3.1415927f, 1, -2.0f, 0.5f}};
    for (const Case &c : cases) {
        ReceiveChoice choice{};
        choice.startFacing = c.facing;
        choice.remainingTurn = 0.25f;
        ReceivePlacement p;
        Receive_OrientAnim(&choice, &p, nullptr, 0, &copy, c.mirrored);
        EXPECT_EQ(p.startFacing, c.facing);
        EXPECT_EQ(p.remainingTurn, 0.25f);
        EXPECT_EQ(p.frameCount, 340);
        EXPECT_NEAR(p.displacement.x, c.x, 1e-5f) << c.facing << " " << c.mirrored;
        EXPECT_NEAR(p.displacement.z, c.z, 1e-5f) << c.facing << " " << c.mirrored;
        EXPECT_NEAR(std::hypot(p.displacement.x, p.displacement.z), std::hypot(2.0f, 0.5f), 1e-5f);
    }
    // A quarter turn keeps the length and moves the step off the x axis.
    ReceiveChoice quarter{};
    quarter.startFacing = 1.5707964f;
    ReceivePlacement p;
    Receive_OrientAnim(&quarter, &p, nullptr, 0, &copy, 0);
    EXPECT_NEAR(std::fabs(p.displacement.x), 0.5f, 1e-5f);
    EXPECT_NEAR(std::fabs(p.displacement.z), 2.0f, 1e-5f);
    // Nothing to place: the facing and turn alone.
    Receive_OrientAnim(&quarter, &p, nullptr, 0, nullptr, 0);
    EXPECT_EQ(p.frameCount, 0);
    EXPECT_EQ(p.displacement.x, 0.0f);
}

} // namespace

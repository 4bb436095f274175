// The reception class of an animation at a time and the standing receive
// table.
#include "game/actions/Receive.h"

#include "game/actions/ActionPlan.h"
#include "game/characters/AnimFlags.h"
#include "tests/support/ActionScene.h"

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

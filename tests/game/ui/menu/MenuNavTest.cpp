/*
 * Feeds scripted input on port 1 to the menu navigation code and checks which action each frame
 * reports. Frame() builds a whole device record, hands it to the scripted pads, polls once and
 * reads the port's action. Time comes from g_now through the clock set in SetUp(), so repeat
 * delays pass only when a test adds to it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>

#include "game/ui/menu/MenuNav.h"
#include "tests/support/ScriptedPads.h"

namespace {

uint64_t g_now;
uint64_t Now() { return g_now; }

class MenuNavTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptedPads_Install();
        ScriptedPads_Connect(1, 1);
        PadMap_SetClock(Now);
        g_now = 1000;
        MenuNav_Init();
    }
    void TearDown() override
    {
        PadMap_SetClock(nullptr);
        ScriptedPads_Remove();
        MenuNav_DeInit();
    }
    // One menu frame on port 1: slots held (and pressed), stick values by slot.
    int Frame(std::initializer_list<int> slots, std::initializer_list<std::pair<int, int32_t>> sticks = {})
    {
        // The record starts zeroed, so a slot not named in this call counts as released and
        // Frame({}) lets go of everything.
        PadActionRecord d;
        memset(&d, 0, sizeof(d));
        for (int slot : slots) {
            int a = PadMap_KeyAction(slot);
            d.held[a] = d.pressed[a] = 1;
            d.value[a] = 32767;
        }
        // Runs after the slots loop, so a stick value replaces the 32767 set for the same slot.
        for (auto [slot, v] : sticks) d.value[PadMap_KeyAction(slot)] = v;
        ScriptedPads_SetDevice(1, &d);
        MenuNav_PollPorts();
        return MenuNav_GetPortAction(1);
    }
};

TEST_F(MenuNavTest, ButtonsComeBeforeDirectionsAndTheTablesHold)
{
    EXPECT_EQ(Frame({6}, {{16, 30000}}), 6);
    MenuNav_Init();
    // Slots map to the action of the same number except 11 to 14, which come out as 13, 11, 14 and
    // 12.
    const struct { int slot, action; } cases[] = {{7, 7}, {5, 5}, {4, 4}, {8, 8}, {9, 9}, {0, 0}, {1, 1}, {2, 2}, {3, 3},
                                                  {10, 10}, {11, 13}, {12, 11}, {13, 14}, {14, 12}, {15, 15}};
    for (auto c : cases) {
        Frame({});
        EXPECT_EQ(Frame({c.slot}), c.action) << "slot " << c.slot;
    }
    Frame({});
    EXPECT_EQ(Frame({}), MENUNAV_NO_ACTION);
}

TEST_F(MenuNavTest, StrongerDirectionLeadsAndTheOtherMakesTheDiagonal)
{
    // right at full, up from the stick at half
    EXPECT_EQ(Frame({1}, {{17, -16000}}), 1);
    // Right with up gives 16 whichever of the two leads.
    EXPECT_EQ(MenuNav_GetPortDiagonal(1), 16);
    Frame({});
    // stick right weaker than the up key
    EXPECT_EQ(Frame({2}, {{16, 10000}}), 2);
    EXPECT_EQ(MenuNav_GetPortDiagonal(1), 16);
    Frame({});
    Frame({0, 3});
    EXPECT_EQ(MenuNav_GetPortDiagonal(1), 18);
}

TEST_F(MenuNavTest, HeldActionRepeatsAfter256ThenAtTheInterval)
{
    EXPECT_EQ(Frame({3}), 3); // fires at once
    g_now += 255;
    EXPECT_EQ(Frame({3}), MENUNAV_NO_ACTION);
    g_now += 1;
    EXPECT_EQ(Frame({3}), 3);
    g_now += 31;
    EXPECT_EQ(Frame({3}), MENUNAV_NO_ACTION);
    g_now += 1; // a key reports full value: the fast interval
    EXPECT_EQ(Frame({3}), 3);
    // a half-deflected stick repeats at the slow interval
    Frame({});
    EXPECT_EQ(Frame({}, {{17, 16000}}), 3);
    // The first repeat waits 256 for the stick too; only the later interval differs, 128 here
    // against 32 for a key.
    g_now += 256;
    EXPECT_EQ(Frame({}, {{17, 16000}}), 3);
    g_now += 127;
    EXPECT_EQ(Frame({}, {{17, 16000}}), MENUNAV_NO_ACTION);
    g_now += 1;
    EXPECT_EQ(Frame({}, {{17, 16000}}), 3);
}

TEST_F(MenuNavTest, SuppressionHoldsUntilReleaseOrAnalogueRest)
{
    MenuNav_SetSuppress(1, 1);
    EXPECT_EQ(Frame({6}), MENUNAV_NO_ACTION);
    EXPECT_EQ(MenuNav_GetPortRawAction(1), 6);
    EXPECT_EQ(MenuNav_GetSuppress(1), 1);
    // The frame that sees the release clears the suppression but reports nothing itself; the next
    // press gets through.
    EXPECT_EQ(Frame({}), MENUNAV_NO_ACTION);
    EXPECT_EQ(MenuNav_GetSuppress(1), 0);
    EXPECT_EQ(Frame({6}), 6);
    // absent ports read none
    ScriptedPads_Connect(1, 0);
    EXPECT_EQ(Frame({6}), MENUNAV_NO_ACTION);
    EXPECT_EQ(MenuNav_GetPortAction(9), MENUNAV_NO_ACTION);
}

} // namespace

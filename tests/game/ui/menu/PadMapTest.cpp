#include <gtest/gtest.h>

#include <cstring>

#include "Core/file/LittleEndian.h"
#include "game/data/GameSettings.h"
#include "game/ui/menu/PadMap.h"
#include "tests/support/ScriptedPads.h"

namespace {

uint64_t g_now;
uint64_t Now() { return g_now; }

class PadMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptedPads_Install();
        PadMap_SetClock(Now);
        g_now = 0;
        PadMap_ResetPorts();
        for (int p = 0; p < PADMAP_PORTS; p++) PadMap_Update(); // settle every record
    }
    void TearDown() override
    {
        PadMap_SetClock(nullptr);
        ScriptedPads_Remove();
        PadMap_ResetPorts();
    }
    // One frame with the given device actions pressed (and held) on the port.
    PadActionRecord Frame(int port, std::initializer_list<int> pressed, std::initializer_list<std::pair<int, int32_t>> values = {})
    {
        PadActionRecord d;
        memset(&d, 0, sizeof(d));
        for (int a : pressed) d.held[a] = d.pressed[a] = 1, d.value[a] = 32767;
        for (auto [a, v] : values) d.value[a] = v;
        ScriptedPads_SetDevice(port, &d);
        PadMap_Update();
        PadActionRecord r;
        PadMap_GetActionRecord(&r, port);
        return r;
    }
};

TEST_F(PadMapTest, ConfigurationsSendTheFaceKeysToTheirSlots)
{
    ScriptedPads_Connect(1, 1);
    // device action fed by keys 6, 7, 5, 4 -> slots per configuration
    const int faceKey[4] = {6, 7, 5, 4};
    const int slots[4][4] = {{6, 7, 5, 4}, {6, 5, 7, 4}, {5, 6, 4, 7}, {7, 4, 6, 5}};
    for (int config = 0; config < 4; config++) {
        PadMap_SetPortPreset(1, config);
        for (int f = 0; f < 4; f++) {
            g_now += 1000;
            PadActionRecord r = Frame(1, {PadMap_KeyAction(faceKey[f])});
            for (int slot = 4; slot <= 7; slot++)
                EXPECT_EQ(r.held[slot], slot == slots[config][f] ? 1 : 0) << "config " << config << " key " << faceKey[f];
        }
        // the others go straight through: key 0 (device action 12, left) to slot 0
        PadActionRecord r = Frame(1, {12});
        EXPECT_EQ(r.held[0], 1);
        EXPECT_FLOAT_EQ(r.amount[0], 1.0f);
    }
}

TEST_F(PadMapTest, DoubleAndTriplePressesWithNoSecondDouble)
{
    ScriptedPads_Connect(0, 1);
    const int a = PadMap_KeyAction(6); // slot 6, tap slot 0
    g_now = 0;                         // a press at time 0 counts
    EXPECT_EQ(Frame(0, {a}).doubleTap[6], 0);
    Frame(0, {});
    g_now = 200;
    PadActionRecord second = Frame(0, {a});
    EXPECT_EQ(second.doubleTap[6], 1);
    EXPECT_EQ(second.tripleTap[6], 0);
    Frame(0, {});
    g_now = 400;
    PadActionRecord third = Frame(0, {a});
    EXPECT_EQ(third.doubleTap[6], 0);
    EXPECT_EQ(third.tripleTap[6], 1);
    // slow presses give neither
    Frame(0, {});
    g_now = 2000;
    Frame(0, {a});
    Frame(0, {});
    g_now = 2400;
    EXPECT_EQ(Frame(0, {a}).doubleTap[6], 0);
    // a slot outside 6, 7, 5 never reports taps
    Frame(0, {});
    g_now = 2500;
    Frame(0, {PadMap_KeyAction(8)});
    Frame(0, {});
    EXPECT_EQ(Frame(0, {PadMap_KeyAction(8)}).doubleTap[8], 0);
}

TEST_F(PadMapTest, SlotThirteenShiftsDirectionsIntoTheSecondStickAndLeavesSkippedSlots)
{
    ScriptedPads_Connect(0, 1);
    PadActionRecord before = Frame(0, {12, 10}); // left and up: slots 0 and 2
    EXPECT_EQ(before.held[0], 1);
    const int shift = PadMap_KeyAction(13);
    // the frame that first holds slot 13: its earlier pairs still see slot 13 up,
    // so right (13) reaches slot 1 as usual
    EXPECT_EQ(Frame(0, {shift, 13}).held[1], 1);
    // shifted: left minus right beats the stick's x, the stick's y beats no keys
    PadActionRecord r = Frame(0, {shift, 12}, {{16, 5000}, {17, -20000}});
    EXPECT_EQ(r.value[18], -32767);
    EXPECT_EQ(r.value[19], -20000);
    // slots 1 and 3 and the first stick keep last contents though right is up
    EXPECT_EQ(r.held[1], 1);
    EXPECT_EQ(r.value[16], 0);
}

TEST_F(PadMapTest, SavedPairsOutOfRangeAreSkipped)
{
    uint8_t *config = GameSettings_GetControllerConfig(2);
    ASSERT_NE(config, nullptr);
    uint8_t saved[GAMESETTINGS_CONTROLLER_BYTES];
    memcpy(saved, config, sizeof(saved));
    LittleEndian_Put32(config + 0, 0xFFFFFFFFu); // key -1
    LittleEndian_Put32(config + 8 + 4, 400);     // slot 400
    ScriptedPads_Connect(2, 1);
    PadMap_SetPortPreset(2, 2);
    PadActionRecord r = Frame(2, {12, 13, 11});
    EXPECT_EQ(r.held[0], 0);
    EXPECT_EQ(r.held[1], 0);
    EXPECT_EQ(r.held[3], 1);
    memcpy(config, saved, sizeof(saved));
}

TEST_F(PadMapTest, AbsentPortKeepsItsRecordAndReadActionsIsZero)
{
    ScriptedPads_Connect(3, 1);
    EXPECT_EQ(Frame(3, {12}).held[0], 1);
    ScriptedPads_Connect(3, 0);
    PadMap_Update();
    PadActionRecord r;
    PadMap_GetActionRecord(&r, 3);
    EXPECT_EQ(r.held[0], 1);
    PadMap_ReadActions(&r, 3);
    EXPECT_EQ(r.held[0], 0);
    PadMap_ReadActions(&r, 7);
    EXPECT_EQ(r.held[0], 0);
    EXPECT_EQ(PadMap_IsPortConnected(-1), 0);
}

TEST_F(PadMapTest, RumbleKindsAndTimers)
{
    const struct { int kind, duration; } cases[] = {{1, 4000}, {2, 60}, {3, 60}, {4, 90}, {5, 90}, {6, 140}, {7, 140}, {0, 0}, {8, 0}, {-3, 0}};
    for (auto c : cases) EXPECT_EQ(PadMap_RumbleDuration(c.kind), c.duration) << c.kind;
    // ports outside 0..3 and unbound ports ignore rumble
    PadMap_Rumble(9, 1);
    PadMap_Rumble(-1, 1);
    EXPECT_EQ(PadMap_GetRumbleKind(0), 0);
}

TEST_F(PadMapTest, KeyTableLookups)
{
    EXPECT_EQ(PadMap_FindActionId(0), 12);
    EXPECT_EQ(PadMap_FindActionId(13), 8);
    EXPECT_EQ(PadMap_FindActionId(19), 19);
    EXPECT_EQ(PadMap_FindActionId(20), -1);
    EXPECT_EQ(PadMap_FindActionId(-1), -1);
    EXPECT_EQ(PadMap_GetButtonMapEntry(0, 256), -1);
    EXPECT_EQ(PadMap_GetPortController(5), PADMAP_NO_CONTROLLER);
}

} // namespace

namespace {
// A clock that stands still must not hold the wait for an absent pad for
// ever; a pad that comes back ends it at once.
TEST_F(PadMapTest, WaitForAnAbsentPortEndsWhenTheClockStandsStill)
{
    ScriptedPads_Connect(2, 0);
    PadMap_Update();
    ASSERT_EQ(PadMap_IsPortConnected(2), 0);
    g_now = 500; // never moves during the wait
    PadMap_WaitForPort(2);
    EXPECT_EQ(PadMap_IsPortConnected(2), 0);
    ScriptedPads_Connect(2, 1);
    PadMap_Update();
    PadMap_WaitForPort(2);
    EXPECT_EQ(PadMap_IsPortConnected(2), 1);
}
} // namespace

// The controller slot table from the match set-up's port entries.
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/match/MatchHost.h"

#include <gtest/gtest.h>

namespace {

// Each test writes port entries through MatchInfo, has PadSlot_Init build the slot table from
// them, then reads it back through the PadSlot queries. The entries and the table outlive a test,
// so the teardown empties both.
class PadSlotTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Entries first: the table is rebuilt from them, so the other order would leave this
        // test's ports in it.
        MatchInfo_ResetPorts();
        PadSlot_Init();
    }
};

TEST_F(PadSlotTest, TableFromPortEntries)
{
    // Port 0 and 3 play for side 0, port 2 for side 1 and never switches
    // automatically; port 1 names no side.
    MatchInfo_SetPort(0, 0, 0, 0);
    MatchInfo_SetPort(1, 2, 0, 0);
    // The third argument set to 1 is what gives this controller switch mode 0 below.
    MatchInfo_SetPort(2, 1, 1, 0);
    MatchInfo_SetPort(3, 0, 0, 0);
    PadSlot_Init();

    // The index counts a side's ports in port order: ports 0 and 3 on side 0 get 0 and 1. Ports 4
    // and -1 lie outside the table and read like an unassigned one.
    struct Row {
        int port, active, team, index;
    } rows[] = {{0, 1, 0, 0}, {1, 0, -1, -1}, {2, 1, 1, 0}, {3, 1, 0, 1}, {4, 0, -1, -1}, {-1, 0, -1, -1}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.port);
        EXPECT_EQ(PadSlot_IsActive(r.port), r.active);
        EXPECT_EQ(PadSlot_GetTeam(r.port), r.team);
        EXPECT_EQ(PadSlot_GetTeamIndex(r.port), r.index);
    }
    EXPECT_EQ(PadSlot_CountTeamPads(0), 2);
    EXPECT_EQ(PadSlot_CountTeamPads(1), 1);
    EXPECT_EQ(PadSlot_GetTeamPad(0, 0), 0);
    EXPECT_EQ(PadSlot_GetTeamPad(0, 1), 3);
    EXPECT_EQ(PadSlot_GetTeamPad(0, 2), -1);
    EXPECT_EQ(PadSlot_GetTeamPad(1, 0), 2);
    EXPECT_EQ(PadSlot_HasTeamPad(1, 1), 0);
    EXPECT_EQ(PadSlot_HasTeamPad(2, 0), 0);
    EXPECT_EQ(PadSlot_GetSwitchMode(0, 0), 1);
    EXPECT_EQ(PadSlot_GetSwitchMode(1, 0), 0);
    EXPECT_EQ(PadSlot_GetSwitchMode(1, 3), 1); // no such controller

    // No lookup gives -9, so a value left unwritten would show. The count starts at 0 over active
    // ports 0, 2 and 3, so 1 finds port 2, 2 finds port 3 and 3 finds none.
    int side = -9, port = -9;
    ASSERT_EQ(PadSlot_FindNthActive(1, &side, &port), 1);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(port, 2);
    ASSERT_EQ(PadSlot_FindNthActive(2, &side, &port), 1);
    EXPECT_EQ(port, 3);
    EXPECT_EQ(PadSlot_FindNthActive(3, &side, &port), 0);
}

TEST_F(PadSlotTest, ResetForgetsTheOldTableAndEnablesInput)
{
    MatchInfo_SetPort(1, 1, 0, 0);
    PadSlot_Init();
    // Switched off first, so that the reset has something to turn back on.
    PadSlot_SetInputEnabled(0);
    EXPECT_EQ(PadSlot_IsInputEnabled(), 0);
    MatchInfo_ResetPorts();
    PadSlot_Reset();
    EXPECT_EQ(PadSlot_IsInputEnabled(), 1);
    for (int port = 0; port < 4; port++) EXPECT_EQ(PadSlot_IsActive(port), 0);
    EXPECT_EQ(PadSlot_CountTeamPads(1), 0);
    EXPECT_EQ(PadSlot_GetTeamPad(1, 0), -1);
}

} // namespace

namespace {

// The host callbacks below capture nothing, so what they record lives here.
int g_inUse[4];
int g_clears;
int g_primary;

TEST_F(PadSlotTest, AssignedPortsAreMarkedInUse)
{
    MatchHost host{};
    host.primaryPort = [] { return g_primary; };
    host.setPortInUse = [](int port, int on) {
        if (port >= 0 && port < 4) g_inUse[port] = on;
    };
    host.clearPortsInUse = [] {
        g_clears++;
        for (int &p : g_inUse) p = 0;
    };
    MatchHost_Set(&host);
    for (int &p : g_inUse) p = 7; // stale marks are cleared first
    g_clears = 0;
    // A port nobody plays on, so its mark staying 0 at first shows that the primary port is not
    // marked while others play.
    g_primary = 2;
    MatchInfo_SetPort(1, 0, 0, 0);
    MatchInfo_SetPort(3, 1, 0, 0);
    PadSlot_Init();
    EXPECT_EQ(g_clears, 1);
    EXPECT_EQ(g_inUse[0], 0);
    EXPECT_EQ(g_inUse[1], 1);
    EXPECT_EQ(g_inUse[2], 0);
    EXPECT_EQ(g_inUse[3], 1);
    // Nobody playing: the menu's primary port is kept in use.
    MatchInfo_ResetPorts();
    PadSlot_Init();
    EXPECT_EQ(g_inUse[1], 0);
    EXPECT_EQ(g_inUse[2], 1);
    // Unhooked before the teardown, whose PadSlot_Init would otherwise run these callbacks again.
    MatchHost_Set(nullptr);
}

} // namespace

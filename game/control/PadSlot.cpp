/*
 * Maps controller ports to sides from the match set-up and answers queries in both directions.
 * PadSlot_Reset fills two tables together: one entry per port, and per side a list of its ports.
 * The rest of the code only reads them, apart from the input switch, which callers set freely
 * until the next reset turns it on again. Bad ports, sides or indexes get a neutral answer.
 */
#include "game/control/PadSlot.h"

#include "game/data/MatchInfo.h"
#include "game/match/MatchHost.h"

namespace {

constexpr int kPorts = 4;

struct PadSlotEntry {
    int present, playing;
    int team, teamIndex;
    int autoSwitch;
};

// autoSwitch 2: reset, not yet assigned.
constexpr PadSlotEntry kUnassigned = {0, 0, -1, -1, 2};
PadSlotEntry s_slots[kPorts] = {kUnassigned, kUnassigned, kUnassigned, kUnassigned};
// The reverse of s_slots: [side][index] holds a port, -1 where the side has no such controller.
// Both tables must change together.
int s_teamPad[2][kPorts] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};
int s_inputEnabled = 1;

const PadSlotEntry *Slot(int port) { return port >= 0 && port < kPorts ? &s_slots[port] : nullptr; }
bool SideOk(int side) { return side == 0 || side == 1; }
bool IndexOk(int n) { return n >= 0 && n < kPorts; }

} // namespace

int PadSlot_IsActive(int port)
{
    const PadSlotEntry *e = Slot(port);
    return e && e->present && e->playing ? 1 : 0;
}

int PadSlot_GetTeam(int port)
{
    const PadSlotEntry *e = Slot(port);
    return e ? e->team : -1;
}

int PadSlot_GetTeamIndex(int port)
{
    const PadSlotEntry *e = Slot(port);
    return e ? e->teamIndex : -1;
}

int PadSlot_HasTeamPad(int side, int n) { return SideOk(side) && IndexOk(n) && s_teamPad[side][n] != -1 ? 1 : 0; }

int PadSlot_GetTeamPad(int side, int n)
{
    if (!PadSlot_HasTeamPad(side, n)) return -1;
    const int port = s_teamPad[side][n];
    return s_slots[port].present ? port : -1;
}

int PadSlot_CountTeamPads(int side)
{
    int n = 0;
    for (const PadSlotEntry &e : s_slots)
        if (e.present && e.playing && e.team == side) n++;
    return n;
}

int PadSlot_FindNthActive(int n, int *outSide, int *outPort)
{
    int seen = 0;
    for (int port = 0; port < kPorts; port++) {
        if (!PadSlot_IsActive(port)) continue;
        // The post-increment counts each active port passed over: with ports 0 and 2 active, n = 1
        // skips port 0 and returns port 2.
        if (seen++ != n) continue;
        if (outSide) *outSide = s_slots[port].team;
        if (outPort) *outPort = port;
        return 1;
    }
    return 0;
}

int PadSlot_GetSwitchMode(int side, int n)
{
    if (!PadSlot_HasTeamPad(side, n)) return 1;
    const int port = s_teamPad[side][n];
    return PadSlot_IsActive(port) ? s_slots[port].autoSwitch : 1;
}

void PadSlot_SetInputEnabled(int on) { s_inputEnabled = on; }
int PadSlot_IsInputEnabled() { return s_inputEnabled; }

void PadSlot_Init() { PadSlot_Reset(); }

void PadSlot_Reset()
{
    for (PadSlotEntry &e : s_slots) e = kUnassigned;
    for (auto &side : s_teamPad)
        for (int &port : side) port = -1;
    s_inputEnabled = 1;
    const MatchHost *host = MatchHost_Get();
    // Cleared before the loop, so ports marked for an earlier match don't stay in use.
    host->clearPortsInUse();
    int given[2] = {0, 0};
    for (int port = 0; port < kPorts; port++) {
        const MatchPortEntry *p = MatchInfo_GetPortEntry(port);
        if (!p || (p->side != 0 && p->side != 1)) continue;
        // Indexes run in port order per side: ports 1 and 3 on side 0 get 0 and 1.
        const int index = given[p->side]++;
        s_slots[port] = PadSlotEntry{1, 1, p->side, index, p->value == 1 ? 0 : 1};
        s_teamPad[p->side][index] = port;
        host->setPortInUse(port, 1);
    }
    // With nobody playing the menu's port still answers for the match.
    if (given[0] + given[1] == 0) host->setPortInUse(host->primaryPort(), 1);
}

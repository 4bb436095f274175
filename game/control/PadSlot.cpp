#include "game/control/PadSlot.h"

#include "game/data/MatchInfo.h"

namespace {

struct PadSlotEntry {
    int present, playing;
    int team, teamIndex;
};

constexpr PadSlotEntry kUnassigned = {0, 0, -1, -1};
PadSlotEntry s_slots[4] = {kUnassigned, kUnassigned, kUnassigned, kUnassigned};

const PadSlotEntry *Slot(int port) { return port >= 0 && port < 4 ? &s_slots[port] : nullptr; }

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

int PadSlot_CountTeamPads(int side)
{
    int n = 0;
    for (const PadSlotEntry &e : s_slots)
        if (e.present && e.playing && e.team == side) n++;
    return n;
}

void PadSlot_Init()
{
    for (PadSlotEntry &e : s_slots) e = kUnassigned;
}

void PadSlot_Reset()
{
    PadSlot_Init();
    int given[2] = {0, 0};
    for (int port = 0; port < 4; port++) {
        const MatchPortEntry *p = MatchInfo_GetPortEntry(port);
        if (p->side != 0 && p->side != 1) continue;
        s_slots[port] = PadSlotEntry{1, 1, p->side, given[p->side]++};
    }
}

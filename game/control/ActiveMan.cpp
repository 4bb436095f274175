#include "game/control/ActiveMan.h"

#include "game/control/Selection.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

namespace {

constexpr int kSlots = 4;
constexpr int kMen = 11;
constexpr int kNoMan = -1;

enum SlotKind { SLOT_NONE = 0, SLOT_HUMAN = 1, SLOT_CPU = 2 };

struct Side {
    int count;
    int kind[kSlots];
    int man[kSlots];
};

constexpr Side kNoSlots = {0, {SLOT_NONE, SLOT_NONE, SLOT_NONE, SLOT_NONE}, {kNoMan, kNoMan, kNoMan, kNoMan}};
Side s_side[2] = {kNoSlots, kNoSlots};

bool SideOk(int side) { return side == 0 || side == 1; }
bool SlotOk(int slot) { return slot >= 0 && slot < kSlots; }

} // namespace

void ActiveMan_Init()
{
    for (Side &s : s_side) s = kNoSlots;
    Selection_Init();
}

void ActiveMan_SetSlots(int side, int count, int humanSlots)
{
    if (!SideOk(side)) return;
    Side &s = s_side[side];
    s.count = count < 0 ? 0 : count > kSlots ? kSlots : count;
    for (int j = 0; j < kSlots; j++) s.kind[j] = j >= s.count ? SLOT_NONE : j < humanSlots ? SLOT_HUMAN : SLOT_CPU;
}

void ActiveMan_Assign(int side, int slot, int man)
{
    if (!SideOk(side) || !SlotOk(slot) || man < kNoMan || man >= kMen) return;
    Side &s = s_side[side];
    if (man != kNoMan)
        for (int &m : s.man)
            if (m == man) m = kNoMan;
    s.man[slot] = man;
}

int ActiveMan_GetMan(int side, int slot)
{
    if (!SideOk(side) || !SlotOk(slot) || s_side[side].man[slot] == kNoMan) return 10;
    return s_side[side].man[slot];
}

int ActiveMan_GetSlotOfMan(int side, int man)
{
    if (!SideOk(side) || man < 0) return -1;
    for (int j = 0; j < kSlots; j++)
        if (s_side[side].man[j] == man) return j;
    return -1;
}

int ActiveMan_IsHumanControlled(int side, int man)
{
    int j = ActiveMan_GetSlotOfMan(side, man);
    return j >= 0 && s_side[side].kind[j] == SLOT_HUMAN ? 1 : 0;
}

int ActiveMan_GetSlotCount(int side) { return SideOk(side) ? s_side[side].count : 0; }

int ActiveMan_IsCpuOnlyMatch()
{
    for (const Side &s : s_side)
        for (int kind : s.kind)
            if (kind == SLOT_HUMAN) return 0;
    return 1;
}

int ActiveMan_GetNearestToBall(int side)
{
    if (!SideOk(side) || s_side[side].man[0] == kNoMan) return 10;
    int best = 10;
    float bestDistance = 0.0f;
    for (int man : s_side[side].man) {
        const Footballer *f = man == kNoMan ? nullptr : MatchEntities_GetMan(side, man);
        if (!f) continue;
        const float d = Footballer_GetBallDistance(f);
        if (best == 10 || d < bestDistance) {
            best = man;
            bestDistance = d;
        }
    }
    return best;
}

int ActiveMan_GetControlMode(int side, int man)
{
    if (ActiveMan_IsHumanControlled(side, man)) return 0;
    const int holder = (Possession_HasHolder() && Possession_GetTeam() == side) ? Possession_GetHolderSlot() : -1;
    if (man == holder || (holder < 0 && man == 10)) return 1;
    if (man == 0) return 3;
    return 2;
}

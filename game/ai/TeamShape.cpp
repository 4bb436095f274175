#include "game/ai/TeamShape.h"

#include "game/data/Formation.h"
#include "game/match/MatchEntities.h"

namespace {
int s_map[2][11] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
int s_inForce;
} // namespace

void TeamShape_GetMenBySlot(int team, int out[11])
{
    for (int i = 0; i < 11; i++) out[i] = s_map[team & 1][i];
}

int TeamShape_IsSlotMapInForce() { return s_inForce; }

int TeamShape_GetManInSlot(int team, int slot)
{
    if (team < 0 || team > 1 || slot < 0 || slot > 10) return -1;
    return s_map[team][slot];
}

void TeamShape_SetSlotMap(int team, const int *map11, int inForce)
{
    for (int i = 0; i < 11; i++) s_map[team & 1][i] = map11 ? map11[i] : i;
    s_inForce = inForce;
}

void TeamShape_SetSlot(int team, int man, int slot)
{
    if ((team == 0 || team == 1) && slot >= 0 && slot <= 10) s_map[team][slot] = man;
}

namespace {
// Group and diagram line of each role (goalkeeper .. winger).
const int kRoleGroup[11] = {0, 3, 1, 2, 4, 5, 6, 8, 7, 10, 9};
const int kRoleLine[11] = {0, 2, 1, 2, 4, 3, 4, 5, 4, 6, 6};

int SlotRole(int team, int slot)
{
    int formation = MatchEntities_GetFormation(team);
    return Formation_GetSlotRole(formation, slot);
}

int LineMan(int team, int line, bool last)
{
    int found = -1;
    for (int slot = 0; slot < 11; slot++) {
        const int role = SlotRole(team, slot);
        if (role > 10 || kRoleLine[role] != line) continue;
        const int man = TeamShape_GetManInSlot(team, slot);
        if (man < 0 || !MatchEntities_IsManActive(team, man)) continue;
        found = man;
        if (!last) break;
    }
    return found;
}
} // namespace

int TeamShape_GetPositionGroup(int team, int slot)
{
    const int role = SlotRole(team, slot);
    return role <= 10 ? kRoleGroup[role] : 0;
}

int TeamShape_GetLineFirstMan(int team, int line) { return LineMan(team, line, false); }
int TeamShape_GetLineLastMan(int team, int line) { return LineMan(team, line, true); }

void TeamShape_Rebuild(int) {}

void TeamShape_Init() {}
void TeamShape_InitRecords() {}
void TeamShape_ResetBrainWatch() {}
void TeamShape_Reset() {}
void TeamShape_Update() {}
void TeamShape_UpdateBrainWatch() {}
void TeamShape_RestartReset() {}

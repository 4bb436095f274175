#include "game/ai/TeamShape.h"
#include "game/shell/ServiceLog.h"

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

void TeamShape_Rebuild(int team) { ServiceLog_Record("TeamShape_Rebuild", team); }

void TeamShape_Init() { ServiceLog_Record("TeamShape_Init", 0); }
void TeamShape_InitB() { ServiceLog_Record("TeamShape_InitB", 0); }
void TeamShape_InitC() { ServiceLog_Record("TeamShape_InitC", 0); }
void TeamShape_Reset() { ServiceLog_Record("TeamShape_Reset", 0); }
void TeamShape_Update() { ServiceLog_Record("TeamShape_Update", 0); }
void TeamShape_UpdateB() { ServiceLog_Record("TeamShape_UpdateB", 0); }
void TeamShape_RestartReset() { ServiceLog_Record("TeamShape_RestartReset", 0); }
void TeamShape_RestartResetB() { ServiceLog_Record("TeamShape_RestartResetB", 0); }

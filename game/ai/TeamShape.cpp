#include "game/ai/TeamShape.h"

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

void TeamShape_Rebuild(int) {}

void TeamShape_Init() {}
void TeamShape_InitRecords() {}
void TeamShape_ResetBrainWatch() {}
void TeamShape_Reset() {}
void TeamShape_Update() {}
void TeamShape_UpdateBrainWatch() {}
void TeamShape_RestartReset() {}

#include "game/data/WorldDb.h"

#include "game/shell/ServiceLog.h"

void WorldDb_CheckAllClubs() { ServiceLog_Record("WorldDb_CheckAllClubs", 0); }

int WorldDb_GetPlayerPosition(int playerId, int k)
{
    if (k != 0 && k != 1) return 0;
    return ServiceLog_Answer(k == 0 ? "WorldDb_GetPlayerPosition" : "WorldDb_GetPlayerPosition1", playerId, 0);
}

int32_t WorldDb_GetPlayerKey(int32_t playerId) { return playerId; }

int WorldDb_GetEditionClub() { return ServiceLog_Answer("WorldDb_GetEditionClub", 0, 1); }
int WorldDb_GetEditionClubAt(int a0) { return ServiceLog_Answer("WorldDb_GetEditionClubAt", a0, 14); }

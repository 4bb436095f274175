#include "game/control/ActiveMan.h"

#include "game/shell/ServiceLog.h"

int ActiveMan_IsCpuOnlyMatch() { return ServiceLog_Answer("ActiveMan_IsCpuOnlyMatch", 0, 1); }

int ActiveMan_GetSlotOfMan(int team, int slot)
{
    return ServiceLog_Answer("ActiveMan_GetSlotOfMan", team * 16 + slot, -1);
}

int ActiveMan_GetSlotCount(int team) { return ServiceLog_Answer("ActiveMan_GetSlotCount", team, 0); }

int ActiveMan_GetNearestToBall(int team) { return ServiceLog_Answer("ActiveMan_GetNearestToBall", team, 10); }

void ActiveMan_Init() { ServiceLog_Record("ActiveMan_Init", 0); }

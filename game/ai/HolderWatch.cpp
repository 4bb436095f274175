#include "game/ai/HolderWatch.h"

#include "game/match/Possession.h"

void HolderWatch_GetHolder(int *team, int *slot)
{
    *team = -1;
    *slot = -1;
    if (!Possession_HasHolder()) return;
    *team = Possession_GetTeam();
    *slot = Possession_GetHolderSlot();
}

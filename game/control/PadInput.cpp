#include "game/control/PadInput.h"

#include "game/match/MatchEntities.h"

void PadInput_UpdatePad(int) {}

void PadInput_UpdateRoutineStick(int team, int x, int z, int)
{
    if (team < 0 || team > 1) return;
    int slot = -1;
    if (x > 0) slot = 0;
    else if (x < 0) slot = 3;
    else if (z > 0) slot = 1;
    else if (z < 0) slot = 2;
    if (slot >= 0) MatchEntities_ApplyRoutineSlot(team, slot);
}

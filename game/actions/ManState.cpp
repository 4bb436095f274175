#include "game/actions/ManState.h"

#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

Footballer *ManState_FindManWithBrainState(int team)
{
    if (team < 0 || team > 1) return nullptr;
    for (int slot = 0; slot < 11; slot++) {
        Footballer *f = MatchEntities_GetMan(team, slot);
        if (f && Footballer_GetBrainState(f) != 0) return f;
    }
    return nullptr;
}

int ManState_GetLooseTurnFlag() { return 0; }

void ManState_EnterBrainState(Footballer *f, int state)
{
    if (!f || state != 1) return;
    Footballer_SetBrainState(f, 1);
    Footballer_SetBrainSubState(f, 1);
    Footballer_SetPlayOption(f, 17);
}

void ManState_Leave(Footballer *f)
{
    if (!f) return;
    Footballer_SetBrainState(f, 0);
    Footballer_SetBrainSubState(f, 0);
}

void ManState_Init() {}

void ManState_RestartReset()
{
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < 11; slot++) ManState_Leave(MatchEntities_GetMan(team, slot));
}

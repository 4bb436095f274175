#include "game/control/Equations.h"

#include "game/data/MatchPlayer.h"
#include "game/match/Footballer.h"

float Equations_GetAttribute(const Footballer *f, int n)
{
    if (!f) return 0.0f;
    return (float)MatchPlayer_GetAttribute(Footballer_GetTeam(f), Footballer_GetSlot(f), n);
}

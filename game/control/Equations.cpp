/*
 * Finds a footballer's side and his slot in the team shape, then has that side's squad pick weight
 * the attribute for the slot.
 */
#include "game/control/Equations.h"

#include "game/ai/TeamShape.h"
#include "game/data/SquadPick.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

float Equations_GetAttribute(const Footballer *f, int n)
{
    if (!f) return 0.0f;
    const int team = Footballer_GetTeam(f);
    const int side = MatchEntities_TeamToSide(team);
    return SquadPick_GetWeightedAttribute(SquadPick_ForSide(side), TeamShape_GetSlot(team, Footballer_GetSlot(f)), n);
}

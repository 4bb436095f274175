/*
 * Maps the team to its side, whose squad pick then makes the change.
 */
#include "game/ai/CpuTeam.h"

#include "game/data/SquadPick.h"
#include "game/match/MatchEntities.h"

void CpuTeam_AutoSubstitute(int team)
{
    if (team != 0 && team != 1) return;
    SquadPick_DoAutoSubstitution(SquadPick_ForSide(MatchEntities_TeamToSide(team)));
}

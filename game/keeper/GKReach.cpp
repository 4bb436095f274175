#include "game/keeper/GKReach.h"

#include "game/data/MatchPlayer.h"
#include "game/match/MatchEntities.h"

namespace {
int s_keeper[2] = {-1, -1};
} // namespace

void GKReach_RebuildTeam(int team)
{
    if (MatchEntities_IsValidTeam(team)) s_keeper[team] = MatchPlayer_GetPlayerId(team, 0);
}

int GKReach_GetTeamKeeper(int team) { return MatchEntities_IsValidTeam(team) ? s_keeper[team] : -1; }

void GKReach_Init()
{
    GKReach_RebuildTeam(0);
    GKReach_RebuildTeam(1);
}

void GKReach_Reset() { s_keeper[0] = s_keeper[1] = -1; }

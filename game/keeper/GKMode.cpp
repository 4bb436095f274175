#include "game/keeper/GKMode.h"

#include "game/match/MatchEntities.h"

namespace {
int s_latched[2];
} // namespace

void GKMode_Init() { s_latched[0] = s_latched[1] = 0; }
void GKMode_Reset() {}
void GKMode_RestartReset() {}
void GKMode_Update() {}

void GKMode_LatchKeeperModes()
{
    for (int team = 0; team < 2; team++) s_latched[team] = MatchEntities_HasKeeperMode(team) ? MatchEntities_GetKeeperMode(team) : 0;
}

int GKMode_GetLatchedKeeperMode(int team) { return team == 0 || team == 1 ? s_latched[team] : 0; }

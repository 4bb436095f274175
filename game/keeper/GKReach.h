// The goalkeepers' reach tables. Stands in for the goalkeeper AI until it is
// built: no table is computed; each team notes the goalkeeper its tables
// were last built for.
#pragma once

// Rebuilds the reach data for the team's current goalkeeper (the player in
// line-up slot 0).
void GKReach_RebuildTeam(int team);
// The player id of the goalkeeper the team's reach data was built for; -1
// before it is built.
int GKReach_GetTeamKeeper(int team);

// Match init: builds both teams' reach data.
void GKReach_Init();
// Forgets the reach data of both teams.
void GKReach_Reset();

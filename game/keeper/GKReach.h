// The goalkeepers' reach tables. (So far the least form: nothing is kept.)
#pragma once

// Rebuilds the reach data for the team's current goalkeeper.
void GKReach_RebuildTeam(int team);

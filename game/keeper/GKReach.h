// The goalkeepers' reach tables. (So far the least form: nothing is kept.)
#pragma once

// Rebuilds the reach data for the team's current goalkeeper.
void GKReach_RebuildTeam(int team);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void GKReach_Init();
void GKReach_Reset();

// Goalkeeper mode. A stand-in until the goalkeeper AI is built: its entries,
// called by the match handler, do nothing; only the latch of the teams'
// keeper modes is kept.
#pragma once

void GKMode_Init();
void GKMode_Reset();
void GKMode_RestartReset();
void GKMode_Update();

// Per frame, from the per-team action update: each team's keeper mode as it
// stands now (0 none) is kept for the keeper modules of this frame.
void GKMode_LatchKeeperModes();
// The latched keeper mode of a team; 0 for a team out of range.
int GKMode_GetLatchedKeeperMode(int team);

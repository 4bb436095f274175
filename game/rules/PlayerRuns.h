// Player runs at set pieces. A stand-in until the laws of the game and the
// set pieces are built: its entries, called by the match handler, do nothing.
#pragma once

void PlayerRuns_Init();
void PlayerRuns_Reset();
void PlayerRuns_DeInit();
void PlayerRuns_Update();
// 1 when the man is on a run (state 1 or 2, not of kind 2): no man is yet.
int PlayerRuns_HasRun(int team, int slot);

// Player runs at set pieces. A stand-in until the laws of the game and the
// set pieces are built: its entries, called by the match handler, do nothing.
#pragma once

void PlayerRuns_Init();
void PlayerRuns_Reset();
void PlayerRuns_DeInit();
void PlayerRuns_Update();

// The set-piece start. A stand-in until the laws of the game and the set
// pieces are built: its entries, called by the match handler, do nothing.
#pragma once

void SetPieceStart_Init();
void SetPieceStart_Tick();
void SetPieceStart_OnTaken();

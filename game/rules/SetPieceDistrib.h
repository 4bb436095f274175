// The goalkeeper's distribution of set pieces. A stand-in until the laws of
// the game and the set pieces are built: its entries, called by the match
// handler, do nothing.
#pragma once

void SetPieceDistrib_Init();
void SetPieceDistrib_Reset();
void SetPieceDistrib_Update();

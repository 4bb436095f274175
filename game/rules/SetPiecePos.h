// Set-piece positions. A stand-in until the laws of the game and the set
// pieces are built: its entries, called by the match handler, do nothing.
#pragma once

void SetPiecePos_Init();
void SetPiecePos_Reset();
void SetPiecePos_ClearSequenceStartFlag();

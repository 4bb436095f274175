// Set-piece sequencing. A stand-in until the laws of the game and the set
// pieces are built: its entries, called by the match handler, do nothing.
#pragma once

void SetPieceSeq_Init();
void SetPieceSeq_Update();

// Set-piece positioning helpers. A stand-in until the laws of the game and
// the set pieces are built: its entries, called by the match handler, do
// nothing.
#pragma once

void SetPiecePosHelper_Init();
void SetPiecePosHelper_Reset();

// The set-piece AI tuning table. A stand-in until the laws of the game and
// the set pieces are built: its entries, called by the match handler, do
// nothing.
#pragma once

void SetPieceTuning_Init();
void SetPieceTuning_Reset();

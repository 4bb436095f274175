// The computer's set-piece kick executor. A stand-in until the laws of the
// game and the set pieces are built: its entries, called by the match
// handler, do nothing.
#pragma once

void SetPieceKick_Init();
void SetPieceKick_Reset();
void SetPieceKick_Update();

// Timed move instructions of set pieces. A stand-in until the laws of the
// game and the set pieces are built: its entries, called by the match
// handler, do nothing.
#pragma once

void MoveInstr_Init();
void MoveInstr_Reset();
void MoveInstr_Update();

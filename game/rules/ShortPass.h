// The computer's set-piece short pass. A stand-in until the laws of the game
// and the set pieces are built: its entries, called by the match handler, do
// nothing.
#pragma once

void ShortPass_Init();
void ShortPass_Reset();
void ShortPass_Update();

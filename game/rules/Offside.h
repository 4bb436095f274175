// Offside. A stand-in until the laws of the game and the set pieces are
// built: its entries, called by the match handler, do nothing.
#pragma once

void Offside_Init();
void Offside_Update();
void Offside_RestartReset();

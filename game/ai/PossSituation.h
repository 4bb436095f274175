// The possessor brain's situation helpers: holder watch, pressure and danger
// tests. A stand-in until the team AI is built: its entries, called by the
// match handler, do nothing.
#pragma once

void PossSituation_Init();
void PossSituation_InitDirectionTable();
void PossSituation_Reset();
void PossSituation_Update();

// The possessor brain. A stand-in until the team AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

void PossBrain_Init();
void PossBrain_Reset();
void PossBrain_ControlGained();
void PossBrain_Update();
void PossBrain_UpdateHolder();
void PossBrain_RestartReset();

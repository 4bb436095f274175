// Goalkeeper mode. A stand-in until the goalkeeper AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

void GKMode_Init();
void GKMode_Reset();
void GKMode_RestartReset();
void GKMode_Update();

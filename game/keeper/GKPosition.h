// Goalkeeper positioning. A stand-in until the goalkeeper AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void GKPosition_Init();
void GKPosition_Reset();
void GKPosition_RestartReset();
void GKPosition_Update();

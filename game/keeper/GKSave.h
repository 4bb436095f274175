// Save execution. A stand-in until the goalkeeper AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

void GKSave_Init();
void GKSave_Reset();
void GKSave_Update();

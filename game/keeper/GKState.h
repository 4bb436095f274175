// The goalkeeper state. A stand-in until the goalkeeper AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void GKState_Init();
void GKState_Reset();
void GKState_Update();

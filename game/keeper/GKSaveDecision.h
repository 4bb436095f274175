// The save decision. A stand-in until the goalkeeper AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void GKSaveDecision_Init();
void GKSaveDecision_Reset();

// Goalkeeper interception. A stand-in until the goalkeeper AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void GKIntercept_Init();
void GKIntercept_Reset();
void GKIntercept_RestartReset();
void GKIntercept_Update();

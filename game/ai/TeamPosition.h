// Positioning targets. A stand-in until the team AI is built: its entries,
// called by the match handler, do nothing.
#pragma once

void TeamPosition_Init();
void TeamPosition_Reset();
void TeamPosition_Update();
void TeamPosition_RestartReset();

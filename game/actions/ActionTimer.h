// The action timers: deferred passes and the pass animation words. A stand-in
// until the player actions are built: its entries, called by the match
// handler, do nothing.
#pragma once

void ActionTimer_Init();
void ActionTimer_InitPassFlags();
void ActionTimer_Restart();
void ActionTimer_Reset();
void ActionTimer_ResetPassFlags();
void ActionTimer_RestartReset();

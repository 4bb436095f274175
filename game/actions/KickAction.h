// Kick actions: crosses, shots, volleys, headers and strikes. A stand-in
// until the player actions are built: its entries, called by the match
// handler, do nothing.
#pragma once

void KickAction_Init();
void KickAction_InitHook();
void KickAction_ResetTouchRecords();
void KickAction_Reset();
void KickAction_FrameStart();
void KickAction_RestartReset();

// KickAction: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void KickAction_Init();
void KickAction_InitHook();
void KickAction_ResetTouchRecords();
void KickAction_Reset();
void KickAction_FrameStart();
void KickAction_RestartReset();

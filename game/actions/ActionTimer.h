// ActionTimer: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void ActionTimer_Init();
void ActionTimer_InitPassFlags();
void ActionTimer_Restart();
void ActionTimer_Reset();
void ActionTimer_ResetPassFlags();
void ActionTimer_RestartReset();

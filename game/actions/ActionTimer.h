// ActionTimer: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void ActionTimer_Init();
void ActionTimer_InitB();
void ActionTimer_Restart();
void ActionTimer_Reset();
void ActionTimer_ResetB();
void ActionTimer_RestartReset();

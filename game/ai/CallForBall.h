// CallForBall: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void CallForBall_Init();
void CallForBall_InitCallers();
void CallForBall_InitHook();
void CallForBall_Restart();
void CallForBall_Reset();
void CallForBall_ResetCallers();
void CallForBall_RestartReset();

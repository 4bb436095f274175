// CallForBall: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void CallForBall_Init();
void CallForBall_InitB();
void CallForBall_InitC();
void CallForBall_Restart();
void CallForBall_Reset();
void CallForBall_ResetB();
void CallForBall_RestartReset();

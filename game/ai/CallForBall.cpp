#include "game/ai/CallForBall.h"

void CallForBall_Init() {}
void CallForBall_InitCallers() {}
void CallForBall_InitHook() {}
void CallForBall_Restart() {}
void CallForBall_Reset() {}
void CallForBall_ResetCallers() {}
void CallForBall_RestartReset() {}

void CallForBall_Make(Footballer *) {}

#include "game/ai/CallForBall.h"

void CallForBall_Init() {}
void CallForBall_InitCallers() {}
void CallForBall_InitHook() {}
void CallForBall_Restart() {}
void CallForBall_Reset() {}
void CallForBall_ResetCallers() {}
void CallForBall_RestartReset() {}

int CallForBall_IsCareerCall(const Footballer *) { return 0; }
void CallForBall_Make(Footballer *) {}

#include "game/ai/CallForBall.h"

void CallForBall_Init() {}
void CallForBall_InitB() {}
void CallForBall_InitC() {}
void CallForBall_Restart() {}
void CallForBall_Reset() {}
void CallForBall_ResetB() {}
void CallForBall_RestartReset() {}

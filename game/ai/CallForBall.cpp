#include "game/ai/CallForBall.h"

#include "game/shell/ServiceLog.h"

void CallForBall_Init() { ServiceLog_Record("CallForBall_Init", 0); }
void CallForBall_InitB() { ServiceLog_Record("CallForBall_InitB", 0); }
void CallForBall_InitC() { ServiceLog_Record("CallForBall_InitC", 0); }
void CallForBall_Restart() { ServiceLog_Record("CallForBall_Restart", 0); }
void CallForBall_Reset() { ServiceLog_Record("CallForBall_Reset", 0); }
void CallForBall_ResetB() { ServiceLog_Record("CallForBall_ResetB", 0); }
void CallForBall_RestartReset() { ServiceLog_Record("CallForBall_RestartReset", 0); }

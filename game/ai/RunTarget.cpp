#include "game/ai/RunTarget.h"

#include "game/shell/ServiceLog.h"

void RunTarget_Init() { ServiceLog_Record("RunTarget_Init", 0); }
void RunTarget_InitB() { ServiceLog_Record("RunTarget_InitB", 0); }
void RunTarget_Reset() { ServiceLog_Record("RunTarget_Reset", 0); }
void RunTarget_ResetB() { ServiceLog_Record("RunTarget_ResetB", 0); }
void RunTarget_Update() { ServiceLog_Record("RunTarget_Update", 0); }

#include "game/ai/CpuControl.h"

#include "game/shell/ServiceLog.h"

void CpuControl_Init() { ServiceLog_Record("CpuControl_Init", 0); }
void CpuControl_Update() { ServiceLog_Record("CpuControl_Update", 0); }

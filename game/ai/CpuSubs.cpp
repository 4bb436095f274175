#include "game/ai/CpuSubs.h"

#include "game/shell/ServiceLog.h"

int CpuSubs_HasFormationChange(int team) { return ServiceLog_Answer("CpuSubs_HasFormationChange", team, 0); }
int CpuSubs_GetFormationChange(int team) { return ServiceLog_Answer("CpuSubs_GetFormationChange", team, 0); }

void CpuSubs_Init() { ServiceLog_Record("CpuSubs_Init", 0); }

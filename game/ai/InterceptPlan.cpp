#include "game/ai/InterceptPlan.h"

#include "game/shell/ServiceLog.h"

void InterceptPlan_Init() { ServiceLog_Record("InterceptPlan_Init", 0); }
void InterceptPlan_Restart() { ServiceLog_Record("InterceptPlan_Restart", 0); }
void InterceptPlan_Reset() { ServiceLog_Record("InterceptPlan_Reset", 0); }
void InterceptPlan_RestartReset() { ServiceLog_Record("InterceptPlan_RestartReset", 0); }

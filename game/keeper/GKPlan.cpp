#include "game/keeper/GKPlan.h"

#include "game/shell/ServiceLog.h"

void GKPlan_Init() { ServiceLog_Record("GKPlan_Init", 0); }
void GKPlan_Reset() { ServiceLog_Record("GKPlan_Reset", 0); }
void GKPlan_Update() { ServiceLog_Record("GKPlan_Update", 0); }
void GKPlan_ResetTeam(int a0) { ServiceLog_Record("GKPlan_ResetTeam", a0); }
void GKPlan_RestartReset() { ServiceLog_Record("GKPlan_RestartReset", 0); }
void GKPlan_ControlGained() { ServiceLog_Record("GKPlan_ControlGained", 0); }
void GKPlan_InitFrameConstants() { ServiceLog_Record("GKPlan_InitFrameConstants", 0); }

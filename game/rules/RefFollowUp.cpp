#include "game/rules/RefFollowUp.h"

#include "game/shell/ServiceLog.h"

void RefFollowUp_Init() { ServiceLog_Record("RefFollowUp_Init", 0); }
void RefFollowUp_Reset() { ServiceLog_Record("RefFollowUp_Reset", 0); }
void RefFollowUp_Update() { ServiceLog_Record("RefFollowUp_Update", 0); }

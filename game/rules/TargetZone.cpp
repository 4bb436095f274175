#include "game/rules/TargetZone.h"

#include "game/shell/ServiceLog.h"

void TargetZone_Init() { ServiceLog_Record("TargetZone_Init", 0); }
void TargetZone_Reset() { ServiceLog_Record("TargetZone_Reset", 0); }
void TargetZone_Update() { ServiceLog_Record("TargetZone_Update", 0); }
void TargetZone_Hook() { ServiceLog_Record("TargetZone_Hook", 0); }

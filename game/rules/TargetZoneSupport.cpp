#include "game/rules/TargetZoneSupport.h"

#include "game/shell/ServiceLog.h"

void TargetZoneSupport_Init() { ServiceLog_Record("TargetZoneSupport_Init", 0); }
void TargetZoneSupport_InitB() { ServiceLog_Record("TargetZoneSupport_InitB", 0); }
void TargetZoneSupport_Reset() { ServiceLog_Record("TargetZoneSupport_Reset", 0); }
void TargetZoneSupport_ResetB() { ServiceLog_Record("TargetZoneSupport_ResetB", 0); }
void TargetZoneSupport_Update() { ServiceLog_Record("TargetZoneSupport_Update", 0); }
void TargetZoneSupport_UpdateB() { ServiceLog_Record("TargetZoneSupport_UpdateB", 0); }

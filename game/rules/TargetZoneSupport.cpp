#include "game/rules/TargetZoneSupport.h"

void TargetZoneSupport_Init() {}
void TargetZoneSupport_InitB() {}
void TargetZoneSupport_Reset() {}
void TargetZoneSupport_ResetB() {}
void TargetZoneSupport_Update() {}
void TargetZoneSupport_UpdateB() {}

/*
 * Six callable entries with empty bodies: calls in any order change nothing.
 */
#include "game/rules/TargetZoneSupport.h"

void TargetZoneSupport_Init() {}
void TargetZoneSupport_InitHook() {}
void TargetZoneSupport_Reset() {}
void TargetZoneSupport_ResetHook() {}
void TargetZoneSupport_Update() {}
void TargetZoneSupport_UpdateHook() {}

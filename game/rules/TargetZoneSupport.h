// TargetZoneSupport: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void TargetZoneSupport_Init();
void TargetZoneSupport_InitHook();
void TargetZoneSupport_Reset();
void TargetZoneSupport_ResetHook();
void TargetZoneSupport_Update();
void TargetZoneSupport_UpdateHook();

// TargetZoneSupport: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void TargetZoneSupport_Init();
void TargetZoneSupport_InitB();
void TargetZoneSupport_Reset();
void TargetZoneSupport_ResetB();
void TargetZoneSupport_Update();
void TargetZoneSupport_UpdateB();

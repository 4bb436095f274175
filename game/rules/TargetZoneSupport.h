// Target-zone support. A stand-in until the laws of the game and the set
// pieces are built: its entries, called by the match handler, do nothing.
#pragma once

void TargetZoneSupport_Init();
void TargetZoneSupport_InitHook();
void TargetZoneSupport_Reset();
void TargetZoneSupport_ResetHook();
void TargetZoneSupport_Update();
void TargetZoneSupport_UpdateHook();

// The computer's tactics swapping through override pads. Its least form
// never presses a routine: no team has an override.
#pragma once
#include "game/ai/CpuPad.h"

void TacticsSwap_Init();
void TacticsSwap_Reset();
// Per frame while "Allow Swap Tactics" is on.
void TacticsSwap_Update();
int TacticsSwap_IsOn();
// Writes the team's override pad for a routine slot 0..3 (-1 nothing).
void TacticsSwap_PressRoutineSlot(int slot, int team);
int TacticsSwap_HasOverride(int team);
void TacticsSwap_GetOverridePad(VirtualPad *out, int team);
void TacticsSwap_OnOverrideApplied(int team);

// Run: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void Run_ResetTurnBudget();
void Run_ClearSprintTurnMode();
void Run_InitStepTables();
void Run_BuildTurnTables();
void Run_ResetLooseTouchTimers();
void Run_Reset();

// The hold switch and its two hold triggers and counters, refreshed by the
// match tick (a counter is 25 after its trigger, then counts down to 0).
int Run_IsHoldSwitchOn();
void Run_SetHoldSwitch(int on);
void Run_RaiseHoldTrigger(int index);
// Returns whether trigger `index` (0 or 1) was raised and clears it.
int Run_TakeHoldTrigger(int index);
int Run_GetHoldCounter(int index);
void Run_SetHoldCounter(int index, int value);

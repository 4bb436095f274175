// The computer's tactics swapping: every few match minutes a team without a
// human may switch on one of its routines for a few minutes, chosen by a
// weighted draw with bonuses for the match situation. The choice is written
// as an override pad (stick along a pitch axis, no-move set) that the
// computer-pad pass hands to the routine stick.
#pragma once
#include "game/ai/CpuPad.h"

void TacticsSwap_Init();
void TacticsSwap_Reset();
// Every team record idle, every override pad reset.
void TacticsSwap_ResetTeams();
// Per frame while "Allow Swap Tactics" is on.
void TacticsSwap_Update();
int TacticsSwap_IsOn();
// A team whose routine is in force: presses its slot again (switching it
// off) once the end time has passed, or when routine 7 has lost its second
// forward.
void TacticsSwap_UpdateActive(int team);
// A team without one: on a decision minute schedules a start (20 per cent,
// skipped once after a routine ended); once the start time has passed, sets
// the end time and chooses.
void TacticsSwap_UpdateIdle(int team);
// Presses the slot of a routine drawn by weight (20, plus 100 for a
// situation bonus) among those the team holds; nothing (and no draw) when it
// holds none.
void TacticsSwap_ChooseRoutine(int team);
// 1 on the first ask of a minute that is a multiple of 5 (one latch for both
// teams).
int TacticsSwap_IsDecisionMinute();
// Writes the team's override pad for a routine slot 0..3 (-1 nothing).
void TacticsSwap_PressRoutineSlot(int slot, int team);
int TacticsSwap_HasOverride(int team);
void TacticsSwap_GetOverridePad(VirtualPad *out, int team);
// After the pad switched the routine: on when none of ours was in force,
// otherwise off.
void TacticsSwap_OnOverrideApplied(int team);
// The team's record: justEnded, inForce, pending, start minute and second,
// end minute and second (-1 none). 0 for a bad team.
int TacticsSwap_GetRecord(int team, int out[7]);

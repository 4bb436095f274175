// The computer team's substitutions and formation changes. A stand-in until
// the team AI is built: no change is ever ready, and its init does nothing.
#pragma once

// 1 when the computer-substitutes code wants a new formation for the team.
int CpuSubs_HasFormationChange(int team);
// The formation it wants.
int CpuSubs_GetFormationChange(int team);

// Per-match entries and steps called by the match handler.
void CpuSubs_Init();

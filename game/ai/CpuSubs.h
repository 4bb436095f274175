// The computer team's substitutions and formation changes. (So far the
// least form: no change is ever ready.)
#pragma once

// 1 when the computer-substitutes code wants a new formation for the team.
int CpuSubs_HasFormationChange(int team);
// The formation it wants.
int CpuSubs_GetFormationChange(int team);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void CpuSubs_Init();

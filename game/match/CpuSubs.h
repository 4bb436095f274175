// The team manager's pending records: per team, a decided change of
// formation, a man who must leave injured and a man sent off, parked until
// the squad selection and the substitution handling act on them. The module
// chooses nothing itself; a later note of a kind overwrites the stored value
// and reading does not clear.
#pragma once

// Tactics change: set when the team manager picks a new formation (a
// team-sheet formation); applied at a stoppage by Substitution_ExecuteAll,
// which then clears it.
void CpuSubs_NoteTacticsChange(int team, int formation);
int CpuSubs_HasTacticsChange(int team);
int CpuSubs_GetTacticsFormation(int team);
void CpuSubs_ClearTacticsChange(int team);

// Injury: the slot of a man who must leave injured; cleared by the
// automatic substitution once it has acted.
void CpuSubs_NoteInjury(int team, int slot);
int CpuSubs_HasInjury(int team);
int CpuSubs_GetInjuredMan(int team); // -1 when none was noted
void CpuSubs_ClearInjury(int team);

// Sent off: the slot of a man sent off.
void CpuSubs_NoteSentOff(int team, int slot);
int CpuSubs_HasSentOff(int team);

// Clears the three records of both teams (match start).
void CpuSubs_Init();

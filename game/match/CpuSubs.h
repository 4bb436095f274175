// The computer team's substitutions and formation changes. A stand-in until
// the team AI is built: it keeps each team's substitution request, noted
// sending-off and requested formation as they are set; nothing sets a
// request on its own.
#pragma once

// 1 when the computer-substitutes code wants a new formation for the team.
int CpuSubs_HasFormationChange(int team);
// The formation it wants (a team-sheet formation).
int CpuSubs_GetFormationChange(int team);
// Asks for a switch to the team-sheet formation.
void CpuSubs_RequestFormation(int team, int formation);

// A pending request to replace a man (his slot).
int CpuSubs_HasRequest(int team);
int CpuSubs_GetRequestMan(int team);
void CpuSubs_SetRequest(int team, int man);
void CpuSubs_ClearRequest(int team);
// A sending-off the computer manager should react to.
int CpuSubs_HasSentOff(int team);
void CpuSubs_NoteSentOff(int team, int man);

// Per-match entries and steps called by the match handler: forgets every
// request.
void CpuSubs_Init();

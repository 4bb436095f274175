// Offside: each team's offside line (the opponents' second-deepest man),
// the team-mates in an offside position noted at every touch as
// candidates when the ball is likely to reach them, and the offence when a
// candidate then gets the ball.
#pragma once

#include "Core/math/MathFunctions.h"
#include "game/match/MatchEntities.h"

// Armed, no offence, no tight man, every line 52.46; -1. The two other
// forms forward to it (match init, entry to restart pending).
int Offside_Reset();
void Offside_Init();
void Offside_ResetAtRestart();
void Offside_DeInit();
// Per frame in the rules step, right after the referee.
void Offside_Update();

// The man is active and nearer the goal line his team attacks than his
// team's offside line.
int Offside_IsInOffsidePosition(int team, int slot);
// Each team's deepest and second-deepest opponent from the goal line it
// attacks (1049.2 with fewer than two; 0 under developer tools 5 and 11).
void Offside_UpdateLines();
// The ball was touched by a man of the team: its list restarts and, when
// armed, its men beyond the line are weighed as candidates.
void Offside_OnTouch(int team, int toucher);
// Flags (11) the team's active men other than the toucher nearer the
// attacked goal line than `line`; notes a tight offside when exactly one is,
// by less than 1 m. Returns how many.
int Offside_MarkBeyondLine(int team, int toucher, float line, int outFlags[11]);
// A flagged man joins the passer's list when he is in the opponents' half,
// ahead of the ball, more than 0.5 m beyond the line, the kick kind allows
// offside and the ball is predicted to pass the line.
void Offside_EvaluateCandidate(int team, int slot, int passer);
// Appends to the list of the same passer, else starts a new one.
void Offside_AddCandidate(int team, int slot, int passer);
// Candidates back onside leave the lists; one who has the ball commits the
// offence; lists expire.
void Offside_CheckCandidates();
// The position is nearer the goal line of that sign than the team's line.
int Offside_IsBeyondLine(const Vector4 *position, int team, int sign);
// x of the team's offside line.
float Offside_GetLineX(int team);
// x of the team's own second-deepest man.
float Offside_GetDefenceLineX(int team);
// The x range from the team's own goal line to its offside line.
void Offside_GetOnsideRange(int team, int unused, float *outXMin, float *outXMax);
// The distance of the team's line from the goal line it attacks.
float Offside_GetLineDistance(int team);

int Offside_HasOffence();
int Offside_GetOffenceTeam();
int Offside_GetOffenceSlot();
// Flag 0, team and slot -1.
void Offside_ClearOffence();
void Offside_ClearOffenceFlag();
void Offside_SetArmed(int on);
int Offside_IsArmed();

void Offside_GetLastOffender(ManRef *out);
// Metres beyond the line of the last offence.
float Offside_GetLastDistance();
// The previous frame's count of tight offsides, and the tight man.
int Offside_GetTightCount();
int Offside_GetTightTeam();
int Offside_GetTightSlot();
// Metres beyond the line a man must stand to become a candidate.
float Offside_GetMargin();

// 1 while the team's candidate list is active; its count.
int Offside_IsListActive(int team);
int Offside_GetCandidateCount(int team);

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

// The foul record: the referee's source for free kicks, penalties and
// offside restarts (awarded team, foul type, spot, and whether the spot lies
// within 42.5 m of the goal line being attacked). A foul comes from the foul
// report, which carries the discipline verdict of the challenge resolved this
// frame; an offside in the same frame wins over it.
#pragma once

#include "Core/math/MathFunctions.h"
#include "game/match/MatchEntities.h"

enum FoulType { FOULTYPE_NONE = 0, FOULTYPE_FREE_KICK = 1, FOULTYPE_PENALTY = 2, FOULTYPE_OFFSIDE = 3 };
void FoulSource_Reset();
// Each in-play frame from the referee's sources.
void FoulSource_Update();
// Flag 0 (the referee's frame start); two forms.
void FoulSource_ClearFlag();
void FoulSource_ClearFlagAlt();

int FoulSource_IsFoul();
int FoulSource_GetType();
int FoulSource_GetTeam();
int FoulSource_IsNear();
void FoulSource_GetSpot(Vector4 *out);
void FoulSource_GetOffender(ManRef *out);

void FoulSource_SetFlag(int flag);
void FoulSource_SetType(int type);
void FoulSource_SetTeam(int team);
// The spot, clamped to the pitch.
void FoulSource_SetSpot(const Vector4 *spot);
// near = the spot lies less than 42.5 m from the goal line the team attacks.
void FoulSource_UpdateNear(const Vector4 *spot, int team);
// |z| <= 20.22 and 35.83..52.46 from the centre toward the goal the team
// attacks.
int FoulSource_IsInPenaltyArea(int team, const Vector4 *spot);
int FoulSource_IsNearGoal(int team, const Vector4 *spot);

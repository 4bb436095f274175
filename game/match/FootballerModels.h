// The 3D character of each footballer on the pitch [2][11] and of each
// substitute [2][5] (bench slot b holds squad slot 11 + b).
#pragma once
#include "game/match/MatchEntities.h"

struct Man;

void FootballerModels_Set(ManRef ref, Man *man);
Man *FootballerModels_Get(ManRef ref);
void FootballerModels_SetBench(int team, int benchSlot, Man *man);
Man *FootballerModels_GetBench(int team, int benchSlot);
// 1 with the man's place when he stands on the pitch (team by team, slot by slot).
int FootballerModels_FindOnPitch(ManRef *outRef, const Man *man);
int FootballerModels_FindOnBench(int *outTeam, int *outBenchSlot, const Man *man);
// Clears all 22 pitch entries and all 10 bench entries.
void FootballerModels_Reset();

#include "game/characters/FootballerAnim.h"

#include "game/match/Footballer.h"

void FootballerAnim_BeginTick(Footballer *f) { Footballer_ClearPerTick(f); }
int FootballerAnim_GetFacingTarget(Footballer *, float *) { return 0; }
void FootballerAnim_UpdateSprintEnergy(Footballer *) {}

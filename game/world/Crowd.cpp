#include "game/world/Crowd.h"

namespace {
int s_mood[2];
}

void Crowd_SetSideMood(int side, int mood)
{
    if (side == 0 || side == 1) s_mood[side] = mood;
}

int Crowd_GetSideMood(int side) { return (side == 0 || side == 1) ? s_mood[side] : 0; }

void Crowd_ResetMoods() { s_mood[0] = s_mood[1] = 0; }

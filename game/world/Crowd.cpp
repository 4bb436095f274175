/*
 * Keeps one mood number per side, stored as given, in a two-entry array guarded by the side check
 * in both accessors. The other entry points do nothing, and Crowd_Init answers 0.
 */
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

void Crowd_SetSources(const void *, uint32_t, const void *, uint32_t) {}
int Crowd_Init(const CrowdParams *) { return 0; }
void Crowd_DeInit() {}
void Crowd_ResetReactions() {}
void Crowd_StopReactions() {}
void Crowd_Update() {}
void Crowd_Render() {}
void Crowd_SetStadiumView(int) {}

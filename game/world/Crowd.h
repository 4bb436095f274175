// Stands in for the crowd in the stands until it is built: only each side's
// mood is kept.
#pragma once
#include <cstdint>

// Sets the mood (0 calm, 1 excited, 2 the side that scored) of one side's
// stands (0 or 1); nothing when unchanged or out of range.
void Crowd_SetSideMood(int side, int mood);
// The side's mood; 0 out of range.
int Crowd_GetSideMood(int side);
// Both sides calm.
void Crowd_ResetMoods();

// The crowd's match life; the stands are not built or drawn yet. The
// sources are entry 1 of the resident and set-up condition packs.
struct CrowdParams {
    int32_t stadium;
    int32_t rain; // weather != 0
};
void Crowd_SetSources(const void *resident, uint32_t residentSize, const void *setup, uint32_t setupSize);
// 0; 1 when the crowd could not be built.
int Crowd_Init(const CrowdParams *params);
void Crowd_DeInit();
void Crowd_ResetReactions();
void Crowd_StopReactions();
void Crowd_Update();
void Crowd_Render();
// The full-stadium flag of the opaque pass.
void Crowd_SetStadiumView(int flag);

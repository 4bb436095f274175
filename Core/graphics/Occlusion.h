// Occlusion queries: a caller brackets some drawing with begin and end and
// later polls for the number of pixels that passed. Queries are released on
// device loss and made anew (idle, result 0) on reset.
#pragma once
#include <cstdint>

struct GpuQuery;

struct OcclusionParams {
    int32_t capacity; // queries, 8
    int32_t tag;
};

enum OcclusionState : uint32_t {
    OCCLUSION_IDLE = 0,
    OCCLUSION_BEGUN = 1,
    OCCLUSION_WAITING = 2,
    OCCLUSION_READY = 3,
};

struct OcclusionQuery {
    OcclusionQuery *poolLink;
    GpuQuery *query; // null while the device is lost
    uint32_t result; // visible pixels
    uint32_t state;
};

int32_t Occlusion_GetDefaults(OcclusionParams *params);
// 0, or 1 when the pool memory cannot be had. Pushes Occlusion_DeInit.
int Occlusion_Init(OcclusionParams *params);
void Occlusion_DeInit();
int Occlusion_IsInitialised();

// A query in state idle; null when the pool is empty or the device has no
// occlusion queries.
OcclusionQuery *Occlusion_Create();
void Occlusion_Destroy(OcclusionQuery *query);
void Occlusion_Begin(OcclusionQuery *query);
void Occlusion_End(OcclusionQuery *query);
// In state waiting, asks the device once (with a flush); the state after.
uint32_t Occlusion_Poll(OcclusionQuery *query);
uint32_t Occlusion_GetResult(const OcclusionQuery *query);

// Facing tracks: per slot, the keyed facing angle over the animation's
// frames and the raise window (start, peak, end frames).
#pragma once
#include "game/characters/AnimBank.h"

#include <cstdint>

struct FacingTrack {
    uint32_t keyCount;
    const uint16_t *keys; // keyCount x {binary angle, frame}
    int32_t windowStart;
    int32_t windowPeak;
    int32_t windowEnd;
};

// The in-memory reader (the image stays the caller's). 0 on success.
int AnimFacing_Parse(const void *image, uint32_t size, const char *name);

// Clears the facing tracks and builds the mirror rotations.
void AnimFacing_Init();
int AnimFacing_Load(int frontEnd);
void AnimFacing_Free();
const FacingTrack *AnimFacing_GetTrack(int slot);
int AnimFacing_HasTrack(int slot);
float AnimFacing_GetAngle(int slot, float frame);
float AnimFacing_GetTotalTurn(int animId);

// The play record an animation request carries, and the playback modifiers
// derived from its working copy.
#pragma once

#include "game/characters/AnimInfo.h"

struct AnimQueueEntry;

// The play record a request carries: the caller's bent working copy and the
// playback modifiers derived from it.
struct AnimPlayParams {
    AnimInfoCopy working;
    float xScale;        // displacement factor, or x offset in metres with runtime flag 0x100
    float zScale;
    float turnDelta;     // radians added over the animation
    float raise;         // cm
    float timeScale;
    float contactShiftX; // metres, game axes
    float contactShiftZ;
};

void AnimPlayParams_Init(AnimPlayParams *params);
// Derives the playback modifiers from the working copy's runtime flags
// against the slot's bank description.
void AnimPlayParams_Prepare(AnimQueueEntry *entry);

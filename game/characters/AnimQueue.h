// The ring of animation requests waiting behind a Man's current animation.
#pragma once

#include "game/characters/AnimPlayParams.h"

#include <cstdint>

struct AnimQueueEntry {
    int32_t slot; // -1 empty
    int32_t mode;
    AnimPlayParams params;
};

constexpr int ANIMQUEUE_SIZE = 8;

// A ring of requests waiting behind the current animation.
struct AnimQueue {
    AnimQueueEntry entries[ANIMQUEUE_SIZE];
    int32_t writeIndex;
    int32_t readIndex;
    int32_t count;
    int32_t highWater;
};

// Empties the ring (indices and count; the entries stay as they were).
void AnimQueue_Reset(AnimQueue *queue);
// Empties the ring and sets every entry to none with default parameters.
void AnimQueue_Clear(AnimQueue *queue);
int AnimQueue_Push(const AnimQueueEntry *entry, AnimQueue *queue);
int AnimQueue_Pop(AnimQueueEntry *out, AnimQueue *queue);
AnimQueueEntry *AnimQueue_Peek(AnimQueue *queue);
int AnimQueue_IsFull(const AnimQueue *queue);
int AnimQueue_IsEmpty(const AnimQueue *queue);
int AnimQueue_NextIndex(int flag, int index);

/*
 * Holds animation requests in a fixed ring, copied in at writeIndex and out at readIndex. The
 * count tells full from empty, because the two indices are equal in both cases.
 */
#include "game/characters/AnimQueue.h"

void AnimQueue_Reset(AnimQueue *q)
{
    // Entries are only read below the count and every push writes its whole
    // entry, so emptying the ring needs no entry touched.
    if (q) q->writeIndex = q->readIndex = q->count = 0;
}

void AnimQueue_Clear(AnimQueue *q)
{
    if (!q) return;
    AnimQueue_Reset(q);
    for (AnimQueueEntry &e : q->entries) {
        e.slot = -1;
        e.mode = 0;
        AnimPlayParams_Init(&e.params);
    }
}

// A null queue counts as full here and as empty below, so push and pop both refuse it.
int AnimQueue_IsFull(const AnimQueue *q) { return !q || q->count >= ANIMQUEUE_SIZE; }
int AnimQueue_IsEmpty(const AnimQueue *q) { return !q || q->count <= 0; }

// Index 7 wraps to 0, as (7 + 1) % 8 = 0.
int AnimQueue_NextIndex(int flag, int index) { return flag ? (index + 1) % ANIMQUEUE_SIZE : -1; }

int AnimQueue_Push(const AnimQueueEntry *entry, AnimQueue *q)
{
    if (!entry || AnimQueue_IsFull(q)) return 0;
    q->entries[q->writeIndex] = *entry;
    q->writeIndex = AnimQueue_NextIndex(1, q->writeIndex);
    q->count++;
    // The peak survives AnimQueue_Reset and AnimQueue_Clear.
    if (q->count > q->highWater) q->highWater = q->count;
    return 1;
}

int AnimQueue_Pop(AnimQueueEntry *out, AnimQueue *q)
{
    if (AnimQueue_IsEmpty(q)) return 0;
    if (out) *out = q->entries[q->readIndex];
    q->readIndex = AnimQueue_NextIndex(1, q->readIndex);
    q->count--;
    return 1;
}

AnimQueueEntry *AnimQueue_Peek(AnimQueue *q) { return AnimQueue_IsEmpty(q) ? nullptr : &q->entries[q->readIndex]; }

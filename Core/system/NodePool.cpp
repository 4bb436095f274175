/*
 * Threads the fixed-size slots of one caller-owned block onto two intrusive lists, free and used,
 * and moves slots between them without allocating. Setup chains the whole block as free. Taking a
 * slot pops the free head and links it into the used list; giving it back unlinks it and pushes it
 * on the free head, so the slot freed last is handed out next. Both lists use the same link words,
 * so a slot can be on only one of them at a time.
 */
#include "Core/system/NodePool.h"

#include <cstddef>

namespace {
inline void *&NextOf(void *node) { return *static_cast<void **>(node); }
inline void *&PrevOf(void *node) { return static_cast<void **>(node)[1]; }
inline void *NodeAt(const NodePool *pool, uint32_t i)
{
    // Widening to size_t before the multiply keeps a large offset from wrapping at 32 bits on a
    // 64-bit build.
    return static_cast<char *>(pool->memory) + (size_t)i * pool->nodeSize;
}
} // namespace

void NodePool_Init(NodePool *pool, uint32_t count, uint32_t nodeSize, void *memory, int doubly)
{
    pool->memory = memory;
    pool->nodeSize = nodeSize;
    pool->nodeCount = count;
    pool->doubly = doubly ? 1 : 0;
    pool->usedHead = nullptr;
    pool->usedTail = nullptr;
    pool->usedCount = 0;
    pool->highWater = 0;
    pool->freeHead = count ? memory : nullptr;
    for (uint32_t i = 0; i < count; i++) {
        void *node = NodeAt(pool, i);
        // With count 3 the chain runs 0, 1, 2, null, so a fresh pool hands out nodes in address
        // order.
        NextOf(node) = (i + 1 < count) ? NodeAt(pool, i + 1) : nullptr;
        if (pool->doubly) PrevOf(node) = i ? NodeAt(pool, i - 1) : nullptr;
    }
}

void NodePool_Reset(NodePool *pool)
{
    NodePool_Init(pool, pool->nodeCount, pool->nodeSize, pool->memory, (int)pool->doubly);
}

void *NodePool_Alloc(NodePool *pool, void *after)
{
    void *node = pool->freeHead;
    if (!node) return nullptr;
    pool->freeHead = NextOf(node);
    if (pool->doubly && pool->freeHead) PrevOf(pool->freeHead) = nullptr;

    if (!after) {
        NextOf(node) = pool->usedHead;
        if (pool->doubly) {
            PrevOf(node) = nullptr;
            if (pool->usedHead) PrevOf(pool->usedHead) = node;
        }
        pool->usedHead = node;
        if (!pool->usedTail) pool->usedTail = node;
    } else {
        // The old successor is still read through after here and in the back-link step, so after's
        // own link must change last.
        NextOf(node) = NextOf(after);
        if (pool->doubly) {
            PrevOf(node) = after;
            if (NextOf(after)) PrevOf(NextOf(after)) = node;
        }
        NextOf(after) = node;
        if (pool->usedTail == after) pool->usedTail = node;
    }
    pool->usedCount++;
    if (pool->usedCount > pool->highWater) pool->highWater = pool->usedCount;
    return node;
}

uint32_t NodePool_Free(NodePool *pool, void *node)
{
    if (!node || !pool->usedHead) return 0;
    void *prev = nullptr;
    if (pool->doubly) {
        // Only trust the back link of a node that really is in use: walk to
        // confirm, so a stray pointer cannot corrupt the lists.
        void *n = pool->usedHead;
        while (n && n != node) n = NextOf(n);
        if (!n) return 0;
        prev = PrevOf(node);
    } else {
        void *n = pool->usedHead;
        while (n && n != node) {
            prev = n;
            n = NextOf(n);
        }
        if (!n) return 0;
    }
    // next is saved first because the push onto the free list below overwrites the node's link.
    void *next = NextOf(node);
    if (prev) NextOf(prev) = next;
    else pool->usedHead = next;
    if (pool->doubly && next) PrevOf(next) = prev;
    // Freeing the only used node leaves prev null, which empties the tail together with the head.
    if (pool->usedTail == node) pool->usedTail = prev;

    NextOf(node) = pool->freeHead;
    if (pool->doubly) {
        PrevOf(node) = nullptr;
        if (pool->freeHead) PrevOf(pool->freeHead) = node;
    }
    pool->freeHead = node;
    pool->usedCount--;
    return pool->usedCount;
}

uint32_t NodePool_GetUsedCount(const NodePool *pool) { return pool->usedCount; }
uint32_t NodePool_GetFreeCount(const NodePool *pool) { return pool->nodeCount - pool->usedCount; }

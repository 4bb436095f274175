// Fixed-capacity record pool carved from memory the owner supplies. A node's
// first word is its next link; in a doubly-linked pool the second word is the
// previous link. The owner's fields follow the links.
#pragma once
#include <cstdint>

struct NodePool {
    void *memory;
    void *freeHead;
    void *usedHead;
    void *usedTail;
    uint32_t nodeSize;
    uint32_t nodeCount;
    uint32_t doubly;
    uint32_t usedCount;
    uint32_t highWater;
};

// memory holds count x nodeSize bytes; nodeSize holds the links.
void NodePool_Init(NodePool *pool, uint32_t count, uint32_t nodeSize, void *memory, int doubly);
void NodePool_Reset(NodePool *pool);
// Takes the free head; after == null puts it at the front of the used list,
// otherwise right after `after`. Null when the pool is full.
void *NodePool_Alloc(NodePool *pool, void *after);
// Returns the new used count (0 also when nothing was done).
uint32_t NodePool_Free(NodePool *pool, void *node);
uint32_t NodePool_GetUsedCount(const NodePool *pool);
uint32_t NodePool_GetFreeCount(const NodePool *pool);
// Walking: first used node, and a node's next link.
inline void *NodePool_First(const NodePool *pool) { return pool->usedHead; }
inline void *NodePool_Next(const void *node) { return *(void *const *)node; }

/*
 * Checks a fixed-capacity node pool through its used list, free list and counters. Nodes live in
 * an array supplied by the caller, and the pool links them through pointers inside the nodes
 * themselves. Two tests run once singly and once doubly linked, since both modes must give the
 * same order and tail.
 */
#include "Core/system/NodePool.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// The pool writes these links itself: with double linking on, the tests read back prev as set by
// NodePool_Alloc. The payload follows them.
struct Node {
    Node *next;
    Node *prev;
    int value;
};

// Walks from the first used node along the links, so a result also shows that the chain ends in
// null.
std::vector<Node *> UsedOrder(const NodePool &pool)
{
    std::vector<Node *> out;
    for (void *n = NodePool_First(&pool); n; n = NodePool_Next(n)) out.push_back(static_cast<Node *>(n));
    return out;
}
} // namespace

TEST(NodePool, SingleNodePoolHandsOutTheSameNodeAgain)
{
    for (int doubly = 0; doubly < 2; doubly++) {
        Node mem[1];
        NodePool pool;
        NodePool_Init(&pool, 1, sizeof(Node), mem, doubly);
        void *a = NodePool_Alloc(&pool, nullptr);
        EXPECT_EQ(a, &mem[0]);
        EXPECT_EQ(NodePool_Alloc(&pool, nullptr), nullptr);
        EXPECT_EQ(NodePool_Free(&pool, a), 0u);
        EXPECT_EQ(NodePool_Alloc(&pool, nullptr), a);
    }
}

// A null position inserts at the head, so a, b, c read back as c, b, a; a given node puts the new
// one right after it.
TEST(NodePool, InsertionOrderAndTail)
{
    for (int doubly = 0; doubly < 2; doubly++) {
        Node mem[8];
        NodePool pool;
        NodePool_Init(&pool, 8, sizeof(Node), mem, doubly);
        Node *a = (Node *)NodePool_Alloc(&pool, nullptr);
        Node *b = (Node *)NodePool_Alloc(&pool, nullptr);
        Node *c = (Node *)NodePool_Alloc(&pool, nullptr);
        EXPECT_EQ(UsedOrder(pool), (std::vector<Node *>{c, b, a}));
        Node *d = (Node *)NodePool_Alloc(&pool, c);
        EXPECT_EQ(UsedOrder(pool), (std::vector<Node *>{c, d, b, a}));
        EXPECT_EQ(pool.usedTail, a);
        Node *e = (Node *)NodePool_Alloc(&pool, a);
        EXPECT_EQ(pool.usedTail, e);
        if (doubly) {
            EXPECT_EQ(d->prev, c);
            EXPECT_EQ(b->prev, d);
            EXPECT_EQ(e->prev, a);
        }
        // Freeing the tail moves the tail to its predecessor.
        EXPECT_EQ(NodePool_Free(&pool, e), 4u);
        EXPECT_EQ(pool.usedTail, a);
        EXPECT_EQ(NodePool_Free(&pool, c), 3u);
        EXPECT_EQ(UsedOrder(pool), (std::vector<Node *>{d, b, a}));
        // Last freed is reused first.
        EXPECT_EQ(NodePool_Alloc(&pool, nullptr), c);
    }
}

// Zero is returned both for a refused node and for freeing the last used one, so the counts are
// what tell the two apart.
TEST(NodePool, FreeOfUnknownNodesChangesNothing)
{
    Node mem[4];
    NodePool pool;
    NodePool_Init(&pool, 4, sizeof(Node), mem, 1);
    Node *a = (Node *)NodePool_Alloc(&pool, nullptr);
    EXPECT_EQ(NodePool_Free(&pool, nullptr), 0u);
    EXPECT_EQ(NodePool_Free(&pool, &mem[3]), 0u); // still free
    EXPECT_EQ(NodePool_GetUsedCount(&pool), 1u);
    EXPECT_EQ(NodePool_GetFreeCount(&pool), 3u);
    EXPECT_EQ(NodePool_Free(&pool, a), 0u);
    EXPECT_EQ(NodePool_Free(&pool, a), 0u); // twice: nothing more happens
    EXPECT_EQ(NodePool_GetFreeCount(&pool), 4u);
}

TEST(NodePool, HighWaterSurvivesFreesUntilReset)
{
    Node mem[4];
    NodePool pool;
    NodePool_Init(&pool, 4, sizeof(Node), mem, 0);
    void *n[3];
    for (auto &p : n) p = NodePool_Alloc(&pool, nullptr);
    for (auto &p : n) NodePool_Free(&pool, p);
    // The peak stays at 3 although no node is in use any more.
    EXPECT_EQ(pool.highWater, 3u);
    NodePool_Reset(&pool);
    EXPECT_EQ(pool.highWater, 0u);
    EXPECT_EQ(pool.freeHead, &mem[0]);
    EXPECT_EQ(NodePool_GetFreeCount(&pool), 4u);
}

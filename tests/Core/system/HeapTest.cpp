#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

namespace {
std::vector<int> g_errors;
void OnError(int32_t code, int32_t user)
{
    EXPECT_EQ(user, 77);
    g_errors.push_back(code);
}

class HeapTest : public testing::Test {
protected:
    static constexpr uint32_t kArena = 64 * 1024;
    void StartArena(int alignMode = 0, uint32_t flags = 0)
    {
        Destruct_Init(nullptr);
        SystemParams sp;
        System_GetDefaults(&sp);
        System_Init(&sp);
        HeapParams hp;
        Heap_GetDefaults(&hp);
        hp.arenaSize = kArena;
        hp.alignMode = alignMode;
        hp.flags = flags;
        hp.errorCallback = OnError;
        hp.userValue = 77;
        Heap_Init(&hp);
        g_errors.clear();
    }
    void SetUp() override { StartArena(); }
    void TearDown() override
    {
        if (Destruct_IsInitialised()) Destruct_Run(Destruct_GetMainStack());
    }
    static uintptr_t Addr(const void *p) { return (uintptr_t)p; }
    static HeapStats Stats() { return *Heap_GetStats(0, 0); }
};
} // namespace

TEST_F(HeapTest, DefaultsAreTheEngineOnes)
{
    HeapParams p;
    int32_t tag = Heap_GetDefaults(&p);
    EXPECT_EQ(tag, System_GetModuleTag("Heap.cpp"));
    EXPECT_EQ(p.arenaSize, 0x2000000u);
    EXPECT_EQ(p.alignMode, 1);
    EXPECT_EQ(p.track1Capacity, 256);
}

TEST_F(HeapTest, FreshArenaIsOneFreeBlock)
{
    HeapStats st = Stats();
    EXPECT_EQ(st.usableSize, kArena);
    EXPECT_EQ(st.freeBlocks, 1u);
    EXPECT_EQ(st.usedBlocks, 0u);
    EXPECT_EQ(st.largestFree, kArena);
    EXPECT_EQ(st.bytesInUse, 16u); // one header
}

TEST_F(HeapTest, OneByteTakesHeaderPlusOneUnit)
{
    void *a = Heap_Alloc(1);
    void *b = Heap_Alloc(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Addr(a) % 16, 0u);
    EXPECT_EQ(Addr(b), Addr(a) + 32);
    HeapStats st = Stats();
    EXPECT_EQ(st.usedBlocks, 2u);
    EXPECT_EQ(st.largestUsed, 32u);
    // bytes allocated 2 x 16, plus three headers (two used, one free)
    EXPECT_EQ(st.bytesInUse, 32u + 3 * 16u);
    EXPECT_EQ(st.largestFree, kArena - 64);
}

TEST_F(HeapTest, ExactFitTakesTheWholeBlock)
{
    void *a = Heap_Alloc(100); // block of 128
    uint32_t freeSize = kArena - 128;
    void *b = Heap_Alloc(freeSize - 16);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Addr(b), Addr(a) + 128);
    HeapStats st = Stats();
    EXPECT_EQ(st.freeBlocks, 0u);
    EXPECT_EQ(st.usedBlocks, 2u);
    EXPECT_EQ(Heap_Alloc(1), nullptr);
    EXPECT_EQ(g_errors, (std::vector<int>{HEAP_ERR_NO_BLOCK}));
}

TEST_F(HeapTest, BlockJustShortOfHeaderSizeAndAlignmentIsSkipped)
{
    Heap_Alloc(100);
    uint32_t freeSize = kArena - 128;
    // Not an exact fit (16 bytes spare) and short of H + R + A for A = 32.
    EXPECT_EQ(Heap_AllocAligned(freeSize - 32, 32), nullptr);
    EXPECT_EQ(g_errors, (std::vector<int>{HEAP_ERR_NO_BLOCK}));
    // With the default alignment the same size splits the block.
    EXPECT_NE(Heap_Alloc(freeSize - 32), nullptr);
}

TEST_F(HeapTest, AlignedAllocationPadsAndFreeRestoresTheFreeList)
{
    Heap_Alloc(1);
    HeapStats before = Stats();
    void *p = Heap_AllocAligned(40, 128);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Addr(p) % 128, 0u);
    HeapAllocationInfo info;
    ASSERT_TRUE(Heap_FirstAllocation(&info));
    EXPECT_EQ(info.requestedSize, 40u);
    Heap_Free(p);
    EXPECT_TRUE(g_errors.empty());
    HeapStats after = Stats();
    EXPECT_EQ(after.freeBlocks, before.freeBlocks);
    EXPECT_EQ(after.largestFree, before.largestFree);
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
}

TEST_F(HeapTest, FreeingThreeNeighboursInAnyOrderCoalesces)
{
    void *a = Heap_Alloc(100);
    void *b = Heap_Alloc(100);
    void *c = Heap_Alloc(100);
    void *fence = Heap_Alloc(100);
    ASSERT_NE(fence, nullptr);
    Heap_Free(b);
    Heap_Free(a);
    Heap_Free(c);
    HeapStats st = Stats();
    EXPECT_EQ(st.freeBlocks, 2u); // the three merged, and the rest of the arena
    EXPECT_EQ(st.usedBlocks, 1u);
    // The merged block is exactly 3 x 128 bytes: an exact fit lands on it.
    void *whole = Heap_Alloc(3 * 128 - 16);
    EXPECT_EQ(whole, a);
    EXPECT_EQ(Stats().freeBlocks, 1u);
}

TEST_F(HeapTest, HighAllocationTakesTheTopOfTheArena)
{
    void *low = Heap_Alloc(1);
    uintptr_t arenaStart = Addr(low) - 16;
    void *high = Heap_AllocHigh(100);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(Addr(high) + 112, arenaStart + kArena);
    void *high2 = Heap_AllocHigh(1);
    EXPECT_EQ(Addr(high2) + 16 + 16, Addr(high)); // just below, its header before it
    Heap_Free(high);
    Heap_Free(high2);
    Heap_Free(low);
    EXPECT_EQ(Stats().freeBlocks, 1u);
    EXPECT_EQ(Stats().largestFree, kArena);
}

TEST_F(HeapTest, HighAlignedAllocationIsAlignedAndFreesCleanly)
{
    Heap_Alloc(1);
    HeapStats before = Stats();
    void *p = Heap_AllocHighAligned(100, 256);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Addr(p) % 256, 0u);
    Heap_Free(p);
    EXPECT_TRUE(g_errors.empty());
    HeapStats after = Stats();
    EXPECT_EQ(after.bytesInUse, before.bytesInUse);
    EXPECT_EQ(after.largestFree, before.largestFree);
}

TEST_F(HeapTest, ShrinkReturnsTheTailAndChecksTheSize)
{
    void *a = Heap_Alloc(100);
    Heap_Alloc(100); // keeps the tail from merging with the rest of the arena
    Heap_Shrink(a, 64);
    EXPECT_TRUE(g_errors.empty());
    // 80 data bytes kept: the freed 32-byte tail starts 80 bytes after the data.
    void *t = Heap_Alloc(16);
    EXPECT_EQ(Addr(t), Addr(a) + 80 + 16);
    HeapAllocationInfo info;
    Heap_FirstAllocation(&info);
    Heap_NextAllocation(&info);
    Heap_NextAllocation(&info);
    EXPECT_EQ(info.requestedSize, 64u);
    EXPECT_EQ(info.blockSize, 96u);

    Heap_Shrink(a, 3);
    Heap_Shrink(a, 65);
    EXPECT_EQ(g_errors, (std::vector<int>{HEAP_ERR_SHRINK_SIZE, HEAP_ERR_SHRINK_SIZE}));
    // A size already a multiple of the unit keeps one spare unit: no change.
    void *c = Heap_Alloc(64); // block 80
    Heap_Shrink(c, 64);
    Heap_FirstAllocation(&info);
    EXPECT_EQ(info.blockSize, 80u);
}

TEST_F(HeapTest, ErrorCodes)
{
    int local = 0;
    void *a = Heap_Alloc(64);
    struct Case {
        const char *what;
        void (*run)(void *a, void *local);
        int code;
    } cases[] = {
        {"alloc 0", [](void *, void *) { Heap_Alloc(0); }, HEAP_ERR_ZERO_SIZE},
        {"alloc too large", [](void *, void *) { Heap_Alloc(kArena + 1); }, HEAP_ERR_TOO_LARGE},
        {"high too large", [](void *, void *) { Heap_AllocHigh(kArena + 1); }, HEAP_ERR_TOO_LARGE},
        {"no block", [](void *, void *) { Heap_Alloc(kArena - 16); }, HEAP_ERR_NO_BLOCK},
        {"free null", [](void *, void *) { Heap_Free(nullptr); }, HEAP_ERR_FREE_NULL},
        {"free not live", [](void *a, void *) { Heap_Free((char *)a + 16); }, HEAP_ERR_FREE_NOT_LIVE},
        {"free outside", [](void *, void *l) { Heap_Free(l); }, HEAP_ERR_FREE_OUTSIDE},
        {"shrink null", [](void *, void *) { Heap_Shrink(nullptr, 8); }, HEAP_ERR_SHRINK_NULL},
        {"shrink not live", [](void *a, void *) { Heap_Shrink((char *)a + 16, 8); }, HEAP_ERR_SHRINK_NOT_LIVE},
        {"shrink larger", [](void *a, void *) { Heap_Shrink(a, 65); }, HEAP_ERR_SHRINK_SIZE},
    };
    for (const Case &c : cases) {
        g_errors.clear();
        c.run(a, &local);
        EXPECT_EQ(g_errors, (std::vector<int>{c.code})) << c.what;
    }
    // Aligned-32 of 0 bytes is quietly refused.
    g_errors.clear();
    EXPECT_EQ(Heap_AllocAligned32(0), nullptr);
    EXPECT_TRUE(g_errors.empty());
    // A double free is caught, not corrupting.
    Heap_Free(a);
    Heap_Free(a);
    EXPECT_EQ(g_errors, (std::vector<int>{HEAP_ERR_FREE_NOT_LIVE}));
    EXPECT_EQ(Stats().freeBlocks, 1u);
}

TEST_F(HeapTest, CountsPeakAndWalk)
{
    Heap_BeginAllocCount();
    Heap_BeginFreeCount();
    void *a = Heap_Alloc(100);
    void *b = Heap_Alloc(50);
    Heap_Shrink(a, 64);
    Heap_Free(b);
    Heap_EndAllocCount();
    Heap_EndFreeCount();
    Heap_Alloc(10);
    EXPECT_EQ(Heap_GetAllocCount(), 100 + 50 - 36);
    EXPECT_EQ(Heap_GetFreeCount(), 50);

    HeapStats st = Stats();
    // Peak: a (112) and b (64) live with three headers.
    EXPECT_EQ(st.peakBytesInUse, 112u + 64u + 3 * 16u);

    // Newest first, and back again.
    HeapAllocationInfo info;
    ASSERT_TRUE(Heap_FirstAllocation(&info));
    EXPECT_EQ(info.requestedSize, 10u);
    ASSERT_TRUE(Heap_NextAllocation(&info));
    EXPECT_EQ(info.requestedSize, 64u);
    EXPECT_FALSE(Heap_NextAllocation(&info));
    Heap_FirstAllocation(&info);
    Heap_NextAllocation(&info);
    ASSERT_TRUE(Heap_PrevAllocation(&info));
    EXPECT_EQ(info.requestedSize, 10u);
}

TEST_F(HeapTest, ThirtyTwoByteUnit)
{
    Destruct_Run(Destruct_GetMainStack());
    StartArena(1);
    void *a = Heap_Alloc(1);
    void *b = Heap_Alloc(1);
    EXPECT_EQ(Addr(a) % 32, 0u);
    EXPECT_EQ(Addr(b), Addr(a) + 64);
    void *c = Heap_AllocAligned(10, 256);
    EXPECT_EQ(Addr(c) % 256, 0u);
    Heap_Free(c);
    EXPECT_TRUE(g_errors.empty());
}

TEST_F(HeapTest, StatsAndAllocationsNeedAnArena)
{
    Destruct_Run(Destruct_GetMainStack());
    EXPECT_FALSE(Heap_IsInitialised());
    EXPECT_EQ(Heap_GetStats(0, 0), nullptr);
    EXPECT_EQ(Heap_Alloc(16), nullptr);
}

TEST_F(HeapTest, GameSizedArena)
{
    Destruct_Run(Destruct_GetMainStack());
    Destruct_Init(nullptr);
    SystemParams sp;
    System_GetDefaults(&sp);
    System_Init(&sp);
    HeapParams hp;
    Heap_GetDefaults(&hp);
    hp.arenaSize = 0x8000000;
    hp.alignMode = 0;
    Heap_Init(&hp);
    void *big = Heap_AllocHigh(64u << 20);
    void *small = Heap_Alloc(1000);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_LT(Addr(small), Addr(big));
    EXPECT_EQ(Heap_GetStats(0, 1)->largestFree, 0u); // walks skipped
}

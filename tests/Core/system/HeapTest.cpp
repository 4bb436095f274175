#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <sys/mman.h>
#include <unistd.h>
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
    void StartArena(int alignMode = 0, uint32_t flags = 0, uint32_t arenaSize = kArena)
    {
        Destruct_Init(nullptr);
        SystemParams sp;
        System_GetDefaults(&sp);
        System_Init(&sp);
        HeapParams hp;
        Heap_GetDefaults(&hp);
        hp.arenaSize = arenaSize;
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

// Resident pages of [p, p + size) by the system's own count.
static size_t ResidentPages(const void *p, size_t size)
{
    const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    uintptr_t lo = (uintptr_t)p & ~(page - 1), hi = ((uintptr_t)p + size + page - 1) & ~(page - 1);
    std::vector<unsigned char> in((hi - lo) / page);
    if (mincore(reinterpret_cast<void *>(lo), hi - lo, in.data()) != 0) return SIZE_MAX;
    return (size_t)std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; });
}

// A large block freed, or cut by a shrink, gives its pages back to the
// system, however it merges; a small one keeps them. The arena stays whole
// and what was given back is taken again and written like any memory.
TEST_F(HeapTest, LargeFreesGiveTheirPagesBack)
{
    constexpr uint32_t kBig = 1u << 20, kSmall = 64 * 1024;
    struct Case {
        const char *what;
        uint32_t size;
        int freeBelow, freeAbove; // the neighbours freed first
        bool shrink;              // cut to 4 KB in place of a free
        bool givesBack;
    } cases[] = {
        {"alone", kBig, 0, 0, false, true},
        {"merged into the block below", kBig, 1, 0, false, true},
        {"merged with the block above", kBig, 0, 1, false, true},
        {"merged on both sides", kBig, 1, 1, false, true},
        {"a shrunk tail", kBig, 0, 0, true, true},
        {"a shrunk tail joining the block above", kBig, 0, 1, true, true},
        {"a small block", kSmall, 0, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Destruct_Run(Destruct_GetMainStack());
        StartArena(1, 0, 8u << 20);
        uint8_t *below = static_cast<uint8_t *>(Heap_Alloc(1000));
        uint8_t *block = static_cast<uint8_t *>(Heap_Alloc(c.size));
        uint8_t *above = static_cast<uint8_t *>(Heap_Alloc(1000));
        Heap_Alloc(1000); // keeps the block off the rest of the arena
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xA5, c.size);
        ASSERT_GE(ResidentPages(block, c.size), c.size / 4096 - 1);
        if (c.freeBelow) Heap_Free(below);
        if (c.freeAbove) Heap_Free(above);
        if (c.shrink) Heap_Shrink(block, 4096);
        else Heap_Free(block);
        EXPECT_TRUE(g_errors.empty());
        EXPECT_EQ(Heap_Check(), HEAP_CHECK_OK);
        size_t left = ResidentPages(block + 8192, c.size - 16384);
        if (c.givesBack) {
            EXPECT_EQ(left, 0u);
        } else {
            EXPECT_GE(left, (c.size - 16384) / 4096);
        }
        if (c.shrink) {
            EXPECT_EQ(block[4095], 0xA5);
        }
        // Taken again whole: the pages come back as fresh memory.
        uint8_t *again = static_cast<uint8_t *>(Heap_Alloc(c.size - 8192));
        ASSERT_NE(again, nullptr);
        std::memset(again, 0x5A, c.size - 8192);
        EXPECT_EQ(Heap_Check(), HEAP_CHECK_OK);
        Heap_Free(again);
        EXPECT_EQ(Heap_Check(), HEAP_CHECK_OK);
    }
}

// Freeing neighbours in turn merges each with the free blocks on both sides,
// whatever the order, for either unit; a header absorbed by a merge has its
// first word cleared and the merged block starts with the free mark.
TEST_F(HeapTest, FreeMergesWithTheFreeBlocksOnBothSides)
{
    struct Case {
        const char *what;
        std::vector<int> frees; // indexes of six neighbours, freed in this order
        uint32_t freeBlocks;    // afterwards, the rest of the arena included
        int first, count;       // the merged run
        bool joinsRest;         // the run merged with the rest of the arena
    } cases[] = {
        {"down into the block below", {1, 2}, 2, 1, 2, false},
        {"up into the block above", {2, 1}, 2, 1, 2, false},
        {"both sides at once", {1, 3, 2}, 2, 1, 3, false},
        {"apart they stay apart (the later freed is taken)", {1, 3}, 3, 3, 1, false},
        {"a run in any order", {4, 2, 1, 3}, 2, 1, 4, false},
        {"the top block joins the rest", {5}, 1, 5, 1, true},
        {"a run joins the rest", {3, 5, 4}, 1, 3, 3, true},
    };
    for (int alignMode : {0, 1}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", unit " << (alignMode == 1 ? 32 : 16));
            Destruct_Run(Destruct_GetMainStack());
            StartArena(alignMode);
            const uint32_t U = alignMode == 1 ? 32 : 16;
            const uint32_t block = U + (100 + U - 1) / U * U;
            uint8_t *x[6];
            for (uint8_t *&p : x) p = static_cast<uint8_t *>(Heap_Alloc(100));
            for (int i : c.frees) Heap_Free(x[i]);
            EXPECT_TRUE(g_errors.empty());
            EXPECT_EQ(Heap_Check(), HEAP_CHECK_OK);
            HeapStats st = Stats();
            EXPECT_EQ(st.freeBlocks, c.freeBlocks);
            EXPECT_EQ(st.usedBlocks, 6 - c.frees.size());

            auto word0 = [&](int i) { return *reinterpret_cast<uint32_t *>(x[i] - U); };
            EXPECT_EQ(word0(c.first), 0x12345678u);
            for (int i = c.first + 1; i < c.first + c.count; i++) EXPECT_EQ(word0(i), 0u) << "block " << i;

            if (c.joinsRest) {
                EXPECT_EQ(st.largestFree, kArena - c.first * block);
            } else {
                // The run is one block: an exact fit of its size takes it whole.
                EXPECT_EQ(Heap_Alloc(c.count * block - U), x[c.first]);
                EXPECT_EQ(Stats().freeBlocks, c.freeBlocks - 1);
            }
        }
    }
}

// The tail cut by a shrink joins a free block right above it (no new free
// block) or becomes one of its own; a later free merges everything back.
TEST_F(HeapTest, ShrinkTailJoinsTheFreeBlockAbove)
{
    uint8_t *a = static_cast<uint8_t *>(Heap_Alloc(200)); // block 224
    uint8_t *b = static_cast<uint8_t *>(Heap_Alloc(200));
    Heap_Alloc(200);
    Heap_Free(b);
    EXPECT_EQ(Stats().freeBlocks, 2u);
    Heap_Shrink(a, 50); // keeps 64 data bytes, 144 bytes of tail join b
    EXPECT_EQ(Stats().freeBlocks, 2u);
    EXPECT_EQ(Heap_Check(), HEAP_CHECK_OK);
    // The joined block is 144 + 224 bytes: an exact fit lands right after a.
    EXPECT_EQ(Heap_Alloc(144 + 224 - 16), a + 64 + 16);
    EXPECT_EQ(Stats().freeBlocks, 1u);
    EXPECT_TRUE(g_errors.empty());
}

// Best fit across the boundaries between the size lists: an exact fit if
// there is one, else the smallest block with room for a header, the data and
// one unit, however the lists split the sizes and in whatever order the
// blocks were freed (later ones go to the front of their list).
TEST_F(HeapTest, BestFitAcrossSizeListBoundaries)
{
    struct Case {
        const char *what;
        std::vector<uint32_t> holes; // block sizes in units, header included, in the order freed
        uint32_t dataUnits;          // the request, in units
        int taken;                   // index of the hole taken; -1: none fits, the rest of the arena
    } cases[] = {
        {"exact fit among small sizes", {3, 5, 4}, 3, 2},
        {"exact fit of the smallest", {3, 5, 4}, 2, 0},
        {"exact fit of the largest", {3, 5, 4}, 4, 1},
        {"nothing fits", {3, 5, 4}, 5, -1},
        {"split leaving a one-unit free block", {6, 8}, 4, 0},
        {"exact fit below the first range list", {1025, 1023, 1024}, 1022, 1},
        {"exact fit at the last exact-size list", {1025, 1023, 1024}, 1023, 2},
        {"exact fit in the first range list", {1025, 1023, 1024}, 1024, 0},
        {"smallest of a range list, not its head", {1022, 1025, 1026}, 1022, 1},
        {"smallest of a range list in any order", {1100, 1090, 1095, 1060}, 1083, 1},
        {"too small in its own range list, next list", {1090, 1125}, 1090, 1},
        {"exact fit across a power of two", {2049, 2047, 2048}, 2047, 2},
        {"smallest past a power of two", {2047, 2049, 2050}, 2047, 1},
    };
    for (int alignMode : {0, 1}) {
        const uint32_t U = alignMode == 1 ? 32 : 16;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", unit " << U);
            Destruct_Run(Destruct_GetMainStack());
            StartArena(alignMode, 0, 1u << 20);
            std::vector<void *> holes;
            for (uint32_t units : c.holes) {
                holes.push_back(Heap_Alloc((units - 1) * U));
                Heap_Alloc(1); // fence
            }
            for (void *p : holes) Heap_Free(p);
            void *p = Heap_Alloc(c.dataUnits * U);
            ASSERT_NE(p, nullptr);
            if (c.taken >= 0) {
                EXPECT_EQ(p, holes[c.taken]);
            } else {
                for (void *h : holes) EXPECT_NE(p, h);
            }
            EXPECT_EQ(Heap_Check(), HEAP_CHECK_OK);
            EXPECT_TRUE(g_errors.empty());
        }
    }
}

namespace {
// A live block as the stress test sees it from outside: its data, and where
// its block starts and ends (offsets from the arena start).
struct ModelBlock {
    uint8_t *data;
    uint32_t requested;
    uint32_t start, end;
    uint8_t fill;
};

struct Gap {
    uint32_t start, end;
};
} // namespace

// A long random run of every kind of allocation, free and shrink, checked
// after each step against a model kept outside the arena: the arena's own
// consistency check, walk and counters, the contents of the live blocks, and
// that every allocation took a block that a search of all free blocks by
// the arena's rules would take (best fit from the bottom, highest from the
// top, exact fits first, alignment padding).
TEST_F(HeapTest, RandomRunAgreesWithTheWalkCountersAndRules)
{
    constexpr uint32_t kSize = 1u << 20;
    for (int alignMode : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "alignment mode " << alignMode);
        Destruct_Run(Destruct_GetMainStack());
        StartArena(alignMode, 0, kSize);
        const uint32_t U = alignMode == 1 ? 32 : 16, H = U;
        uint8_t *probe = static_cast<uint8_t *>(Heap_Alloc(1));
        uint8_t *const base = probe - H;
        Heap_Free(probe);
        uint64_t peak = Stats().peakBytesInUse;
        Heap_BeginAllocCount();
        Heap_BeginFreeCount();
        int64_t allocTotal = 0, freeTotal = 0;
        std::vector<ModelBlock> live; // oldest first
        std::mt19937 rng(20061 + alignMode);
        auto pick = [&](uint32_t n) { return (uint32_t)(rng() % n); };
        auto roundUp = [&](uint32_t v, uint32_t a) { return (v + a - 1) / a * a; };

        auto gaps = [&] {
            std::vector<Gap> spans, out;
            for (const ModelBlock &b : live) spans.push_back({b.start, b.end});
            std::sort(spans.begin(), spans.end(), [](const Gap &l, const Gap &r) { return l.start < r.start; });
            uint32_t at = 0;
            for (const Gap &s : spans) {
                EXPECT_GE(s.start, at) << "blocks overlap";
                if (s.start > at) out.push_back({at, s.start});
                at = s.end;
            }
            if (at < kSize) out.push_back({at, kSize});
            return out;
        };
        auto inUse = [&] {
            uint64_t bytes = 0;
            for (const ModelBlock &b : live) bytes += b.end - (uint32_t)(b.data - base);
            return bytes + (uint64_t)H * (live.size() + gaps().size());
        };
        auto intact = [&](const ModelBlock &b, uint32_t bytes) {
            for (uint32_t i = 0; i < bytes; i++)
                if (b.data[i] != b.fill) return false;
            return true;
        };
        auto check = [&] {
            ASSERT_EQ(Heap_Check(), HEAP_CHECK_OK);
            std::vector<Gap> free = gaps();
            uint32_t largestFree = 0, largestUsed = 0;
            for (const Gap &g : free) largestFree = std::max(largestFree, g.end - g.start);
            for (const ModelBlock &b : live) largestUsed = std::max(largestUsed, b.end - b.start);
            HeapStats st = Stats();
            ASSERT_EQ(st.usedBlocks, live.size());
            ASSERT_EQ(st.freeBlocks, free.size());
            ASSERT_EQ(st.largestFree, largestFree);
            ASSERT_EQ(st.largestUsed, largestUsed);
            ASSERT_EQ(st.bytesInUse, inUse());
            ASSERT_EQ(st.peakBytesInUse, peak);
            // The walk goes newest first.
            HeapAllocationInfo info;
            size_t i = live.size();
            for (int more = Heap_FirstAllocation(&info); more; more = Heap_NextAllocation(&info)) {
                ASSERT_GT(i, 0u);
                --i;
                ASSERT_EQ(info.requestedSize, live[i].requested);
                ASSERT_EQ(info.blockSize, live[i].end - live[i].start);
            }
            ASSERT_EQ(i, 0u);
        };

        auto allocate = [&] {
            uint32_t r = pick(100);
            uint32_t size = r < 70 ? 1 + pick(600) : r < 95 ? 600 + pick(4400) : 5000 + pick(40000);
            uint32_t kind = pick(4); // plain, aligned, high, high aligned
            static const uint32_t lowAlign[] = {32, 48, 64, 128, 256};
            static const uint32_t highAlign[] = {1, 2, 3, 4, 8}; // in units
            uint32_t align = kind == 1 ? lowAlign[pick(5)] : kind == 3 ? highAlign[pick(5)] * U : 0;
            uint32_t R = roundUp(size, U);
            std::vector<Gap> free = gaps();
            g_errors.clear();
            ModelBlock b{nullptr, size, 0, 0, (uint8_t)(1 + pick(250))};
            if (kind < 2) {
                uint32_t A = roundUp(std::max(kind == 1 ? align : U, H), U);
                // Exact fits first; else the smallest block with room for padding.
                std::vector<Gap> ok;
                for (const Gap &g : free)
                    if (g.end - g.start == H + R && (uintptr_t)(base + g.start + H) % A == 0) ok.push_back(g);
                if (ok.empty()) {
                    uint32_t best = UINT32_MAX;
                    for (const Gap &g : free)
                        if (g.end - g.start >= H + R + A) best = std::min(best, g.end - g.start);
                    for (const Gap &g : free)
                        if (g.end - g.start == best) ok.push_back(g);
                }
                void *p = kind == 0 ? Heap_Alloc(size) : Heap_AllocAligned(size, align);
                if (ok.empty()) {
                    ASSERT_EQ(p, nullptr);
                    ASSERT_EQ(g_errors, (std::vector<int>{HEAP_ERR_NO_BLOCK}));
                    return;
                }
                ASSERT_NE(p, nullptr);
                ASSERT_EQ((uintptr_t)p % A, 0u);
                b.data = static_cast<uint8_t *>(p);
                uint32_t data = (uint32_t)(b.data - base);
                auto g = std::find_if(ok.begin(), ok.end(),
                                      [&](const Gap &g) { return data >= g.start + H && data - H - g.start < A; });
                ASSERT_NE(g, ok.end()) << "not a best fit";
                b.start = g->start;
                b.end = data + R;
            } else {
                // The highest free block that holds the data and its alignment spare.
                const Gap *at = nullptr;
                uint32_t spare = 0;
                for (auto g = free.rbegin(); g != free.rend() && !at; ++g) {
                    spare = align ? (uint32_t)((uintptr_t)(base + g->end - R) % align) : 0;
                    if (g->end - g->start >= H + spare + R) at = &*g;
                }
                void *p = kind == 2 ? Heap_AllocHigh(size) : Heap_AllocHighAligned(size, align);
                if (!at) {
                    ASSERT_EQ(p, nullptr);
                    ASSERT_EQ(g_errors, (std::vector<int>{HEAP_ERR_NO_BLOCK}));
                    return;
                }
                b.end = at->end;
                b.start = at->end - (H + spare + R);
                b.data = base + b.start + H;
                ASSERT_EQ(p, b.data);
            }
            ASSERT_TRUE(g_errors.empty());
            memset(b.data, b.fill, size);
            live.push_back(b);
            allocTotal += size;
            peak = std::max(peak, inUse());
        };

        auto release = [&] {
            size_t i = pick(2) ? 0 : pick((uint32_t)live.size()); // oldest first half the time
            ModelBlock b = live[i];
            ASSERT_TRUE(intact(b, b.requested));
            g_errors.clear();
            if (b.requested >= 2 * U && pick(8) == 0) {
                Heap_Free(b.data + U); // inside the block: refused
                ASSERT_EQ(g_errors, (std::vector<int>{HEAP_ERR_FREE_NOT_LIVE}));
                g_errors.clear();
            }
            Heap_Free(b.data);
            live.erase(live.begin() + (ptrdiff_t)i);
            freeTotal += b.requested;
            peak = std::max(peak, inUse());
            if (pick(8) == 0) {
                Heap_Free(b.data); // a second free is refused
                ASSERT_EQ(g_errors, (std::vector<int>{HEAP_ERR_FREE_NOT_LIVE}));
                g_errors.clear();
            }
            ASSERT_TRUE(g_errors.empty());
        };

        auto shrink = [&] {
            ModelBlock &b = live[pick((uint32_t)live.size())];
            uint32_t r = pick(10);
            uint32_t newSize = r == 0 ? b.requested + 1 : r == 1 ? 3 : 4 + pick(std::max(b.requested, 4u) - 3);
            g_errors.clear();
            Heap_Shrink(b.data, newSize);
            if (newSize < 4 || newSize > b.requested) {
                ASSERT_EQ(g_errors, (std::vector<int>{HEAP_ERR_SHRINK_SIZE}));
                return;
            }
            ASSERT_TRUE(g_errors.empty());
            uint32_t end = (uint32_t)(b.data - base) + ((newSize + U) & ~(U - 1));
            if (end < b.end) b.end = end;
            allocTotal -= b.requested - newSize;
            b.requested = newSize;
            ASSERT_TRUE(intact(b, newSize));
        };

        for (int step = 0; step < 4000; step++) {
            uint32_t r = pick(100);
            if (live.empty() || (live.size() < 250 && r < 50)) allocate();
            else if (r < 85) release();
            else shrink();
            if (HasFatalFailure()) return;
            check();
            if (HasFatalFailure()) {
                ADD_FAILURE() << "at step " << step;
                return;
            }
        }
        while (!live.empty()) {
            ASSERT_TRUE(intact(live.back(), live.back().requested));
            Heap_Free(live.back().data);
            freeTotal += live.back().requested;
            live.pop_back();
        }
        EXPECT_EQ(Heap_GetAllocCount(), allocTotal);
        EXPECT_EQ(Heap_GetFreeCount(), freeTotal);
        HeapStats st = Stats();
        EXPECT_EQ(st.freeBlocks, 1u);
        EXPECT_EQ(st.largestFree, kSize);
        EXPECT_EQ(Heap_Check(), HEAP_CHECK_OK);
    }
}

// The heap map on the recording device: the power-of-two helpers, the
// texture rebuilt only when the arena or the screen changes, blocks marked in
// its row, and the strip mode's batches.
#include "Core/graphics/Blitter2D.h"
#include "Core/system/Heap.h"
#include "Core/system/HeapViewer.h"
#include "tests/Core/graphics/GraphicsFixture.h"

#include <vector>

namespace {

TEST(HeapViewerHelpers, PowersOfTwo)
{
    struct Case {
        uint32_t v;
        int isPow;
        uint32_t next, above;
    } cases[] = {
        {0, 0, 1, 1}, {1, 1, 1, 2}, {2, 1, 2, 4}, {3, 0, 4, 4}, {4, 1, 4, 8}, {5, 0, 8, 8},
        {511, 0, 512, 512}, {512, 1, 512, 1024}, {0x80000000u, 1, 0x80000000u, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(HeapViewer_IsPowerOfTwo(c.v), c.isPow);
        EXPECT_EQ(HeapViewer_NextPowerOfTwo(c.v), c.next);
        EXPECT_EQ(HeapViewer_PowerOfTwoAbove(c.v), c.above);
    }
    uint32_t words[6] = {9, 9, 9, 9, 9, 9};
    HeapViewer_FillWords(words, 7, 1, 3);
    EXPECT_EQ(std::vector<uint32_t>(words, words + 6), (std::vector<uint32_t>{9, 7, 7, 7, 9, 9}));
}

class HeapViewerTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
        ASSERT_EQ(Blitter2D_Init(nullptr), 0);
    }
    // The texture's pixels as the device holds them.
    std::vector<uint32_t> Pixels(TextureRecord *t)
    {
        GpuLockedBox box{};
        std::vector<uint32_t> out;
        if (gpu->LockTexture(Texture_GetDeviceTexture(t), 0, 0, nullptr, &box, 0) != GPU_OK) return out;
        for (uint32_t y = 0; y < Texture_GetHeight(t); ++y)
            for (uint32_t x = 0; x < Texture_GetWidth(t); ++x)
                out.push_back(((const uint32_t *)((const uint8_t *)box.bits + y * box.rowPitch))[x]);
        gpu->UnlockTexture(Texture_GetDeviceTexture(t), 0, 0);
        return out;
    }
};

TEST_F(HeapViewerTest, TheTextureIsRebuiltOnlyWhenTheArenaOrScreenChanges)
{
    ASSERT_EQ(HeapViewer_Init(nullptr), 0);
    HeapViewer_Draw();
    TextureRecord *t = Texture_Find("HeapViewer");
    ASSERT_NE(t, nullptr);
    // 640 x 480: 640 - 2 x 64 = 512 wide; 0.025 x 480 = 12 high, rounded up to 16.
    EXPECT_EQ(Texture_GetWidth(t), 512u);
    EXPECT_EQ(Texture_GetHeight(t), 16u);
    int made = Count("CreateTexture");
    HeapViewer_Draw();
    EXPECT_EQ(Count("CreateTexture"), made); // nothing changed
    void *block = Heap_Alloc(4096);
    HeapViewer_Draw();
    EXPECT_EQ(Count("CreateTexture"), made + 1);
    Heap_Free(block);
    HeapViewer_SetLayout(0.3f, 0.5f, 0.2f, 1);
    HeapViewer_Draw();
    t = Texture_Find("HeapViewer");
    ASSERT_NE(t, nullptr);
    // 640 - 2 x 192 = 256 wide; 0.2 x 480 = 96, cut to 32.
    EXPECT_EQ(Texture_GetWidth(t), 256u);
    EXPECT_EQ(Texture_GetHeight(t), 32u);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 4); // one quad per draw
}

TEST_F(HeapViewerTest, EveryLiveBlockIsMarkedInTheRows)
{
    ASSERT_EQ(HeapViewer_Init(nullptr), 0);
    // A block over a large share of the arena shows as a run of fill.
    const HeapStats *st = Heap_GetStats(0, 1);
    void *big = Heap_AllocHigh(st->usableSize / 4);
    ASSERT_NE(big, nullptr);
    HeapViewer_Draw();
    TextureRecord *t = Texture_Find("HeapViewer");
    ASSERT_NE(t, nullptr);
    std::vector<uint32_t> px = Pixels(t);
    ASSERT_EQ(px.size(), 512u * 16u);
    uint32_t fill = 0, starts = 0, ends = 0;
    for (uint32_t x = 1; x < 511; ++x) {
        uint32_t v = px[2 * 512 + x];
        fill += v == 0xFF207040u;
        starts += v == 0xFF000000u;
        ends += v == 0xFF40F0A0u;
        EXPECT_EQ(px[9 * 512 + x], v) << x; // rows below repeat row 2
    }
    EXPECT_GT(fill, 508u / 4 - 4);
    EXPECT_GE(starts, 1u);
    EXPECT_GE(ends, 1u);
    // The high block ends at the arena's end: its end mark is the last pixel of the span.
    EXPECT_EQ(px[2 * 512 + 508], 0xFF40F0A0u);
    // Edges: white at the corners, black at the middle of the top row.
    EXPECT_EQ(px[0], 0xFFFFFFFFu);
    EXPECT_EQ(px[255] & 0xFFFFFFu, 0u);
    EXPECT_EQ(px[7 * 512] & 0xFFu, 0x11u); // left column, row 7 of 16
    Heap_Free(big);
}

TEST_F(HeapViewerTest, StripModeSendsBlocksInBatchesOfItsCapacity)
{
    HeapViewerParams p;
    HeapViewer_GetDefaults(&p);
    EXPECT_EQ(p.quadCapacity, 1024);
    EXPECT_EQ(p.textureMode, 1);
    p.textureMode = 0;
    p.quadCapacity = 4;
    ASSERT_EQ(HeapViewer_Init(&p), 0);
    std::vector<void *> blocks;
    for (int i = 0; i < 9; ++i) blocks.push_back(Heap_Alloc(64));
    uint32_t live = Heap_GetStats(0, 1)->usedBlocks;
    GpuNull_ClearLog(gpu);
    HeapViewer_Draw();
    // Background, ceil(live / 4) batches, frame and ticks.
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 1 + (int)((live + 3) / 4) + 1);
    EXPECT_EQ(Texture_Find("HeapViewer"), nullptr);
    for (void *b : blocks) Heap_Free(b);
    HeapViewer_DeInit();
    EXPECT_FALSE(HeapViewer_IsInitialised());
}

} // namespace

// The texture viewer on the recording device with a fake clock: stepping
// every four seconds, long gaps counted as one second, manual stepping with
// wrap, and what one draw sends.
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/TextureViewer.h"
#include "tests/Core/graphics/GraphicsFixture.h"

namespace {

class TextureViewerTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
        ASSERT_EQ(Blitter2D_Init(nullptr), 0);
        TextureViewer_Init(nullptr);
    }
    void Make(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_NE(Texture_Create(("t" + std::to_string(i)).c_str(), 8, 8, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
    }
    static void Ms(uint64_t ms) { OsClock_AdvanceFake(ms * 1000); }
};

TEST_F(TextureViewerTest, ThreeTexturesCycleFourSecondsEach)
{
    Make(3);
    TextureViewer_Draw(); // the first draw counts no time
    EXPECT_EQ(TextureViewer_GetAccumulated(), 0.0f);
    std::vector<uint32_t> shown;
    // 16.5 s of 500 ms frames.
    for (int frame = 0; frame < 33; ++frame) {
        Ms(500);
        TextureViewer_Draw();
        shown.push_back(TextureViewer_GetIndex());
    }
    // Steps when the time exceeds 4 s: after the ninth half second.
    std::vector<uint32_t> want;
    for (int frame = 1; frame <= 33; ++frame) want.push_back((uint32_t)(((frame - 1) / 8) % 3));
    EXPECT_EQ(shown, want);
}

TEST_F(TextureViewerTest, ALongGapCountsAsOneSecond)
{
    Make(2);
    TextureViewer_Draw();
    Ms(10000);
    TextureViewer_Draw();
    EXPECT_EQ(TextureViewer_GetAccumulated(), 1000.0f);
    EXPECT_EQ(TextureViewer_GetIndex(), 0u);
    for (int i = 0; i < 3; ++i) {
        Ms(1000);
        TextureViewer_Draw();
    }
    EXPECT_EQ(TextureViewer_GetIndex(), 0u); // exactly 4 s does not step
    Ms(1);
    TextureViewer_Draw();
    EXPECT_EQ(TextureViewer_GetIndex(), 1u);
    EXPECT_EQ(TextureViewer_GetAccumulated(), 1.0f);
}

TEST_F(TextureViewerTest, WithoutAutoAdvanceOnlyRequestsStep)
{
    Make(3);
    TextureViewer_SetAutoAdvance(0);
    TextureViewer_Draw();
    Ms(9000);
    for (int i = 0; i < 10; ++i) {
        Ms(900);
        TextureViewer_Draw();
    }
    EXPECT_EQ(TextureViewer_GetIndex(), 0u);
    EXPECT_EQ(TextureViewer_GetAccumulated(), 0.0f);
    TextureViewer_Previous();
    EXPECT_EQ(TextureViewer_GetIndex(), 2u);
    TextureViewer_Next();
    EXPECT_EQ(TextureViewer_GetIndex(), 0u);
    TextureViewer_Next();
    TextureViewer_Next();
    TextureViewer_Next();
    EXPECT_EQ(TextureViewer_GetIndex(), 0u);
}

TEST_F(TextureViewerTest, DrawsBackgroundAndTextureOrNothingPastTheList)
{
    TextureViewer_Draw();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0); // no textures: nothing to show
    Make(1);
    GpuNull_ClearLog(gpu);
    TextureViewer_Draw();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 2); // the backing rectangle, then the sprite
    EXPECT_EQ(Count("SetTexture 0 #"), 1);
    // An index beyond a list that shrank draws nothing.
    ASSERT_NE(Texture_Create("u", 8, 8, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
    TextureViewer_SetAutoAdvance(0);
    TextureViewer_Next();
    Texture_Destroy(Texture_Find("t0"));
    GpuNull_ClearLog(gpu);
    TextureViewer_Draw();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
}

} // namespace

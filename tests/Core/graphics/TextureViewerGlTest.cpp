// The texture viewer on the OpenGL device, headless: a wide texture keeps
// its aspect in the box, and fills the box without it.
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/TextureViewer.h"
#include "Core/graphics/Viewport.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The box edges and sampled pixels in the test below are worked out for this target size, so
// changing it moves them all.
const uint32_t kWidth = 160, kHeight = 128;

class TextureViewerGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        GlFixtureOptions o;
        o.width = kWidth;
        o.height = kHeight;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        TextureViewer_Init(nullptr);
        // The 256 by 128 texels give a 2:1 aspect. They are pure white, which the viewer shows as
        // 0xF0F0F0, the value the checks look for.
        std::vector<uint32_t> white(256 * 128, 0xFFFFFFFFu);
        ASSERT_NE(Texture_CreateFromImage("wide", 256, 128, GPU_FMT_A8R8G8B8, 1, 0, white.data(),
                                          (uint32_t)(white.size() * 4), 0),
                  nullptr);
    }
    void TearDown() override { TestEngine_Stop(); }

    void Frame()
    {
        Viewport_Select(nullptr);
        // Clearing to black lets a colour of 0 mean that nothing was drawn at that pixel.
        Viewport_ClearAll(0xFF000000u);
        Graphics_BeginScene();
        TextureViewer_Draw();
        Graphics_EndScene();
    }
    // Copies the whole back buffer into a new system-memory surface and reads one ARGB value from
    // it. The value is taken before the unlock, while the mapped pointer is still valid. Rows are
    // stepped by rowPitch in bytes, which may exceed width * 4.
    uint32_t Pixel(int x, int y)
    {
        GpuDevice *d = Graphics_GetDevice();
        GpuSurface *sys = nullptr;
        d->CreateOffscreenPlainSurface(kWidth, kHeight, GPU_FMT_A8R8G8B8, GPU_POOL_SYSTEMMEM, &sys);
        d->GetRenderTargetData(Graphics_GetBackBuffer(), sys);
        GpuLockedBox box{};
        d->LockSurface(sys, nullptr, &box, 0);
        uint32_t v = ((const uint32_t *)((const uint8_t *)box.bits + y * box.rowPitch))[x];
        d->UnlockSurface(sys);
        d->Release(sys);
        return v;
    }
};

TEST_F(TextureViewerGl, AWideTextureHalvesTheBoxHeight)
{
    // Box: x 6.4..46.4, y 32..74.7; halved: y 32..53.3.
    Frame();
    EXPECT_EQ(Pixel(20, 40) & 0xFFFFFFu, 0xF0F0F0u);
    EXPECT_EQ(Pixel(20, 52) & 0xFFFFFFu, 0xF0F0F0u);
    // Row 60 lies below the halved edge at 53.3 but inside the full box, which ends at 74.7.
    EXPECT_NE(Pixel(20, 60) & 0xFFFFFFu, 0xF0F0F0u);
    EXPECT_EQ(Pixel(100, 40) & 0xFFFFFFu, 0u);
    // The grey backing shows just past the texture's edge.
    uint32_t edge = Pixel(20, 54) & 0xFFFFFFu;
    EXPECT_NE(edge, 0u);
    EXPECT_NE(edge, 0xF0F0F0u);

    TextureViewer_SetKeepAspect(0);
    Frame();
    EXPECT_EQ(Pixel(20, 60) & 0xFFFFFFu, 0xF0F0F0u);
    EXPECT_EQ(Pixel(20, 73) & 0xFFFFFFu, 0xF0F0F0u);
}

} // namespace

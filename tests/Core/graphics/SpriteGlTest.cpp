// Sprites, rectangles and a DDS texture drawn on the OpenGL device, headless,
// and read back pixel by pixel.
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "tools/common/DdsWriter.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

const uint32_t kWidth = 160, kHeight = 128; // a quarter of the 640 x 512 layout

class SpriteGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        GlFixtureOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.palettes = true;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        DDS_Parser_Init(nullptr);
        // The device puts pixel centres at integer positions, so screen-space
        // drawing is moved by half a pixel to land texels on pixels.
        Blitter2D_SetPixelOffset(-0.5f, -0.5f);
        Viewport_Select(nullptr);
        Viewport_ClearAll(0xFF202020u);
    }
    void TearDown() override { TestEngine_Stop(); }

    uint32_t Pixel(int x, int y)
    {
        GpuDevice *d = Graphics_GetDevice();
        GpuSurface *sys = nullptr;
        d->CreateOffscreenPlainSurface(kWidth, kHeight, GPU_FMT_A8R8G8B8, GPU_POOL_SYSTEMMEM, &sys);
        d->GetRenderTargetData(Graphics_GetBackBuffer(), sys);
        GpuLockedBox box{};
        d->LockSurface(sys, nullptr, &box, GPU_LOCK_READONLY);
        uint32_t v = ((uint32_t *)((uint8_t *)box.bits + y * box.rowPitch))[x];
        d->UnlockSurface(sys);
        d->Release(sys);
        return v;
    }
};

uint32_t Texel(uint32_t x, uint32_t y) { return 0xFF000000u | (x * 0x40 + 0x20) << 16 | (y * 0x40 + 0x20) << 8 | 0x80; }

TEST_F(SpriteGl, DdsSpriteLandsTexelForPixelInTheLayout)
{
    uint32_t px[16];
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) px[y * 4 + x] = Texel(x, y);
    std::vector<uint8_t> file = DdsWriter_Write(21, 4, 4, px, 1, 1);
    TextureRecord *t = Texture_Load(file.data(), (uint32_t)file.size(), "sprite", 0, 0, 0);
    ASSERT_NE(t, nullptr);
    Texture_SetFilter(t, GPU_TEXF_POINT, GPU_TEXF_POINT, GPU_TEXF_NONE);

    Graphics_BeginScene();
    Texture_Set(t, 0);
    // Layout 16 units are 4 pixels at this size: one texel per pixel.
    Blitter2DSprite sprites[2] = {
        {0xFFFFFFFFu, 0, 1, 0, 1, 0, 16, 0, 16, 0},
        {0xFFFFFFFFu, 1, 0, 0, 1, 32, 48, 0, 16, 0}, // left u above right u: mirrored
    };
    Blitter2D_DrawSprites(sprites, 2);
    Blitter2DRect rect{{0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u}, 400, 640, 256, 512, 0};
    Blitter2D_DrawRects(&rect, 1);
    Graphics_EndScene();

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, y), Texel((uint32_t)x, (uint32_t)y)) << x << "," << y;
    EXPECT_EQ(Pixel(8, 1), Texel(3, 1));
    EXPECT_EQ(Pixel(11, 2), Texel(0, 2));
    EXPECT_EQ(Pixel(4, 0), 0xFF202020u);
    EXPECT_EQ(Pixel(0, 4), 0xFF202020u);
    // The rectangle covers layout 400..640 x 256..512: pixels 100..159 x 64..127.
    EXPECT_EQ(Pixel(100, 64), 0xFFFF0000u);
    EXPECT_EQ(Pixel(159, 127), 0xFFFF0000u);
    EXPECT_EQ(Pixel(99, 64), 0xFF202020u);
    EXPECT_EQ(Pixel(100, 63), 0xFF202020u);
    Graphics_Present();
}

TEST_F(SpriteGl, TrianglesLinesAndQuadsDrawInTheLayout)
{
    Graphics_BeginScene();
    Blitter2DTriangle tri{{0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u}, {0, 640, 0}, {0, 0, 512}, 0};
    Blitter2D_DrawTriangles(&tri, 1);
    // A line along pixel row 110 (layout y 442 is screen 110.5, less the half pixel).
    Blitter2DLine line{0xFFFFFFFFu, 0xFFFFFFFFu, 0, 640, 442, 442, 0, 0};
    Blitter2D_DrawLines(&line, 1);
    // A free quad over pixels 120..139 x 0..19.
    Blitter2DPlainQuad quad{{0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu},
                            {480, 560, 480, 560}, {0, 0, 80, 80}, 0};
    Blitter2D_DrawPlainQuads(&quad, 1);
    Graphics_EndScene();
    EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(Pixel(150, 120), 0xFF202020u);
    EXPECT_EQ(Pixel(150, 110), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(150, 109), 0xFF202020u);
    EXPECT_EQ(Pixel(150, 111), 0xFF202020u);
    EXPECT_EQ(Pixel(120, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(139, 19), 0xFF0000FFu);
    EXPECT_EQ(Pixel(140, 19), 0xFF202020u);
}

} // namespace

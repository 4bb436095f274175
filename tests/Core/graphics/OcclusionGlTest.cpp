// Occlusion queries on the OpenGL device, headless: the pixels of a drawn
// rectangle are counted, and a query around no drawing counts none.
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Occlusion.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

const uint32_t kWidth = 160, kHeight = 128;

class OcclusionGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        GlFixtureOptions o;
        o.width = kWidth;
        o.height = kHeight;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        Viewport_Select(nullptr);
        Viewport_ClearAll(0xFF202020u);
        ASSERT_EQ(Occlusion_Init(nullptr), 0);
    }
    void TearDown() override { TestEngine_Stop(); }

    // Polls until the data arrives: soon from the software rasteriser, but on
    // a loaded machine only after a while, so the limit is time, not polls.
    uint32_t Wait(OcclusionQuery *q)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Occlusion_Poll(q) != OCCLUSION_READY && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        EXPECT_EQ(q->state, OCCLUSION_READY);
        return Occlusion_GetResult(q);
    }
};

TEST_F(OcclusionGl, CountsThePixelsOfADrawnRectangle)
{
    OcclusionQuery *q = Occlusion_Create();
    ASSERT_NE(q, nullptr);
    ASSERT_NE(q->query, nullptr);
    Graphics_BeginScene();
    Occlusion_Begin(q);
    // Layout 0..160 x 0..128 is 40 x 32 pixels at this size.
    Blitter2DRect rect{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, 0, 160, 0, 128, 0};
    Blitter2D_DrawRects(&rect, 1);
    Occlusion_End(q);
    Graphics_EndScene();
    EXPECT_EQ(Wait(q), 40u * 32u);

    // Started again with nothing drawn, it counts nothing.
    Graphics_BeginScene();
    Occlusion_Begin(q);
    Occlusion_End(q);
    Graphics_EndScene();
    EXPECT_EQ(Wait(q), 0u);
}

} // namespace

// The engine's frame loop on the OpenGL device, headless.
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "platform/os/OsClock.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

class GraphicsGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        RenderState_Init(nullptr);
        ASSERT_EQ(Shader_Init(nullptr), 0);
        ASSERT_EQ(Texture_Init(nullptr), 0);
        GpuDevice *gl = GpuDevice_Create(GPU_BACKEND_GL);
        ASSERT_NE(gl, nullptr);
        Graphics_UseDeviceObject(gl);
        ASSERT_EQ(Graphics_CreateDirect3D(), 0);
        GraphicsParams p;
        Graphics_GetDefaults(&p);
        p.width = 160;
        p.height = 120;
        p.windowed = 1;
        p.windowedUsesSize = 1;
        p.depthStencilFormat = GPU_FMT_D24S8;
        p.useVertexShaders = 1;
        p.usePixelShaders = 1;
        p.useScreenTarget = screenTarget;
        p.screenTargetWidth = 256;
        p.screenTargetHeight = 128;
        p.multiSampleType = multiSample;
        p.multiSampleQuality = multiSample ? 1 : 0;
        ASSERT_EQ(Graphics_Init(&p), 0);
        ASSERT_EQ(Viewport_Init(nullptr), 0);
    }
    void TearDown() override { TestEngine_Stop(); }

    uint32_t Pixel(int x, int y)
    {
        GpuDevice *d = Graphics_GetDevice();
        GpuSurface *sys = nullptr;
        d->CreateOffscreenPlainSurface(160, 120, GPU_FMT_A8R8G8B8, GPU_POOL_SYSTEMMEM, &sys);
        d->GetRenderTargetData(Graphics_GetBackBuffer(), sys);
        GpuLockedBox box{};
        d->LockSurface(sys, nullptr, &box, GPU_LOCK_READONLY);
        uint32_t v = ((uint32_t *)((uint8_t *)box.bits + y * box.rowPitch))[x];
        d->UnlockSurface(sys);
        d->Release(sys);
        return v;
    }

    int screenTarget = 0;
    uint32_t multiSample = 0;
};

TEST_F(GraphicsGl, ClearsAndPresentsAtTheFramePace)
{
    uint64_t start = OsClock_GetCounter();
    const int frames = 5;
    for (int i = 0; i < frames; ++i) {
        Viewport_Select(nullptr);
        Graphics_BeginScene();
        Viewport_ClearAll(0xFF000000u | (uint32_t)(i * 40) << 8);
        Graphics_EndScene();
        Graphics_Present();
    }
    double seconds = (double)(OsClock_GetCounter() - start) / (double)OsClock_GetFrequency();
    // Five presents are four full paces apart at least.
    EXPECT_GE(seconds, 4 * 0.02 - 0.001);
    EXPECT_FLOAT_EQ(Graphics_GetFrameTime(nullptr), 0.02f);
    EXPECT_EQ(Pixel(80, 60), 0xFF00A000u);
}

class GraphicsGlScreenTarget : public GraphicsGl {
protected:
    void SetUp() override
    {
        screenTarget = 1;
        GraphicsGl::SetUp();
    }
};

TEST_F(GraphicsGlScreenTarget, FrameDrawnIntoTheScreenTargetReachesTheBackBuffer)
{
    Viewport_Select(nullptr);
    Viewport_ClearAll(0xFF0000FFu);
    // A second viewport over the right half draws red into the same target.
    ViewportRecord *right = Viewport_Create();
    Viewport_SetRect(right, 80, 0, 80, 120);
    Viewport_Select(right);
    Viewport_Clear(1, 0xFFFF0000u);
    Graphics_CopyScreenTarget(1);
    EXPECT_EQ(Pixel(40, 60), 0xFF0000FFu);
    EXPECT_EQ(Pixel(120, 60), 0xFFFF0000u);
    EXPECT_EQ(Pixel(79, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(80, 119), 0xFFFF0000u);
    Graphics_Present();
}

} // namespace

class GraphicsGlMultisampled : public GraphicsGl {
protected:
    void SetUp() override
    {
        screenTarget = 1;
        multiSample = 1;
        GraphicsGl::SetUp();
    }
};

TEST_F(GraphicsGlMultisampled, MultisampledScreenTargetIsResolvedOntoTheBackBuffer)
{
    EXPECT_TRUE(Graphics_IsMultisampled());
    TextureRecord *target = Graphics_GetScreenTarget(0);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->deviceTexture, nullptr);
    ASSERT_NE(target->surface, nullptr);
    Viewport_Select(nullptr);
    Viewport_ClearAll(0xFF00FF00u);
    Graphics_CopyScreenTarget(1);
    EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(Pixel(150, 110), 0xFF00FF00u);
    Graphics_Present();
}

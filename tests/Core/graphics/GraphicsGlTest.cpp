// The engine's frame loop on the OpenGL device, headless.
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsWindow.h"
#include "tests/support/TestEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Brings up the engine on a real OpenGL device with a 160x120 back buffer. SetUp reads
// screenTarget and multiSample while filling in the parameters, so a derived fixture must set them
// before it calls this SetUp.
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
        // The device object is handed over before Graphics_CreateDirect3D and Graphics_Init, which
        // then work on it.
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
        // The screen target is larger than the 160x120 back buffer on both sides, so a whole frame
        // fits into it.
        p.screenTargetWidth = 256;
        p.screenTargetHeight = 128;
        p.multiSampleType = multiSample;
        p.multiSampleQuality = multiSample ? 1 : 0;
        ASSERT_EQ(Graphics_Init(&p), 0);
        ASSERT_EQ(Viewport_Init(nullptr), 0);
    }
    void TearDown() override { TestEngine_Stop(); }

    // Reads one back buffer pixel as 0xAARRGGBB through a system memory copy that is made and
    // released on each call. x must stay below 160 and y below 120, the size SetUp asks for.
    uint32_t Pixel(int x, int y)
    {
        GpuDevice *d = Graphics_GetDevice();
        GpuSurface *sys = nullptr;
        d->CreateOffscreenPlainSurface(160, 120, GPU_FMT_A8R8G8B8, GPU_POOL_SYSTEMMEM, &sys);
        d->GetRenderTargetData(Graphics_GetBackBuffer(), sys);
        GpuLockedBox box{};
        d->LockSurface(sys, nullptr, &box, GPU_LOCK_READONLY);
        // rowPitch counts bytes, so the row is found on a byte pointer first and only then indexed
        // in 32-bit pixels.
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
        // The shift moves the value into the green byte, which gives each frame its own colour.
        // The last frame has i = 4, so 160 or 0xA0, and the pixel read at the end is 0xFF00A000.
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
    // The flag has to be set first, because the base SetUp creates the device with it.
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
    // Covers columns 80 to 159. The pixels checked at x = 79 and x = 80 sit on either side of the
    // border, so a copy shifted or scaled by one column would show.
    Viewport_SetRect(right, 80, 0, 80, 120);
    Viewport_Select(right);
    Viewport_Clear(1, 0xFFFF0000u);
    // Both clears went into the screen target, while Pixel reads the back buffer, so nothing can
    // be checked until this copy is done.
    Graphics_CopyScreenTarget(1);
    EXPECT_EQ(Pixel(40, 60), 0xFF0000FFu);
    EXPECT_EQ(Pixel(120, 60), 0xFFFF0000u);
    EXPECT_EQ(Pixel(79, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(80, 119), 0xFFFF0000u);
    Graphics_Present();
}

} // namespace

// Runs the same start with a multisampled screen target. Both flags are needed: one asks for the
// target, the other for its samples.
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
    // A multisampled target has a surface but no texture, so code that wants to sample it must not
    // count on deviceTexture being set.
    EXPECT_EQ(target->deviceTexture, nullptr);
    ASSERT_NE(target->surface, nullptr);
    Viewport_Select(nullptr);
    Viewport_ClearAll(0xFF00FF00u);
    // This copy also has to resolve the samples. The two pixels checked lie near opposite corners,
    // so an image that fills only part of the back buffer is noticed.
    Graphics_CopyScreenTarget(1);
    EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(Pixel(150, 110), 0xFF00FF00u);
    Graphics_Present();
}

namespace {

// A full-screen game window switched by its settings from 640x480 to
// 1280x720: the window's drawable, the back buffer and the read-back all
// take the new size.
class GraphicsGlModeSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        // OsWindow_Create reports success with 1, unlike the module starts below, which return 0.
        ASSERT_EQ(OsWindow_Create(&window, "mode switch", 0, 0, 640, 480, nullptr), 1);
        RenderState_Init(nullptr);
        ASSERT_EQ(Shader_Init(nullptr), 0);
        ASSERT_EQ(Texture_Init(nullptr), 0);
        GpuDevice *gl = GpuDevice_Create(GPU_BACKEND_GL);
        ASSERT_NE(gl, nullptr);
        Graphics_UseDeviceObject(gl);
        ASSERT_EQ(Graphics_CreateDirect3D(), 0);
        Graphics_GetDefaults(&params);
        params.width = 640;
        params.height = 480;
        params.windowed = 0;
        params.depthStencilFormat = GPU_FMT_D24S8;
        ASSERT_EQ(Graphics_Init(&params), 0);
    }
    // gtest calls TearDown even after a failed ASSERT in SetUp, so the window may still be null.
    // The engine stops first, while the window it drew to still exists.
    void TearDown() override
    {
        TestEngine_Stop();
        if (window) OsWindow_Destroy(window);
    }

    // Draws one quad over the whole back buffer, presents, and reads the
    // back buffer back at its own size.
    std::vector<uint32_t> DrawQuadAndReadBack(uint32_t w, uint32_t h, uint32_t colour)
    {
        GpuDevice *d = Graphics_GetDevice();
        // The member order must match the vertex format set below: a transformed position with
        // rhw, then the packed diffuse colour.
        struct V { float x, y, z, rhw; uint32_t colour; };
        float fw = (float)w, fh = (float)h;
        // Strip order: top left, top right, bottom left, bottom right. The corners are already in
        // pixels, so a wrong w or h would leave part of the buffer uncovered.
        V q[4] = {{0, 0, 0.5f, 1, colour}, {fw, 0, 0.5f, 1, colour}, {0, fh, 0.5f, 1, colour}, {fw, fh, 0.5f, 1, colour}};
        d->SetRenderTarget(0, Graphics_GetBackBuffer());
        GpuViewport vp{0, 0, w, h, 0.0f, 1.0f};
        d->SetViewport(&vp);
        // Clears to black first, so a pixel the quad misses differs from the quad's colour.
        d->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        d->SetVertexShader(nullptr);
        d->SetPixelShader(nullptr);
        d->SetRenderState(GPU_RS_ZENABLE, 0);
        d->SetRenderState(GPU_RS_CULLMODE, GPU_CULL_NONE);
        // Stage 0 passes on the vertex colour alone, so a texture left bound cannot change the
        // result.
        d->SetTextureStageState(0, GPU_TSS_COLOROP, GPU_TOP_SELECTARG1);
        d->SetTextureStageState(0, GPU_TSS_COLORARG1, GPU_TA_DIFFUSE);
        d->SetTextureStageState(0, GPU_TSS_ALPHAOP, GPU_TOP_SELECTARG1);
        d->SetTextureStageState(0, GPU_TSS_ALPHAARG1, GPU_TA_DIFFUSE);
        d->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE);
        Graphics_BeginScene();
        EXPECT_EQ(d->DrawPrimitiveUP(GPU_PT_TRIANGLESTRIP, 2, q, sizeof(V)), GPU_OK);
        Graphics_EndScene();
        Graphics_Present();
        std::vector<uint32_t> out(w * h);
        GpuSurface *sys = nullptr;
        EXPECT_EQ(d->CreateOffscreenPlainSurface(w, h, GPU_FMT_A8R8G8B8, GPU_POOL_SYSTEMMEM, &sys), GPU_OK);
        // The pixels are still zero here, which matches neither colour the test draws.
        if (!sys) return out;
        // Taken from the front buffer after the present, so the pixels returned are those that
        // were shown.
        EXPECT_EQ(d->GetFrontBufferData(0, sys), GPU_OK);
        GpuLockedBox box{};
        d->LockSurface(sys, nullptr, &box, GPU_LOCK_READONLY);
        // Copied row by row, because the surface's pitch may be wider than w * 4 bytes while the
        // result is tightly packed.
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(&out[y * w], (uint8_t *)box.bits + y * box.rowPitch, w * 4);
        d->UnlockSurface(sys);
        d->Release(sys);
        return out;
    }

    OsWindow *window = nullptr;
    GraphicsParams params;
};

TEST_F(GraphicsGlModeSwitch, SwitchFrom640x480To1280x720PresentsAtTheNewSize)
{
    // Draws and presents once at the old size, so that the reset has to replace sizes already in
    // use.
    DrawQuadAndReadBack(640, 480, 0xFF0000FFu);
    params.width = 1280;
    params.height = 720;
    ASSERT_EQ(Graphics_Reset(&params), 0);
    EXPECT_EQ(Graphics_GetWidth(), 1280u);
    EXPECT_EQ(Graphics_GetHeight(), 720u);
    GpuSurfaceDesc desc{};
    Graphics_GetDevice()->GetSurfaceDesc(Graphics_GetBackBuffer(), &desc);
    EXPECT_EQ(desc.width, 1280u);
    EXPECT_EQ(desc.height, 720u);

    std::vector<uint32_t> pixels = DrawQuadAndReadBack(1280, 720, 0xFF00FF00u);
    // Counts the bad pixels and checks the total once, instead of reporting up to 921600 separate
    // failures.
    size_t wrong = 0;
    for (uint32_t p : pixels) wrong += p != 0xFF00FF00u;
    EXPECT_EQ(wrong, 0u);
    int dw = 0, dh = 0;
    // Asks SDL itself, so the check does not rest on the size the graphics module reports.
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &dw, &dh);
    EXPECT_EQ(dw, 1280);
    EXPECT_EQ(dh, 720);
}

} // namespace

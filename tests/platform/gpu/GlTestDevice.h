// The OpenGL device the GL pixel tests draw on: windowed, square, with a
// depth-stencil buffer (headless under SDL's off-screen driver).
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <gtest/gtest.h>

// Creates the device and takes its back buffer; fails the test when SDL
// video gives no OpenGL.
inline void GlTestDevice_Create(uint32_t size, GpuDevice **dev, GpuSurface **backBuffer)
{
    *dev = GpuDevice_Create(GPU_BACKEND_GL);
    ASSERT_NE(*dev, nullptr) << "no OpenGL backend (SDL video)";
    GpuPresentParams p{};
    p.backBufferWidth = size;
    p.backBufferHeight = size;
    p.backBufferFormat = GPU_FMT_A8R8G8B8;
    p.backBufferCount = 1;
    p.windowed = 1;
    p.enableAutoDepthStencil = 1;
    p.autoDepthStencilFormat = GPU_FMT_D24S8;
    ASSERT_EQ((*dev)->CreateDevice(0, GPU_DEVTYPE_HAL, GPU_CREATE_HARDWARE_VP, &p), GPU_OK);
    ASSERT_EQ((*dev)->GetBackBuffer(0, 0, backBuffer), GPU_OK);
}

// Unlit, unculled, no depth test, stage 0 passing the diffuse colour and alpha.
inline void GlTestDevice_PlainStates(GpuDevice *dev)
{
    dev->SetRenderState(GPU_RS_LIGHTING, 0);
    dev->SetRenderState(GPU_RS_CULLMODE, GPU_CULL_NONE);
    dev->SetRenderState(GPU_RS_ZENABLE, 0);
    dev->SetTextureStageState(0, GPU_TSS_COLOROP, GPU_TOP_SELECTARG1);
    dev->SetTextureStageState(0, GPU_TSS_COLORARG1, GPU_TA_DIFFUSE);
    dev->SetTextureStageState(0, GPU_TSS_ALPHAOP, GPU_TOP_SELECTARG1);
    dev->SetTextureStageState(0, GPU_TSS_ALPHAARG1, GPU_TA_DIFFUSE);
}

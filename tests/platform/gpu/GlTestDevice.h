// The OpenGL device the GL pixel tests draw on: windowed, square, with a
// depth-stencil buffer (headless under SDL's off-screen driver).
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

// The back buffer's pixels, row by row, read through a system-memory copy.
inline std::vector<uint32_t> GlTestDevice_Read(GpuDevice *dev, GpuSurface *backBuffer, uint32_t size)
{
    GpuSurface *sys = nullptr;
    std::vector<uint32_t> out(size * size);
    EXPECT_EQ(dev->CreateOffscreenPlainSurface(size, size, GPU_FMT_A8R8G8B8, GPU_POOL_SYSTEMMEM, &sys), GPU_OK);
    EXPECT_EQ(dev->GetRenderTargetData(backBuffer, sys), GPU_OK);
    GpuLockedBox box{};
    EXPECT_EQ(dev->LockSurface(sys, nullptr, &box, GPU_LOCK_READONLY), GPU_OK);
    for (uint32_t y = 0; y < size; ++y) memcpy(&out[y * size], (uint8_t *)box.bits + y * box.rowPitch, size * 4);
    dev->UnlockSurface(sys);
    dev->Release(sys);
    return out;
}

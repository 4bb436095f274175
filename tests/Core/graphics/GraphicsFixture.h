// Starts the engine's graphics modules on the recording device.
#pragma once
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/ShaderManager.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "platform/gpu/null/GpuNull.h"
#include "platform/os/OsClock.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

class GraphicsFixture : public ::testing::Test {
protected:
    GpuDevice *gpu = nullptr;
    GpuNullConfig config{};
    GraphicsParams params{};

    // Called by tests that change the configuration before the device starts.
    virtual void Configure() {}

    void SetUp() override
    {
        TestEngine_Start();
        // A fake clock that never waits: tests move it on by hand.
        OsClock_SetFake(1, 1000000, 1000000);
        GpuNull_GetDefaultConfig(&config);
        Graphics_GetDefaults(&params);
        params.windowed = 1;
        params.windowedUsesSize = 1;
        params.useVertexShaders = 1;
        params.usePixelShaders = 1;
        Configure();
    }

    // Brings up render states, shaders, textures, the device and viewports.
    void Start()
    {
        RenderState_Init(nullptr);
        ASSERT_EQ(Shader_Init(nullptr), 0);
        ASSERT_EQ(ShaderManager_Init(nullptr), 0);
        ASSERT_EQ(Texture_Init(nullptr), 0);
        gpu = GpuNull_Create(&config);
        Graphics_UseDeviceObject(gpu);
        ASSERT_EQ(Graphics_CreateDirect3D(), 0);
        ASSERT_EQ(Graphics_Init(&params), 0);
        ASSERT_EQ(Viewport_Init(nullptr), 0);
        GpuNull_ClearLog(gpu);
    }

    void TearDown() override
    {
        TestEngine_Stop();
        OsClock_SetFake(0);
    }

    int Count(const char *prefix) { return GpuNull_Count(gpu, prefix); }
    int Has(const std::string &line)
    {
        for (auto &l : GpuNull_GetLog(gpu))
            if (l == line) return 1;
        return 0;
    }
    uint32_t DeviceRenderState(uint32_t state)
    {
        uint32_t v = 0;
        gpu->GetRenderState(state, &v);
        return v;
    }
    // Moves the fake clock past the frame pace so a present does not wait.
    void NextFrame() { OsClock_AdvanceFake(25000); }
};

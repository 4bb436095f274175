// The scene modules on the recording device.
#pragma once
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/TSshape.h"
#include "platform/gpu/null/GpuNull.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

// Brings up the engine and the scene modules in a fixed order for each test and leaves a recording
// device in gpu, whose log the helpers read. The modules for render states, shaders and textures
// start before the device exists; graphics then starts on that device with both shader kinds on,
// followed by viewport, camera, light, material and shape. The log is emptied as the last step of
// SetUp, so a test counts its own calls and none from the start-up.
class SceneFixture : public ::testing::Test {
protected:
    GpuDevice *gpu = nullptr;

    void SetUp() override
    {
        TestEngine_Start(64u << 20);
        RenderState_Init(nullptr);
        ASSERT_EQ(Shader_Init(nullptr), 0);
        ASSERT_EQ(Texture_Init(nullptr), 0);
        GpuNullConfig config;
        GpuNull_GetDefaultConfig(&config);
        gpu = GpuNull_Create(&config);
        Graphics_UseDeviceObject(gpu);
        ASSERT_EQ(Graphics_CreateDirect3D(), 0);
        GraphicsParams params;
        Graphics_GetDefaults(&params);
        params.windowed = 1;
        params.windowedUsesSize = 1;
        params.useVertexShaders = 1;
        params.usePixelShaders = 1;
        ASSERT_EQ(Graphics_Init(&params), 0);
        ASSERT_EQ(Viewport_Init(nullptr), 0);
        Viewport_SetRect(nullptr, 0, 0, 640, 480);
        ASSERT_NE(Camera_Init(nullptr), nullptr);
        ASSERT_EQ(Light_Init(nullptr), 0);
        PreProc_Init(nullptr);
        ASSERT_EQ(Material_Init(nullptr), 0);
        ASSERT_EQ(TSshape_Init(nullptr), 0);
        GpuNull_ClearLog(gpu);
    }

    void TearDown() override { TestEngine_Stop(); }

    // Takes the start of a log line, so a test can leave out arguments it does not care about; Has
    // wants the whole line.
    int Count(const char *prefix) { return GpuNull_Count(gpu, prefix); }
    int Has(const std::string &line)
    {
        for (auto &l : GpuNull_GetLog(gpu))
            if (l == line) return 1;
        return 0;
    }
    void Clear() { GpuNull_ClearLog(gpu); }
};

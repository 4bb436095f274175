// The generated match world on the headless OpenGL device: the data folder
// written, the engine's file, texture and scene modules started in the
// game's order, and a fixed camera high behind one goal looking at the pitch.
#pragma once
#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "Core/scene/FModel.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Timer.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tools/datagen/environ/EnvironGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

class EnvironmentGlFixture : public ::testing::Test {
protected:
    TestTempDir data;
    CameraRecord *camera = nullptr;

    // The camera: 100 m behind the pitch's -z side, 70 m up, looking down
    // towards the centre spot.
    static constexpr float CAMERA_Y = 70.0f, CAMERA_Z = -100.0f;

    void SetUp() override
    {
        for (const EnvironFile &f : EnvironGen_All())
            ASSERT_TRUE(TestWriteFile(data.File(f.path), f.data.data(), f.data.size()));
        File_SetDataFolder(data.path.c_str());
        TestEngine_Start(64u << 20);
        GlFixtureOptions o;
        o.palettes = true;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapper_Init(nullptr);
        BigFileWrapper_Init(nullptr);
        DDS_Parser_Init(nullptr);
        ASSERT_NE(Camera_Init(nullptr), nullptr);
        ASSERT_EQ(Light_Init(nullptr), 0);
        PreProc_Init(nullptr);
        ASSERT_EQ(Material_Init(nullptr), 0);
        ASSERT_EQ(TSshape_Init(nullptr), 0);
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        ASSERT_EQ(FModel_Init(nullptr), 0);
        INIFile_Init(nullptr);
        // The world-space line blitter draws the pitch markings.
        Blitter3DParams bp;
        Blitter3D_GetDefaults(&bp);
        ASSERT_EQ(Blitter3D_Init(&bp), 0);
        camera = Camera_Create();
        Vector4 pos{0, CAMERA_Y, CAMERA_Z, 1}, dir{0, -0.75f, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_SetLens(camera, 1.0f, 0.5f, 800.0f);
    }
    void TearDown() override
    {
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }

    // The back-buffer pixel (row 0 at the top) of a world point through the
    // fixture's camera; the camera works in a 640 x 480 layout.
    void Project(float x, float y, float z, int *px, int *py)
    {
        Camera_Select(camera);
        Vector4 out{}, point{x, y, z, 1};
        Camera_ProjectToScreen(camera, &out, &point);
        *px = (int)(out.x * (float)GlFixture_Width() / 640.0f);
        *py = (int)(out.y * (float)GlFixture_Height() / 480.0f);
    }
};

inline bool EnvironmentGl_Greenish(uint32_t rgb)
{
    const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return g > r + 20 && g > b + 20;
}

inline int EnvironmentGl_Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

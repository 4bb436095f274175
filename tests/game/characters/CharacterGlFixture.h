// Characters drawn on the OpenGL device, headless: a temporary data folder
// with the default data's shaders and toon ramps (the test writes its
// fixture archives beside them), the engine bottom, the GL device with
// shaders and palettes, the scene and model modules and the body loader, and
// a camera. Frames are read back for pixel checks and kept as bitmaps under
// "test-output/" in the build tree for a person to look at.
#pragma once
#include "game/characters/BodyLoad.h"
#include "game/characters/Man.h"
#include "game/characters/Morph.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/System.h"
#include "game/common/FileWrapper.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "tools/common/BigWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class CharacterGlFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kSky = 0x3050A0u;
    TestTempDir data;
    CameraRecord *camera = nullptr;

    void Write(const std::string &path, const std::vector<BigWriterEntry> &entries)
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(data.File(path), image.data(), image.size()));
    }

    // Everything up to the open body archive with its shared objects, skins
    // and body types; the archives must be written first.
    void StartGl(uint32_t width, uint32_t height)
    {
        namespace fs = std::filesystem;
        for (const char *folder : {"shaders", "toon"})
            fs::copy(TestPaths_BuildFile(std::string("bin/data/") + folder), data.File(folder),
                     fs::copy_options::recursive);
        TestEngine_Start(64u << 20);
        File_SetDataFolder(data.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        FileWrapper_Init(nullptr);
        GlFixtureOptions o;
        o.width = width;
        o.height = height;
        o.shaders = true;
        o.palettes = true;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        DDS_Parser_Init(nullptr);
        ASSERT_NE(Camera_Init(nullptr), nullptr);
        ASSERT_EQ(Light_Init(nullptr), 0);
        PreProc_Init(nullptr);
        ASSERT_EQ(Material_Init(nullptr), 0);
        ASSERT_EQ(TSshape_Init(nullptr), 0);
        ASSERT_EQ(Smodel_Init(nullptr), 0);
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        ASSERT_EQ(Skin_LoadToonResources(), 1);
        ASSERT_EQ(Morph_AllocWork(), 0);
        BodyLoad_Init();
    }
    void OpenBodies()
    {
        ASSERT_EQ(BodyLoad_OpenArchive(), 0);
        BodyLoad_LoadShared();
        for (int s = 0; s < 15; ++s) BodyLoad_LoadSkinTextures(s, 1);
        for (int t = 0; t < 6; ++t) BodyLoad_LoadBodyType(t);
    }
    void StopGl()
    {
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        Morph_FreeWork();
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
    void Look(Vector4 position, Vector4 direction, float fov = 0.9f)
    {
        if (!camera) camera = Camera_Create();
        Vector4 up{0, 1, 0, 0};
        Camera_SetView(camera, &position, &direction, &up);
        Camera_SetLens(camera, fov, 0.1f, 200.0f);
    }

    // The man's bind pose in metres, moved x metres sideways.
    static void PlaceBindPose(Man *man, float x)
    {
        SmodelRecord *body = (SmodelRecord *)man->bodies[0];
        Matrix world;
        memset(&world, 0, sizeof world);
        world.m[0] = world.m[5] = world.m[10] = 0.01f;
        world.m[12] = x;
        world.m[15] = 1;
        Smodel_SetMatrix(body, &world);
        SkeletonRecord *k = Smodel_GetSkeleton(body);
        std::vector<Matrix> locals(Skeleton_GetBoneCount(k));
        Skeleton_GetBindLocalMatrices(k, locals.data());
        Skeleton_SetLocalMatrices(k, locals.data());
    }
    // A frame cleared to the sky with depth, no culling, the camera and one
    // white light along +z; EndFrame keeps it as test-output/<file>.
    void BeginFrame(uint32_t ambient = 0)
    {
        Graphics_BeginScene();
        Viewport_ClearAll(0xFF000000u | kSky);
        RenderState_SetZEnable(1);
        RenderState_SetZWriteEnable(1);
        RenderState_SetCullMode(GPU_CULL_NONE);
        Camera_Select(camera);
        Light_ClearAll();
        Light_SetAmbient(ambient);
        Vector4 forward{0, 0, 1, 0};
        Light_Add(Light_CreateDirectional(&forward, 0xFFFFFFFFu));
    }
    void EndFrame(const char *file)
    {
        Graphics_EndScene();
        EXPECT_TRUE(GlFixture_SaveBitmap(TestPaths_BuildFile(std::string("test-output/") + file)));
    }
    uint32_t PixelAt(float x, float y, float z)
    {
        Vector4 p{x, y, z, 1}, out;
        Camera_ProjectToScreen(camera, &out, &p);
        const int sx = (int)(out.x * (float)GlFixture_Width() / 640.0f);
        const int sy = (int)(out.y * (float)GlFixture_Height() / 480.0f);
        EXPECT_TRUE(sx >= 0 && sx < (int)GlFixture_Width() && sy >= 0 && sy < (int)GlFixture_Height());
        return GlFixture_Pixel(sx, sy);
    }
};

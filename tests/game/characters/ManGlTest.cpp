// One Man built from fixture body and head archives and drawn on the
// OpenGL device, headless: body, head and arms land where the skeleton puts
// them. The frame is kept as "test-output/ManBody.bmp" in the build tree
// for a person to look at.
#include "game/characters/BodyLoad.h"
#include "game/characters/ColourReduce.h"
#include "game/characters/HeadLoad.h"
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
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/common/FileWrapper.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "tools/character/CharacterWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr uint32_t kSky = 0x3050A0u;

class ManGl : public ::testing::Test {
protected:
    TestTempDir data;
    CameraRecord *camera = nullptr;
    void *headShape = nullptr;

    void Write(const std::string &path, const std::vector<BigWriterEntry> &entries)
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(data.File(path), image.data(), image.size()));
    }
    void SetUp() override
    {
        // The toon shaders and ramps of the default data beside the fixtures.
        namespace fs = std::filesystem;
        for (const char *folder : {"shaders", "toon"})
            fs::copy(TestPaths_BuildFile(std::string("bin/data/") + folder), data.File(folder),
                     fs::copy_options::recursive);
        Write("players/body/body44.b64", CharWriter_BodyArchive());
        Write("players/head/gen/gen.b64", CharWriter_HeadArchive());
        Write("players/head/gen/gen_skin.b2k", CharWriter_FaceSkinArchive());
        Write("players/head/gen/gen_hair.b2k", CharWriter_HairArchive());
        TestEngine_Start(64u << 20);
        File_SetDataFolder(data.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        FileWrapper_Init(nullptr);
        GlFixtureOptions o;
        o.width = 160;
        o.height = 200;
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
        HeadLoad_Init();
        BodyLoad_Init();
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        Man_Load(&p);
        ASSERT_EQ(HeadLoad_OpenArchive(), 0);
        ASSERT_EQ(BodyLoad_OpenArchive(), 0);
        BodyLoad_LoadShared();
        HeadLoad_LoadGenericParts();
        for (int s = 0; s < 15; ++s) BodyLoad_LoadSkinTextures(s, 1);
        for (int t = 0; t < 6; ++t) BodyLoad_LoadBodyType(t);
        camera = Camera_Create();
        Vector4 pos{0, 1, -4, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_SetLens(camera, 0.9f, 0.1f, 100.0f);
    }
    void TearDown() override
    {
        Man_UnLoad();
        HeadLoad_FreeMatchHeads();
        HeadLoad_CloseArchive();
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        Heap_FreeIfNotNull(headShape);
        Morph_FreeWork();
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
    // The man's bind pose drawn in metres from the front.
    void Draw(Man *man, const char *file)
    {
        SmodelRecord *body = (SmodelRecord *)man->bodies[0];
        ASSERT_NE(body, nullptr);
        Matrix world;
        memset(&world, 0, sizeof world);
        world.m[0] = world.m[5] = world.m[10] = 0.01f;
        world.m[15] = 1;
        Smodel_SetMatrix(body, &world);
        SkeletonRecord *k = Smodel_GetSkeleton(body);
        std::vector<Matrix> locals(Skeleton_GetBoneCount(k));
        Skeleton_GetBindLocalMatrices(k, locals.data());
        Skeleton_SetLocalMatrices(k, locals.data());
        Graphics_BeginScene();
        Viewport_ClearAll(0xFF000000u | kSky);
        RenderState_SetZEnable(1);
        RenderState_SetZWriteEnable(1);
        RenderState_SetCullMode(GPU_CULL_NONE);
        Camera_Select(camera);
        Light_ClearAll();
        Light_SetAmbient(0);
        Vector4 forward{0, 0, 1, 0};
        Light_Add(Light_CreateDirectional(&forward, 0xFFFFFFFFu));
        Smodel_Draw(body, 1);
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

TEST_F(ManGl, OneManIsDrawnWithBodyHeadAndSkin)
{
    ManDesc d;
    Man_InitDesc(&d);
    d.height = 1.85f;
    ManAppearance look{};
    headShape = HeadLoad_CopyBaseShape();
    look.headShape = headShape;
    look.skinIndex = 1;
    look.earTexture = HeadLoad_GetPart(0, 1);
    look.faceTexture = HeadLoad_GetPart(0, 13); // a pale face for contrast
    look.headScale = 2.0f;
    ManBlend_ClearFace(&look.faceSetting);
    Man *man = Man_Create(&d, &look);
    ASSERT_NE(man, nullptr);
    SmodelRecord *body = (SmodelRecord *)man->bodies[0];
    ASSERT_NE(body, nullptr);
    // Centimetres to metres; the bind pose.
    Matrix world;
    memset(&world, 0, sizeof world);
    world.m[0] = world.m[5] = world.m[10] = 0.01f;
    world.m[15] = 1;
    Smodel_SetMatrix(body, &world);
    SkeletonRecord *k = Smodel_GetSkeleton(body);
    std::vector<Matrix> locals(Skeleton_GetBoneCount(k));
    Skeleton_GetBindLocalMatrices(k, locals.data());
    Skeleton_SetLocalMatrices(k, locals.data());

    Graphics_BeginScene();
    Viewport_ClearAll(0xFF000000u | kSky);
    RenderState_SetZEnable(1);
    RenderState_SetZWriteEnable(1);
    RenderState_SetCullMode(GPU_CULL_NONE);
    Camera_Select(camera);
    Light_ClearAll();
    Light_SetAmbient(0);
    Vector4 forward{0, 0, 1, 0};
    Light_Add(Light_CreateDirectional(&forward, 0xFFFFFFFFu));
    Smodel_Draw(body, 1);
    Graphics_EndScene();
    EXPECT_TRUE(GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/ManBody.bmp")));

    const uint32_t chest = PixelAt(0, 1.25f, -0.2f), head = PixelAt(0, 1.74f, -0.15f);
    const uint32_t arm = PixelAt(0.2f, 1.3f, -0.1f), beside = PixelAt(0.6f, 1.25f, 0);
    EXPECT_NE(chest, kSky);
    EXPECT_NE(head, kSky);
    EXPECT_NE(arm, kSky);
    EXPECT_EQ(beside, kSky);
    // The arm wears the dark skin's texture, the face the pale ear picture.
    EXPECT_LT(arm >> 16 & 0xFF, head >> 16 & 0xFF);
    Man_Destroy(man);
}

TEST_F(ManGl, AManWearsHisBuiltFaceAndHair)
{
    // A custom player's key is found without a database: his head is built
    // from the default appearance (skin 0, hair style 0).
    int32_t keys[1 + HEADLOAD_TEAM_HEADS];
    for (int32_t &k : keys) k = -1;
    keys[1] = -2;
    TeamHeads team{};
    ASSERT_EQ(ColourReduce_Begin(), 0);
    HeadLoad_BuildTeamHeads(&team, keys, 0);
    ColourReduce_End();
    const ManAppearance &look = team.heads[0];
    ASSERT_NE(look.faceTexture, nullptr);
    ASSERT_NE(look.hairModel, nullptr);
    ManDesc d;
    Man_InitDesc(&d);
    d.height = 1.85f;
    Man *man = Man_Create(&d, &look);
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(Smodel_GetSkin((SmodelRecord *)man->bodies[0], 2), Smodel_GetSkin((SmodelRecord *)look.hairModel, 0));
    Draw(man, "ManBuiltHead.bmp");
    EXPECT_NE(PixelAt(0, 1.74f, -0.15f), kSky);
    Man_Destroy(man);
}

} // namespace

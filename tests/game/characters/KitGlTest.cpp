// Two Men in their teams' kits drawn on the OpenGL device, headless: the
// recoloured palette entries reach the screen through the palette refresh,
// so a home man's shorts and socks show his club's colours and an away
// man's his. The frame is kept as "test-output/KitMen.bmp" in the build
// tree for a person to look at.
#include "game/characters/BodyLoad.h"
#include "game/characters/Kit.h"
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
#include "tools/character/KitWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

constexpr uint32_t kSky = 0x3050A0u;
constexpr int kHome = 11, kAway = 22;

class KitGl : public ::testing::Test {
protected:
    TestTempDir data;
    CameraRecord *camera = nullptr;

    void Write(const std::string &path, const std::vector<BigWriterEntry> &entries)
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(data.File(path), image.data(), image.size()));
    }
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char *folder : {"shaders", "toon"})
            fs::copy(TestPaths_BuildFile(std::string("bin/data/") + folder), data.File(folder),
                     fs::copy_options::recursive);
        Write("players/body/body44.b64", KitWriter_BodyArchive());
        // Flat patterns: every pixel is palette entry 0, the first club colour.
        std::vector<BigWriterEntry> kits = KitWriter_KitArchive(2, 2);
        const std::vector<uint8_t> flat = CharWriter_FlatPicture(16, 16, KITWRITER_SHADES[0]);
        for (BigWriterEntry &e : kits) e.data.assign(flat.begin(), flat.end());
        Write("kits/kits.big", kits);
        KitWriterRecord home, away;
        home.teamId = kHome;
        home.strips[0].shorts[0] = 2; // red
        home.strips[0].socks[0] = 3;  // green
        away.teamId = kAway;
        away.strips[0].shorts[0] = 0; // blue
        away.strips[0].socks[0] = 24; // yellow
        const std::vector<uint8_t> table = KitWriter_Table({home, away});
        ASSERT_TRUE(TestWriteFile(data.File("worlddat/KITS.DAT"), table.data(), table.size()));

        TestEngine_Start(64u << 20);
        File_SetDataFolder(data.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        FileWrapper_Init(nullptr);
        GlFixtureOptions o;
        o.width = 200;
        o.height = 160;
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
        Kit_Init();
        ASSERT_EQ(BodyLoad_OpenArchive(), 0);
        BodyLoad_LoadShared();
        for (int s = 0; s < 15; ++s) BodyLoad_LoadSkinTextures(s, 1);
        for (int t = 0; t < 6; ++t) BodyLoad_LoadBodyType(t);
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        p.homeTeamId = kHome;
        p.awayTeamId = kAway;
        p.homeStrip = p.awayStrip = 0;
        Man_Load(&p);
        camera = Camera_Create();
        Vector4 pos{0, 0.7f, -3, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_SetLens(camera, 0.9f, 0.1f, 100.0f);
    }
    void TearDown() override
    {
        Man_UnLoad();
        Kit_Shutdown();
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        Morph_FreeWork();
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
    // The man's bind pose in metres, moved x metres sideways.
    static void Place(Man *man, float x)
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
    uint32_t PixelAt(float x, float y, float z)
    {
        Vector4 p{x, y, z, 1}, out;
        Camera_ProjectToScreen(camera, &out, &p);
        const int sx = (int)(out.x * (float)GlFixture_Width() / 640.0f);
        const int sy = (int)(out.y * (float)GlFixture_Height() / 480.0f);
        EXPECT_TRUE(sx >= 0 && sx < (int)GlFixture_Width() && sy >= 0 && sy < (int)GlFixture_Height());
        return GlFixture_Pixel(sx, sy);
    }
    static int Red(uint32_t c) { return (int)(c >> 16 & 0xff); }
    static int Green(uint32_t c) { return (int)(c >> 8 & 0xff); }
    static int Blue(uint32_t c) { return (int)(c & 0xff); }
};

TEST_F(KitGl, MenShowTheirClubsColoursOnShortsAndSocks)
{
    Man *men[2] = {};
    for (int side = 0; side < 2; ++side) {
        ManDesc d;
        Man_InitDesc(&d);
        d.kind = side * 2;
        d.height = 1.85f;
        ManAppearance look{};
        look.homeBoots = look.awayBoots = 10;
        men[side] = Man_Create(&d, &look);
        ASSERT_NE(men[side], nullptr);
        Place(men[side], side ? 0.5f : -0.5f);
    }
    Graphics_BeginScene();
    Viewport_ClearAll(0xFF000000u | kSky);
    RenderState_SetZEnable(1);
    RenderState_SetZWriteEnable(1);
    RenderState_SetCullMode(GPU_CULL_NONE);
    Camera_Select(camera);
    Light_ClearAll();
    Light_SetAmbient(0xFF808080u);
    Vector4 forward{0, 0, 1, 0};
    Light_Add(Light_CreateDirectional(&forward, 0xFFFFFFFFu));
    for (Man *m : men) Smodel_Draw((SmodelRecord *)m->bodies[0], 1);
    Graphics_EndScene();
    EXPECT_TRUE(GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/KitMen.bmp")));

    // Thigh and calf heights of the bind pose (hips near 1 m), in front.
    const float thigh[3] = {0.1f, 0.75f, -0.15f}, calf[3] = {0.1f, 0.35f, -0.15f};
    for (int side = 0; side < 2; ++side) {
        const float x = side ? 0.5f : -0.5f;
        const uint32_t shorts = PixelAt(x + thigh[0], thigh[1], thigh[2]);
        const uint32_t socks = PixelAt(x + calf[0], calf[1], calf[2]);
        if (side == 0) {
            EXPECT_GT(Red(shorts), Green(shorts) + 40) << std::hex << shorts;
            EXPECT_GT(Red(shorts), Blue(shorts) + 40) << std::hex << shorts;
            EXPECT_GT(Green(socks), Red(socks) + 40) << std::hex << socks;
            EXPECT_GT(Green(socks), Blue(socks) + 40) << std::hex << socks;
        } else {
            EXPECT_GT(Blue(shorts), Red(shorts) + 40) << std::hex << shorts;
            EXPECT_GT(Blue(shorts), Green(shorts) + 40) << std::hex << shorts;
            EXPECT_GT(Red(socks), Blue(socks) + 40) << std::hex << socks;
            EXPECT_GT(Green(socks), Blue(socks) + 40) << std::hex << socks;
        }
    }
    for (Man *m : men) Man_Destroy(m);
}

} // namespace

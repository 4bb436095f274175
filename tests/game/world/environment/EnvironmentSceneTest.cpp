// The match environment over the generated world on the recording device:
// the three passes draw in their order and a module switched off draws
// nothing of its own.
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/environment/Stadium.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/scene/TSshape.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "Core/text/Font.h"
#include "game/common/FileTable.h"
#include "game/common/RenderTarget.h"
#include "game/world/camera/View.h"
#include "tests/game/world/environment/EnvironmentFixture.h"
#include "tools/datagen/environ/EnvironGen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class EnvironmentSceneTest : public EnvironmentFixture {
protected:
    CameraRecord *camera = nullptr;

    void SetUp() override
    {
        EnvironmentFixture::SetUp();
        WriteWorld();
        FontParams fp;
        Font_GetDefaults(&fp);
        ASSERT_EQ(Font_Init(&fp), 0);
        ASSERT_NE(RenderTarget_Create(), nullptr);
        LightingSetupParams lp = {32, 512};
        LightingSetup_Startup(&lp);
        camera = Camera_Create();
        Vector4 pos{0, 70, -100, 1}, dir{0, -0.75f, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_SetLens(camera, 1.0f, 0.5f, 800.0f);
        Camera_Select(camera);
        View_SetCamera(0);
    }
    void TearDown() override
    {
        if (Environment_IsBuilt()) Environment_DeInit();
        LightingSetup_Shutdown();
        EnvironmentFixture::TearDown();
    }

    std::vector<std::string> Pass(int (*pass)())
    {
        Clear();
        pass();
        return GpuNull_GetLog(gpu);
    }
    static int Draws(const std::vector<std::string> &log)
    {
        return (int)std::count_if(log.begin(), log.end(), [](const std::string &l) { return l.rfind("Draw", 0) == 0; });
    }
    static int IndexOf(const std::vector<std::string> &log, const std::string &prefix, int from = 0)
    {
        for (int i = from; i < (int)log.size(); i++)
            if (log[(size_t)i].rfind(prefix, 0) == 0) return i;
        return -1;
    }
    struct Frame {
        std::vector<std::string> opaque, men, transparent;
    };
    Frame DrawFrame()
    {
        Frame f;
        f.opaque = Pass(Environment_RenderOpaque);
        f.men = Pass(Environment_RenderMen);
        f.transparent = Pass(Environment_RenderTransparent);
        return f;
    }
};

TEST_F(EnvironmentSceneTest, ThreePassesDrawTheSceneInTheirOrder)
{
    EnvironmentParams p;
    Environment_GetDefaultParams(&p);
    ASSERT_EQ(Environment_Init(&p), 0);
    EXPECT_EQ(Environment_GetConditionStatus(), 0);
    // The stadium collision gets the generated stadium's boxes.
    EXPECT_GT(Stadium_GetCollisionModelCount(), 0);
    Environment_Update();
    Frame f = DrawFrame();
    EXPECT_GT(Draws(f.opaque), 0);
    EXPECT_EQ(Draws(f.men), 0); // the men come with their renderer
    EXPECT_GT(Draws(f.transparent), 0);
    // The grass's opaque base comes first, with the z comparison "always"
    // (put back before the pass ends), marking the stencil; then the sky,
    // only where the base left the stencil unmarked; then the mark is
    // cleared.
    int always = IndexOf(f.opaque, "SetRenderState 23 8");
    ASSERT_GE(always, 0);
    EXPECT_GT(IndexOf(f.opaque, "Draw"), always);
    const int base = IndexOf(f.opaque, "Draw", always);
    ASSERT_GT(base, always);
    const int marked = IndexOf(f.opaque, "SetRenderState 55 3"); // stencil pass: replace
    EXPECT_GE(marked, 0);
    EXPECT_LT(marked, base);
    const int unmarkedOnly = IndexOf(f.opaque, "SetRenderState 56 6", base); // stencil: not equal
    ASSERT_GT(unmarkedOnly, base);
    const int sky = IndexOf(f.opaque, "Draw", unmarkedOnly);
    ASSERT_GT(sky, unmarkedOnly);
    EXPECT_GT(IndexOf(f.opaque, "Clear 0 4 ", sky), sky);
    EXPECT_GT(IndexOf(f.opaque, "SetRenderState 23 ", always + 1), always);
    // With the sky switched off, no stencil is marked.
    Environment_SetSkyOn(0);
    Frame noSky = DrawFrame();
    EXPECT_LT(IndexOf(noSky.opaque, "SetRenderState 55 3"), 0);
    EXPECT_LT(IndexOf(noSky.opaque, "Clear"), 0);
    Environment_SetSkyOn(1);
    // The men pass turns the alpha test on.
    EXPECT_GE(IndexOf(f.men, "SetRenderState 15 1"), 0);
}

TEST_F(EnvironmentSceneTest, SwitchedOffModulesDrawNothingOfTheirs)
{
    EnvironmentParams p;
    Environment_GetDefaultParams(&p);
    ASSERT_EQ(Environment_Init(&p), 0);
    Environment_Update();
    Frame all = DrawFrame();

    Environment_SetScoreboardOn(0);
    Frame noScoreboard = DrawFrame();
    EXPECT_LT(Draws(noScoreboard.transparent), Draws(all.transparent));

    Environment_SetStadiumOn(0);
    Frame noStadium = DrawFrame();
    EXPECT_LT(Draws(noStadium.opaque), Draws(all.opaque));
    EXPECT_LT(Draws(noStadium.transparent), Draws(noScoreboard.transparent));
    // The teardown frees only what is switched on: the stadium goes back on
    // so that it is unloaded.
    Environment_SetStadiumOn(1);
}

TEST_F(EnvironmentSceneTest, TheGeneratedStadiumGivesTheLightPickItsShadow)
{
    EnvironmentParams p;
    Environment_GetDefaultParams(&p);
    ASSERT_EQ(Environment_Init(&p), 0);
    StadiumShadowMap map{};
    ASSERT_EQ(Stadium_GetShadow(&map), 1);
    // Somewhere over the shadow layer the men are darkened; the pick never
    // leaves 0..1.
    float darkest = 1.0f;
    for (float x = -60; x <= 60; x += 4)
        for (float z = -45; z <= 45; z += 4) {
            Vector4 at = {x, 0, z, 1};
            float light = Environment_LightObject(&at);
            EXPECT_GE(light, 0.0f);
            EXPECT_LE(light, 1.0f);
            darkest = std::min(darkest, light);
        }
    EXPECT_LT(darkest, 1.0f);

    p.stadiumShadowOn = 0;
    Environment_DeInit();
    ASSERT_EQ(Environment_Init(&p), 0);
    Vector4 centre = {0, 0, 0, 1};
    EXPECT_EQ(Environment_LightObject(&centre), 1.0f);
}

// Every stadium pack of every condition in a generated condition archive,
// with its model scrambled in place.
std::vector<uint8_t> ArchiveWithDamagedStadiums()
{
    std::vector<uint8_t> archive = EnvironGen_ConditionArchive();
    const uint32_t size = (uint32_t)archive.size();
    for (uint32_t i = 0; i < BigFile_MemGetCount(archive.data(), size); i++) {
        uint8_t *pack = (uint8_t *)BigFile_MemGetData(archive.data(), size, (int32_t)i);
        const uint32_t packSize = BigFile_MemGetSize(archive.data(), size, (int32_t)i);
        uint8_t *stadium = pack ? (uint8_t *)BigFile_MemGetData(pack, packSize, 0) : nullptr;
        const uint32_t stadiumSize = pack ? BigFile_MemGetSize(pack, packSize, 0) : 0;
        StadiumPackEntries e;
        if (!stadium || Stadium_WalkPack(stadium, stadiumSize, &e) != 0 || !e.model) continue;
        uint8_t *model = const_cast<uint8_t *>(e.model);
        for (uint32_t b = 16; b < e.modelSize; b += 7) model[b] ^= 0x5A;
    }
    return archive;
}

// A damaged stadium pack: the match is built without the stadium, says so
// once naming the archive, and its unload balances.
TEST_F(EnvironmentSceneTest, DamagedStadiumIsLeftOutWithOneReportNamingTheArchive)
{
    TestTempDir logDir;
    FileParams fp;
    File_GetDefaults(&fp);
    std::snprintf(fp.root2Folder, sizeof(fp.root2Folder), "%s", logDir.path.c_str());
    File_Init(&fp);
    FileLog_Init(nullptr);
    EnvironmentParams p;
    Environment_GetDefaultParams(&p);
    const char *name = FileTable_GetName(Environment_GetArchiveFileId(p.stadium));
    ASSERT_NE(name, nullptr);
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<uint8_t> archive = ArchiveWithDamagedStadiums();
    ASSERT_TRUE(TestWriteFile(data.File(path), archive.data(), archive.size()));

    const uint32_t textures = Texture_GetPoolStats()->usedCount, meshes = TSshape_GetPoolStats()->used;
    ASSERT_EQ(Environment_Init(&p), 0);
    EXPECT_FALSE(Stadium_IsLoaded());
    EXPECT_EQ(Stadium_GetGroupCount(0) + Stadium_GetGroupCount(1) + Stadium_GetGroupCount(2), 0);
    DrawFrame(); // the rest of the scene still draws
    Environment_DeInit();
    EXPECT_EQ(Texture_GetPoolStats()->usedCount, textures);
    EXPECT_EQ(TSshape_GetPoolStats()->used, meshes);

    const std::string log = TestReadFile(logDir.File("error.txt"));
    const std::string report = std::string("Environment: \"") + name + "\": the stadium pack is damaged";
    const size_t at = log.find(report);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("Environment:", at + 1), std::string::npos) << log;
}

} // namespace

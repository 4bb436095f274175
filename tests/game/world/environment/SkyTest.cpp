// The sky: which image the conditions load, the dome drawn around the
// camera without depth writes, and an archive missing what it needs.
#include "game/world/environment/Sky.h"

#include "game/common/MemCheck.h"
#include "tests/game/world/environment/EnvironmentFixture.h"

#include <string>
#include <vector>

namespace {

// Loads the sky from generated archives and checks which image the conditions pick, how the dome
// is textured and drawn, and what a failed load leaves behind. Each test runs with its own
// selected camera, whose position and clip distances the drawing test later compares against.
// Tests that load a sky write the world's files first, since Sky_Init reads its archive from
// there. TearDown releases the sky before the camera and the base fixture, so a test may end with
// the sky still loaded.
class SkyTest : public EnvironmentFixture {
protected:
    CameraRecord *camera = nullptr;

    void SetUp() override
    {
        EnvironmentFixture::SetUp();
        camera = Camera_Create();
        Vector4 pos{5, 12, -30, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_SetLens(camera, 1.0f, 0.5f, 400.0f);
        Camera_Select(camera);
    }
    void TearDown() override
    {
        Sky_DeInit();
        Camera_Destroy(camera);
        EnvironmentFixture::TearDown();
    }
};

TEST_F(SkyTest, TheConditionsChooseTheImageEntry)
{
    // Below stadium 10 these cases follow 1 + weather + 3 * timeOfDay: weather 2 at time 1 gives 1
    // + 2 + 3 = 6. Stadium 10 gives entry 7 whatever the other two are.
    struct Case {
        SkyParams p;
        int entry;
    } cases[] = {{{0, 0, 0}, 1}, {{1, 0, 3}, 2}, {{2, 0, 0}, 3}, {{0, 1, 0}, 4},
                 {{1, 1, 9}, 5}, {{2, 1, 0}, 6}, {{2, 1, 10}, 7}, {{0, 0, 10}, 7}};
    for (const Case &c : cases)
        EXPECT_EQ(Sky_GetImageEntry(&c.p), c.entry) << c.p.weather << " " << c.p.timeOfDay << " " << c.p.stadium;
    EXPECT_EQ(Sky_GetImageEntry(nullptr), 1); // the defaults: fine, day, stadium 21
}

TEST_F(SkyTest, TheDomeWearsTheConditionsImageOnEveryMaterial)
{
    WriteWorld();
    const SkyParams night{2, 1, 4};
    ASSERT_EQ(Sky_Init(&night), SKY_OK);
    ASSERT_EQ(Sky_IsLoaded(), 1);
    TextureRecord *sky = Sky_GetTexture();
    ASSERT_NE(sky, nullptr);
    char name[17];
    ASSERT_EQ(Texture_GetName(sky, name), 1);
    EXPECT_STREQ(name, "SKYTEX");
    EXPECT_EQ(Texture_Find("SKYTEX"), sky);
    int meshes = 0;
    for (ModelNode *n = NodeModel_GetRootNode(Sky_GetModel()); n; n = NodeModel_GetNextNode(n))
        for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m), ++meshes) {
            TSshape *shape = NodeModel_GetMeshShape(m);
            for (uint32_t i = 0; i < TSshape_GetMaterialCount(shape); ++i)
                EXPECT_EQ(TSshape_GetMaterialTexture(shape, i, 0), sky);
            EXPECT_EQ(NodeModel_GetMeshClipMode(m), 1u);
            EXPECT_EQ(NodeModel_GetMeshLighting(m), 0u);
        }
    // A model without meshes would skip every check in the loop, so the count must show that some
    // ran.
    EXPECT_GT(meshes, 0);
    EXPECT_EQ(Sky_DeInit(), 0);
    EXPECT_EQ(Sky_IsLoaded(), 0);
    EXPECT_EQ(Texture_Find("SKYTEX"), nullptr);
}

TEST_F(SkyTest, TheSkyIsDrawnAroundTheCameraAndPutsBackItsClipDistancesAndDepthWrites)
{
    WriteWorld();
    ASSERT_EQ(Sky_Init(nullptr), SKY_OK);
    // Switched on beforehand, so that both the change for the dome and the restoring afterwards
    // can be seen.
    RenderState_SetZWriteEnable(1);
    Clear();
    EXPECT_EQ(Sky_Render(), 0);
    // A copy taken now keeps the state changes made by the checks below out of the examined log.
    const std::vector<std::string> log = GpuNull_GetLog(gpu);
    int draws = 0;
    for (const std::string &l : log) draws += l.rfind("Draw", 0) == 0;
    EXPECT_GT(draws, 0);
    // The dome sits on the camera.
    const Matrix *world = NodeModel_GetNodeWorldMatrix(NodeModel_GetRootNode(Sky_GetModel()));
    // Elements 12 to 14 hold the translation, which must equal the camera position from SetUp.
    EXPECT_FLOAT_EQ(world->m[12], 5.0f);
    EXPECT_FLOAT_EQ(world->m[13], 12.0f);
    EXPECT_FLOAT_EQ(world->m[14], -30.0f);
    float nearClip = 0, farClip = 0;
    Camera_GetClip(camera, &nearClip, &farClip);
    EXPECT_FLOAT_EQ(nearClip, 0.5f);
    EXPECT_FLOAT_EQ(farClip, 400.0f);
    // The setter returns the previous value, so 1 means Sky_Render had already put depth writes
    // back.
    EXPECT_EQ(RenderState_SetZWriteEnable(1), 1u);
    // Depth writes were off while the dome was drawn.
    int zWrite = -1;
    // Keeps the last depth write setting logged before the first draw; with none logged, zWrite
    // stays -1 and the check fails.
    for (const std::string &l : log) {
        if (l == "SetRenderState 14 0") zWrite = 0;
        if (l == "SetRenderState 14 1") zWrite = 1;
        if (l.rfind("Draw", 0) == 0) break;
    }
    EXPECT_EQ(zWrite, 0);
}

TEST_F(SkyTest, AnArchiveWithoutTheModelOrTheImageLeavesTheSkyOutWithNothingHeld)
{
    struct Case {
        const char *name;
        std::vector<BigWriterEntry> entries;
        SkyParams p;
    } cases[] = {
        {"no model", {{"notablob.dat", "junk"}, {"sky1.dds", "junk"}}, {0, 0, 0}},
        {"too few entries", {{"skydome.blb", "x"}}, {0, 0, 0}},
        {"empty", {}, {0, 0, 0}},
    };
    MemCheck_SetEnabled(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = BigWriter_Build(c.entries, 16);
        WriteWorld({{"environ/skies.big", image}});
        EXPECT_EQ(Sky_Init(&c.p), SKY_NOT_LOADED);
        EXPECT_EQ(Sky_IsLoaded(), 0);
        // Zero means that the failed load gave back every block it took.
        EXPECT_EQ(MemCheck_GetBlocksDelta(MemCheck_FindSection("Sky_Init")), 0);
        EXPECT_EQ(Sky_Render(), 0);
    }
    // No archive at all.
    std::remove(data.File("environ/skies.big").c_str());
    EXPECT_EQ(Sky_Init(nullptr), SKY_NOT_LOADED);
    EXPECT_EQ(MemCheck_GetBlocksDelta(MemCheck_FindSection("Sky_Init")), 0);
    MemCheck_SetEnabled(0);
}

} // namespace

// One Man built from fixture body and head archives and drawn on the
// OpenGL device, headless: body, head and arms land where the skeleton puts
// them. The frame is kept as "test-output/ManBody.bmp" in the build tree
// for a person to look at.
#include "game/characters/ColourReduce.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/ManSkeleton.h"
#include "Core/system/Heap.h"
#include "game/data/MatchInfo.h"
#include "game/characters/ShadowBody.h"
#include "Core/graphics/Texture.h"
#include "game/shell/FloorHooks.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "tests/game/characters/CharacterGlFixture.h"
#include "tools/character/CharacterWriter.h"

namespace {

class ManGl : public CharacterGlFixture {
protected:
    void *headShape = nullptr;

    void SetUp() override
    {
        FloorHooks_Install();
        Write("players/body/body44.b64", CharWriter_BodyArchive());
        Write("players/head/gen/gen.b64", CharWriter_HeadArchive());
        Write("players/head/gen/gen_skin.b2k", CharWriter_FaceSkinArchive());
        Write("players/head/gen/gen_hair.b2k", CharWriter_HairArchive());
        StartGl(160, 200);
        HeadLoad_Init();
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        Man_Load(&p);
        ASSERT_EQ(HeadLoad_OpenArchive(), 0);
        OpenBodies();
        HeadLoad_LoadGenericParts();
        Look({0, 1, -4, 1}, {0, 0, 1, 0});
    }
    void TearDown() override
    {
        Man_UnLoad();
        HeadLoad_FreeMatchHeads();
        HeadLoad_CloseArchive();
        Heap_FreeIfNotNull(headShape);
        StopGl();
    }
    // The man's bind pose drawn in metres from the front.
    void Draw(Man *man, const char *file)
    {
        PlaceBindPose(man, 0);
        BeginFrame();
        Smodel_Draw((SmodelRecord *)man->bodies[0], 1);
        EndFrame(file);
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
    ASSERT_NE(man->bodies[0], nullptr);
    // Centimetres to metres; the bind pose.
    Draw(man, "ManBody.bmp");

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

// Men drawn the way the match draws them: placed by the frame's pass,
// their shadows laid on the ground under the stencil before them, eyes on
// the near men. Two men standing in one place darken the ground once. The
// frame is kept as "test-output/ManShadows.bmp".
TEST_F(ManGl, MenAndTheirShadowsOnTheGroundDarkenItOnce)
{
    constexpr uint32_t kGrass = 0x307830u;
    EnvironmentParams env{};
    env.playerShadowOn = 1;
    Environment_Init(&env);
    LightingSetup_Startup(nullptr);
    LightingLight sun{};
    sun.kind = LIGHTING_DIRECTIONAL;
    sun.direction = Vector4{-0.7f, -0.7f, 0, 0}; // stored mirrored: shines toward +x
    sun.colour = 0xFFFFFFFFu;
    sun.magnitude = 1.0f;
    ASSERT_EQ(LightingSetup_AddDirectional(&sun, 1), 1);
    Look({0.8f, 3.5f, -5, 1}, {0, -0.5f, 1, 0});
    // The shadow bodies the game ships are black; the fixture's slot is bare.
    const std::vector<uint32_t> black(64, 0xFF000000u);
    TextureRecord *dark = Texture_CreateFromImage("SHADOWTEX", 8, 8, GPU_FMT_A8R8G8B8, 1, 0, black.data(),
                                                  (uint32_t)(black.size() * 4), 0);
    ASSERT_NE(dark, nullptr);
    SmodelRecord *shadowBody = BodyLoad_GetShadowBody();
    for (uint32_t k = 0; k < Smodel_GetSkinCount(shadowBody); ++k)
        if (SkinRecord *skin = Smodel_GetSkin(shadowBody, k))
            for (uint32_t t = 0; t < Skin_GetTextureCount(skin); ++t) Skin_SetTexture(skin, t, dark);
    ShadowBody_PrepareBlend(shadowBody);
    headShape = HeadLoad_CopyBaseShape();
    auto make = [&](float x) {
        ManDesc d;
        Man_InitDesc(&d);
        d.height = 1.85f;
        ManAppearance look{};
        look.headShape = headShape;
        look.eyeIndex = 3;
        look.headScale = 1.0f;
        ManBlend_ClearFace(&look.faceSetting);
        Man *m = Man_Create(&d, &look);
        EXPECT_NE(m, nullptr);
        Man_SetPosition(m, x, 0, 0);
        // No animation plays here: he stands in his skeleton's rest pose
        // (the pelvis rests turned, so identity matrices would lay him down).
        if (m && m->bodies[0]) Skeleton_GetBindLocalMatrices(Smodel_GetSkeleton((SmodelRecord *)m->bodies[0]), m->pose);
        return m;
    };
    auto frame = [&](const char *file) {
        Graphics_BeginScene();
        Viewport_ClearAll(0xFF000000u | kGrass);
        RenderState_SetZEnable(1);
        RenderState_SetZWriteEnable(1);
        RenderState_SetCullMode(GPU_CULL_NONE);
        Camera_Select(camera);
        Light_ClearAll();
        Light_SetAmbient(0xFF606060u);
        Vector4 forward{0, 0, 1, 0};
        Light_Add(Light_CreateDirectional(&forward, 0xFFFFFFFFu));
        Man_RenderAll();
        EndFrame(file);
    };
    Man *first = make(0);
    frame("ManShadowOne.bmp");
    // The spine's shadow (where the frame placed him): its height along +x
    // on the ground.
    Matrix spine;
    Camera_MatrixMultiply(&spine, Skeleton_GetBoneMatrix(Skeleton_GetBone(Smodel_GetSkeleton((SmodelRecord *)first->bodies[0]), 3)),
                          Smodel_GetMatrix((SmodelRecord *)first->bodies[0]));
    const float gx = spine.m[12] + spine.m[13], gz = spine.m[14];
    const uint32_t one = PixelAt(gx, 0, gz);
    EXPECT_EQ(first->lod, 0);
    Man *second = make(0);
    frame("ManShadows.bmp");
    const uint32_t two = PixelAt(gx, 0, gz);
    auto red = [](uint32_t c) { return (int)(c >> 16 & 0xFF); };
    auto green = [](uint32_t c) { return (int)(c >> 8 & 0xFF); };
    EXPECT_LT(green(one), green(kGrass) - 10) << std::hex << one << " the shadow darkens the grass";
    EXPECT_NEAR(green(two), green(one), 2) << std::hex << two << " two shadows darken it once";
    EXPECT_NEAR(red(two), red(one), 2);
    EXPECT_EQ(PixelAt(gx + 1.5f, 0, gz), kGrass) << "beyond the shadow";
    EXPECT_NE(PixelAt(0, 1.3f, 0), kGrass) << "the man himself";
    Man_Destroy(second);
    Man_Destroy(first);
    LightingSetup_Clear();
    LightingSetup_Shutdown();
    Environment_DeInit();
}

} // namespace

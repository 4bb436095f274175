// The preview's footballers on the default data and the recording device:
// two men in their sides' kits, "Rimo" for a missing surname, the idles,
// the camera and the lights of a drawn row, the kit only built when asked,
// the face parts read only when they change, and the built-in look for a
// custom player without a custom team.
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/RenderState.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "game/characters/AnimBank.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/screens/FePreview.h"
#include "game/world/environment/BallModel.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The tests run on the built data set, so SetUp calls SceneFixture directly and performs the data
// and model steps itself instead of using CharacterDataFixture's own SetUp.
class PreviewSceneTest : public CharacterDataFixture {
protected:
    void SetUp() override
    {
        const std::string folder = MatchRun_BuiltData();
        // Without a data folder the assertion ends SetUp here, before any of the loaders is
        // started.
        ASSERT_FALSE(folder.empty()) << "the default data set has not been built";
        SceneFixture::SetUp();
        // The folder is chosen before the file layers start, so everything opened afterwards comes
        // from the built data.
        File_SetDataFolder(folder.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        FileWrapper_Init(nullptr);
        ASSERT_EQ(Palette_Init(nullptr), 0);
        DDS_Parser_Init(nullptr);
        StartModels();
        ASSERT_EQ(Blitter2D_Init(nullptr), 0);
        // Logging on the recording device is switched off; these tests read object and render
        // states, and one of them may draw up to 6000 frames.
        GpuNull_SetLogging(gpu, 0);
        Man_Init();
        Kit_Init();
        HeadLoad_Init(0);
        BodyLoad_Init(0);
        // The preview comes last because it makes its two footballers at once, which needs the
        // men, kits, heads, bodies and models to be ready.
        FePreview_Init();
    }
    // The preview is shut down first, while the systems that own its kits, heads and bodies still
    // run. The others follow in reverse order of their start, and the data folder is cleared at
    // the very end.
    void TearDown() override
    {
        FePreview_Shutdown();
        BodyLoad_DeInit();
        HeadLoad_DeInit();
        Kit_Shutdown();
        Man_ShutDown();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    // The animation slot now playing, for comparison with what AnimBank_GetSlot returns for a
    // named idle.
    static int Slot(const Man *man) { return Man_GetAnimState(man)->slot; }
};

TEST_F(PreviewSceneTest, TwoFootballersStandInTheirSidesKitsUntilShutdown)
{
    Man *home = FePreview_GetModel(0), *away = FePreview_GetModel(1);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(home->kind, 0);
    // The two rows use kinds 0 and 2, not 0 and 1.
    EXPECT_EQ(away->kind, 2);
    EXPECT_NE(home->bodies[0], nullptr) << "a body to draw";
    EXPECT_NE(home->heads[0], nullptr) << "a head to draw";
    EXPECT_NE(Man_GetKit(home), nullptr);
    EXPECT_NE(Man_GetKit(away), nullptr);
    // Two separate kits are needed so that dressing one footballer leaves the other as he was.
    EXPECT_NE(Man_GetKit(home), Man_GetKit(away));
    // No listed player on the first custom team: the name stands in.
    EXPECT_STREQ(home->desc.name, "RIMO");
    EXPECT_NEAR(Man_GetHeight(home), FEPREVIEW_MODEL_SCALE, 1e-5f);
    EXPECT_EQ(Man_GetAnimStep(), 20);
    EXPECT_TRUE(AnimBank_IsLoaded());
    EXPECT_TRUE(AnimBank_IsFrontEnd());
    EXPECT_TRUE(BallModel_IsLoaded());
    EXPECT_EQ(Man_GetActiveCount(), 2);

    // Shutdown must give back everything the start took: both men, the animation bank, the ball
    // model and the two archives. The second start below depends on that, and the count of two men
    // shows that none were left over.
    FePreview_Shutdown();
    EXPECT_EQ(FePreview_GetModel(0), nullptr);
    EXPECT_EQ(Man_GetActiveCount(), 0);
    EXPECT_FALSE(AnimBank_IsLoaded());
    EXPECT_FALSE(BallModel_IsLoaded());
    EXPECT_FALSE(BodyLoad_IsArchiveOpen());
    EXPECT_FALSE(HeadLoad_IsArchiveOpen());
    // The menus come back after a match: the preview starts again.
    FePreview_Init();
    EXPECT_NE(FePreview_GetModel(1), nullptr);
    EXPECT_EQ(Man_GetActiveCount(), 2);
}

TEST_F(PreviewSceneTest, TheHomeKitIsBuiltOnlyWhenAsked)
{
    Man *man = FePreview_GetModel(0);
    // Starting the preview may already have built kits, so the test compares against the count at
    // this point instead of a fixed number.
    const int builds = FePreview_GetKitBuilds();
    for (int frame = 0; frame < 5; frame++) FePreview_Draw(0, 0);
    EXPECT_EQ(FePreview_GetKitBuilds(), builds) << "drawing builds no kit";
    FePreview_SetHomeKit(man, 1);
    EXPECT_EQ(FePreview_GetKitBuilds(), builds + 1);
    EXPECT_EQ(Man_GetKit(man)->style, KIT_STYLE_SHORT);
    // A null man is ignored, and the build count stays where it was.
    FePreview_SetHomeKit(nullptr, 1);
    EXPECT_EQ(FePreview_GetKitBuilds(), builds + 1);
}

TEST_F(PreviewSceneTest, IdlesPlayOnTheSpotAndTheLongCycleFollowsThePreset)
{
    const int idle = AnimBank_GetSlot(FEPREVIEW_ANIM_IDLE);
    // A negative slot means the animation is not loaded. It is checked first, since comparing with
    // a missing slot would make the loops below meaningless.
    ASSERT_GE(idle, 0) << "the front-end set holds the idle";
    ASSERT_GE(AnimBank_GetSlot(FEPREVIEW_ANIM_IDLE_LOOK), 0);
    ASSERT_GE(AnimBank_GetSlot(FEPREVIEW_ANIM_IDLE_END), 0);
    FePreview_Reset();
    // With preset 2 only the plain idle may play, so the slot is checked after each of the 400
    // frames.
    FePreview_SetCameraPreset(0, 2, 0, FEPREVIEW_EASING);
    Man *man = FePreview_GetModel(0);
    for (int frame = 0; frame < 400; frame++) {
        FePreview_Draw(0, 0);
        ASSERT_EQ(Slot(man), idle) << "frame " << frame;
    }
    Vector4 at;
    Man_GetPosition(man, &at);
    // The idle must not carry the man away; x and z are compared with zero exactly.
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
    // A long-cycle preset: after the cycle's first idles the look-around plays.
    FePreview_Reset();
    FePreview_SetCameraPreset(0, 6, 0, FEPREVIEW_EASING);
    const int look = AnimBank_GetSlot(FEPREVIEW_ANIM_IDLE_LOOK), end = AnimBank_GetSlot(FEPREVIEW_ANIM_IDLE_END);
    // -1 means not seen yet. Only the first frame of the look-around is kept, and the loop ends as
    // soon as the closing idle appears.
    int seenLook = -1, seenEnd = -1;
    // The 6000 frames are only a ceiling, so a cycle that never reaches its end fails the checks
    // below instead of running on.
    for (int frame = 0; frame < 6000 && seenEnd < 0; frame++) {
        FePreview_Draw(0, 0);
        if (Slot(man) == look && seenLook < 0) seenLook = frame;
        if (Slot(man) == end) seenEnd = frame;
    }
    // Greater than zero rules out both "never seen" and a look-around on the very first frame. The
    // closing idle must then come strictly later.
    EXPECT_GT(seenLook, 0);
    EXPECT_GT(seenEnd, seenLook);
}

TEST_F(PreviewSceneTest, ADrawnRowPlacesItsCameraLightsItAndPutsTheStatesBack)
{
    FePreview_SetCameraPreset(1, 0, 0, FEPREVIEW_EASING);
    CameraRecord *before = Camera_GetCurrent();
    // The setters return the previous value, so writing a dummy value is a way to read the current
    // one. The next two lines put the old values back before the drawing is tested.
    const uint32_t zfunc = RenderState_SetZFunc(8), zwrite = RenderState_SetZWriteEnable(0);
    RenderState_SetZFunc(zfunc);
    RenderState_SetZWriteEnable(zwrite);
    FePreview_Draw(1, 1);
    // Drawing a row uses its own camera and depth states, so the caller's must be in force again
    // afterwards.
    EXPECT_EQ(Camera_GetCurrent(), before);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ZFUNC), zfunc);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ZWRITEENABLE), zwrite);
    // The lights of row 1: z of every direction mirrored.
    EXPECT_EQ(Light_GetAmbient(), FEPREVIEW_AMBIENT);
    ASSERT_EQ(Light_GetActiveCount(), FEPREVIEW_LIGHTS);
    // These z values have the opposite sign to those of row 0: the first light has 0.38 here and
    // -0.38 in the row 0 check below.
    const float z[FEPREVIEW_LIGHTS] = {0.38f, -0.44f, -0.26f};
    const uint32_t colours[FEPREVIEW_LIGHTS] = {0xFFFFFFEDu, 0xFF5D6166u, 0xFFAEBECCu};
    for (int i = 0; i < FEPREVIEW_LIGHTS; i++) {
        Vector4 d;
        Light_GetDirection(Light_GetActive(i), &d);
        EXPECT_NEAR(d.z, z[i], 1e-5f) << i;
        EXPECT_EQ(Light_GetColour(Light_GetActive(i)), colours[i]) << i;
    }
    FePreviewLights row0;
    FePreview_GetLights(0, &row0);
    EXPECT_FLOAT_EQ(row0.directions[0].x, 0.68f);
    EXPECT_FLOAT_EQ(row0.directions[0].z, -0.38f);
    EXPECT_FLOAT_EQ(row0.intensity[2], 1.0f);
    // Preset 0 at once: the eye 4.5 m from (0, 1, 0) turned by -0.2, moved
    // 0.85 m to the camera's left.
    const FePreviewPreset *p = FePreview_GetPreset(0);
    const float yaw = p->angles[0];
    // The eye is placed on a circle around the target. With a yaw of -0.2 and a distance of 4.5,
    // ex is about -0.894 and ez about 4.410.
    const float ex = std::sin(yaw) * p->distance, ez = std::cos(yaw) * p->distance;
    CameraRecord *row = FePreview_GetCameraRecord(1);
    ASSERT_NE(row, nullptr);
    Vector4 eye, right;
    Camera_GetPosition(row, &eye);
    Camera_GetRight(row, &right);
    // The sideways shift follows the camera's own right vector, so it turns with the yaw. Only x
    // and z are shifted, which is why the height is expected to stay at 1.
    const float ox = p->offsets[0] * right.x, oz = p->offsets[0] * right.z;
    EXPECT_NEAR(eye.x, ex + ox, 1e-3f);
    EXPECT_NEAR(eye.y, 1.0f, 1e-3f);
    EXPECT_NEAR(eye.z, ez + oz, 1e-3f);
}

// Setting the appearance only marks a request. The SetCameraPreset call that follows does the work
// before it returns, so the read and build counters can be checked straight after it.
TEST_F(PreviewSceneTest, OnlyTheChangedFacePartIsReadAgain)
{
    FePreview_SetAppearanceWords(0, 1, 2, HeadLoad_GetGroupFirst(1));
    EXPECT_EQ(FePreview_GetLoadState(0), FEPREVIEW_FACE_REQUESTED);
    FePreview_SetCameraPreset(0, 5, 1, FEPREVIEW_EASING);
    EXPECT_EQ(FePreview_GetLoadState(0), FEPREVIEW_FACE_BUILT);
    EXPECT_EQ(FePreview_GetFaceReads(0), 1);
    EXPECT_EQ(FePreview_GetHairReads(0), 1);
    EXPECT_EQ(FePreview_GetFaceBuilds(0), 1);
    // A new hair: the hair archive alone is read again.
    FePreview_SetAppearanceWords(0, 1, 2, HeadLoad_GetGroupFirst(1) + 1);
    FePreview_SetCameraPreset(0, 5, 1, FEPREVIEW_EASING);
    EXPECT_EQ(FePreview_GetFaceReads(0), 1);
    EXPECT_EQ(FePreview_GetHairReads(0), 2);
    EXPECT_EQ(FePreview_GetFaceBuilds(0), 2);
    // A new face: the skin archive alone.
    FePreview_SetAppearanceWords(0, 3, 0, HeadLoad_GetGroupFirst(1) + 1);
    FePreview_SetCameraPreset(0, 5, 1, FEPREVIEW_EASING);
    EXPECT_EQ(FePreview_GetFaceReads(0), 2);
    EXPECT_EQ(FePreview_GetHairReads(0), 2);
    // A palette change rebuilds from what is held.
    const int32_t tints[4] = {50, 60, 70, 100};
    // Palettes are applied to parts already in memory, so both read counts stay at 2. The build
    // count goes from 2 to 4 because the new face above and this palette each cost one build.
    FePreview_SetSkinPalette(0, 1, tints);
    FePreview_SetCameraPreset(0, 5, 1, FEPREVIEW_EASING);
    EXPECT_EQ(FePreview_GetFaceReads(0), 2);
    EXPECT_EQ(FePreview_GetHairReads(0), 2);
    EXPECT_EQ(FePreview_GetFaceBuilds(0), 4);
    // A cancelled request builds nothing.
    FePreview_SetHairPalette(0, 2, tints);
    // The cancel comes between the request and the call that would carry it out, so the build
    // count is still 4 afterwards.
    FePreview_CancelFaceLoad(0);
    FePreview_SetCameraPreset(0, 5, 1, FEPREVIEW_EASING);
    EXPECT_EQ(FePreview_GetFaceBuilds(0), 4);
    // The default hair palette is "none": no hair layer until one is given.
    EXPECT_EQ(FePreview_RowHairPass(0), 0);
    // The same palette is given again because the cancelled request never led to a build. This
    // time the count goes to 5 and the row gains its hair layer.
    FePreview_SetHairPalette(0, 2, tints);
    FePreview_SetCameraPreset(0, 5, 1, FEPREVIEW_EASING);
    EXPECT_EQ(FePreview_GetFaceBuilds(0), 5);
    EXPECT_EQ(FePreview_RowHairPass(0), 1);
    // The row's other footballer is untouched, and the composite runs.
    EXPECT_EQ(FePreview_GetFaceBuilds(1), 0);
    FePreview_PrepareRowFace(0);
    // With the layer pass off, the row that has just reported a hair layer reports none. The last
    // call turns the pass on again.
    FePreview_SetFaceLayerPass(0);
    EXPECT_EQ(FePreview_RowHairPass(0), 0);
    FePreview_SetFaceLayerPass(1);
}

TEST_F(PreviewSceneTest, ACustomPlayerWithoutACustomTeamTakesTheBuiltInLook)
{
    // No custom team is selected: nothing is read, the built-in look shows.
    FePreview_SetPlayer(0, -5);
    EXPECT_EQ(FePreview_GetPlayer(0), -5);
    EXPECT_EQ(FePreview_GetLoadState(0), FEPREVIEW_FACE_BUILT);
    FePreviewAppearance look;
    FePreview_GetAppearance(0, &look);
    EXPECT_EQ(look.hairIndex, -1);
    EXPECT_EQ(look.skin.index, FEPREVIEW_SKIN_NONE);
    EXPECT_NEAR(Man_GetHeight(FePreview_GetModel(0)), FEPREVIEW_DEFAULT_HEIGHT, 1e-5f);
    FePreview_SetCameraPreset(0, 5, 0, FEPREVIEW_EASING);
    // Even after a preset call the read count is 0, so the built-in look needs no archive.
    EXPECT_EQ(FePreview_GetFaceReads(0), 0);
}

TEST_F(PreviewSceneTest, TheKitNameAndTheBodyBlockDressTheFootballer)
{
    FePreview_SetKitName(0, "Pelmoro");
    EXPECT_STREQ(FePreview_GetModel(0)->desc.name, "PELMORO");
    FePreview_SetKitNumber(0, 9);
    EXPECT_EQ(FePreview_GetModel(0)->desc.shirtNumber, 9);
    const uint8_t block[FEPREVIEW_BODY_BYTES] = {192, 50, 50, 50, 30, 3, 1};
    FePreview_SetBodyBlock(0, block);
    Man *man = FePreview_GetModel(0);
    // The first byte, 192, comes out as a height of 1.92, and the 3 further on as the boot colour.
    EXPECT_NEAR(Man_GetHeight(man), 1.92f, 1e-5f);
    EXPECT_EQ(man->bootColour, 3);
    // The morphs are stored in pairs, four of them here, and the two weights of each pair add up
    // to 1.
    for (int k = 0; k < 8; k += 2) {
        EXPECT_NEAR(man->desc.bodyMorphs[k], 0.7f, 1e-6f);
        EXPECT_NEAR(man->desc.bodyMorphs[k + 1], 0.3f, 1e-6f);
    }
}

} // namespace

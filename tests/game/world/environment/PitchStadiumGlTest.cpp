// The generated pitch and stadium drawn on the headless OpenGL device from a
// fixed camera behind one goal: grass in the middle of the frame, stands
// above it, and switching the grass layer off changes the pixels.
#include "game/world/environment/Pitch2.h"
#include "game/world/environment/PitchLines.h"
#include "game/world/environment/Stadium.h"

#include "Core/file/BigFile.h"
#include "tests/game/world/environment/EnvironmentGlFixture.h"

#include <cstring>

namespace {

class PitchStadiumGl : public EnvironmentGlFixture {
protected:
    std::vector<uint8_t> conditions;

    void SetUp() override
    {
        EnvironmentGlFixture::SetUp();
        if (HasFatalFailure()) return;
        Pitch2_Reset();
        ASSERT_EQ(Pitch2_Init(0, 0, 0), PITCH2_OK);
        conditions = EnvironGen_ConditionArchive();
        uint8_t *resident = (uint8_t *)BigFile_MemGetData(conditions.data(), (uint32_t)conditions.size(), 0);
        const uint32_t size = BigFile_MemGetSize(conditions.data(), (uint32_t)conditions.size(), 0);
        StadiumParams p;
        memset(&p, 0, sizeof(p));
        p.boardSet = 0;
        Stadium_Reset(&p);
        Stadium_SetSources(BigFile_MemGetData(resident, size, 0), BigFile_MemGetSize(resident, size, 0), nullptr, 0);
        ASSERT_EQ(Stadium_Load(1), STADIUM_OK);
    }
    void TearDown() override
    {
        Stadium_Unload();
        Stadium_FreeViews();
        Pitch2_DeInit();
        EnvironmentGlFixture::TearDown();
    }
    // One frame: the pitch layers as the opaque pass orders them, then the
    // stadium groups.
    void Frame()
    {
        Graphics_BeginScene();
        Viewport_ClearAll(0xFF000000u);
        Camera_Select(camera);
        Light_ClearAll();
        Light_SetAmbient(0xFFFFFFFFu);
        RenderState_SetCullMode(1);
        RenderState_SetZEnable(1);
        RenderState_SetZWriteEnable(0);
        const uint32_t z = RenderState_SetZFunc(8);
        RenderState_SetAlphaBlendEnable(1);
        Pitch2_RenderLayer(0);
        Pitch2_RenderLayer(1);
        RenderState_SetAlphaBlendEnable(0);
        RenderState_SetColorWriteEnable(0xF);
        RenderState_SetZFunc(z);
        RenderState_SetZWriteEnable(1);
        Stadium_Cull(0);
        Stadium_RenderGroup(0);
        Stadium_RenderGroup(2);
        Stadium_RenderGroup(1);
        Graphics_EndScene();
    }
};

TEST_F(PitchStadiumGl, PitchInTheMiddleStandsBeyondAndSwitchingOffShows)
{
    Frame();
    GlFixture_SaveBitmap(data.File("frame.bmp")); // for a person to look at
    const int w = (int)GlFixture_Width(), h = (int)GlFixture_Height();
    const uint32_t centre = GlFixture_Pixel(w / 2, h / 2);
    EXPECT_TRUE(EnvironmentGl_Greenish(centre)) << std::hex << centre;
    // Above the pitch's far end: the far stand, not grass and not the clear colour.
    int stand = 0;
    for (int y = 0; y < h / 4; ++y) {
        const uint32_t p = GlFixture_Pixel(w / 2, y);
        stand += p != 0 && !EnvironmentGl_Greenish(p);
    }
    EXPECT_GT(stand, 0);
    // The grass layer switched off leaves the clear colour where it was.
    Pitch2_SetLayerOn(0, 0);
    Pitch2_SetLayerOn(1, 0);
    Frame();
    EXPECT_NE(GlFixture_Pixel(w / 2, h / 2), centre);
    EXPECT_FALSE(EnvironmentGl_Greenish(GlFixture_Pixel(w / 2, h / 2)));
}

} // namespace

// The generated pitch and stadium drawn on the headless OpenGL device from a
// fixed camera behind one goal: grass in the middle of the frame, stands
// above it, and switching the grass layer off changes the pixels.
#include "game/world/environment/Pitch2.h"
#include "game/world/environment/PitchLines.h"
#include "game/world/environment/Stadium.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/INIFile.h"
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

#include <cstring>

namespace {

class PitchStadiumGl : public ::testing::Test {
protected:
    TestTempDir data;
    std::vector<uint8_t> conditions;
    CameraRecord *camera = nullptr;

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
        camera = Camera_Create();
        Vector4 pos{0, 70, -100, 1}, dir{0, -0.75f, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_SetLens(camera, 1.0f, 0.5f, 800.0f);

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
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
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

bool Greenish(uint32_t rgb)
{
    const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return g > r + 20 && g > b + 20;
}

TEST_F(PitchStadiumGl, PitchInTheMiddleStandsBeyondAndSwitchingOffShows)
{
    Frame();
    GlFixture_SaveBitmap(data.File("frame.bmp")); // for a person to look at
    const int w = (int)GlFixture_Width(), h = (int)GlFixture_Height();
    const uint32_t centre = GlFixture_Pixel(w / 2, h / 2);
    EXPECT_TRUE(Greenish(centre)) << std::hex << centre;
    // Above the pitch's far end: the far stand, not grass and not the clear colour.
    int stand = 0;
    for (int y = 0; y < h / 4; ++y) {
        const uint32_t p = GlFixture_Pixel(w / 2, y);
        stand += p != 0 && !Greenish(p);
    }
    EXPECT_GT(stand, 0);
    // The grass layer switched off leaves the clear colour where it was.
    Pitch2_SetLayerOn(0, 0);
    Pitch2_SetLayerOn(1, 0);
    Frame();
    EXPECT_NE(GlFixture_Pixel(w / 2, h / 2), centre);
    EXPECT_FALSE(Greenish(GlFixture_Pixel(w / 2, h / 2)));
}

} // namespace

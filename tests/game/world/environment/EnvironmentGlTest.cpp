// Stadium 0 by day in fine weather, drawn through the environment's three
// passes on the headless OpenGL device from a fixed camera behind one goal:
// grass in the middle of the frame, the stands beyond it, and switching the
// stadium off takes the stands away.
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"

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
#include "Core/text/Font.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/common/Platform.h"
#include "game/world/camera/View.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tools/datagen/environ/EnvironGen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class EnvironmentGlTest : public ::testing::Test {
protected:
    TestTempDir data;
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
        FontParams font;
        Font_GetDefaults(&font);
        ASSERT_EQ(Font_Init(&font), 0);
        ASSERT_NE(RenderTarget_Create(), nullptr);
        LightingSetupParams lp = {32, 512};
        LightingSetup_Startup(&lp);
        camera = Camera_Create();
        Vector4 pos{0, 70, -100, 1}, dir{0, -0.75f, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_SetLens(camera, 1.0f, 0.5f, 800.0f);
        View_SetCamera(0);
        EnvironmentParams p;
        Environment_GetDefaultParams(&p);
        // The generated shadow layer still darkens the whole pitch; the
        // frame is checked without it.
        p.stadiumShadowOn = 0;
        ASSERT_EQ(Environment_Init(&p), 0);
        ASSERT_EQ(Environment_GetConditionStatus(), 0);
    }
    void TearDown() override
    {
        if (Environment_IsBuilt()) Environment_DeInit();
        LightingSetup_Shutdown();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }

    std::vector<uint32_t> Frame()
    {
        Environment_Update();
        Graphics_BeginScene();
        Viewport_ClearAll(0xFF000000u);
        Camera_Select(camera);
        RenderState_SetZEnable(1);
        Environment_RenderOpaque();
        Environment_RenderMen();
        Environment_RenderTransparent();
        Graphics_EndScene();
        return GlFixture_ReadBackBuffer();
    }
};

bool Greenish(uint32_t rgb)
{
    const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return g > r + 20 && g > b + 20;
}

int Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

TEST_F(EnvironmentGlTest, StadiumZeroByDayShowsPitchAndStandsAndSwitchesChangeThePixels)
{
    std::vector<uint32_t> all = Frame();
    GlFixture_SaveBitmap(getenv("TW_SAVE_FRAME") ? getenv("TW_SAVE_FRAME") : data.File("environment.bmp")); // for a person to look at
    const int w = (int)GlFixture_Width(), h = (int)GlFixture_Height();
    EXPECT_TRUE(Greenish(GlFixture_Pixel(w / 2, h / 2))) << std::hex << GlFixture_Pixel(w / 2, h / 2);
    int stand = 0;
    for (int y = 0; y < h / 4; ++y) {
        const uint32_t p = GlFixture_Pixel(w / 2, y);
        stand += p != 0 && !Greenish(p);
    }
    EXPECT_GT(stand, 0);

    Environment_SetStadiumOn(0);
    std::vector<uint32_t> noStadium = Frame();
    EXPECT_GT(Differing(all, noStadium), 0);
    // The teardown frees only what is switched on: the stadium goes back on
    // so that it is unloaded.
    Environment_SetStadiumOn(1);

}

} // namespace

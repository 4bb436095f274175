// Stadium 0 by day in fine weather, drawn through the environment's three
// passes on the headless OpenGL device from a fixed camera behind one goal:
// grass in the middle of the frame, the stands beyond it, and switching the
// stadium off takes the stands away.
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/environment/Stadium.h"

#include "Core/text/Font.h"
#include "game/common/RenderTarget.h"
#include "game/world/camera/View.h"
#include "tests/game/world/environment/EnvironmentGlFixture.h"

#include <cstdlib>

namespace {

class EnvironmentGlTest : public EnvironmentGlFixture {
protected:
    void SetUp() override
    {
        EnvironmentGlFixture::SetUp();
        if (HasFatalFailure()) return;
        FontParams font;
        Font_GetDefaults(&font);
        ASSERT_EQ(Font_Init(&font), 0);
        ASSERT_NE(RenderTarget_Create(), nullptr);
        LightingSetupParams lp = {32, 512};
        LightingSetup_Startup(&lp);
        View_SetCamera(0);
    }
    void Build(const EnvironmentParams *p = nullptr)
    {
        ASSERT_EQ(Environment_Init(p), 0);
        ASSERT_EQ(Environment_GetConditionStatus(), 0);
    }
    void TearDown() override
    {
        if (Environment_IsBuilt()) Environment_DeInit();
        LightingSetup_Shutdown();
        EnvironmentGlFixture::TearDown();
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

bool Whitish(uint32_t rgb)
{
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return r > 150 && g > 150 && b > 150 && abs(r - g) < 40 && abs(g - b) < 40;
}

int Brightness(uint32_t rgb) { return (int)(rgb >> 16 & 0xFF) + (int)(rgb >> 8 & 0xFF) + (int)(rgb & 0xFF); }

TEST_F(EnvironmentGlTest, StadiumZeroByDayShowsPitchAndStandsAndSwitchesChangeThePixels)
{
    Build();
    std::vector<uint32_t> all = Frame();
    GlFixture_SaveBitmap(getenv("TW_SAVE_FRAME") ? getenv("TW_SAVE_FRAME") : data.File("environment.bmp")); // for a person to look at
    const int w = (int)GlFixture_Width(), h = (int)GlFixture_Height();
    // Grass between the markings, clear of the shadow.
    int gx, gy;
    Project(-20.0f, 0.0f, -15.0f, &gx, &gy);
    EXPECT_TRUE(EnvironmentGl_Greenish(GlFixture_Pixel(gx, gy))) << std::hex << GlFixture_Pixel(gx, gy);
    int stand = 0;
    for (int y = 0; y < h / 4; ++y) {
        const uint32_t p = GlFixture_Pixel(w / 2, y);
        stand += p != 0 && !EnvironmentGl_Greenish(p);
    }
    EXPECT_GT(stand, 0);

    Environment_SetStadiumOn(0);
    std::vector<uint32_t> noStadium = Frame();
    EXPECT_GT(EnvironmentGl_Differing(all, noStadium), 0);
    // The teardown frees only what is switched on: the stadium goes back on
    // so that it is unloaded.
    Environment_SetStadiumOn(1);
}

// The generated shadow lies along the +z touchline (the texture's first
// rows): there the grass is darker but still grass; elsewhere the shadow
// layer leaves the pitch as it was.
TEST_F(EnvironmentGlTest, StadiumShadowDarkensTheGrassUnderItAndNothingElse)
{
    EnvironmentParams p;
    Environment_GetDefaultParams(&p);
    ASSERT_EQ(p.stadiumShadowOn, 1);
    Build(&p);
    int sx, sy, ox, oy;
    Project(-20.0f, 0.0f, 28.0f, &sx, &sy);
    Project(-20.0f, 0.0f, -15.0f, &ox, &oy);
    Frame();
    const uint32_t shaded = GlFixture_Pixel(sx, sy), open = GlFixture_Pixel(ox, oy);
    Environment_SetStadiumShadowOn(0);
    Frame();
    const uint32_t lit = GlFixture_Pixel(sx, sy);
    EXPECT_EQ(GlFixture_Pixel(ox, oy), open);
    EXPECT_TRUE(EnvironmentGl_Greenish(shaded)) << std::hex << shaded;
    EXPECT_TRUE(EnvironmentGl_Greenish(lit)) << std::hex << lit;
    // Alpha 120 of 255 takes away about half the light.
    EXPECT_LT(Brightness(shaded), Brightness(lit) * 3 / 4) << std::hex << shaded << " " << lit;
    EXPECT_GT(Brightness(shaded), Brightness(lit) / 4) << std::hex << shaded << " " << lit;
    Environment_SetStadiumShadowOn(1);
}

// The light pick reads the same texture the layer draws: full shadow in the
// band, none on the open pitch, and the fading rows in between.
TEST_F(EnvironmentGlTest, LightPickFollowsTheGeneratedShadowRows)
{
    Build();
    const Vector4 band{0, 0, 30.0f, 1}, open{0, 0, -15.0f, 1};
    EXPECT_FLOAT_EQ(Environment_SampleShadowMap(&band), 120.0f / 128.0f);
    EXPECT_FLOAT_EQ(Environment_SampleShadowMap(&open), 0.0f);
    EXPECT_FLOAT_EQ(Environment_LightObject(&band), 1.0f - 120.0f / 128.0f);
    // Texel row r is read alone r rows below the layer's largest z.
    StadiumShadowMap map{};
    ASSERT_EQ(Stadium_GetShadow(&map), 1);
    const float rowDepth = (map.maximum.z - map.minimum.z) / (float)map.height;
    for (uint32_t row : {9u, 12u, 16u}) {
        const Vector4 at{0, 0, map.maximum.z - (float)row * rowDepth, 1};
        EXPECT_NEAR(Environment_SampleShadowMap(&at), (float)EnvironGen_ShadowAlpha(row) / 128.0f, 0.01f) << row;
    }
}

// The markings are drawn over the grass in white: along the halfway line,
// the fronts of both penalty areas, a goal line and round the centre circle,
// where the same pixels are grass with the pitch lines switched off. (The
// near touchline lies behind the near stand, the far one in the shadow.)
TEST_F(EnvironmentGlTest, PitchLinesShowWhiteWhereTheLinesAre)
{
    Build();
    struct At {
        float x, z;
    };
    const At points[] = {{0, -25},       {0, -10},         {0, 10},    {-35.9f, 5}, {35.9f, -5},
                         {-52.4f, -10}, {9.15f, 0},       {-9.15f, 0}};
    // A one-pixel line may fall beside the projected pixel: look at the
    // pixel and its eight neighbours.
    auto whiteNear = [](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Whitish(GlFixture_Pixel(x + dx, y + dy))) return true;
        return false;
    };
    Frame();
    std::vector<int> px, py;
    for (const At &a : points) {
        int x, y;
        Project(a.x, 0.0f, a.z, &x, &y);
        px.push_back(x), py.push_back(y);
        EXPECT_TRUE(whiteNear(x, y)) << a.x << "," << a.z << " at " << x << "," << y << " " << std::hex
                                     << GlFixture_Pixel(x, y);
    }
    Environment_SetPitchLinesOn(0);
    Frame();
    for (size_t i = 0; i < px.size(); ++i) EXPECT_FALSE(whiteNear(px[i], py[i])) << points[i].x << "," << points[i].z;
    Environment_SetPitchLinesOn(1);
}

} // namespace

#include "tests/game/world/fx/FxFixture.h"

#include "game/match/FrameTiming.h"
#include "game/presentation/Replay.h"

#include <cmath>

namespace {

class FxWeatherTest : public FxFixture {
protected:
    void TearDown() override
    {
        if (FxWeather_IsInitialised()) FxWeather_DeInit();
        FxFixture::TearDown();
    }
    void WriteShader()
    {
        const char text[] = "#version 330 core\nlayout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
        ASSERT_TRUE(TestWriteFile(data.File("shaders/Rain.vso"), text, sizeof(text) - 1));
    }
};

TEST_F(FxWeatherTest, ParametersByRainLevel)
{
    FxWeatherParams p;
    struct Case {
        int level, drops, lens;
        float fall, lensSpeed, lensSize;
    } cases[] = {{0, 0, 0, 0, 0, 0}, {1, 128, 4, 15, 2560, 48}, {2, 512, 10, 25, 4096, 64}, {3, 0, 0, 0, 0, 0}};
    for (const Case &c : cases) {
        FxWeather_GetDefaultParams(&p, c.level);
        EXPECT_EQ(p.dropCount, c.drops) << c.level;
        EXPECT_EQ(p.lensDropCount, c.lens) << c.level;
        EXPECT_EQ(p.fallSpeed, c.fall) << c.level;
        EXPECT_EQ(p.lensDropSpeed, c.lensSpeed) << c.level;
        EXPECT_EQ(p.lensDropBaseSize, c.lensSize) << c.level;
        if (c.drops) {
            EXPECT_EQ(p.topColour, 0x00606060u);
            EXPECT_EQ(p.bottomColour, 0xFF606060u);
            EXPECT_FLOAT_EQ(p.boxFov, 2.0944f);
            EXPECT_EQ(p.lensDropColour, 0xFF808080u);
        }
    }
}

TEST_F(FxWeatherTest, NoRainBuildsAndDrawsNothing)
{
    FxWeather_Init(nullptr);
    EXPECT_EQ(FxWeather_IsRainOn(), 0);
    int n = -1;
    EXPECT_EQ(FxWeather_GetDropVertices(&n), nullptr);
    EXPECT_EQ(n, 0);
    FxWeather_Update();
    EXPECT_EQ(FxWeather_GetClock(), 0.0f);
    Clear();
    FxWeather_RenderRain();
    FxWeather_RenderLensDrops();
    EXPECT_EQ(Count("DrawPrimitive"), 0);
}

TEST_F(FxWeatherTest, HeavyRainFillsTheBoxAndDrawsFiveHundredTwelveStreaks)
{
    WriteShader();
    FxWeatherParams p;
    FxWeather_GetDefaultParams(&p, FXRAIN_HEAVY);
    FxWeather_Init(&p);
    ASSERT_EQ(FxWeather_IsRainOn(), 1);
    EXPECT_NEAR(FxWeather_GetBoxSize(), 15.242f, 0.001f);
    Vector4 v = FxWeather_GetVelocity();
    EXPECT_FLOAT_EQ(v.y, -25.0f);
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 1.0f, 1e-5f);
    int n = 0;
    const FxRainVertex *verts = FxWeather_GetDropVertices(&n);
    ASSERT_EQ(n, 1024);
    float b = FxWeather_GetBoxSize();
    for (int i = 0; i < n; i += 2) {
        EXPECT_EQ(verts[i].end, 0.0f);
        EXPECT_EQ(verts[i + 1].end, 1.0f);
        EXPECT_EQ(verts[i].colour, 0xFF606060u);
        EXPECT_EQ(verts[i + 1].colour, 0x00606060u);
        EXPECT_GE(verts[i].x, 0.0f);
        EXPECT_LT(verts[i].x, b);
        EXPECT_LE(std::fabs(verts[i].ox), 2.5f + 0.01f); // half the spread
    }
    const float *c = FxWeather_GetConstants();
    EXPECT_EQ(c[FXRAINC_ONE * 4], 1.0f);
    EXPECT_FLOAT_EQ(c[FXRAINC_BOX * 4], b);
    EXPECT_FLOAT_EQ(c[FXRAINC_INV_BOX * 4], 1.0f / b);
    ASSERT_EQ(FxWeather_HasShader(), 1);
    Clear();
    FxWeather_RenderRain();
    EXPECT_TRUE(Has("DrawPrimitive 2 0 512"));
    int lens = 0;
    FxWeather_GetLensDrops(&lens);
    EXPECT_EQ(lens, 10);
}

TEST_F(FxWeatherTest, AMissingShaderLeavesTheStreaksOffWithoutHanging)
{
    FxWeatherParams p;
    FxWeather_GetDefaultParams(&p, FXRAIN_LIGHT);
    FxWeather_Init(&p);
    EXPECT_EQ(FxWeather_HasShader(), 0);
    Clear();
    FxWeather_RenderRain();
    EXPECT_EQ(Count("DrawPrimitive"), 0);
}

TEST_F(FxWeatherTest, ClockAndOffsetWrapIntoRange)
{
    FxWeatherParams p;
    FxWeather_GetDefaultParams(&p, FXRAIN_LIGHT);
    FxWeather_Init(&p);
    float b = FxWeather_GetBoxSize();
    for (int i = 0; i < 200; i++) {
        FxWeather_Update();
        Vector4 o = FxWeather_GetOffset();
        ASSERT_GE(o.x, 0.0f);
        ASSERT_LT(o.x, b);
        ASSERT_GE(o.y, 0.0f);
        ASSERT_LT(o.y, b);
    }
    EXPECT_NEAR(FxWeather_GetClock(), 200 * FrameTiming_GetMsPerFrame() * 0.001f, 1e-3f);
    EXPECT_EQ(FxWeather_GetConstants()[FXRAINC_TIME * 4], FxWeather_GetClock());
}

} // namespace

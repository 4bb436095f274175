/*
 * Checks the rain effect through its public calls: default parameters per rain level, the streak
 * vertices and shader constants, the wrapping clock and offset, and the drops on the lens. The
 * effect keeps its state behind free functions, so a test fetches parameters, passes them to
 * FxWeather_Init, steps with FxWeather_Update and reads the results through getters. Drawing is
 * judged from the DrawPrimitive calls the fixture has recorded. A shader file has to exist before
 * FxWeather_Init for streaks to be drawn, while the lens drops draw without one.
 */
#include "tests/game/world/fx/FxFixture.h"

#include "game/match/FrameTiming.h"
#include "game/presentation/replay/Replay.h"
#include "Core/graphics/Graphics.h"
#include "Core/scene/Camera.h"

#include <cmath>

namespace {

class FxWeatherTest : public FxFixture {
protected:
    // The parameter test never starts the effect, hence the condition. The effect goes down before
    // the base fixture it was started on.
    void TearDown() override
    {
        if (FxWeather_IsInitialised()) FxWeather_DeInit();
        FxFixture::TearDown();
    }
    // Must run before FxWeather_Init for the streaks to have a shader. The length is sizeof less
    // one, which keeps the terminating zero out of the file. It returns void because ASSERT_TRUE
    // leaves the function with a plain return.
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
    // One p serves all the cases, so level 3, coming straight after level 2, passes only if the
    // call overwrites the 512 drops and the other values with zeros.
    for (const Case &c : cases) {
        FxWeather_GetDefaultParams(&p, c.level);
        EXPECT_EQ(p.dropCount, c.drops) << c.level;
        EXPECT_EQ(p.lensDropCount, c.lens) << c.level;
        EXPECT_EQ(p.fallSpeed, c.fall) << c.level;
        EXPECT_EQ(p.lensDropSpeed, c.lensSpeed) << c.level;
        EXPECT_EQ(p.lensDropBaseSize, c.lensSize) << c.level;
        // Levels 0 and 3 make no promise about colours or field of view, so these are checked only
        // where there are drops.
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
    // Starts at -1 so that the 0 expected below must have been written by the call, although it
    // returns no vertices.
    int n = -1;
    EXPECT_EQ(FxWeather_GetDropVertices(&n), nullptr);
    EXPECT_EQ(n, 0);
    // With no rain a step must leave the clock at 0 too, not merely skip the drawing.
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
    // The fall speed of 25 points down y. The sideways drift may have any heading, so only its
    // length of 1 is tested, not x and z by themselves.
    Vector4 v = FxWeather_GetVelocity();
    EXPECT_FLOAT_EQ(v.y, -25.0f);
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 1.0f, 1e-5f);
    int n = 0;
    const FxRainVertex *verts = FxWeather_GetDropVertices(&n);
    // Two vertices for each of the 512 drops. The draw call below counts streaks, so it says 512
    // and not 1024.
    ASSERT_EQ(n, 1024);
    float b = FxWeather_GetBoxSize();
    // Steps by pairs: the even vertex is end 0 with the bottom colour, the odd one is end 1 with
    // the top colour, whose high byte is 0.
    for (int i = 0; i < n; i += 2) {
        EXPECT_EQ(verts[i].end, 0.0f);
        EXPECT_EQ(verts[i + 1].end, 1.0f);
        EXPECT_EQ(verts[i].colour, 0xFF606060u);
        EXPECT_EQ(verts[i + 1].colour, 0x00606060u);
        EXPECT_GE(verts[i].x, 0.0f);
        EXPECT_LT(verts[i].x, b);
        EXPECT_LE(std::fabs(verts[i].ox), 2.5f + 0.01f); // half the spread
    }
    // Constants lie in groups of four floats, so the index times 4 reaches the first float of a
    // group.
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
    // No WriteShader has run, so there is no shader to load. Returning from this call at all is
    // part of what is tested.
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
    // Falling rain drives the y offset down from 0, so it has to come back in just under b. The
    // upper bound is strict because b itself would be the same place as 0.
    for (int i = 0; i < 200; i++) {
        FxWeather_Update();
        Vector4 o = FxWeather_GetOffset();
        ASSERT_GE(o.x, 0.0f);
        ASSERT_LT(o.x, b);
        ASSERT_GE(o.y, 0.0f);
        ASSERT_LT(o.y, b);
    }
    // Nothing is wrapped off the expected time, so this holds only while 200 steps stay below
    // FXWEATHER_WRAP and the replay's animation rate is 1. The tolerance covers the rounding of
    // 200 additions.
    EXPECT_NEAR(FxWeather_GetClock(), 200 * FrameTiming_GetMsPerFrame() * 0.001f, 1e-3f);
    EXPECT_EQ(FxWeather_GetConstants()[FXRAINC_TIME * 4], FxWeather_GetClock());
}

// Brought into 0..range as the rain step does it.
float Wrapped(float v, float range)
{
    // fmod keeps the sign of v: with a range of 15, 16 gives 1, but -0.5 stays -0.5 and needs the
    // range added to become 14.5.
    float r = std::fmod(v, range);
    return r < 0.0f ? r + range : r;
}

// A replay played backwards makes the rain's step negative: the step is the
// tick's milliseconds times the replay's animation rate, so a negative tick
// (the frame timing's scale turned round) runs the same way back. The clock
// and the offset run back below 0 and wrap into their ranges.
TEST_F(FxWeatherTest, ClockAndOffsetRunBackwardsAndWrap)
{
    FxWeatherParams p;
    FxWeather_GetDefaultParams(&p, FXRAIN_HEAVY);
    FxWeather_Init(&p);
    const float scale = FrameTiming_GetFrameScale();
    // Adding minus twice the scale flips its sign: 1 becomes -1, and adding 2 later gives 1 again.
    FrameTiming_AddToFrameScale(-2.0f * scale);
    // The frame scale is shared with later tests. A destructor puts it back even when an ASSERT
    // below returns early.
    struct Restore {
        float scale;
        ~Restore() { FrameTiming_AddToFrameScale(2.0f * scale); }
    } restore{scale};
    // Must be read after the flip, since the expected values need the same negative step that the
    // effect will take.
    const float dt = (float)FrameTiming_GetMsPerFrame() * 0.001f * Replay_GetAnimationRate();
    ASSERT_LT(dt, 0.0f);
    const float b = FxWeather_GetBoxSize();
    const Vector4 v = FxWeather_GetVelocity();
    float clock = 0.0f;
    Vector4 offset = {0, 0, 0, 1};
    for (int i = 0; i < 3; i++) {
        FxWeather_Update();
        clock = Wrapped(clock + dt, FXWEATHER_WRAP);
        offset.x = Wrapped(offset.x + v.x * dt, b);
        offset.y = Wrapped(offset.y + v.y * dt, b);
        offset.z = Wrapped(offset.z + v.z * dt, b);
        const Vector4 o = FxWeather_GetOffset();
        EXPECT_FLOAT_EQ(FxWeather_GetClock(), clock) << i;
        // Allows the three backward steps less than one second together; at 0.03 s each the clock
        // would stand 0.09 below the wrap.
        EXPECT_GT(FxWeather_GetClock(), FXWEATHER_WRAP - 1.0f) << i; // below 0, wrapped round
        EXPECT_LT(FxWeather_GetClock(), FXWEATHER_WRAP) << i;
        EXPECT_FLOAT_EQ(FxWeather_GetConstants()[FXRAINC_TIME * 4], FxWeather_GetClock());
        EXPECT_NEAR(o.x, offset.x, 1e-4f) << i;
        EXPECT_NEAR(o.y, offset.y, 1e-4f) << i;
        EXPECT_NEAR(o.z, offset.z, 1e-4f) << i;
        for (float c : {o.x, o.y, o.z}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LT(c, b);
        }
    }
    // Falling rain run backwards rises: the y offset went up from 0.
    EXPECT_GT(FxWeather_GetOffset().y, 0.0f);
    // Three steps of at most 0.03 s at speed 25 rise less than 2.25. That is well short of the box
    // size of about 15.24, so y cannot have wrapped and a value above 0 does mean rising.
    EXPECT_LT(FxWeather_GetOffset().y, 25.0f * 3 * 0.03f);
}

// Starts each test in heavy rain with its ten lens drops and no shader file, which only the
// streaks need.
class FxLensDropTest : public FxWeatherTest {
protected:
    void SetUp() override
    {
        FxWeatherTest::SetUp();
        FxWeatherParams p;
        FxWeather_GetDefaultParams(&p, FXRAIN_HEAVY);
        FxWeather_Init(&p);
        // The distance beyond the screen edge at which a returning drop starts. The entry test
        // compares with it exactly.
        margin = p.lensDropBaseSize + p.lensDropSizeSpread;
    }
    // One frame of rain: the step, then the lens drops.
    void Frame()
    {
        FxWeather_Update();
        FxWeather_RenderLensDrops();
    }
    // Returns a copy, so an earlier snapshot keeps its values while later frames change the drops.
    std::vector<FxLensDrop> Drops()
    {
        int n = 0;
        const FxLensDrop *d = FxWeather_GetLensDrops(&n);
        return std::vector<FxLensDrop>(d, d + n);
    }
    float margin = 0.0f;
};

// Looking level across the pitch the rain falls down the screen: a drop that
// comes back enters over the top edge (or, seldom, a side edge with the
// drift) with half sizes of minus the base size and up to half the spread.
TEST_F(FxLensDropTest, DropsEnterOverTheEdgeTheRainComesFrom)
{
    PointCamera({0, 10, -100, 1}, {0, 0, 1, 0});
    const float w = (float)Graphics_GetWidth();
    int entered = 0, overTheTop = 0;
    std::vector<FxLensDrop> before = Drops();
    ASSERT_EQ(before.size(), 10u);
    for (int frame = 0; frame < 300; frame++) {
        Frame();
        const std::vector<FxLensDrop> now = Drops();
        for (size_t i = 0; i < now.size(); i++) {
            const FxLensDrop &d = now[i];
            // Index i means the same drop in both snapshots. A drop has to show as inactive for a
            // frame between leaving and returning, as a jump back to the top while still active
            // would fail the check on y.
            if (before[i].active) {
                // A drop going runs down the screen.
                if (d.active) {
                    EXPECT_GT(d.y, before[i].y);
                }
                continue;
            }
            if (!d.active) continue;
            entered++;
            // Exact comparison works because the drop is caught in the very frame it turns active,
            // before it has moved. The bottom edge is no valid entry.
            const bool top = d.y == -margin, side = d.x == -margin || d.x == w + margin;
            EXPECT_TRUE(top || side) << d.x << ", " << d.y;
            overTheTop += top;
            EXPECT_LE(d.a, -64.0f);
            EXPECT_GE(d.a, -69.0f);
            EXPECT_LE(d.c, -64.0f);
            EXPECT_GE(d.c, -69.0f);
        }
        before = now;
    }
    // Without entries the loop would check nothing. More than 10 entries from ten drops also
    // proves that at least one came back twice.
    EXPECT_GT(entered, 10);
    EXPECT_GT(overTheTop * 2, entered);
}

// Looking straight along the rain the drops have no way across the screen:
// nothing moves or is drawn that frame.
TEST_F(FxLensDropTest, LookingAlongTheRainMovesAndDrawsNoDrops)
{
    Vector4 v = FxWeather_GetVelocity();
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    Vector4 dir = {v.x / len, v.y / len, v.z / len, 0.0f};
    // The view direction is almost straight down, so y would be nearly parallel to it; z serves as
    // the up vector instead.
    Vector4 at = {0, 30, 0, 1}, up = {0, 0, 1, 0};
    CameraRecord *camera = Camera_GetCurrent();
    ASSERT_NE(camera, nullptr);
    Camera_SetView(camera, &at, &dir, &up);
    Camera_SetLens(camera, 1.0f, 0.5f, 1000.0f);
    Camera_Select(camera);
    const std::vector<FxLensDrop> before = Drops();
    int active = 0;
    for (const FxLensDrop &d : before) active += d.active;
    // Inactive drops staying put would prove nothing, so at least one has to be active before the
    // frame.
    ASSERT_GT(active, 0);
    Clear();
    Frame();
    EXPECT_EQ(FxWeather_GetLensDropsDrawn(), 0);
    EXPECT_EQ(Count("DrawPrimitive"), 0);
    const std::vector<FxLensDrop> after = Drops();
    for (size_t i = 0; i < after.size(); i++) {
        EXPECT_EQ(after[i].active, before[i].active) << i;
        EXPECT_EQ(after[i].x, before[i].x) << i;
        EXPECT_EQ(after[i].y, before[i].y) << i;
    }
    // Turned to look level again, the drops move and draw.
    PointCamera({0, 10, -100, 1}, {0, 0, 1, 0});
    // Drawing resumes with the same drops and still no shader, so it was the view direction alone
    // that held them back.
    Frame();
    EXPECT_GT(FxWeather_GetLensDropsDrawn(), 0);
}

} // namespace

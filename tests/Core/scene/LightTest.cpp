// Lights: register blocks, uploads per object matrix, the per-frame list.
#include "tests/Core/scene/SceneFixture.h"

#include "Core/system/System.h"

#include <cmath>

namespace {

class LightTest : public SceneFixture {};

const Vector4 kDown{0, -1, 0, 0};
const Vector4 kAt{1, 2, 3, 1};

TEST_F(LightTest, RegisterBlocksFollowTheLightKinds)
{
    LightRecord *d1 = Light_CreateDirectional(&kDown, 0xFFFF0000u);
    LightRecord *p = Light_CreatePoint(&kAt, 0xFF00FF00u, 10, 1, 0.5f, 0.25f);
    LightRecord *d2 = Light_CreateDirectional(&kDown, 0xFF0000FFu);
    LightRecord *sp = Light_CreateSpot(&kAt, &kDown, 0xFFFFFFFFu, 20, 1, 0, 0, 0.5f, 1.0f);
    // Added out of kind order: the registers still go directional, point, spot.
    Light_Add(d1), Light_Add(p), Light_Add(d2), Light_Add(sp);
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    Light_Apply(0);
    Light_SetObjectMatrix(&m, 0, 0);
    const float *c = GpuNull_GetVertexConstants(gpu);
    EXPECT_EQ(c[8 * 4], 1.0f);         // c8: first directional colour (red)
    EXPECT_EQ(c[9 * 4 + 1], 1.0f);     // c9: its negated direction
    EXPECT_EQ(c[10 * 4 + 2], 1.0f);    // c10: second directional colour (blue)
    EXPECT_EQ(c[12 * 4 + 1], 1.0f);    // c12: point colour (green)
    EXPECT_EQ(c[13 * 4 + 2], 3.0f);    // c13: its position
    EXPECT_EQ(c[14 * 4 + 3], 10.0f);   // c14: attenuation and range
    EXPECT_EQ(c[15 * 4 + 3], 1.0f);    // c15: spot colour
    EXPECT_FLOAT_EQ(c[16 * 4 + 3], cosf(0.5f)); // c16: direction, w = cos(outer / 2)
    EXPECT_FLOAT_EQ(c[17 * 4 + 3], 1.0f / (cosf(0.25f) - cosf(0.5f)));
    EXPECT_EQ(c[18 * 4 + 3], 20.0f);   // c18: attenuation and range
    EXPECT_EQ(c[7 * 4 + 3], 1.0f);     // c7: ambient 0xFF000000
    EXPECT_EQ(Count("LightEnable 3 1"), 1);
    EXPECT_EQ(Count("LightEnable 4 0"), 1);
}

TEST_F(LightTest, SameObjectMatrixUploadsOnce)
{
    Light_Add(Light_CreateDirectional(&kDown, 0xFFFFFFFFu));
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    m.m[13] = 5.0f;
    Light_Apply(0);
    Light_SetObjectMatrix(&m, 0, 0);
    Clear();
    Light_Apply(0);
    Light_SetObjectMatrix(&m, 0, 0);
    EXPECT_EQ(Count("SetVertexShaderConstantF"), 0);
    EXPECT_EQ(Count("SetLight"), 0);
    m.m[13] = 6.0f;
    Light_SetObjectMatrix(&m, 0, 0);
    EXPECT_EQ(Count("SetVertexShaderConstantF 9 1"), 1);
}

TEST_F(LightTest, ScaledObjectScalesAttenuationAndRange)
{
    Light_Add(Light_CreatePoint(&kAt, 0xFFFFFFFFu, 10, 1, 4, 8));
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    m.m[0] = m.m[5] = m.m[10] = 2.0f;
    Light_Apply(0);
    Light_SetObjectMatrix(&m, 1, 0);
    const float *c = GpuNull_GetVertexConstants(gpu);
    // Object space is half the size: h = 0.5.
    EXPECT_FLOAT_EQ(c[9 * 4], 0.5f);
    EXPECT_FLOAT_EQ(c[10 * 4 + 1], 8.0f);
    EXPECT_FLOAT_EQ(c[10 * 4 + 2], 32.0f);
    EXPECT_FLOAT_EQ(c[10 * 4 + 3], 5.0f);
}

TEST_F(LightTest, ActiveListIsEmptyAfterTheFrameAndNinthIsRefused)
{
    LightRecord *lights[9];
    for (auto &l : lights) l = Light_CreateDirectional(&kDown, 0xFFFFFFFFu);
    EXPECT_EQ(lights[8], lights[8]); // pool default 8: the ninth is null
    EXPECT_EQ(lights[8], nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Light_Add(lights[i]), 0);
    EXPECT_EQ(Light_Add(lights[0]), 1);
    EXPECT_EQ(Light_GetActiveCount(), 8);
    System_RunFrameHooks();
    EXPECT_EQ(Light_GetActiveCount(), 0);
    int d = -1;
    Light_GetKindCounts(&d, nullptr, nullptr);
    EXPECT_EQ(d, 0);
    Clear();
    Light_Apply(1);
    EXPECT_EQ(Count("LightEnable 0 0"), 1);
}

TEST_F(LightTest, ChangingAnInactiveLightChangesNothingOnTheDevice)
{
    LightRecord *on = Light_CreateDirectional(&kDown, 0xFFFFFFFFu);
    LightRecord *off = Light_CreateDirectional(&kDown, 0xFFFFFFFFu);
    Light_Add(on);
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    Light_Apply(0);
    Light_SetObjectMatrix(&m, 0, 0);
    Clear();
    Light_SetColour(off, 0xFF123456u);
    Light_Apply(0);
    Light_SetObjectMatrix(&m, 0, 0);
    EXPECT_EQ(Count("SetLight"), 0);
    EXPECT_EQ(Count("SetVertexShaderConstantF"), 0);
    Light_SetColour(on, 0xFF123456u);
    Light_Apply(0);
    EXPECT_EQ(Count("SetLight 0"), 1);
}

} // namespace

// Particles, their gizmos and the debug lines on the OpenGL device, headless,
// read back pixel by pixel. A failing frame is kept as a bitmap in the build
// tree ("test-output/particles/<test>.bmp").
#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/GraphicsDebug.h"
#include "Core/graphics/Particle.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Material.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/TSshape.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "tools/model/ModelWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

const uint32_t kWidth = 160, kHeight = 128;
const uint32_t kBackground = 0xFF202020u;
const uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;

class ParticleGl : public ::testing::Test {
protected:
    CameraRecord *camera = nullptr;

    void SetUp() override
    {
        TestEngine_Start(64u << 20);
        MathFunctionsParams math;
        MathTest_FillParams(&math, 1, MathTest_LibraryFolder());
        ASSERT_EQ(MathFunctions_Init(&math), 0);
        GlFixtureOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.shaders = true;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        Viewport_Select(nullptr);
        ASSERT_NE(Camera_Init(nullptr), nullptr);
        std::ifstream in(TestPaths_SourceFile("data/shaders/Facing_fog.vso"), std::ios::binary);
        std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(code.empty());
        Blitter3DParams b;
        Blitter3D_GetDefaults(&b);
        b.pShaderData = code.data();
        b.shaderDataSize = (uint32_t)code.size();
        ASSERT_EQ(Blitter3D_Init(&b), 0);
        ASSERT_EQ(Particle_Init(nullptr), 0);
        GraphicsDebug_Init(nullptr);
        camera = Camera_Create();
        Look({0, 0, 0, 1}, {0, 0, 1, 0});
    }

    void TearDown() override
    {
        if (HasFailure()) {
            const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
            GlFixture_SaveBitmap(TestPaths_BuildFile(std::string("test-output/particles/") + t->name() + ".bmp"));
        }
        TestEngine_Stop();
    }

    void Look(Vector4 pos, Vector4 dir)
    {
        Vector4 up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_SetLens(camera, 0.9f, 0.1f, 100.0f);
        Camera_Select(camera);
    }

    void Begin()
    {
        Graphics_BeginScene();
        Viewport_ClearAll(kBackground);
        Camera_Select(camera);
        RenderState_SetZEnable(1);
        RenderState_SetZWriteEnable(1);
        RenderState_SetCullMode(GPU_CULL_NONE);
        RenderState_SetAlphaBlendEnable(0);
    }
    void End() { Graphics_EndScene(); }

    void Screen(float x, float y, float z, int *sx, int *sy)
    {
        Vector4 p{x, y, z, 1}, out;
        Camera_ProjectToScreen(camera, &out, &p);
        *sx = (int)(out.x * (float)kWidth / 640.0f);
        *sy = (int)(out.y * (float)kHeight / 480.0f);
    }
    uint32_t PixelAt(float x, float y, float z)
    {
        int sx, sy;
        Screen(x, y, z, &sx, &sy);
        if (sx < 0 || sy < 0 || sx >= (int)kWidth || sy >= (int)kHeight) return 0xDEADBEEFu;
        return GlFixture_Pixel(sx, sy);
    }
    // Whether the colour shows within two pixels of where the point lands.
    bool ShowsNear(float x, float y, float z, uint32_t colour)
    {
        int sx, sy;
        Screen(x, y, z, &sx, &sy);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = sx + dx, py = sy + dy;
                if (px < 0 || py < 0 || px >= (int)kWidth || py >= (int)kHeight) continue;
                if (GlFixture_Pixel(px, py) == (colour & 0xFFFFFFu)) return true;
            }
        return false;
    }

    ParticleSystem *System(uint32_t colour, uint32_t sorted)
    {
        ParticleSystemDesc d{16, sorted};
        ParticleSystem *sys = Particle_CreateSystem(&d, nullptr);
        EXPECT_NE(sys, nullptr);
        Particle_SetColours(sys, colour, 0, colour, 0);
        Particle_SetLife(sys, 100, 0);
        Particle_SetShapeGizmo(sys, 0);
        return sys;
    }
};

TEST_F(ParticleGl, SortedQuadsShowTheNearColourOverTheFar)
{
    // Depth testing off: only the drawing order decides. The near red
    // particle is in the first slot, the far green one after it.
    ParticleSystem *nearSys = System(kRed, 1), *farSys = System(kGreen, 1);
    Particle_SetSize(nearSys, 0.5f, 0, 0.5f, 0);
    Particle_SetSize(farSys, 0.5f, 0, 0.5f, 0);
    Particle_SetDrawFacing(nearSys, nullptr);
    Particle_SetDrawFacing(farSys, nullptr);
    const Vector4 n{0, 0, 4, 1}, f{0.8f, 0, 8, 1};
    ASSERT_EQ(Particle_SpawnAt(nearSys, &n), 1);
    ASSERT_EQ(Particle_SpawnAt(farSys, &f), 1);
    Begin();
    RenderState_SetZEnable(0);
    Particle_Render();
    End();
    EXPECT_EQ(PixelAt(0, 0, 4), kRed & 0xFFFFFFu);
    EXPECT_EQ(PixelAt(0.6f, 0, 8), kRed & 0xFFFFFFu); // the overlap
    EXPECT_EQ(PixelAt(1.2f, 0, 8), kGreen & 0xFFFFFFu);
}

TEST_F(ParticleGl, ASortedParticleBehindTheCameraDrawsNothing)
{
    ParticleSystem *sys = System(kRed, 1);
    Particle_SetSize(sys, 3, 0, 3, 0);
    Particle_SetDrawFacing(sys, nullptr);
    const Vector4 behind{0, 0, -2, 1};
    ASSERT_EQ(Particle_SpawnAt(sys, &behind), 1);
    Begin();
    Particle_Render();
    End();
    for (uint32_t px : GlFixture_ReadBackBuffer()) ASSERT_EQ(px & 0xFFFFFFu, kBackground & 0xFFFFFFu);
}

TEST_F(ParticleGl, PointsAndStreaksLandWhereTheCameraProjectsThem)
{
    ParticleSystem *points = System(kRed, 0), *lines = System(kGreen, 0);
    Particle_SetDrawPoints(points);
    Particle_SetDrawLines(lines);
    const Vector4 p{-1, 0.5f, 5, 1}, l{0.5f, -1, 5, 1};
    ASSERT_EQ(Particle_SpawnAt(points, &p), 1);
    ASSERT_EQ(Particle_SpawnAt(lines, &l), 1);
    // The streak runs from the last position to the new one: 1 m to the right.
    ParticleSlot *slot = &Particle_GetBankRecord(0)->slots[1];
    slot->velocity = Vector4{2, 0, 0, 0};
    Particle_Update(slot, 0.5f);
    Begin();
    Particle_Render();
    End();
    EXPECT_TRUE(ShowsNear(-1, 0.5f, 5, kRed));
    EXPECT_TRUE(ShowsNear(1.0f, -1, 5, kGreen)); // mid-streak
    EXPECT_FALSE(ShowsNear(2.0f, -1, 5, kGreen));
}

TEST_F(ParticleGl, ColliderAndForceGizmos)
{
    // From above and behind, looking down at the ground around the origin.
    Look({0, 6, -6, 1}, {0, -0.7071f, 0.7071f, 0});
    ParticleSystem *sys = System(kRed, 0);
    ParticleColliderDef *g = Particle_CreateGroundCollider(0, 0.5f, 1, 1, 0);
    const Vector4 disc{-2, 1, 2, 1};
    ParticleColliderDef *d = Particle_CreateDiscCollider(&disc, 0.5f, 0);
    const Vector4 s{0, 1, 0, 0}, cyl{2, 0, 0, 1};
    ParticleForceDef *c = Particle_CreateCylinderForce(&s, &cyl, 2, 0, PARTICLE_MODE_CYL_FADE);
    Particle_AttachCollider(sys, g);
    Particle_AttachCollider(sys, d);
    Particle_AttachForce(sys, c);
    Particle_Emit(sys);
    Begin();
    Particle_Render();
    End();
    // The checkerboard's cells alternate around the origin.
    EXPECT_EQ(PixelAt(0.5f, 0, 0.5f), PARTICLE_GIZMO_GROUND_A & 0xFFFFFFu);
    EXPECT_EQ(PixelAt(1.5f, 0, 0.5f), PARTICLE_GIZMO_GROUND_B & 0xFFFFFFu);
    EXPECT_EQ(PixelAt(-0.5f, 0, -1.5f), PARTICLE_GIZMO_GROUND_B & 0xFFFFFFu);
    // The disc's circle at its height: segment 0 runs from angle 0 to 22.5 degrees.
    const float mx = 0.5f * (ParticleCos[0] + ParticleCos[1]), mz = 0.5f * (ParticleSin[0] + ParticleSin[1]);
    EXPECT_TRUE(ShowsNear(-2 + mx, 1, 2 + mz, PARTICLE_GIZMO_COLLIDER));
    // The cylinder's two circles, the top one in its own colour; drawn
    // without depth testing, the base circle shows through the ground.
    const float qx = 0.5f * (ParticleCos[4] + ParticleCos[5]), qz = 0.5f * (ParticleSin[4] + ParticleSin[5]);
    EXPECT_TRUE(ShowsNear(2 + qx, 0, qz, PARTICLE_GIZMO_FORCE));
    EXPECT_TRUE(ShowsNear(2 + qx, 2, qz, PARTICLE_GIZMO_FORCE_TOP));
}

TEST_F(ParticleGl, ForceGizmosIgnoreDepth)
{
    // A wall in front of the force: the circle still shows over it.
    ParticleSystem *sys = System(kRed, 0);
    const Vector4 s{0, 1, 0, 0}, sphere{0, 0, 8, 1};
    ParticleForceDef *p = Particle_CreatePointForce(&s, &sphere, 0, PARTICLE_MODE_DIRECTION);
    Particle_AttachForce(sys, p);
    Particle_Emit(sys);
    const Vector4 a{-5, -5, 4, 1}, b{5, -5, 4, 1}, c{0, 5, 4, 1};
    Begin();
    Particle_DrawTriangle(&a, &b, &c);
    Particle_Render();
    End();
    EXPECT_EQ(PixelAt(0.6f, -0.6f, 4), PARTICLE_GIZMO_COLLIDER & 0xFFFFFFu); // the wall
    const float mx = 0.5f * (ParticleCos[0] + ParticleCos[1]), mz = 0.5f * (ParticleSin[0] + ParticleSin[1]);
    EXPECT_TRUE(ShowsNear(mx, 0, 8 + mz, PARTICLE_GIZMO_FORCE));
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ZENABLE), 1u);
}

TEST_F(ParticleGl, DebugBoxShowsItsEdges)
{
    const Vector4 a{1, 1, 6, 1}, b{-1, -1, 4, 1};
    Begin();
    GraphicsDebug_DrawBox(&a, &b, kGreen);
    End();
    // The middles of front and back edges; the inside of the face stays clear.
    EXPECT_TRUE(ShowsNear(0, 1, 4, kGreen));
    EXPECT_TRUE(ShowsNear(-1, 0, 4, kGreen));
    EXPECT_TRUE(ShowsNear(0, -1, 6, kGreen));
    EXPECT_EQ(PixelAt(0, 0, 4), kBackground & 0xFFFFFFu);
    const std::vector<uint32_t> first = GlFixture_ReadBackBuffer();
    // The same box from its corners the other way round, and around eight points.
    Begin();
    GraphicsDebug_DrawBox(&b, &a, kGreen);
    End();
    EXPECT_EQ(GlFixture_ReadBackBuffer(), first);
    Vector4 corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = Vector4{(k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 6.0f : 4.0f, 1};
    Begin();
    GraphicsDebug_DrawBoxCorners(corners, kGreen);
    End();
    EXPECT_EQ(GlFixture_ReadBackBuffer(), first);

    // A ray is normalised, a vector scaled: both end 2 m out here.
    const Vector4 o{-1, 0, 5, 1}, dir{5, 0, 0, 0}, unit{1, 0, 0, 0};
    Begin();
    GraphicsDebug_DrawRay(&o, &dir, 2, kRed);
    End();
    const std::vector<uint32_t> ray = GlFixture_ReadBackBuffer();
    Begin();
    GraphicsDebug_DrawVector(&o, &unit, 2, kRed);
    End();
    EXPECT_EQ(GlFixture_ReadBackBuffer(), ray);
    EXPECT_TRUE(ShowsNear(0.5f, 0, 5, kRed));
    EXPECT_FALSE(ShowsNear(2.0f, 0, 5, kRed));
}

TEST_F(ParticleGl, ShapeNormalsGoThroughTheMatrix)
{
    PreProc_Init(nullptr);
    ASSERT_EQ(Material_Init(nullptr), 0);
    ASSERT_EQ(TSshape_Init(nullptr), 0);
    // A 2 x 2 square at y 0 with its normals up.
    std::vector<uint8_t> record = ModelWriter_MeshRecord(ModelWriter_Pitch(2, 2, -1));
    TSshape *shape = TSshape_Alloc();
    ASSERT_EQ(TSshape_Build(shape, record.data(), (uint32_t)record.size(), nullptr, 0, nullptr, 0, nullptr, nullptr,
                            nullptr, TSSHAPE_BUILD_LIT),
              TSSHAPE_OK);
    // Without a matrix, from 5 m back: a line up from each corner.
    Look({0, 0, -5, 1}, {0, 0, 1, 0});
    Begin();
    EXPECT_EQ(GraphicsDebug_DrawShapeNormals(shape, nullptr, 0.8f, kGreen), 4);
    End();
    EXPECT_TRUE(ShowsNear(1, 0.4f, 1, kGreen));
    EXPECT_TRUE(ShowsNear(-1, 0.4f, -1, kGreen));
    EXPECT_FALSE(ShowsNear(1, -0.4f, 1, kGreen));
    // A quarter turn about z (up becomes -x) and 5 m forward: the corner
    // (1, 0, 1) lands at (0, 1, 6) and its normal points to -x, unmoved by
    // the translation.
    Look({0, 0, 0, 1}, {0, 0, 1, 0});
    Matrix m{};
    m.m[1] = 1, m.m[4] = -1, m.m[10] = 1, m.m[15] = 1, m.m[14] = 5;
    Begin();
    EXPECT_EQ(GraphicsDebug_DrawShapeNormals(shape, &m, 0.8f, kGreen), 4);
    End();
    EXPECT_TRUE(ShowsNear(-0.4f, 1, 6, kGreen));
    EXPECT_FALSE(ShowsNear(0.4f, 1, 6, kGreen));
}

} // namespace

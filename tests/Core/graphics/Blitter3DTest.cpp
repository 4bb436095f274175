// The 3D blitter on the recording device: buffer sizes, the wrap with a
// discard, quads as one strip, facing quads batched by angle and sorted
// back to front by either sort, and recovery after a lost device.
#include "Core/graphics/Blitter3D.h"
#include "Core/system/System.h"
#include "tests/Core/scene/SceneFixture.h"

#include <cmath>
#include <random>

namespace {

const char kFacingCode[] = "void main() { gl_Position = c[2]; }";

class Blitter3DTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // At the origin looking down +z: the camera matrix, and so the facing
        // basis, is the identity.
        CameraRecord *camera = Camera_Create();
        Vector4 pos{0, 0, 0, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_Select(camera);
        Start(0x4000, 8192, true);
    }
    void Start(int32_t world, int32_t facing, bool shader)
    {
        Blitter3DParams p;
        Blitter3D_GetDefaults(&p);
        p.worldBufferSize = world;
        p.facingBufferSize = facing;
        p.pShaderData = shader ? kFacingCode : nullptr;
        p.shaderDataSize = shader ? sizeof kFacingCode : 0;
        ASSERT_EQ(Blitter3D_Init(&p), 0);
        Blitter3D_SetFacingBasis(nullptr);
        Clear();
    }

    static Blitter3DFacingQuad Quad(float z, float angle)
    {
        Blitter3DFacingQuad q{};
        q.centre[2] = z;
        const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        for (int k = 0; k < 4; ++k) q.offset[k][0] = corners[k][0], q.offset[k][1] = corners[k][1];
        q.u2 = q.v2 = 1;
        q.colour = 0xFFFFFFFFu;
        q.angle = angle;
        return q;
    }

    // The basis the device holds (c17..c20) against the identity turned by angle.
    void ExpectBasisAngle(float angle)
    {
        Matrix r, t;
        MathFunctions_MatrixRotationZ(&r, angle);
        Camera_MatrixTranspose(&t, &r);
        const float *c = GpuNull_GetVertexConstants(gpu) + 4 * 17;
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(c[i], t.m[i], 1e-5f) << "element " << i << " angle " << angle;
    }
};

TEST_F(Blitter3DTest, SizesAreCappedAt65536)
{
    Start(70000, 70000, false);
    EXPECT_EQ(gBlitter3DConfig.worldBufferSize, 65536);
    EXPECT_EQ(gBlitter3DConfig.facingBufferSize, 65536);
    EXPECT_EQ(Blitter3D_GetWorldBufferSize(), 65536u);
}

TEST_F(Blitter3DTest, AppendsWrapToTheStartWithADiscard)
{
    Blitter3DLine line{};
    line.end2[0] = 1;
    Blitter3D_SetWorldPosition(0x3FFE);
    Blitter3D_DrawLines(&line, 1);
    EXPECT_EQ(Count("LockVertexBuffer"), 1);
    const std::vector<std::string> &log = GpuNull_GetLog(gpu);
    std::string lock;
    for (const std::string &l : log)
        if (l.rfind("LockVertexBuffer", 0) == 0) lock = l;
    EXPECT_NE(lock.find(" 0 48 8192"), std::string::npos) << lock; // offset 0, discard
    EXPECT_TRUE(Has("DrawPrimitive 2 0 1"));
    EXPECT_EQ(Blitter3D_GetWorldPosition(), 2u);
    Clear();
    Blitter3D_DrawLines(&line, 1);
    for (const std::string &l : GpuNull_GetLog(gpu))
        if (l.rfind("LockVertexBuffer", 0) == 0) lock = l;
    EXPECT_NE(lock.find(" 48 48 4096"), std::string::npos) << lock; // no-overwrite after the first
    // Lighting is restored after the draw.
    EXPECT_EQ(RenderState_GetValue(GPU_RS_LIGHTING), 1u);
    // A call larger than the whole buffer draws nothing.
    std::vector<Blitter3DPoint> many(0x4001);
    Clear();
    Blitter3D_DrawPoints(many.data(), (uint32_t)many.size());
    EXPECT_EQ(Count("DrawPrimitive"), 0);
}

TEST_F(Blitter3DTest, QuadsDrawAsOneIndexedStrip)
{
    Blitter3DQuad quads[3] = {};
    Blitter3D_DrawQuads(quads, 3);
    EXPECT_TRUE(Has("DrawIndexedPrimitive 5 0 0 12 0 14")); // 6 x 3 - 4 triangles
    Blitter3DTriangle tri{};
    Blitter3D_DrawTriangles(&tri, 1);
    EXPECT_TRUE(Has("DrawPrimitive 4 12 1"));
    Blitter3DStripNode nodes[4] = {};
    for (int i = 0; i < 3; ++i) nodes[i].next = &nodes[i + 1];
    Blitter3D_DrawStripList(nodes, 4);
    EXPECT_TRUE(Has("DrawPrimitive 5 15 2"));
}

TEST_F(Blitter3DTest, FacingQuadsBatchByAngle)
{
    Blitter3D_SetSorting(0);
    Blitter3DFacingQuad quads[3] = {Quad(5, 0), Quad(6, 0), Quad(7, 0.5f)};
    Blitter3D_DrawFacingQuads(quads, 3);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 2);
    EXPECT_TRUE(Has("DrawIndexedPrimitive 5 0 0 8 0 8")); // two quads: 10 indices
    EXPECT_TRUE(Has("DrawIndexedPrimitive 5 0 8 4 10 2"));
    EXPECT_EQ(Count("SetVertexShaderConstantF 17 4"), 2);
    ExpectBasisAngle(0.5f);
}

TEST_F(Blitter3DTest, FacingQuadsSortFarthestFirst)
{
    // Each quad its own angle, so the basis left last names the quad drawn last.
    for (int mode : {0, 1}) {
        Blitter3D_SetSortMode(mode);
        EXPECT_EQ(Blitter3D_GetSortMode(), mode);
        Blitter3DFacingQuad quads[3] = {Quad(1, 0.1f), Quad(3, 0.3f), Quad(2, 0.2f)};
        Blitter3D_DrawFacingQuads(quads, 3);
        EXPECT_FLOAT_EQ(quads[0].distance, 1.0f);
        EXPECT_FLOAT_EQ(quads[1].distance, 9.0f);
        EXPECT_FLOAT_EQ(quads[2].distance, 4.0f);
        ExpectBasisAngle(0.1f);
        // Sixty quads, the nearest in the middle of the array.
        std::mt19937 rng(7 + mode);
        std::vector<Blitter3DFacingQuad> many;
        for (int i = 0; i < 60; ++i) many.push_back(Quad(2.0f + (float)(rng() % 1000) / 10.0f, 0.01f * (float)i));
        many[31] = Quad(1.5f, 0.77f);
        Clear();
        Blitter3D_DrawFacingQuads(many.data(), (uint32_t)many.size());
        EXPECT_EQ(Count("SetVertexShaderConstantF 17 4"), 60);
        ExpectBasisAngle(0.77f);
    }
    Blitter3D_SetSorting(0);
    Blitter3DFacingQuad quads[3] = {Quad(1, 0.1f), Quad(3, 0.3f), Quad(2, 0.2f)};
    Blitter3D_DrawFacingQuads(quads, 3);
    ExpectBasisAngle(0.2f); // in the caller's order
}

TEST_F(Blitter3DTest, WithoutTheFacingShaderNoFacingQuadsDraw)
{
    Start(0x4000, 8192, false);
    Blitter3DFacingQuad q = Quad(5, 0);
    Blitter3D_DrawFacingQuads(&q, 1);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
}

TEST_F(Blitter3DTest, BuffersComeBackAfterALostDevice)
{
    Blitter3DPoint p{};
    Blitter3D_DrawPoints(&p, 1);
    EXPECT_EQ(Blitter3D_GetWorldPosition(), 1u);
    System_RunDeviceLostHooks();
    Clear();
    Blitter3D_DrawPoints(&p, 1); // no buffers: nothing
    EXPECT_EQ(Count("DrawPrimitive"), 0);
    System_RunDeviceResetHooks();
    EXPECT_EQ(Blitter3D_GetWorldPosition(), 0u);
    Blitter3D_DrawPoints(&p, 1);
    EXPECT_TRUE(Has("DrawPrimitive 1 0 1"));
}

TEST_F(Blitter3DTest, FacingBasisTakesTheGivenUp)
{
    Vector4 up{0, 0, 1, 0};
    // Looking down +z with +z as up is degenerate; use a camera looking down.
    CameraRecord *camera = Camera_GetCurrent();
    Vector4 pos{0, 10, 0, 1}, dir{0, -1, 0, 0}, camUp{0, 0, 1, 0};
    Camera_SetView(camera, &pos, &dir, &camUp);
    Blitter3D_SetFacingBasis(&up);
    const Matrix *b = Blitter3D_GetFacingBasis();
    EXPECT_FLOAT_EQ(b->m[6], 1.0f);  // second row is the given up
    EXPECT_FLOAT_EQ(b->m[9], -1.0f); // third row the view direction
    EXPECT_NEAR(fabsf(b->m[0]), 1.0f, 1e-6f); // first row their normalised cross product
    EXPECT_FLOAT_EQ(b->m[12], 0.0f);
    EXPECT_FLOAT_EQ(b->m[15], 1.0f);
}

} // namespace

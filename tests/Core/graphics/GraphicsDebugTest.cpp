// Debug lines on the recording device: one call of 12 lines per box, rays
// and axes, vertex normals batched 256 to a call, a shape whose vertices
// cannot be locked, model normals summed, and the module's start and stop.
#include "Core/graphics/GraphicsDebug.h"
#include "Core/scene/NodeModel.h"
#include "Core/system/Destruct.h"
#include "tests/Core/graphics/ParticleFixture.h"
#include "tools/model/ModelWriter.h"

#include <cstdio>

namespace {

// Tests on this fixture judge the drawing by the device's log, which keeps growing, so Clear()
// goes before each new set of counts.
class GraphicsDebugTest : public ParticleFixture {
protected:
    // Returns the line count of each logged draw in call order. The pattern fixes the primitive
    // type at 2, the line list, so draws of other types are passed over. "DrawPrimitive 2 0 12"
    // adds 12.
    std::vector<uint32_t> LineDraws()
    {
        std::vector<uint32_t> counts;
        for (const std::string &l : GpuNull_GetLog(gpu)) {
            unsigned a = 0, b = 0;
            if (std::sscanf(l.c_str(), "DrawPrimitive 2 %u %u", &a, &b) == 2) counts.push_back(b);
        }
        return counts;
    }

    // A lit mesh of n vertices in one strip.
    TSshape *Shape(uint32_t n)
    {
        ModelMesh m;
        std::vector<uint32_t> strip;
        for (uint32_t i = 0; i < n; ++i) {
            strip.push_back(i);
            m.vertices.push_back(ModelVertex{(float)i, 0, 0, 0, 1, 0, 0, 0, 255, 255, 255, 255});
        }
        m.strips.push_back(strip);
        std::vector<uint8_t> r = ModelWriter_MeshRecord(m);
        TSshape *s = TSshape_Alloc();
        // EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // returning a pointer does not allow.
        EXPECT_EQ(TSshape_Build(s, r.data(), (uint32_t)r.size(), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr,
                                TSSHAPE_BUILD_LIT),
                  TSSHAPE_OK);
        return s;
    }
};

TEST_F(GraphicsDebugTest, InitPushesItsDeInit)
{
    GraphicsDebugParams p;
    EXPECT_EQ(GraphicsDebug_GetDefaults(&p), p.tag);
    // The stack may already hold entries from the engine's start, so the test checks for a growth
    // of one rather than a fixed count.
    const uint32_t before = Destruct_GetCount(Destruct_GetMainStack());
    GraphicsDebug_Init(&p);
    EXPECT_EQ(GraphicsDebug_IsInitialised(), 1);
    EXPECT_EQ(Destruct_GetCount(Destruct_GetMainStack()), before + 1);
    GraphicsDebug_DeInit();
    EXPECT_EQ(GraphicsDebug_IsInitialised(), 0);
    GraphicsDebug_Init(nullptr);
    EXPECT_EQ(GraphicsDebug_IsInitialised(), 1);
}

TEST_F(GraphicsDebugTest, ShapesOfLinesGoOutInOneCallEach)
{
    // The two corners are not sorted into minimum and maximum: a is larger in x and z, b in y.
    const Vector4 a{1, 2, 3, 1}, b{-1, 5, 0, 1}, dir{0, 3, 0, 0};
    GraphicsDebug_DrawBox(&a, &b, 0xFFFF0000u);
    EXPECT_EQ(LineDraws(), (std::vector<uint32_t>{12}));
    Clear();
    Vector4 corners[8];
    // These eight points form no real box. The count of 12 edges must not depend on where the
    // corners lie.
    for (int i = 0; i < 8; ++i) corners[i] = Vector4{(float)i, (float)(i * i), (float)-i, 1};
    GraphicsDebug_DrawBoxCorners(corners, 0xFF00FF00u);
    EXPECT_EQ(LineDraws(), (std::vector<uint32_t>{12}));
    Clear();
    GraphicsDebug_DrawRay(&a, &dir, 2, 0xFFFFFFFFu);
    GraphicsDebug_DrawVector(&a, &dir, 2, 0xFFFFFFFFu);
    EXPECT_EQ(LineDraws(), (std::vector<uint32_t>{1, 1}));
    Clear();
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    GraphicsDebug_DrawMatrixAxes(&m, 1, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu);
    EXPECT_EQ(LineDraws(), (std::vector<uint32_t>{1, 1, 1}));
}

TEST_F(GraphicsDebugTest, NormalsGoOutIn256LineBatches)
{
    TSshape *s = Shape(600);
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    // The matrix is optional, so both paths must draw 600 normals in the same batches: 256 + 256 +
    // 88.
    for (const Matrix *with : {(const Matrix *)nullptr, (const Matrix *)&m}) {
        Clear();
        EXPECT_EQ(GraphicsDebug_DrawShapeNormals(s, with, 0.5f, 0xFFFFFFFFu), 600);
        EXPECT_EQ(LineDraws(), (std::vector<uint32_t>{256, 256, 88}));
    }
    // Locked elsewhere: nothing drawn, 0.
    TSshape *other = Shape(10);
    // TSshape_UnlockVertices takes no shape, and a lock held on this shape is enough to make
    // drawing s fail.
    ASSERT_EQ(TSshape_LockVertices(other), 0);
    Clear();
    EXPECT_EQ(GraphicsDebug_DrawShapeNormals(s, nullptr, 0.5f, 0xFFFFFFFFu), 0);
    EXPECT_TRUE(LineDraws().empty());
    TSshape_UnlockVertices();
    EXPECT_EQ(GraphicsDebug_DrawShapeNormals(nullptr, nullptr, 0.5f, 0xFFFFFFFFu), 0);
    // The shape is unlocked after drawing: it can be locked again.
    EXPECT_EQ(GraphicsDebug_DrawShapeNormals(other, nullptr, 0.5f, 0xFFFFFFFFu), 10);
    ASSERT_EQ(TSshape_LockVertices(s), 0);
    TSshape_UnlockVertices();
}

TEST_F(GraphicsDebugTest, ModelNormalsSumEveryMeshOfTheNode)
{
    ASSERT_EQ(NodeModel_Init(nullptr), 0);
    ModelNode *n = NodeModel_CreateNode();
    ASSERT_NE(n, nullptr);
    // The sizes differ so that the log shows which mesh was drawn. The last one attached comes
    // first, and a batch is never shared between meshes: 20, then 300 as 256 + 44, with 320
    // returned.
    for (uint32_t count : {300u, 20u}) {
        MeshInstance *i = NodeModel_AllocMeshInstance();
        ASSERT_NE(i, nullptr);
        i->mesh = Shape(count);
        NodeModel_AttachMeshInstance(n, i);
    }
    Clear();
    EXPECT_EQ(GraphicsDebug_DrawModelNormals(n, 1, 0xFFFFFFFFu), 320);
    EXPECT_EQ(LineDraws(), (std::vector<uint32_t>{20, 256, 44}));
    EXPECT_EQ(GraphicsDebug_DrawModelNormals(nullptr, 1, 0xFFFFFFFFu), 0);
}

} // namespace

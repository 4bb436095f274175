/*
 * Drives the 2D blitter on a recording device and judges it by the calls it logs, not by pixels.
 * SetUp starts the blitter with a large buffer and clears the log, so a test sees just its own
 * draws. The tests share one model: vertices (28 bytes) and indices (2 bytes) are appended behind
 * earlier draws, and a draw that would reach the capacity restarts at offset 0 with a discard.
 * Tests that need a small capacity start the blitter again, which also resets the append
 * positions.
 */
#include "TextureFixture.h"

#include "Core/graphics/Blitter2D.h"

#include <cstring>
#include <sstream>

namespace {

class Blitter2DTest : public TextureFixture {
protected:
    void SetUp() override
    {
        TextureFixture::SetUp();
        StartBlitter(0x4000);
    }
    // Clears the log after Blitter2D_Init, so buffer creation is not visible to callers; a test
    // that checks creation must call Blitter2D_Init itself.
    void StartBlitter(int32_t count)
    {
        Blitter2DParams p;
        Blitter2D_GetDefaults(&p);
        p.vertexCount = count;
        ASSERT_EQ(Blitter2D_Init(&p), 0);
        GpuNull_ClearLog(gpu);
    }
    // The lock calls of one kind, as (offset, size, flags).
    std::vector<std::vector<uint32_t>> Locks(const char *prefix)
    {
        std::vector<std::vector<uint32_t>> out;
        for (const std::string &l : GpuNull_GetLog(gpu)) {
            // Matches at position 0 only. The prefixes passed in end with a space, so the buffer
            // reference is the first word left to read; it is read and dropped.
            if (l.rfind(prefix, 0) != 0) continue;
            std::istringstream in(l.substr(strlen(prefix)));
            std::string ref;
            uint32_t a, b, c;
            in >> ref >> a >> b >> c;
            out.push_back({a, b, c});
        }
        return out;
    }
    static Blitter2DSprite Sprite(float x0, float y0, float x1, float y1)
    {
        // The parameters come as two corners, but the record takes both x values before both y
        // values, so the order here differs on purpose.
        return Blitter2DSprite{0xFFFFFFFFu, 0, 1, 0, 1, x0, x1, y0, y1, 0};
    }
};

TEST_F(Blitter2DTest, FirstCallDiscardsLaterCallsAppend)
{
    Blitter2DSprite s = Sprite(0, 0, 10, 10);
    Blitter2D_DrawSprites(&s, 1);
    Blitter2D_DrawSprites(&s, 1);
    auto v = Locks("LockVertexBuffer ");
    ASSERT_EQ(v.size(), 2u);
    // One sprite takes 4 vertices, 112 bytes, and 6 * 1 - 2 = 4 indices, 8 bytes; the second call
    // must therefore lock from 112 and 8.
    EXPECT_EQ(v[0], (std::vector<uint32_t>{0, 4 * 28, GPU_LOCK_DISCARD}));
    EXPECT_EQ(v[1], (std::vector<uint32_t>{4 * 28, 4 * 28, GPU_LOCK_NOOVERWRITE}));
    auto i = Locks("LockIndexBuffer ");
    ASSERT_EQ(i.size(), 2u);
    EXPECT_EQ(i[0], (std::vector<uint32_t>{0, 4 * 2, GPU_LOCK_DISCARD}));
    EXPECT_EQ(i[1], (std::vector<uint32_t>{4 * 2, 4 * 2, GPU_LOCK_NOOVERWRITE}));
}

TEST_F(Blitter2DTest, SpritesBecomeOneStripOfSixNMinusTwoIndices)
{
    std::vector<Blitter2DSprite> s(3, Sprite(0, 0, 4, 4));
    Blitter2D_DrawSprites(s.data(), 3);
    // Three sprites give 12 vertices and 6 * 3 - 2 = 16 indices, and a strip of 16 indices makes
    // 14 triangles.
    EXPECT_TRUE(Has("DrawIndexedPrimitive 5 0 0 12 0 14"));
    // The indices join the records with repeated ends.
    auto locks = Locks("LockIndexBuffer ");
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0][1], 16u * 2);
    Blitter2D_DrawSprites(s.data(), 1);
    // Appended behind the first draw: vertices start at 12, indices at 16.
    EXPECT_TRUE(Has("DrawIndexedPrimitive 5 0 12 4 16 2"));
}

TEST_F(Blitter2DTest, WrapsWithDiscardAtExactCapacity)
{
    StartBlitter(16);
    std::vector<Blitter2DSprite> s(2, Sprite(0, 0, 4, 4));
    Blitter2D_DrawSprites(s.data(), 2); // vertices 0..7, indices 0..9
    Blitter2D_DrawSprites(s.data(), 2); // 8 + 8 = 16 reaches the capacity: restart
    auto v = Locks("LockVertexBuffer ");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1], (std::vector<uint32_t>{0, 8 * 28, GPU_LOCK_DISCARD}));
    auto i = Locks("LockIndexBuffer ");
    // The index buffer restarts together with the vertex buffer.
    EXPECT_EQ(i[1], (std::vector<uint32_t>{0, 10 * 2, GPU_LOCK_DISCARD}));
    // One vertex short of the capacity still appends.
    GpuNull_ClearLog(gpu);
    Blitter2DPoint p[7] = {};
    Blitter2D_DrawPoints(p, 7); // 8 + 7 = 15 < 16
    EXPECT_EQ(Locks("LockVertexBuffer ")[0], (std::vector<uint32_t>{8 * 28, 7 * 28, GPU_LOCK_NOOVERWRITE}));
}

TEST_F(Blitter2DTest, CallsLargerThanTheBuffersAreSplit)
{
    StartBlitter(64);
    std::vector<Blitter2DSprite> s(25, Sprite(0, 0, 4, 4));
    // The index count sets the limit: 11 sprites need 6 * 11 - 2 = 64 indices but only 44
    // vertices.
    Blitter2D_DrawSprites(s.data(), 25);
    // (64 + 2) / 6 = 11 sprites per part: 11, 11, 3.
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 3);
    for (auto &l : Locks("LockVertexBuffer ")) EXPECT_LE(l[0] + l[1], 64u * 28);
    for (auto &l : Locks("LockIndexBuffer ")) EXPECT_LE(l[0] + l[1], 64u * 2);
    std::vector<Blitter2DPoint> p(200);
    GpuNull_ClearLog(gpu);
    Blitter2D_DrawPoints(p.data(), 200);
    // 200 points cannot fit in fewer than four parts of at most 64 vertices.
    EXPECT_EQ(Count("DrawPrimitive 1"), 4);
    for (auto &l : Locks("LockVertexBuffer ")) EXPECT_LE(l[0] + l[1], 64u * 28);
}

TEST_F(Blitter2DTest, CapacityIsCutAt65536)
{
    Blitter2DParams p;
    Blitter2D_GetDefaults(&p);
    p.vertexCount = 100000;
    GpuNull_ClearLog(gpu);
    ASSERT_EQ(Blitter2D_Init(&p), 0);
    // 65536 * 28 = 1835008 bytes of vertices and 65536 * 2 = 131072 bytes of indices; two-byte
    // indices reach no further vertex.
    EXPECT_EQ(Count("CreateVertexBuffer 1835008 "), 1);
    EXPECT_EQ(Count("CreateIndexBuffer 131072 "), 1);
}

TEST_F(Blitter2DTest, ScaleAppliesOnlyToTheScreen)
{
    // Positions themselves are checked on the OpenGL device (SpriteGlTest).
    Blitter2D_SetScale(2.0f, 2.0f);
    ViewportRecord *vp = Viewport_Create();
    Viewport_Select(vp);
    float sx = 0, sy = 0;
    Blitter2D_GetScale(&sx, &sy);
    EXPECT_FLOAT_EQ(sx, 2.0f);
    EXPECT_FLOAT_EQ(sy, 2.0f);
    TextureRecord *rt = Texture_Create("rt", 64, 64, GPU_FMT_A8R8G8B8, 1, TEXTURE_RENDER_TARGET);
    Viewport_SetRenderTarget(vp, rt);
    Viewport_Select(vp);
    Blitter2D_GetScale(&sx, &sy);
    EXPECT_FLOAT_EQ(sx, 1.0f);
    EXPECT_FLOAT_EQ(sy, 1.0f);
    EXPECT_FLOAT_EQ(Blitter2D_GetYScale(), 1.0f);
    Viewport_Select(nullptr);
    // The scale of 2 survived the render target: it is overridden while one is in use, not
    // overwritten.
    EXPECT_FLOAT_EQ(Blitter2D_GetXScale(), 2.0f);
}

TEST_F(Blitter2DTest, UntexturedKindsClearStageZeroAndRestoreStates)
{
    TextureRecord *t = Texture_Create("t", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    Texture_Set(t, 0);
    RenderState_SetCullMode(GPU_CULL_CW);
    GpuNull_ClearLog(gpu);
    Blitter2DSprite s = Sprite(0, 0, 1, 1);
    Blitter2D_DrawSprites(&s, 1);
    // A sprite draw leaves the bound texture alone; the line draw below is the one that clears
    // stage 0.
    EXPECT_EQ(Count("SetTexture 0 0"), 0);
    EXPECT_TRUE(Has("SetRenderState 22 1"));
    EXPECT_EQ(DeviceRenderState(GPU_RS_CULLMODE), (uint32_t)GPU_CULL_CW);
    Blitter2DLine l{1, 2, 0, 10, 0, 10, 0, 0};
    Blitter2D_DrawLines(&l, 1);
    EXPECT_EQ(Count("SetTexture 0 0"), 1);
    // The line starts at vertex 4 because the sprite used 0 to 3; both kinds share one vertex
    // buffer, so the stream is bound once.
    EXPECT_TRUE(Has("DrawPrimitive 2 4 1"));
    EXPECT_EQ(Count("SetStreamSource 0"), 1);
}

} // namespace

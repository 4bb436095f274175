// Draws through the OpenGL device (headless under SDL's off-screen driver)
// and checks the pixels it reads back.
#include "platform/gpu/GpuDevice.h"
#include "tests/platform/gpu/GlTestDevice.h"
#include "platform/gpu/GpuDeviceState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Side of the square back buffer in pixels. Read returns rows top first, so the pixel at column x,
// row y is px[y * kSize + x]. Several tests write 64 directly in their quads, and all probe
// positions assume it, so a new size means reworking them too.
constexpr uint32_t kSize = 64;

// One A8R8G8B8 pixel as its bytes lie in little-endian memory: 0xFF204080 is stored as 80 40 20
// FF, hence blue first. Read copies raw bytes over an array of these, so the struct must stay four
// bytes with this order.
struct Pixel {
    uint8_t b, g, r, a;
};

// Matches GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE field for field: four floats, then the packed colour.
// Its size is passed as the stride, so a field added here would break the match with the vertex
// format.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t colour;
};

// Matches GPU_FVF_XYZRHW | GPU_FVF_TEX1. It carries no colour, so the tests that draw with it
// first switch stage 0 from the diffuse colour to the texture.
struct TexVertex {
    float x, y, z, rhw, u, v;
};

// GoogleTest builds a new fixture for each test, so each one gets its own device with the plain
// states. That is why the tests leave render states, viewport and lights changed at their end
// without putting them back.
class GlPixels : public ::testing::Test {
protected:
    GpuDevice *dev = nullptr;
    // A reference the fixture owns, released in TearDown before the device is destroyed. Tests
    // that switch render targets use it to switch back.
    GpuSurface *backBuffer = nullptr;

    void SetUp() override
    {
        GlTestDevice_Create(kSize, &dev, &backBuffer);
        // An ASSERT inside the helper returns from the helper alone, so SetUp has to look for the
        // failure itself. Without this check a missing OpenGL backend would go on to call through
        // a null device.
        if (HasFatalFailure()) return;
        GlTestDevice_PlainStates(dev);
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp failed, in which case the back buffer may never have been
        // taken.
        if (backBuffer) dev->Release(backBuffer);
        GpuDevice_Destroy(dev);
    }

    // Copies the target into a system-memory surface, locks that and packs its rows without
    // padding. Callers pass the target's own width and height. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value; a failure here is recorded and the
    // function carries on.
    std::vector<Pixel> Read(GpuSurface *target, uint32_t w, uint32_t h)
    {
        GpuSurface *sys = nullptr;
        std::vector<Pixel> out(w * h);
        EXPECT_EQ(dev->CreateOffscreenPlainSurface(w, h, GPU_FMT_A8R8G8B8, GPU_POOL_SYSTEMMEM, &sys), GPU_OK);
        EXPECT_EQ(dev->GetRenderTargetData(target, sys), GPU_OK);
        GpuLockedBox box{};
        EXPECT_EQ(dev->LockSurface(sys, nullptr, &box, GPU_LOCK_READONLY), GPU_OK);
        // Source rows are rowPitch bytes apart, which may be more than w * 4, while the output
        // rows touch. One memcpy of the whole surface would skew the image whenever the two
        // differ.
        for (uint32_t y = 0; y < h; ++y) memcpy(&out[y * w], (uint8_t *)box.bits + y * box.rowPitch, w * 4);
        dev->UnlockSurface(sys);
        dev->Release(sys);
        return out;
    }

    // Fills columns l to r - 1 and rows t to b - 1 with a four-corner strip at depth 0.5. The
    // result depends on the current stage, blend, stencil and scissor states. It leaves its vertex
    // format set, and a failed draw ends only this helper, not the calling test.
    void ScreenRect(float l, float t, float r, float b, uint32_t colour)
    {
        ScreenVertex v[4] = {{l, t, 0.5f, 1, colour}, {r, t, 0.5f, 1, colour}, {l, b, 0.5f, 1, colour}, {r, b, 0.5f, 1, colour}};
        dev->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE);
        ASSERT_EQ(dev->DrawPrimitiveUP(GPU_PT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), GPU_OK);
    }
};

// Compares each channel with a tolerance of 2 either way, so an expected 128 accepts 126 to 130.
// The arguments run r, g, b although Pixel stores b, g, r. Alpha is checked as well, against 255
// unless the caller gives another value.
bool Near(Pixel p, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    auto close = [](int x, int y) { return x - y <= 2 && y - x <= 2; };
    return close(p.r, r) && close(p.g, g) && close(p.b, b) && close(p.a, a);
}

// The four channels have different values, so any swap of two of them fails the exact comparisons
// on the first pixel. The last pixel shows that the clear reached the opposite corner.
TEST_F(GlPixels, ClearColourReachesEveryPixelInByteOrderBgra)
{
    ASSERT_EQ(dev->Clear(0, nullptr, GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF204080u, 1.0f, 0), GPU_OK);
    auto px = Read(backBuffer, kSize, kSize);
    EXPECT_EQ(px[0].b, 0x80);
    EXPECT_EQ(px[0].g, 0x40);
    EXPECT_EQ(px[0].r, 0x20);
    EXPECT_EQ(px[0].a, 0xFF);
    EXPECT_TRUE(Near(px[kSize * kSize - 1], 0x20, 0x40, 0x80));
    EXPECT_EQ(dev->Present(), GPU_OK);
}

TEST_F(GlPixels, ClearKeepsToTheViewport)
{
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Left 8, top 4, width 16, height 8: columns 8 to 23 and rows 4 to 11. The black clear comes
    // before this is set and so covers the whole buffer; the white one must stay inside it.
    GpuViewport vp{8, 4, 16, 8, 0.0f, 1.0f};
    dev->SetViewport(&vp);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    auto px = Read(backBuffer, kSize, kSize);
    EXPECT_TRUE(Near(px[4 * kSize + 8], 255, 255, 255));    // top-left corner of the viewport
    EXPECT_TRUE(Near(px[11 * kSize + 23], 255, 255, 255));  // bottom-right corner
    EXPECT_TRUE(Near(px[3 * kSize + 8], 0, 0, 0));          // the row above
    EXPECT_TRUE(Near(px[4 * kSize + 24], 0, 0, 0));         // the column right of it
}

// The scissor test cuts draws to its rectangle (rows counted from the top)
// and only while it is on; a clear ignores it; turning it off draws whole
// again.
TEST_F(GlPixels, ScissorCutsDrawsToItsRectangleWhileOn)
{
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // Left, top, right, bottom, with the last two exclusive: columns 8 to 23 and rows 4 to 11 are
    // inside.
    const GpuRect r{8, 4, 24, 12};
    ASSERT_EQ(dev->SetScissorRect(&r), GPU_OK);
    GpuRect back{};
    ASSERT_EQ(dev->GetScissorRect(&back), GPU_OK);
    EXPECT_EQ(back.left, 8);
    EXPECT_EQ(back.bottom, 12);
    // Its right edge, 4, lies left of its left edge, 8, so the call must be refused. The pixel
    // checks further down still expect the first rectangle, so the refusal must also leave that
    // one in place.
    const GpuRect inverted{8, 4, 4, 12};
    EXPECT_EQ(dev->SetScissorRect(&inverted), GPU_ERR_INVALID_CALL);
    // Not on yet: the whole quad draws.
    ScreenRect(0, 0, (float)kSize, (float)kSize, 0xFF0000FFu);
    dev->SetRenderState(GPU_RS_SCISSORTESTENABLE, 1);
    // A white pixel outside the rectangle at the end would mean this draw was not cut; a green one
    // there would mean the cut was lost after the depth clear. Only the blue of the uncut draw may
    // remain outside.
    ScreenRect(0, 0, (float)kSize, (float)kSize, 0xFFFFFFFFu);
    dev->Clear(0, nullptr, GPU_CLEAR_ZBUFFER, 0, 1.0f, 0); // resets GL's own scissor; the cut must survive it
    ScreenRect(0, 0, (float)kSize, (float)kSize, 0xFF00FF00u);
    auto px = Read(backBuffer, kSize, kSize);
    EXPECT_TRUE(Near(px[4 * kSize + 8], 0, 255, 0));   // top-left pixel of the rectangle
    EXPECT_TRUE(Near(px[11 * kSize + 23], 0, 255, 0)); // bottom-right pixel
    EXPECT_TRUE(Near(px[3 * kSize + 8], 0, 0, 255));   // the row above
    EXPECT_TRUE(Near(px[4 * kSize + 24], 0, 0, 255));  // the column right of it
    EXPECT_TRUE(Near(px[12 * kSize + 8], 0, 0, 255));  // the row below
    dev->SetRenderState(GPU_RS_SCISSORTESTENABLE, 0);
    ScreenRect(0, 0, (float)kSize, (float)kSize, 0xFFFF0000u);
    px = Read(backBuffer, kSize, kSize);
    EXPECT_TRUE(Near(px[0], 255, 0, 0));
    EXPECT_TRUE(Near(px[kSize * kSize - 1], 255, 0, 0));
}

TEST_F(GlPixels, VertexShaderReadsTheConstantRegisters)
{
    // The input locations, the register array c and the output oD0 are not declared in this text,
    // so the device has to supply them when it compiles the shader. Scaling by c[0].y, which is 1,
    // keeps the colour; reading x instead would give black, and z would give half green.
    static const char kVs[] = R"(
layout(location = TW_POSITION) in vec4 pos;
layout(location = TW_COLOR0) in vec4 col;
void main()
{
    gl_Position = vec4(dot(pos, c[2]), dot(pos, c[3]), dot(pos, c[4]), dot(pos, c[5]));
    oD0 = col * c[0].y;
}
)";
    GpuShader *vs = nullptr;
    // The length leaves out the string's terminating zero.
    ASSERT_EQ(dev->CreateVertexShader(kVs, sizeof kVs - 1, &vs), GPU_OK);
    // c0 = (0, 1, 0.5, 256); c2..c5 the transposed matrix: halve x and y.
    float c[6][4] = {{0, 1, 0.5f, 256}, {0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Loads six registers of four floats from c0 in one run; c1 is filler that the shader does not
    // read. With these values the vertex (1, 0, 0.5) gets clip x = 0.5, which is column (0.5 + 1)
    // / 2 * 64 = 48.
    ASSERT_EQ(dev->SetVertexShaderConstantF(0, &c[0][0], 6), GPU_OK);
    dev->SetVertexShader(vs);
    dev->SetFVF(GPU_FVF_XYZ | GPU_FVF_DIFFUSE);
    struct V { float x, y, z; uint32_t colour; };
    // A triangle in the upper half of clip space: x -1..1, y 0..1.
    V tri[3] = {{-1, 0, 0.5f, 0xFF00FF00u}, {1, 0, 0.5f, 0xFF00FF00u}, {0, 1, 0.5f, 0xFF00FF00u}};
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(dev->DrawPrimitiveUP(GPU_PT_TRIANGLELIST, 1, tri, sizeof(V)), GPU_OK);
    auto px = Read(backBuffer, kSize, kSize);
    // Halved: covers x 16..48, rows 16..32 of the top half (row 0 is the top).
    EXPECT_TRUE(Near(px[28 * kSize + 32], 0, 255, 0));
    // Below the triangle's base at row 32. An image turned upside down would put the triangle in
    // rows 32 to 48 and colour this pixel.
    EXPECT_TRUE(Near(px[36 * kSize + 32], 0, 0, 0));
    // This probe and the next lie inside the triangle as it would be without the halving, so they
    // turn green if the matrix registers are ignored.
    EXPECT_TRUE(Near(px[28 * kSize + 10], 0, 0, 0));
    EXPECT_TRUE(Near(px[10 * kSize + 32], 0, 0, 0));
    // Unbinds the shader before giving up the reference, so the device is not left with a released
    // shader as its current one.
    dev->SetVertexShader(nullptr);
    dev->Release(vs);
}

// Two probes sit on opposite corner pixels of the rectangle and the other four lie one pixel
// beyond its top, bottom, left and right edges. A shift of a whole pixel in any direction
// therefore fails, as would a wrong rule for which edges are filled.
TEST_F(GlPixels, PreTransformedRectangleLandsOnItsPixels)
{
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ScreenRect(16, 8, 48, 24, 0xFFFF0000u);
    auto px = Read(backBuffer, kSize, kSize);
    EXPECT_TRUE(Near(px[8 * kSize + 16], 255, 0, 0));
    EXPECT_TRUE(Near(px[23 * kSize + 47], 255, 0, 0));
    EXPECT_TRUE(Near(px[7 * kSize + 16], 0, 0, 0));
    EXPECT_TRUE(Near(px[24 * kSize + 47], 0, 0, 0));
    EXPECT_TRUE(Near(px[8 * kSize + 15], 0, 0, 0));
    EXPECT_TRUE(Near(px[8 * kSize + 48], 0, 0, 0));
}

TEST_F(GlPixels, AlphaTestComparesTheEightBitAlpha)
{
    dev->SetRenderState(GPU_RS_ALPHATESTENABLE, 1);
    dev->SetRenderState(GPU_RS_ALPHAFUNC, GPU_CMP_GREATEREQUAL);
    struct Case { uint32_t ref; bool drawn; };
    // The quad's alpha is 0x40 and the test is "greater or equal", so reference 0x40 must draw and
    // 0x41 must not. These two neighbouring values catch a comparison that is off by a single step
    // of 1/255.
    const Case cases[] = {{0x80, false}, {0x41, false}, {0x40, true}, {0x10, true}};
    for (const Case &c : cases) {
        dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        dev->SetRenderState(GPU_RS_ALPHAREF, c.ref);
        ScreenRect(0, 0, 64, 64, 0x40FFFFFFu);
        auto px = Read(backBuffer, kSize, kSize);
        // Blending is not switched on, so a drawn pixel keeps the quad's alpha of 0x40 in the
        // target. A rejected one stays at the clear's opaque black and fails the comparison.
        EXPECT_EQ(Near(px[32 * kSize + 32], 255, 255, 255, 0x40), c.drawn) << "reference " << c.ref;
    }
}

// Shadows the way the men cast them: black blended by the blend factor
// (render state 193, here alpha 0x80 in all four bytes) under a stencil that
// lets a pixel darken once however many shadows cross it (reference 2,
// "greater", mask 2, replace on pass).
TEST_F(GlPixels, BlendFactorShadowsDarkenAPixelOnceUnderTheStencil)
{
    // The stencil must start at 0 for the test below to pass on a pixel's first shadow. The grey
    // is 200 in each colour channel.
    ASSERT_EQ(dev->Clear(0, nullptr, GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER | GPU_CLEAR_STENCIL, 0xFFC8C8C8u, 1.0f, 0),
              GPU_OK);
    dev->SetRenderState(GPU_RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(GPU_RS_SRCBLEND, GPU_BLEND_BLENDFACTOR);
    dev->SetRenderState(GPU_RS_DESTBLEND, GPU_BLEND_INVBLENDFACTOR);
    // The factor is 128 / 255, about 0.502. A black source adds nothing and the destination keeps
    // about 0.498 of its value, so 200 becomes 100.
    dev->SetRenderState(GPU_RS_BLENDFACTOR, 0x80808080u);
    dev->SetRenderState(GPU_RS_STENCILENABLE, 1);
    dev->SetRenderState(GPU_RS_STENCILPASS, GPU_STENCILOP_REPLACE);
    dev->SetRenderState(GPU_RS_STENCILFAIL, GPU_STENCILOP_KEEP);
    dev->SetRenderState(GPU_RS_STENCILREF, 2);
    // The reference is compared with the stored value: 2 > 0 passes on the first shadow and the
    // replace writes 2. On the second, 2 > 2 fails, so the pixel is not blended again and the
    // stored value is kept.
    dev->SetRenderState(GPU_RS_STENCILFUNC, GPU_CMP_GREATER);
    dev->SetRenderState(GPU_RS_STENCILMASK, 2);
    // Two black shadows overlapping in columns 24..39.
    ScreenRect(8, 16, 40, 48, 0xFF000000u);
    ScreenRect(24, 16, 56, 48, 0xFF000000u);
    dev->SetRenderState(GPU_RS_STENCILENABLE, 0);
    auto px = Read(backBuffer, kSize, kSize);
    // All on row 32: column 12 is under the first shadow alone, column 32 under both and column 50
    // under the second alone. The three must come out equal.
    const Pixel once = px[32 * kSize + 12], twice = px[32 * kSize + 32], other = px[32 * kSize + 50];
    EXPECT_TRUE(Near(once, 100, 100, 100)) << (int)once.r << " " << (int)once.a;
    EXPECT_TRUE(Near(twice, once.r, once.g, once.b, once.a)) << (int)twice.r;
    EXPECT_TRUE(Near(other, once.r, once.g, once.b, once.a)) << (int)other.r;
    EXPECT_TRUE(Near(px[8 * kSize + 32], 200, 200, 200)) << "outside the shadows";
    // Without the stencil a crossing darkens twice.
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET | GPU_CLEAR_STENCIL, 0xFFC8C8C8u, 1.0f, 0);
    ScreenRect(8, 16, 40, 48, 0xFF000000u);
    ScreenRect(24, 16, 56, 48, 0xFF000000u);
    px = Read(backBuffer, kSize, kSize);
    EXPECT_TRUE(Near(px[32 * kSize + 32], 50, 50, 50)) << (int)px[32 * kSize + 32].r;
}

TEST_F(GlPixels, CullingFollowsClockwiseOnScreen)
{
    // Clockwise as seen on the screen (y grows downwards).
    ScreenVertex cw[3] = {{8, 8, 0.5f, 1, 0xFFFFFFFFu}, {56, 8, 0.5f, 1, 0xFFFFFFFFu}, {8, 56, 0.5f, 1, 0xFFFFFFFFu}};
    struct Case { uint32_t cull; bool drawn; };
    // The mode names the winding that is removed, so the clockwise triangle survives GPU_CULL_CCW
    // and vanishes under GPU_CULL_CW. The probe at column 16, row 16 is well inside it, as its
    // long edge runs where x + y = 64.
    const Case cases[] = {{GPU_CULL_NONE, true}, {GPU_CULL_CCW, true}, {GPU_CULL_CW, false}};
    dev->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE);
    for (const Case &c : cases) {
        dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        dev->SetRenderState(GPU_RS_CULLMODE, c.cull);
        dev->DrawPrimitiveUP(GPU_PT_TRIANGLELIST, 1, cw, sizeof(ScreenVertex));
        auto px = Read(backBuffer, kSize, kSize);
        EXPECT_EQ(Near(px[16 * kSize + 16], 255, 255, 255), c.drawn) << "cull " << c.cull;
    }
}

// OpenGL counts rows from the bottom, so a texture drawn into can come out upside down either when
// read back or when sampled. A band along one edge exposes both cases, and each is checked
// separately.
TEST_F(GlPixels, RenderTargetTextureReadsBackAndSamplesTheRightWayUp)
{
    GpuTexture *tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(32, 32, 1, GPU_USAGE_RENDERTARGET, GPU_FMT_A8R8G8B8, GPU_POOL_DEFAULT, &tex), GPU_OK);
    GpuSurface *level = nullptr;
    ASSERT_EQ(dev->GetSurfaceLevel(tex, 0, 0, &level), GPU_OK);
    ASSERT_EQ(dev->SetRenderTarget(0, level), GPU_OK);
    // Despite its name this receives the depth surface in use, so that it can be put back after
    // the texture has been drawn to without one. The reference obtained here is released once the
    // surface is set again.
    GpuSurface *noDepth = nullptr;
    dev->GetDepthStencilSurface(&noDepth);
    dev->SetDepthStencilSurface(nullptr);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
    ScreenRect(0, 0, 32, 8, 0xFF00FF00u); // a green band along the top
    auto rt = Read(level, 32, 32);
    // Rows 0 to 7 are green and the rest red. In a flipped image the band would be in rows 24 to
    // 31 and row 2 would read red.
    EXPECT_TRUE(Near(rt[2 * 32 + 16], 0, 255, 0));
    EXPECT_TRUE(Near(rt[20 * 32 + 16], 255, 0, 0));

    // Sample it over the whole back buffer: the band stays at the top.
    dev->SetRenderTarget(0, backBuffer);
    dev->SetDepthStencilSurface(noDepth);
    if (noDepth) dev->Release(noDepth);
    dev->SetTexture(0, tex);
    dev->SetTextureStageState(0, GPU_TSS_COLORARG1, GPU_TA_TEXTURE);
    dev->SetTextureStageState(0, GPU_TSS_ALPHAARG1, GPU_TA_TEXTURE);
    dev->SetSamplerState(0, GPU_SAMP_MINFILTER, GPU_TEXF_POINT);
    dev->SetSamplerState(0, GPU_SAMP_MAGFILTER, GPU_TEXF_POINT);
    // Texture coordinates 0 to 1 stretch the 32 x 32 texture over 64 x 64 pixels, so the band of 8
    // rows covers rows 0 to 15. Row 4 is then inside it and row 40 far below.
    TexVertex q[4] = {{0, 0, 0.5f, 1, 0, 0}, {64, 0, 0.5f, 1, 1, 0}, {0, 64, 0.5f, 1, 0, 1}, {64, 64, 0.5f, 1, 1, 1}};
    dev->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_TEX1);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(dev->DrawPrimitiveUP(GPU_PT_TRIANGLESTRIP, 2, q, sizeof(TexVertex)), GPU_OK);
    auto px = Read(backBuffer, kSize, kSize);
    EXPECT_TRUE(Near(px[4 * kSize + 32], 0, 255, 0));
    EXPECT_TRUE(Near(px[40 * kSize + 32], 255, 0, 0));
    dev->SetTexture(0, nullptr);
    dev->Release(level);
    dev->Release(tex);
}

TEST_F(GlPixels, LockedTextureUploadsInA8R8G8B8ByteOrder)
{
    GpuTexture *tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(2, 2, 1, 0, GPU_FMT_A8R8G8B8, GPU_POOL_MANAGED, &tex), GPU_OK);
    GpuLockedBox box{};
    ASSERT_EQ(dev->LockTexture(tex, 0, 0, nullptr, &box, 0), GPU_OK);
    const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}; // red, green / blue, white
    // Each row is two texels, 8 bytes, and is placed by the pitch, which need not be 8.
    for (int y = 0; y < 2; ++y) memcpy((uint8_t *)box.bits + y * box.rowPitch, texels + 2 * y, 8);
    ASSERT_EQ(dev->UnlockTexture(tex, 0, 0), GPU_OK);
    dev->SetTexture(0, tex);
    dev->SetTextureStageState(0, GPU_TSS_COLORARG1, GPU_TA_TEXTURE);
    dev->SetTextureStageState(0, GPU_TSS_ALPHAARG1, GPU_TA_TEXTURE);
    // Point sampling keeps the four texels as solid 32 x 32 squares, so each probe reads one pure
    // colour. A linear filter would mix neighbouring texels across the quad.
    dev->SetSamplerState(0, GPU_SAMP_MINFILTER, GPU_TEXF_POINT);
    dev->SetSamplerState(0, GPU_SAMP_MAGFILTER, GPU_TEXF_POINT);
    TexVertex q[4] = {{0, 0, 0.5f, 1, 0, 0}, {64, 0, 0.5f, 1, 1, 0}, {0, 64, 0.5f, 1, 0, 1}, {64, 64, 0.5f, 1, 1, 1}};
    dev->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_TEX1);
    dev->DrawPrimitiveUP(GPU_PT_TRIANGLESTRIP, 2, q, sizeof(TexVertex));
    auto px = Read(backBuffer, kSize, kSize);
    EXPECT_TRUE(Near(px[8 * kSize + 8], 255, 0, 0));
    EXPECT_TRUE(Near(px[8 * kSize + 56], 0, 255, 0));
    EXPECT_TRUE(Near(px[56 * kSize + 8], 0, 0, 255));
    EXPECT_TRUE(Near(px[56 * kSize + 56], 255, 255, 255));
    dev->SetTexture(0, nullptr);
    dev->Release(tex);
}

// Reading a texture back (a lock of a level GL alone holds) binds it for the
// read; the next draw with another texture on stage 0 still samples that one.
TEST_F(GlPixels, ATextureReadBackLeavesTheStagesTextureInPlace)
{
    GpuTexture *tex[2] = {};
    const uint32_t colours[2] = {0xFFFF0000u, 0xFF00FF00u};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(dev->CreateTexture(2, 2, 1, 0, GPU_FMT_A8R8G8B8, GPU_POOL_MANAGED, &tex[i]), GPU_OK);
        GpuLockedBox box{};
        ASSERT_EQ(dev->LockTexture(tex[i], 0, 0, nullptr, &box, 0), GPU_OK);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) memcpy((uint8_t *)box.bits + y * box.rowPitch + x * 4, &colours[i], 4);
        ASSERT_EQ(dev->UnlockTexture(tex[i], 0, 0), GPU_OK);
    }
    dev->SetTexture(0, tex[0]);
    // Each texture is a single flat colour, so the result does not depend on the filter and no
    // sampler state is set.
    dev->SetTextureStageState(0, GPU_TSS_COLORARG1, GPU_TA_TEXTURE);
    dev->SetTextureStageState(0, GPU_TSS_ALPHAARG1, GPU_TA_TEXTURE);
    TexVertex q[4] = {{0, 0, 0.5f, 1, 0, 0}, {64, 0, 0.5f, 1, 1, 0}, {0, 64, 0.5f, 1, 0, 1}, {64, 64, 0.5f, 1, 1, 1}};
    dev->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_TEX1);
    dev->DrawPrimitiveUP(GPU_PT_TRIANGLESTRIP, 2, q, sizeof(TexVertex));
    EXPECT_TRUE(Near(Read(backBuffer, kSize, kSize)[8 * kSize + 8], 255, 0, 0));
    // The second texture's pixels read back from GL.
    GpuLockedBox box{};
    ASSERT_EQ(dev->LockTexture(tex[1], 0, 0, nullptr, &box, GPU_LOCK_READONLY), GPU_OK);
    uint32_t texel = 0;
    memcpy(&texel, box.bits, 4);
    EXPECT_EQ(texel, colours[1]);
    ASSERT_EQ(dev->UnlockTexture(tex[1], 0, 0), GPU_OK);
    // Wipes the first draw's red, so the check after the next draw can succeed only if that draw
    // itself sampled the red texture.
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // SetTexture is deliberately not called again: the draw relies on stage 0 still having the
    // first texture. Had the lock left the second one bound, the pixel would be green.
    dev->DrawPrimitiveUP(GPU_PT_TRIANGLESTRIP, 2, q, sizeof(TexVertex));
    EXPECT_TRUE(Near(Read(backBuffer, kSize, kSize)[8 * kSize + 8], 255, 0, 0)) << "the read-back texture was drawn";
    dev->SetTexture(0, nullptr);
    for (GpuTexture *t : tex) dev->Release(t);
}

TEST_F(GlPixels, IndexedDrawFromBuffersWithDiscardLock)
{
    struct V { float x, y, z, rhw; uint32_t colour; };
    GpuVertexBuffer *vb = nullptr;
    GpuIndexBuffer *ib = nullptr;
    ASSERT_EQ(dev->CreateVertexBuffer(4 * sizeof(V), GPU_USAGE_DYNAMIC, 0, GPU_POOL_DEFAULT, &vb), GPU_OK);
    ASSERT_EQ(dev->CreateIndexBuffer(6 * 2, 0, GPU_FMT_INDEX16, GPU_POOL_MANAGED, &ib), GPU_OK);
    void *p = nullptr;
    // A discard lock gives up the old contents, which is fine here because all four vertices are
    // written before the unlock.
    ASSERT_EQ(dev->LockVertexBuffer(vb, 0, 0, &p, GPU_LOCK_DISCARD), GPU_OK);
    V v[4] = {{0, 32, 0.5f, 1, 0xFF0000FFu}, {64, 32, 0.5f, 1, 0xFF0000FFu}, {0, 64, 0.5f, 1, 0xFF0000FFu}, {64, 64, 0.5f, 1, 0xFF0000FFu}};
    memcpy(p, v, sizeof v);
    dev->UnlockVertexBuffer(vb);
    ASSERT_EQ(dev->LockIndexBuffer(ib, 0, 0, &p, 0), GPU_OK);
    // Two triangles, 0-1-2 and 2-1-3, sharing the edge between vertices 1 and 2. Both wind the
    // same way.
    uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    memcpy(p, idx, sizeof idx);
    dev->UnlockIndexBuffer(ib);
    dev->SetStreamSource(0, vb, 0, sizeof(V));
    dev->SetIndices(ib);
    dev->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(dev->DrawIndexedPrimitive(GPU_PT_TRIANGLELIST, 0, 0, 4, 0, 2), GPU_OK);
    auto px = Read(backBuffer, kSize, kSize);
    // The quad spans rows 32 to 63, so row 48 is blue and row 16 keeps the clear colour.
    EXPECT_TRUE(Near(px[48 * kSize + 32], 0, 0, 255));
    EXPECT_TRUE(Near(px[16 * kSize + 32], 0, 0, 0));
    dev->SetStreamSource(0, nullptr, 0, 0);
    dev->SetIndices(nullptr);
    dev->Release(vb);
    dev->Release(ib);
}

// Static vertex and index buffers are not kept beside GL once filled; a
// later lock that keeps the contents reads them back, so a partial update
// leaves the rest as it was and the draw sees both. A dynamic buffer keeps
// its bytes.
TEST_F(GlPixels, StaticBuffersAreGivenBackAfterUploadAndReadBackOnTheNextLock)
{
    struct V { float x, y, z, rhw; uint32_t colour; };
    GpuVertexBuffer *vb = nullptr, *dynamic = nullptr;
    GpuIndexBuffer *ib = nullptr;
    ASSERT_EQ(dev->CreateVertexBuffer(4 * sizeof(V), 0, 0, GPU_POOL_MANAGED, &vb), GPU_OK);
    ASSERT_EQ(dev->CreateIndexBuffer(6 * 2, 0, GPU_FMT_INDEX16, GPU_POOL_MANAGED, &ib), GPU_OK);
    ASSERT_EQ(dev->CreateVertexBuffer(64, GPU_USAGE_DYNAMIC, 0, GPU_POOL_DEFAULT, &dynamic), GPU_OK);
    void *p = nullptr;
    V v[4] = {{0, 32, 0.5f, 1, 0xFF0000FFu}, {64, 32, 0.5f, 1, 0xFF0000FFu}, {0, 64, 0.5f, 1, 0xFF0000FFu}, {64, 64, 0.5f, 1, 0xFF0000FFu}};
    ASSERT_EQ(dev->LockVertexBuffer(vb, 0, 0, &p, 0), GPU_OK);
    memcpy(p, v, sizeof v);
    ASSERT_EQ(dev->UnlockVertexBuffer(vb), GPU_OK);
    // Looks straight into the device's own object, where data holds the bytes kept in system
    // memory. The test is tied to that field, not just to the public calls.
    EXPECT_TRUE(vb->data.empty()) << "the vertex copy stays after the upload";
    uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(dev->LockIndexBuffer(ib, 0, 0, &p, 0), GPU_OK);
    memcpy(p, idx, sizeof idx);
    ASSERT_EQ(dev->UnlockIndexBuffer(ib), GPU_OK);
    EXPECT_TRUE(ib->data.empty()) << "the index copy stays after the upload";

    // The last vertex turned green through a lock of its own bytes alone.
    ASSERT_EQ(dev->LockVertexBuffer(vb, 3 * sizeof(V), sizeof(V), &p, 0), GPU_OK);
    EXPECT_EQ(memcmp(p, &v[3], sizeof(V)), 0);
    v[3].colour = 0xFF00FF00u;
    memcpy(p, &v[3], sizeof(V));
    ASSERT_EQ(dev->UnlockVertexBuffer(vb), GPU_OK);
    // Locks the whole buffer again to show that the three vertices outside the partial lock
    // survived the second upload along with the changed one.
    ASSERT_EQ(dev->LockVertexBuffer(vb, 0, 0, &p, GPU_LOCK_READONLY), GPU_OK);
    EXPECT_EQ(memcmp(p, v, sizeof v), 0);
    dev->UnlockVertexBuffer(vb);
    ASSERT_EQ(dev->LockIndexBuffer(ib, 0, 0, &p, GPU_LOCK_READONLY), GPU_OK);
    EXPECT_EQ(memcmp(p, idx, sizeof idx), 0);
    dev->UnlockIndexBuffer(ib);

    dev->SetStreamSource(0, vb, 0, sizeof(V));
    dev->SetIndices(ib);
    dev->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(dev->DrawIndexedPrimitive(GPU_PT_TRIANGLELIST, 0, 0, 4, 0, 2), GPU_OK);
    auto px = Read(backBuffer, kSize, kSize);
    // This pixel is in the first triangle, whose vertices 0, 1 and 2 are all still blue, so the
    // colour there is exact. The pixel near the last corner is a blend of mostly green with a
    // little blue, which is why the next check only asks that it is not blue.
    EXPECT_TRUE(Near(px[34 * kSize + 2], 0, 0, 255)) << "the first vertex's colour is lost";
    EXPECT_FALSE(Near(px[62 * kSize + 62], 0, 0, 255)) << "the updated vertex's colour did not reach the draw";

    ASSERT_EQ(dev->LockVertexBuffer(dynamic, 0, 0, &p, GPU_LOCK_DISCARD), GPU_OK);
    memset(p, 0x5A, 64);
    ASSERT_EQ(dev->UnlockVertexBuffer(dynamic), GPU_OK);
    EXPECT_EQ(dynamic->data.size(), 64u);

    dev->SetStreamSource(0, nullptr, 0, 0);
    dev->SetIndices(nullptr);
    dev->Release(vb);
    dev->Release(ib);
    dev->Release(dynamic);
}

TEST_F(GlPixels, OcclusionQueryCountsTheDrawnSamples)
{
    GpuQuery *q = nullptr;
    ASSERT_EQ(dev->CreateQuery(GPU_QUERY_OCCLUSION, &q), GPU_OK);
    uint32_t samples = 0;
    // Nothing has been issued yet, so there is no result to hand out and the answer is "not ready"
    // rather than an error or a count of zero.
    EXPECT_EQ(dev->GetQueryData(q, &samples, 4, 0), GPU_S_FALSE);
    dev->IssueQuery(q, GPU_ISSUE_BEGIN);
    ScreenRect(0, 0, 10, 20, 0xFFFFFFFFu);
    dev->IssueQuery(q, GPU_ISSUE_END);
    int result;
    // Loops only while the result is pending, so an error code ends it as well and is caught by
    // the check below. The flush flag pushes the queued commands to the driver, without which the
    // wait might not end.
    while ((result = dev->GetQueryData(q, &samples, 4, GPU_GETDATA_FLUSH)) == GPU_S_FALSE) {
    }
    EXPECT_EQ(result, GPU_OK);
    // 10 x 20 pixels at one sample each. The depth test is off, so no sample is lost to it.
    EXPECT_EQ(samples, 200u);
    dev->Release(q);
}

TEST_F(GlPixels, AFurtherSwapChainDrawsIntoItsOwnBackBuffer)
{
    GpuPresentParams p{};
    p.backBufferWidth = 32;
    p.backBufferHeight = 16;
    p.backBufferFormat = GPU_FMT_A8R8G8B8;
    p.backBufferCount = 1;
    p.windowed = 1;
    p.swapEffect = GPU_SWAP_DISCARD;
    GpuSwapChain *chain = nullptr;
    ASSERT_EQ(dev->CreateAdditionalSwapChain(&p, &chain), GPU_OK);
    GpuSurface *back = nullptr;
    ASSERT_EQ(dev->GetSwapChainBackBuffer(chain, 0, &back), GPU_OK);
    // Starts out non-null so that the check two lines down proves the failed call wrote null.
    // Index 1 is out of range because the chain has a single back buffer.
    GpuSurface *none = back;
    EXPECT_EQ(dev->GetSwapChainBackBuffer(chain, 1, &none), GPU_ERR_INVALID_CALL);
    EXPECT_EQ(none, nullptr);
    GpuSurfaceDesc d{};
    dev->GetSurfaceDesc(back, &d);
    EXPECT_EQ(d.width, 32u);
    EXPECT_EQ(d.height, 16u);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    dev->SetRenderTarget(0, back);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
    // The clear before the switch made the fixture's buffer black and the one after it made the
    // chain's red, so a shared buffer would show. Switching back also takes the chain's buffer off
    // the device before the reference counts are checked.
    dev->SetRenderTarget(0, backBuffer);
    EXPECT_TRUE(Near(Read(back, 32, 16)[5 * 32 + 7], 255, 0, 0));
    EXPECT_TRUE(Near(Read(backBuffer, kSize, kSize)[5 * kSize + 7], 0, 0, 0));
    EXPECT_EQ(dev->PresentSwapChain(chain), GPU_OK);
    // The chain holds its buffer: ours outlives it.
    EXPECT_EQ(dev->Release(chain), 0);
    // Release returns the references that remain. Zero means ours was the last, so neither the
    // destroyed chain nor the device still holds the buffer.
    EXPECT_EQ(dev->Release(back), 0);
}

// Has a normal and no rhw, so these vertices go through the transforms and lighting, unlike the
// screen-space ones above.
struct LitVertex {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
};

// Covers the whole target as long as the transforms leave x and y alone, since the corners are at
// -1 and 1. The normal matters only with lighting on, and z also serves as the eye depth for fog.
// The draw's result is not checked here; a failure shows up in the caller's pixels.
void FullScreenTriangles(GpuDevice *dev, float z, float nx, float ny, float nz, uint32_t colour)
{
    LitVertex v[4] = {{-1, 1, z, nx, ny, nz, colour}, {1, 1, z, nx, ny, nz, colour},
                      {-1, -1, z, nx, ny, nz, colour}, {1, -1, z, nx, ny, nz, colour}};
    dev->SetFVF(GPU_FVF_XYZ | GPU_FVF_NORMAL | GPU_FVF_DIFFUSE);
    dev->DrawPrimitiveUP(GPU_PT_TRIANGLESTRIP, 2, v, sizeof(LitVertex));
}

TEST_F(GlPixels, FixedFunctionDirectionalLightAndMaterial)
{
    dev->SetRenderState(GPU_RS_LIGHTING, 1);
    dev->SetRenderState(GPU_RS_AMBIENT, 0xFF404040u);
    GpuMaterial m{};
    m.ambient = {0, 0, 1, 1};
    m.diffuse = {0, 1, 0, 1}; // unused: the diffuse colour comes from the vertex
    dev->SetMaterial(&m);
    GpuLight l{};
    l.type = GPU_LIGHT_DIRECTIONAL;
    l.diffuse = {0.5f, 0.5f, 0.5f, 1};
    l.direction[2] = 1.0f; // into the screen
    dev->SetLight(0, &l);
    dev->LightEnable(0, 1);
    struct Case { float nz; uint8_t r; };
    // The light travels along +z, so a normal of -1 faces it fully: 0.5 times the vertex's red of
    // 1 gives 128. A normal of +1 faces away and the negative product is clamped to 0. Blue is 64
    // in both cases, from the ambient 0x40 times the material's blue of 1.
    const Case cases[] = {{-1.0f, 128}, {1.0f, 0}};
    for (const Case &c : cases) {
        dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        FullScreenTriangles(dev, 0.5f, 0, 0, c.nz, 0xFFFF0000u);
        auto px = Read(backBuffer, kSize, kSize);
        EXPECT_TRUE(Near(px[32 * kSize + 32], c.r, 0, 64)) << "normal z " << c.nz << ": " << (int)px[32 * kSize + 32].r
                                                            << " " << (int)px[32 * kSize + 32].b;
    }
}

TEST_F(GlPixels, LinearVertexFogMixesTowardsTheFogColour)
{
    dev->SetRenderState(GPU_RS_FOGENABLE, 1);
    dev->SetRenderState(GPU_RS_FOGVERTEXMODE, GPU_FOG_LINEAR);
    dev->SetRenderState(GPU_RS_FOGCOLOR, 0xFF0000FFu);
    float start = 0.0f, end = 2.0f;
    uint32_t bits;
    // Render states are 32-bit integers, so the float's bit pattern is passed unchanged. A plain
    // conversion would turn 2.0f into the integer 2, whose bits read as a float are almost zero.
    memcpy(&bits, &start, 4);
    dev->SetRenderState(GPU_RS_FOGSTART, bits);
    memcpy(&bits, &end, 4);
    dev->SetRenderState(GPU_RS_FOGEND, bits);
    // Halves z, so the quad at eye depth 1 lands at depth 0.5, in the middle of the depth range,
    // while the fog still works from the undivided eye depth.
    float proj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
    dev->SetTransform(GPU_TS_PROJECTION, proj);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    FullScreenTriangles(dev, 1.0f, 0, 0, -1, 0xFFFFFFFFu); // eye depth 1: half fogged
    auto px = Read(backBuffer, kSize, kSize);
    // The share of the original colour is (end - depth) / (end - start) = (2 - 1) / 2 = 0.5. White
    // mixed half and half with blue gives 128, 128, 255; fog based on the projected 0.5 would give
    // about 191 in red and green.
    EXPECT_TRUE(Near(px[32 * kSize + 32], 128, 128, 255)) << (int)px[32 * kSize + 32].r;
}

TEST_F(GlPixels, TextureStagesModulateAndAddTheTextureFactor)
{
    GpuTexture *tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(1, 1, 1, 0, GPU_FMT_A8R8G8B8, GPU_POOL_MANAGED, &tex), GPU_OK);
    GpuLockedBox box{};
    dev->LockTexture(tex, 0, 0, nullptr, &box, 0);
    *(uint32_t *)box.bits = 0xFF808080u;
    dev->UnlockTexture(tex, 0, 0);
    dev->SetTexture(0, tex);
    // Texture times vertex colour: 0x80 / 255 of (255, 128, 0) is about (128, 64, 0).
    dev->SetTextureStageState(0, GPU_TSS_COLOROP, GPU_TOP_MODULATE);
    dev->SetTextureStageState(0, GPU_TSS_COLORARG1, GPU_TA_TEXTURE);
    dev->SetTextureStageState(0, GPU_TSS_COLORARG2, GPU_TA_DIFFUSE);
    // Adds the texture factor (0, 0, 64) to stage 0's result, giving (128, 64, 64). Blue comes
    // from this stage alone, so it shows whether the second stage ran.
    dev->SetTextureStageState(1, GPU_TSS_COLOROP, GPU_TOP_ADD);
    dev->SetTextureStageState(1, GPU_TSS_COLORARG1, GPU_TA_CURRENT);
    dev->SetTextureStageState(1, GPU_TSS_COLORARG2, GPU_TA_TFACTOR);
    // With no alpha step here, stage 0's alpha passes through. That is the vertex's 255, which
    // Near expects by default.
    dev->SetTextureStageState(1, GPU_TSS_ALPHAOP, GPU_TOP_DISABLE);
    dev->SetRenderState(GPU_RS_TEXTUREFACTOR, 0xFF000040u);
    struct V { float x, y, z, rhw; uint32_t colour; float u, v; };
    V q[4] = {{0, 0, 0.5f, 1, 0xFFFF8000u, 0, 0}, {64, 0, 0.5f, 1, 0xFFFF8000u, 1, 0},
              {0, 64, 0.5f, 1, 0xFFFF8000u, 0, 1}, {64, 64, 0.5f, 1, 0xFFFF8000u, 1, 1}};
    dev->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE | GPU_FVF_TEX1);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    dev->DrawPrimitiveUP(GPU_PT_TRIANGLESTRIP, 2, q, sizeof(V));
    auto px = Read(backBuffer, kSize, kSize);
    EXPECT_TRUE(Near(px[32 * kSize + 32], 128, 64, 64)) << (int)px[32 * kSize + 32].r << " "
                                                         << (int)px[32 * kSize + 32].g << " " << (int)px[32 * kSize + 32].b;
    dev->SetTexture(0, nullptr);
    dev->Release(tex);
}

// A texture's bytes are not kept beside GL once a level is uploaded; a
// later lock that keeps the contents reads them back, so a partial update
// leaves the rest of the level as it was. Every format kind: plain, packed,
// block-compressed, and a cube face.
TEST_F(GlPixels, TextureLevelsAreGivenBackAfterUploadAndReadBackOnTheNextLock)
{
    struct Case {
        const char *name;
        uint32_t format;
        bool cube;
    };
    const Case cases[] = {
        {"A8R8G8B8", GPU_FMT_A8R8G8B8, false},
        {"R5G6B5", GPU_FMT_R5G6B5, false},
        {"DXT1", GPU_FMT_DXT1, false},
        {"A8R8G8B8 cube", GPU_FMT_A8R8G8B8, true},
    };
    for (const Case &c : cases) {
        GpuTexture *tex = nullptr;
        const int made = c.cube ? dev->CreateCubeTexture(8, 2, 0, c.format, GPU_POOL_MANAGED, &tex)
                                : dev->CreateTexture(8, 8, 2, 0, c.format, GPU_POOL_MANAGED, &tex);
        ASSERT_EQ(made, GPU_OK) << c.name;
        // The device's copies are stored face by face with two levels each: level 1 is entry 1 for
        // a plain texture and 3 * 2 + 1 = 7 for cube face 3. Using a face and a level other than 0
        // catches a mix-up in that order.
        const int face = c.cube ? 3 : 0, index = face * 2 + 1; // level 1 (4 x 4) of the face
        GpuLockedBox box{};
        ASSERT_EQ(dev->LockTexture(tex, face, 1, nullptr, &box, 0), GPU_OK) << c.name;
        // The size of the level comes from the lock, since it depends on the format: a 4 x 4 DXT1
        // level, for instance, is a single 8-byte block.
        const size_t bytes = (size_t)box.slicePitch;
        std::vector<uint8_t> first(bytes);
        // The bytes run 11, 48, 85 and so on. As 37 is odd, no value repeats within 256 bytes, so
        // shifted or swapped data cannot compare equal.
        for (size_t i = 0; i < bytes; ++i) first[i] = (uint8_t)(i * 37 + 11);
        memcpy(box.bits, first.data(), bytes);
        ASSERT_EQ(dev->UnlockTexture(tex, face, 1), GPU_OK);
        EXPECT_TRUE(tex->data[index].empty()) << c.name << ": the copy stays after the upload";

        // The second lock sees the first one's bytes; its change goes up with them.
        ASSERT_EQ(dev->LockTexture(tex, face, 1, nullptr, &box, 0), GPU_OK);
        EXPECT_EQ(std::vector<uint8_t>((uint8_t *)box.bits, (uint8_t *)box.bits + bytes), first) << c.name;
        ((uint8_t *)box.bits)[0] ^= 0xFF;
        // Makes the same change to the expected bytes: the first goes from 11 to 244 and the
        // others stay, so the last lock checks the update and its untouched neighbours together.
        first[0] ^= 0xFF;
        ASSERT_EQ(dev->UnlockTexture(tex, face, 1), GPU_OK);
        ASSERT_EQ(dev->LockTexture(tex, face, 1, nullptr, &box, GPU_LOCK_READONLY), GPU_OK);
        EXPECT_EQ(std::vector<uint8_t>((uint8_t *)box.bits, (uint8_t *)box.bits + bytes), first) << c.name;
        dev->UnlockTexture(tex, face, 1);
        dev->Release(tex);
    }
}

// A dynamic texture, locked every frame (the video's), keeps its copy.
TEST_F(GlPixels, DynamicTextureKeepsItsBytesBetweenLocks)
{
    GpuTexture *tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, GPU_USAGE_DYNAMIC, GPU_FMT_X8R8G8B8, GPU_POOL_DEFAULT, &tex), GPU_OK);
    GpuLockedBox box{};
    ASSERT_EQ(dev->LockTexture(tex, 0, 0, nullptr, &box, GPU_LOCK_DISCARD), GPU_OK);
    // 4 x 4 texels of 4 bytes each, written as one block, which takes the rows to be 16 bytes
    // apart with no padding.
    memset(box.bits, 0x5A, 64);
    ASSERT_EQ(dev->UnlockTexture(tex, 0, 0), GPU_OK);
    // The full 64 bytes must still be there after the unlock, where a texture without dynamic
    // usage would have an empty entry.
    EXPECT_EQ(tex->data[0].size(), 64u);
    dev->Release(tex);
}

} // namespace

// The OpenGL device sends a draw only the states that moved since the last
// one: what a clear, a copy or a present changes behind the draws' backs,
// and a vertex buffer whose name comes back for another one, must still
// reach the next draw.
#include "platform/gpu/GpuDevice.h"
#include "tests/platform/gpu/GlTestDevice.h"
#include "platform/gpu/gl/GpuGl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kSize = 32;

struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse;
};

class GlStates : public ::testing::Test {
protected:
    GpuDevice *dev = nullptr;
    GpuSurface *backBuffer = nullptr;

    void SetUp() override
    {
        GlTestDevice_Create(kSize, &dev, &backBuffer);
        if (HasFatalFailure()) return;
        GlTestDevice_PlainStates(dev);
        dev->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE);
    }

    void TearDown() override
    {
        if (backBuffer) dev->Release(backBuffer);
        GpuDevice_Destroy(dev);
    }

    static void Quad(Vertex out[4], float z, uint32_t colour)
    {
        const float n = (float)kSize;
        out[0] = {0, 0, z, 1, colour};
        out[1] = {n, 0, z, 1, colour};
        out[2] = {0, n, z, 1, colour};
        out[3] = {n, n, z, 1, colour};
    }

    void DrawQuad(float z, uint32_t colour)
    {
        Vertex v[4];
        Quad(v, z, colour);
        ASSERT_EQ(dev->DrawPrimitiveUP(GPU_PT_TRIANGLESTRIP, 2, v, sizeof(Vertex)), GPU_OK);
    }

    std::vector<uint32_t> Read() { return GlTestDevice_Read(dev, backBuffer, kSize); }

    uint32_t Pixel(uint32_t x, uint32_t y) { return Read()[y * kSize + x]; }
};

// A clear writes every channel, depth and a whole rectangle; the draw
// after it keeps its own masks, scissor and depth writes though none of
// its render states were set again.
TEST_F(GlStates, AClearBetweenTwoDrawsLeavesTheDrawsStatesInForce)
{
    // Only red written.
    dev->SetRenderState(GPU_RS_COLORWRITEENABLE, 1);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    DrawQuad(0.5f, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFFu, 0xFF0000u);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    DrawQuad(0.5f, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFFu, 0xFF0000u);
    dev->SetRenderState(GPU_RS_COLORWRITEENABLE, 0xF);

    // The left half only.
    const GpuRect left{0, 0, (int32_t)kSize / 2, (int32_t)kSize};
    dev->SetScissorRect(&left);
    dev->SetRenderState(GPU_RS_SCISSORTESTENABLE, 1);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    DrawQuad(0.5f, 0xFF00FF00u);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    DrawQuad(0.5f, 0xFF00FF00u);
    EXPECT_EQ(Pixel(3, 5) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(Pixel(kSize - 3, 5) & 0xFFFFFFu, 0x000000u);
    dev->SetRenderState(GPU_RS_SCISSORTESTENABLE, 0);

    // A near quad that tests depth but does not write it; a far one drawn
    // after it still passes.
    dev->SetRenderState(GPU_RS_ZENABLE, 1);
    dev->SetRenderState(GPU_RS_ZFUNC, GPU_CMP_LESS);
    dev->SetRenderState(GPU_RS_ZWRITEENABLE, 0);
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    DrawQuad(0.2f, 0xFF0000FFu);
    DrawQuad(0.6f, 0xFFFF0000u);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFFu, 0xFF0000u);
}

// Setting a render state to the value it has changes nothing drawn, and a
// state set back and forth between draws is in force at each.
TEST_F(GlStates, StatesSetBetweenDrawsAreInForceAtEachDraw)
{
    dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    dev->SetRenderState(GPU_RS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(GPU_RS_SRCBLEND, GPU_BLEND_ONE);
    dev->SetRenderState(GPU_RS_DESTBLEND, GPU_BLEND_ONE);
    DrawQuad(0.5f, 0xFF400000u);
    dev->SetRenderState(GPU_RS_ALPHABLENDENABLE, 1); // the same value again
    DrawQuad(0.5f, 0xFF400000u);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFFu, 0x800000u);
    dev->SetRenderState(GPU_RS_ALPHABLENDENABLE, 0);
    DrawQuad(0.5f, 0xFF000040u);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFFu, 0x000040u);
    dev->SetRenderState(GPU_RS_ALPHABLENDENABLE, 1);
    DrawQuad(0.5f, 0xFF000040u);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFFu, 0x000080u);
}

// A vertex buffer freed and a new one made (OpenGL may hand out the same
// name): the next draw with the same layout reads the new buffer.
TEST_F(GlStates, EachDrawReadsItsNewVertexBufferAfterTheOneBeforeWasFreed)
{
    const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (uint32_t colour : colours) {
        GpuVertexBuffer *vb = nullptr;
        ASSERT_EQ(dev->CreateVertexBuffer(4 * sizeof(Vertex), 0, GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE, GPU_POOL_MANAGED, &vb),
                  GPU_OK);
        void *bytes = nullptr;
        ASSERT_EQ(dev->LockVertexBuffer(vb, 0, 0, &bytes, 0), GPU_OK);
        Quad((Vertex *)bytes, 0.5f, colour);
        ASSERT_EQ(dev->UnlockVertexBuffer(vb), GPU_OK);
        dev->SetStreamSource(0, vb, 0, sizeof(Vertex));
        dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(dev->DrawPrimitive(GPU_PT_TRIANGLESTRIP, 0, 2), GPU_OK);
        EXPECT_EQ(Pixel(5, 5), colour);
        dev->SetStreamSource(0, nullptr, 0, 0);
        dev->Release(vb);
    }
}

} // namespace

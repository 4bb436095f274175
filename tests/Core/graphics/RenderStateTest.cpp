/*
 * Drives the render-state cache on the recording device and compares three things: the previous
 * value a setter returns, the value the device ends up with, and the number of calls in the device
 * log. A setter that finds its value already cached makes no call, so many counts are expected to
 * stay at zero or one. Other cases go round that comparison: forced sets, the stencil setters' own
 * state block, states with no cached value yet, and a device reset. The expected previous values
 * are the engine defaults in place once the fixture has called Start.
 */
#include "GraphicsFixture.h"

namespace {

class RenderStateTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
    }
};

TEST_F(RenderStateTest, DeviceStartsInTheEngineDefaults)
{
    EXPECT_EQ(DeviceRenderState(GPU_RS_CULLMODE), (uint32_t)GPU_CULL_CW);
    EXPECT_EQ(DeviceRenderState(GPU_RS_ALPHAREF), 8u);
    EXPECT_EQ(DeviceRenderState(GPU_RS_ALPHAFUNC), (uint32_t)GPU_CMP_GREATEREQUAL);
    EXPECT_EQ(DeviceRenderState(GPU_RS_FOGCOLOR), 0xFF808080u);
    uint32_t v = 0;
    // The stages do not share one default: stage 0 modulates while stage 3 is off, and stage 5
    // takes texture coordinate set 5, its own number.
    gpu->GetTextureStageState(0, GPU_TSS_COLOROP, &v);
    EXPECT_EQ(v, (uint32_t)GPU_TOP_MODULATE);
    gpu->GetTextureStageState(3, GPU_TSS_COLOROP, &v);
    EXPECT_EQ(v, (uint32_t)GPU_TOP_DISABLE);
    gpu->GetTextureStageState(5, GPU_TSS_TEXCOORDINDEX, &v);
    EXPECT_EQ(v, 5u);
    gpu->GetSamplerState(7, GPU_SAMP_ADDRESSU, &v);
    EXPECT_EQ(v, (uint32_t)GPU_TADDRESS_CLAMP);
}

TEST_F(RenderStateTest, CachedValueCostsNoDeviceCall)
{
    // Clockwise culling is the default, so this set matches the cache and only returns the old
    // value.
    EXPECT_EQ(RenderState_SetCullMode(GPU_CULL_CW), (uint32_t)GPU_CULL_CW);
    EXPECT_EQ(Count("SetRenderState"), 0);
    // The return value is the one held before the call: CW first, then NONE. Only the first of the
    // two calls changes anything, hence one logged call.
    EXPECT_EQ(RenderState_SetCullMode(GPU_CULL_NONE), (uint32_t)GPU_CULL_CW);
    EXPECT_EQ(RenderState_SetCullMode(GPU_CULL_NONE), (uint32_t)GPU_CULL_NONE);
    // The blank after the number ends it, so a longer state number starting with 22 is not
    // counted.
    EXPECT_EQ(Count("SetRenderState 22 "), 1);
    EXPECT_EQ(RenderState_Swap(GPU_RS_ZFUNC, GPU_CMP_LESS), (uint32_t)GPU_CMP_LESSEQUAL);
    EXPECT_EQ(RenderState_Swap(GPU_RS_ZFUNC, GPU_CMP_LESSEQUAL), (uint32_t)GPU_CMP_LESS);
    EXPECT_EQ(Count("SetRenderState 23 "), 2);
    // The cache already holds LESSEQUAL here, yet the forced set still reaches the device and
    // takes the count from 2 to 3.
    RenderState_ForceSet(GPU_RS_ZFUNC, GPU_CMP_LESSEQUAL);
    EXPECT_EQ(Count("SetRenderState 23 "), 3);
}

// Set, SetFogEnable and Swap all drop a request to turn fog on. The two that return the old value
// keep answering 0, which shows that the refused 1 was not cached either.
TEST_F(RenderStateTest, FogCannotBeSwitchedOnThroughTheCache)
{
    RenderState_Set(GPU_RS_FOGENABLE, 1);
    EXPECT_EQ(RenderState_SetFogEnable(1), 0u);
    EXPECT_EQ(RenderState_Swap(GPU_RS_FOGENABLE, 1), 0u);
    EXPECT_EQ(DeviceRenderState(GPU_RS_FOGENABLE), 0u);
    EXPECT_EQ(Count("SetRenderState 28 "), 0);
    // ForceSet is the one way past the refusal, and it updates the cache along with the device.
    // Without that, the later switch to 0 would look like no change and would not be sent.
    RenderState_ForceSet(GPU_RS_FOGENABLE, 1);
    EXPECT_EQ(DeviceRenderState(GPU_RS_FOGENABLE), 1u);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_FOGENABLE), 1u);
    // Switching it off again goes through.
    EXPECT_EQ(RenderState_SetFogEnable(0), 1u);
    EXPECT_EQ(DeviceRenderState(GPU_RS_FOGENABLE), 0u);
}

// Render states are 32-bit words, so a float is stored by its bit pattern and not converted to an
// integer. 0.5f is 0x3F000000, and the old value comes back as a float by the reverse step.
TEST_F(RenderStateTest, FloatStatesKeepTheirBits)
{
    EXPECT_EQ(RenderState_SetFogDensity(0.25f), 1.0f);
    EXPECT_EQ(RenderState_SetFogDensity(0.5f), 0.25f);
    EXPECT_EQ(DeviceRenderState(GPU_RS_FOGDENSITY), 0x3F000000u);
}

// The reference is cut to its low byte before it is compared and stored. 0x1FF becomes 0xFF and is
// sent; 0x2FF also becomes 0xFF, matches the cache and costs no second call.
TEST_F(RenderStateTest, AlphaReferenceKeepsTheLowByte)
{
    EXPECT_EQ(RenderState_SetAlphaRef(0x1FF), 8u);
    EXPECT_EQ(DeviceRenderState(GPU_RS_ALPHAREF), 0xFFu);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHAREF), 0xFFu);
    EXPECT_EQ(RenderState_SetAlphaRef(0x2FF), 0xFFu);
    EXPECT_EQ(Count("SetRenderState 24 "), 1);
}

TEST_F(RenderStateTest, StencilSettersCompareAgainstTheStateBlock)
{
    // Set writes the cache and the device but not the state block that the stencil setters compare
    // with. The block still says 0, so SetStencilEnable(0) sees no change, returns 0 and leaves
    // the device at 1.
    RenderState_Set(GPU_RS_STENCILENABLE, 1);
    GpuNull_ClearLog(gpu);
    EXPECT_EQ(RenderState_SetStencilEnable(0), 0u);
    EXPECT_EQ(Count("SetRenderState"), 0);
    EXPECT_EQ(DeviceRenderState(GPU_RS_STENCILENABLE), 1u);
    // A value the block does not hold goes through (the cache holds 1 already).
    EXPECT_EQ(RenderState_SetStencilEnable(1), 0u);
    EXPECT_EQ(Count("SetRenderState"), 0);
    // The call before moved the block to 1 without a device call, so now 0 differs from both block
    // and cache and goes through.
    EXPECT_EQ(RenderState_SetStencilEnable(0), 1u);
    EXPECT_EQ(DeviceRenderState(GPU_RS_STENCILENABLE), 0u);
    EXPECT_EQ(RenderState_SetStencilFunc(GPU_CMP_EQUAL), (uint32_t)GPU_CMP_ALWAYS);
    EXPECT_EQ(RenderState_SetDiffuseMaterialSource(GPU_MCS_MATERIAL), (uint32_t)GPU_MCS_COLOR1);
}

// A state with no cached value cannot be compared, so its first set is sent even when the device
// already holds that value. The old value it returns is the device's own, and from then on repeats
// are filtered.
TEST_F(RenderStateTest, FirstSetOfAnUncachedStageOrSamplerStateAlwaysReachesTheDevice)
{
    // Result argument and maximum mip level are not among the engine's defaults.
    uint32_t device = 0;
    gpu->GetTextureStageState(2, GPU_TSS_RESULTARG, &device);
    EXPECT_EQ(RenderState_SetTextureStageState(2, GPU_TSS_RESULTARG, device), device);
    EXPECT_EQ(Count("SetTextureStageState 2 28 "), 1);
    RenderState_SetTextureStageState(2, GPU_TSS_RESULTARG, device);
    EXPECT_EQ(Count("SetTextureStageState 2 28 "), 1);

    gpu->GetSamplerState(4, GPU_SAMP_MAXMIPLEVEL, &device);
    EXPECT_EQ(RenderState_SetSamplerState(4, GPU_SAMP_MAXMIPLEVEL, device), device);
    RenderState_SetSamplerState(4, GPU_SAMP_MAXMIPLEVEL, device);
    EXPECT_EQ(Count("SetSamplerState 4 9 "), 1);
    // The minifying filter does have a cached default, so setting that same default is filtered
    // from the first call on.
    EXPECT_EQ(RenderState_SetMinFilter(4, GPU_TEXF_LINEAR), (uint32_t)GPU_TEXF_LINEAR);
    EXPECT_EQ(Count("SetSamplerState 4 6 "), 0);
}

// The render-state calls report a bad index with a non-zero result, while the stage and sampler
// setters return all ones in place of an old value. The index is checked before the device is
// touched, so the log stays empty.
TEST_F(RenderStateTest, OutOfRangeStatesAreRefusedWithoutDeviceCalls)
{
    EXPECT_NE(RenderState_Set(250, 1), 0);
    EXPECT_NE(RenderState_ForceSet(4000, 1), 0);
    EXPECT_EQ(RenderState_SetTextureStageState(8, GPU_TSS_COLOROP, 1), 0xFFFFFFFFu);
    EXPECT_EQ(RenderState_SetSamplerState(0, 32, 1), 0xFFFFFFFFu);
    EXPECT_EQ(GpuNull_GetLog(gpu).size(), 0u);
}

TEST_F(RenderStateTest, ClipLightPairSetsOnlyWhatChanged)
{
    RenderState_SetClipLight(0, 0);
    EXPECT_TRUE(Has("SetRenderState 136 0"));
    EXPECT_TRUE(Has("SetRenderState 137 0"));
    GpuNull_ClearLog(gpu);
    // Only the second value of the pair differs from the cache, so state 136 is left out. The 3
    // reaches the device as 1, and repeating the same pair afterwards sends nothing.
    RenderState_SetClipLight(0, 3);
    EXPECT_EQ(Count("SetRenderState 136"), 0);
    EXPECT_TRUE(Has("SetRenderState 137 1"));
    GpuNull_ClearLog(gpu);
    RenderState_SetClipLight(0, 3);
    EXPECT_EQ(Count("SetRenderState"), 0);
}

// Sets one value of each kind, forces a reset through Present, and then reads the values from the
// device itself, not from the cache.
TEST_F(RenderStateTest, StatesAreSentAgainAfterAReset)
{
    RenderState_SetCullMode(GPU_CULL_CCW);
    RenderState_SetAlphaRef(0x40);
    RenderState_SetColorOp(1, GPU_TOP_ADD);
    RenderState_SetAddressU(3, GPU_TADDRESS_WRAP);
    GpuMaterial m{};
    m.diffuse = {0.5f, 0.25f, 0.125f, 1.0f};
    m.power = 7.0f;
    RenderState_SetMaterial(&m);
    RenderState_SetSoftwareVertexProcessing(1);
    GpuNull_SetLost(gpu, 2);
    NextFrame();
    Graphics_Present();
    // Proves that a reset really took place; without it the checks below could pass on values the
    // device had never lost.
    EXPECT_EQ(Count("Reset "), 1);
    EXPECT_EQ(DeviceRenderState(GPU_RS_CULLMODE), (uint32_t)GPU_CULL_CCW);
    EXPECT_EQ(DeviceRenderState(GPU_RS_ALPHAREF), 0x40u);
    // This test never set the depth function, so the default has to be back as well.
    EXPECT_EQ(DeviceRenderState(GPU_RS_ZFUNC), (uint32_t)GPU_CMP_LESSEQUAL);
    uint32_t v = 0;
    gpu->GetTextureStageState(1, GPU_TSS_COLOROP, &v);
    EXPECT_EQ(v, (uint32_t)GPU_TOP_ADD);
    gpu->GetSamplerState(3, GPU_SAMP_ADDRESSU, &v);
    EXPECT_EQ(v, (uint32_t)GPU_TADDRESS_WRAP);
    GpuMaterial back{};
    gpu->GetMaterial(&back);
    EXPECT_EQ(back.diffuse.g, 0.25f);
    EXPECT_EQ(back.power, 7.0f);
    EXPECT_EQ(gpu->GetSoftwareVertexProcessing(), 1);
}

// Changing the vertex processing mode makes the engine forget which stream and shader it last
// bound. The same buffer and shader are therefore sent again, although nothing about them changed.
TEST_F(RenderStateTest, SoftwareVertexProcessingDropsTheBindingCaches)
{
    GpuVertexBuffer *vb = nullptr;
    gpu->CreateVertexBuffer(64, 0, 0, GPU_POOL_MANAGED, &vb);
    Graphics_SetVertexStream(0, vb, 16);
    Graphics_SetVertexStream(0, vb, 32);
    EXPECT_EQ(Count("SetStreamSource 0"), 1);
    Shader_Select(gShaderFvfWorld, 0);
    EXPECT_EQ(RenderState_SetSoftwareVertexProcessing(1), 0u);
    EXPECT_EQ(RenderState_SetSoftwareVertexProcessing(1), 1u);
    EXPECT_EQ(Count("SetSoftwareVertexProcessing"), 1);
    Graphics_SetVertexStream(0, vb, 16);
    EXPECT_EQ(Count("SetStreamSource 0"), 2);
    GpuNull_ClearLog(gpu);
    Shader_Select(gShaderFvfWorld, 0);
    EXPECT_EQ(Count("SetFVF"), 1);
    // Unbinds the stream before the buffer is released, so that stream 0 does not keep naming it.
    Graphics_SetVertexStream(0, nullptr, 0);
    gpu->Release(vb);
}

} // namespace

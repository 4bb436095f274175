/*
 * Exercises shader records, their selection, and the sets that look a shader up by id, key and
 * selectors. Shader_Select takes a record and a value, returns the record that was current before,
 * and calls the device only when the selection changes; the log counts check that. In the log a
 * programmable shader appears as # and a serial, and a cleared one as 0. Destroying a shader or
 * resetting the device has to drop the remembered selection, or the next select would be skipped.
 * The last tests fill shader sets and rely on the order of their lookups.
 */
#include "GraphicsFixture.h"

#include <cstring>

namespace {

const char kVertexCode[] = "void main() { gl_Position = c[2]; }";
const char kPixelCode[] = "void main() { oC0 = oD0; }";

class ShaderTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
    }
    // The first argument picks the kind, 1 for vertex and 0 for pixel. sizeof includes the
    // terminating zero of the source text in the length.
    ShaderRecord *MakeVertex() { return Shader_Create(1, nullptr, 0, kVertexCode, sizeof kVertexCode, "test.vso"); }
};

TEST_F(ShaderTest, BuiltInsAreFixedFunctionRecords)
{
    EXPECT_EQ(gShaderFvfMesh->vertexFormat, 0x152u);
    EXPECT_EQ(gShaderFvfWorld->vertexFormat, 0x142u);
    EXPECT_EQ(gShaderFvfScreen->vertexFormat, 0x144u);
    EXPECT_TRUE(Shader_IsFixedFunction(gShaderNullPixel));
    EXPECT_FALSE(gShaderNullPixel->isVertex);
    EXPECT_EQ(gShaderParamVertex, nullptr);
    // Null counts as fixed function, so a caller may ask about a current shader that is not there.
    EXPECT_TRUE(Shader_IsFixedFunction(nullptr));
}

// The current vertex shader is remembered together with its value. Selecting (vs, 3) twice costs
// one device call, and (vs, 4) is a change although the record is the same.
TEST_F(ShaderTest, SameVertexShaderAndValueIsNotSetAgain)
{
    ShaderRecord *vs = MakeVertex();
    ASSERT_NE(vs, nullptr);
    EXPECT_EQ(Shader_Select(vs, 3), nullptr);
    EXPECT_EQ(Shader_Select(vs, 3), vs);
    EXPECT_EQ(Count("SetVertexShader #"), 1);
    // Another value makes it current again.
    Shader_Select(vs, 4);
    EXPECT_EQ(Count("SetVertexShader #"), 2);
    int32_t value = 0;
    EXPECT_EQ(Shader_GetCurrentVertex(&value), vs);
    EXPECT_EQ(value, 4);
}

// Going from one fixed format to another leaves the device's vertex shader alone and sends only
// the new format. The log prints formats in decimal: 324 is 0x144 and 322 is 0x142.
TEST_F(ShaderTest, FixedFormatAfterFixedFormatOnlyChangesTheFormat)
{
    Shader_Select(gShaderFvfWorld, 0);
    EXPECT_EQ(Count("SetVertexShader 0"), 1);
    GpuNull_ClearLog(gpu);
    Shader_Select(gShaderFvfScreen, 0);
    EXPECT_EQ(Count("SetVertexShader"), 0);
    EXPECT_TRUE(Has("SetFVF 324"));
    EXPECT_EQ(GpuNull_GetFvf(gpu), 0x144u);
    // From a programmable shader the device's shader is cleared first.
    ShaderRecord *vs = MakeVertex();
    Shader_Select(vs, 0);
    GpuNull_ClearLog(gpu);
    Shader_Select(gShaderFvfWorld, 0);
    EXPECT_TRUE(Has("SetVertexShader 0"));
    EXPECT_TRUE(Has("SetFVF 322"));
}

// Selecting a programmable vertex shader zeroes the transform flags of the first two stages only.
// Stage 2 is set as well, to show that its 3 survives.
TEST_F(ShaderTest, ProgrammableShaderClearsTheTextureTransformsOfStagesZeroAndOne)
{
    RenderState_SetTextureTransformFlags(0, 2);
    RenderState_SetTextureTransformFlags(1, 3);
    RenderState_SetTextureTransformFlags(2, 3);
    Shader_Select(MakeVertex(), 0);
    EXPECT_EQ(RenderState_GetTextureStageState(0, GPU_TSS_TEXTURETRANSFORMFLAGS), 0u);
    EXPECT_EQ(RenderState_GetTextureStageState(1, GPU_TSS_TEXTURETRANSFORMFLAGS), 0u);
    EXPECT_EQ(RenderState_GetTextureStageState(2, GPU_TSS_TEXTURETRANSFORMFLAGS), 3u);
}

TEST_F(ShaderTest, PixelShaderSelectionAndClearing)
{
    ShaderRecord *ps = Shader_Create(0, nullptr, 0, kPixelCode, sizeof kPixelCode, "test.pso");
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->handle, nullptr);
    EXPECT_EQ(Shader_Select(ps, 0), nullptr);
    Shader_Select(ps, 0);
    EXPECT_EQ(Count("SetPixelShader #"), 1);
    // Null selects no pixel shader: the old record is returned and the device's pixel shader is
    // cleared.
    EXPECT_EQ(Shader_Select(nullptr, 0), ps);
    EXPECT_EQ(GpuNull_GetPixelShader(gpu), nullptr);
    // Clearing again with nothing current costs nothing.
    GpuNull_ClearLog(gpu);
    EXPECT_EQ(Shader_Select(nullptr, 0), nullptr);
    EXPECT_EQ(Count("SetPixelShader"), 0);
}

// Destroying the current shader must clear both the device and the remembered selection. A later
// record could take the same place in the pool, and a stale selection would then make
// Shader_Select treat it as already set.
TEST_F(ShaderTest, DestroyedCurrentShaderIsForgotten)
{
    ShaderRecord *ps = Shader_Create(0, nullptr, 0, kPixelCode, sizeof kPixelCode, "a.pso");
    Shader_Select(ps, 0);
    Shader_Destroy(ps);
    EXPECT_EQ(Shader_GetCurrentPixel(), nullptr);
    EXPECT_EQ(GpuNull_GetPixelShader(gpu), nullptr);
    ShaderRecord *again = Shader_Create(0, nullptr, 0, kPixelCode, sizeof kPixelCode, "b.pso");
    GpuNull_ClearLog(gpu);
    Shader_Select(again, 0);
    EXPECT_EQ(Count("SetPixelShader #"), 1);
}

// The record outlives the reset and has a device handle afterwards. The selection from before is
// forgotten, so choosing the same pair (vs, 1) again makes a device call.
TEST_F(ShaderTest, ShaderMadeBeforeAResetWorksAfterIt)
{
    ShaderRecord *vs = MakeVertex();
    Shader_Select(vs, 1);
    GpuNull_SetLost(gpu, 1);
    NextFrame();
    Graphics_Present();
    ASSERT_NE(vs->handle, nullptr);
    GpuNull_ClearLog(gpu);
    Shader_Select(vs, 1);
    EXPECT_EQ(GpuNull_GetVertexShader(gpu), vs->handle);
    EXPECT_EQ(Count("SetVertexShader #"), 1);
}

// Fixed-function and programmable records come out of one pool, so using it up with the former
// makes MakeVertex fail too. The limit of 100 ends the loop if the pool never runs out.
TEST_F(ShaderTest, PoolRunsOutWithANullRecord)
{
    int made = 0;
    while (Shader_CreateFixedFunction(1, GPU_FVF_XYZ) && made < 100) ++made;
    EXPECT_LT(made, 100);
    EXPECT_EQ(MakeVertex(), nullptr);
}

// A register is four floats and the count is in registers, so the eight values fill 28 and 29.
// Value 2 lands at 28 * 4 + 1, and value 8 at 29 * 4 + 3.
TEST_F(ShaderTest, ConstantsGoToTheNumberedRegisters)
{
    float data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Shader_SetConstants(1, 28, data, 2);
    EXPECT_TRUE(Has("SetVertexShaderConstantF 28 2"));
    EXPECT_EQ(GpuNull_GetVertexConstants(gpu)[28 * 4 + 1], 2.0f);
    EXPECT_EQ(GpuNull_GetVertexConstants(gpu)[29 * 4 + 3], 8.0f);
}

class NoPixelShaderTest : public GraphicsFixture {
protected:
    // The version has to be in the configuration before Start, which is why the test body calls
    // Start itself.
    void Configure() override { config.caps.pixelShaderVersion = GpuCaps_PixelShaderVersion(0, 0); }
};

// Creation still gives a usable record, only without a device handle. Selecting it is harmless to
// the device state: nothing is created and no pixel shader is set.
TEST_F(NoPixelShaderTest, DisabledPixelShadersSetNoDeviceShader)
{
    Start();
    EXPECT_EQ(Graphics_UsePixelShaders(), 0);
    ShaderRecord *ps = Shader_Create(0, nullptr, 0, kPixelCode, sizeof kPixelCode, "x.pso");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->handle, nullptr);
    Shader_Select(ps, 0);
    EXPECT_EQ(Count("CreatePixelShader"), 0);
    EXPECT_EQ(GpuNull_GetPixelShader(gpu), nullptr);
}

class ShaderSetTest : public ShaderTest {};

TEST_F(ShaderSetTest, LookupRules)
{
    ShaderSet *set = ShaderManager_CreateSet(8);
    ASSERT_NE(set, nullptr);
    ShaderRecord *a = Shader_CreateFixedFunction(1, GPU_FVF_XYZ);
    ShaderRecord *b = Shader_CreateFixedFunction(1, GPU_FVF_XYZRHW);
    ShaderRecord *c = Shader_CreateFixedFunction(1, GPU_FVF_XYZ | GPU_FVF_NORMAL);
    // {value, key, select1, select2, select3}
    const int32_t da[] = {10, 5, 1, 0, 0, 11, 5, 2, 0, 0};
    // The selectors 7, 7, 7 differ on purpose from the 9, 9, 9 used in the key 0 lookup below,
    // which has to find this row all the same.
    const int32_t db[] = {20, 0, 7, 7, 7};
    const int32_t dc[] = {30, 6, 1, 0, 0};
    ASSERT_EQ(ShaderManager_AddShaders(set, a, 1, da, 2), 0);
    ASSERT_EQ(ShaderManager_AddShaders(set, b, 1, db, 1), 0);
    ASSERT_EQ(ShaderManager_AddShaders(set, c, 1, dc, 1), 0);

    struct Case { int32_t id, key, s1, s2, s3; int found; ShaderRecord *shader; int32_t value; };
    // The order of the cases matters, because all of them run on one set and a hit may be
    // remembered for the next lookup. Selector 1 is asked again after a miss, and then with key 6,
    // where an answer left over from key 5 would give a instead of c.
    const Case cases[] = {
        {1, 5, 1, 0, 0, 1, a, 10},
        {1, 5, 2, 0, 0, 1, a, 11},
        {1, 5, 3, 0, 0, 0, nullptr, 0},
        {1, 5, 1, 0, 0, 1, a, 10},
        {1, 6, 1, 0, 0, 1, c, 30},     // same selectors as the last keyed hit, another key
        {1, 0, 9, 9, 9, 1, b, 20},     // key 0 walks without comparing selectors
        {2, 5, 1, 0, 0, 0, nullptr, 0},
    };
    for (const Case &k : cases) {
        ShaderRecord *s = nullptr;
        int32_t value = 0;
        EXPECT_EQ(ShaderManager_Find(set, &s, &value, k.id, k.key, k.s1, k.s2, k.s3), k.found) << k.key << " " << k.s1;
        // On a miss only the return value is checked, not the two outputs.
        if (k.found) {
            EXPECT_EQ(s, k.shader);
            EXPECT_EQ(value, k.value);
        }
    }
    // Removing a takes its rows out of the lookup and leaves those of c in place. The value
    // pointer may be null when only the shader is wanted.
    ShaderManager_RemoveShader(set, a);
    ShaderRecord *s = nullptr;
    EXPECT_EQ(ShaderManager_Find(set, &s, nullptr, 1, 5, 1, 0, 0), 0);
    EXPECT_EQ(ShaderManager_Find(set, &s, nullptr, 1, 6, 1, 0, 0), 1);
    ShaderManager_DestroySet(set, 1);
}

TEST_F(ShaderSetTest, FullSetAndSharedShadersOnDestroy)
{
    ShaderSet *set = ShaderManager_CreateSet(2);
    ShaderRecord *a = Shader_CreateFixedFunction(1, GPU_FVF_XYZ);
    const int32_t d[] = {1, 0, 0, 0, 0, 2, 3, 0, 0, 0, 3, 4, 0, 0, 0};
    // The set has room for two rows, so the third does not fit and the call returns 1 instead of
    // 0. The first two rows stay in, both naming the same shader.
    EXPECT_EQ(ShaderManager_AddShaders(set, a, 1, d, 3), 1);
    // Destroying a set whose shader is listed twice destroys it once.
    ShaderManager_DestroySet(set, 1);
    ShaderManager_SetCurrentSet(nullptr);
    EXPECT_EQ(ShaderManager_GetCurrentSet(), nullptr);
    // Two sets can be live at once here; the next request gets null.
    EXPECT_NE(ShaderManager_CreateSet(1), nullptr);
    EXPECT_NE(ShaderManager_CreateSet(1), nullptr);
    EXPECT_EQ(ShaderManager_CreateSet(1), nullptr);
}

} // namespace

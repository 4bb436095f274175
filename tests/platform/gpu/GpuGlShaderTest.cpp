// The fixed-function stage combiners of the OpenGL device: the ones built
// for a draw's stage states draw the same pixels as the general eight-stage
// one, and their cache key leaves out what cannot change a pixel.
#include "platform/gpu/GpuDevice.h"
#include "tests/platform/gpu/GlTestDevice.h"
#include "platform/gpu/gl/GpuGl.h"
#include "platform/gpu/gl/GpuGlSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Edge of the square back buffer in pixels. The same value sizes the quad in DrawScene and the
// read in Read, so the quad covers the whole target and a picture holds 48 x 48 = 2304 pixels.
constexpr uint32_t kSize = 48;

// Pre-transformed corners with both colours, a 2D set and a 3D set.
struct Vertex {
    // The order and sizes of these members are repeated by hand as offsets in kDecl: 16 bytes of
    // position, two colours of 4 bytes, then 8 and 12 bytes of coordinates, 44 in total. A member
    // added or moved here needs its offset changed there as well.
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
    float s, t, r;
};

// The second field is the byte offset into Vertex: 0, 16, 20, 24 and 32. POSITIONT marks the
// position as already in screen space, so the corners can be given in pixels and no transform has
// to be set. The second coordinate set has three components because a cube lookup needs a
// direction.
const GpuVertexElement kDecl[] = {
    {0, 0, GPU_DECLTYPE_FLOAT4, 0, GPU_DECLUSAGE_POSITIONT, 0},
    {0, 16, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
    {0, 20, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 1},
    {0, 24, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0},
    {0, 32, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_TEXCOORD, 1},
    GPU_DECL_END,
};

// A stage's states; colour op 0 leaves the stage as it is (disabled).
struct Stage {
    // Arg0 stands last in both groups, after arg1 and arg2, so the initialisers below read op,
    // arg1, arg2, arg0. Arg0 matters to the three-argument operations, such as the multiply-add
    // and the lerp; the two-argument rows fill it with kCur.
    uint32_t colourOp, colourArg1, colourArg2, colourArg0;
    uint32_t alphaOp, alphaArg1, alphaArg2, alphaArg0;
    uint32_t result;
    // SetStages turns this number into a texture, and 0 means the checker on the first stage but
    // the other 2D texture on a later one.
    int texture; // -1 none, 0 the 2D checker, 1 the cube
};

constexpr uint32_t kTex = GPU_TA_TEXTURE, kCur = GPU_TA_CURRENT, kDif = GPU_TA_DIFFUSE, kSpec = GPU_TA_SPECULAR,
                   kFactor = GPU_TA_TFACTOR, kTemp = GPU_TA_TEMP;

// GoogleTest builds a fresh fixture for each test, so device states and shader counts do not carry
// over from one test to the next. A test sets its stages and render states, then either compares
// two calls of Picture or calls DrawScene itself and compares the shader counters around it.
class GlShaders : public ::testing::Test {
protected:
    // The null initialisers matter: TearDown also runs when SetUp stops at a failed assertion, and
    // it releases just those resources that were created by then.
    GpuDevice *dev = nullptr;
    GpuSurface *backBuffer = nullptr;
    GpuVertexDecl *decl = nullptr;
    GpuTexture *checker = nullptr, *other = nullptr, *cube = nullptr;

    void SetUp() override
    {
        dev = GpuDevice_Create(GPU_BACKEND_GL);
        // A fatal failure here returns from SetUp at once, and GoogleTest then skips the test
        // body, so no test runs on a null device.
        ASSERT_NE(dev, nullptr) << "no OpenGL backend (SDL video)";
        GpuPresentParams p{};
        p.backBufferWidth = kSize;
        p.backBufferHeight = kSize;
        // 32 bits a pixel with alpha, the layout in which the clear colours are written.
        p.backBufferFormat = GPU_FMT_A8R8G8B8;
        p.backBufferCount = 1;
        p.windowed = 1;
        ASSERT_EQ(dev->CreateDevice(0, GPU_DEVTYPE_HAL, GPU_CREATE_HARDWARE_VP, &p), GPU_OK);
        ASSERT_EQ(dev->GetBackBuffer(0, 0, &backBuffer), GPU_OK);
        ASSERT_EQ(dev->CreateVertexDeclaration(kDecl, &decl), GPU_OK);
        // The two 2D textures differ in edge and seed, so a combiner that sampled the wrong
        // stage's texture would give another picture.
        checker = Texture2D(8, 1);
        other = Texture2D(4, 7);
        ASSERT_EQ(dev->CreateCubeTexture(4, 1, 0, GPU_FMT_A8R8G8B8, GPU_POOL_MANAGED, &cube), GPU_OK);
        // A seed for each face, 11 to 16, gives the six faces different texels; a lookup that
        // landed on the wrong face would show.
        for (int face = 0; face < 6; ++face) Fill(cube, face, 4, 11 + face);
    }

    void TearDown() override
    {
        // The casts give the list one element type, which the loop over a braced list needs. These
        // resources belong to the device, so they are released before it is destroyed.
        for (GpuResource *r : {(GpuResource *)checker, (GpuResource *)other, (GpuResource *)cube, (GpuResource *)decl,
                               (GpuResource *)backBuffer})
            if (r) dev->Release(r);
        GpuDevice_Destroy(dev);
    }

    // Texels of every colour and alpha, from a small generator.
    void Fill(GpuTexture *t, int face, uint32_t edge, uint32_t seed)
    {
        // An assertion in a helper leaves the helper alone, not its caller. The failure is still
        // recorded, and when Fill was called from SetUp it keeps the test body from running.
        GpuLockedBox box{};
        ASSERT_EQ(dev->LockTexture(t, face, 0, nullptr, &box, 0), GPU_OK);
        // Unsigned arithmetic wraps at 32 bits, so a seed gives the same texels on each run and a
        // failing picture can be reproduced.
        uint32_t x = seed * 2654435761u;
        for (uint32_t row = 0; row < edge; ++row)
            for (uint32_t col = 0; col < edge; ++col) {
                x = x * 1664525u + 1013904223u;
                // Rows are addressed through rowPitch because a locked row may be longer than edge
                // * 4 bytes. For row 2, column 3 the texel lies at 2 * rowPitch + 12.
                memcpy((uint8_t *)box.bits + row * (uint32_t)box.rowPitch + col * 4, &x, 4);
            }
        ASSERT_EQ(dev->UnlockTexture(t, face, 0), GPU_OK);
    }

    GpuTexture *Texture2D(uint32_t edge, uint32_t seed)
    {
        GpuTexture *t = nullptr;
        // EXPECT and not ASSERT, since the fatal form can't be used in a function that returns a
        // value. After a failure the null pointer skips the fill and goes back to the caller.
        EXPECT_EQ(dev->CreateTexture(edge, edge, 1, 0, GPU_FMT_A8R8G8B8, GPU_POOL_MANAGED, &t), GPU_OK);
        if (t) Fill(t, 0, edge, seed);
        return t;
    }

    void SetStages(const std::vector<Stage> &stages)
    {
        // All eight stages are written on each call, those past the end of the list as disabled.
        // Otherwise a one-stage case would inherit the second stage of the case before it.
        for (int i = 0; i < 8; ++i) {
            Stage st = i < (int)stages.size() ? stages[(size_t)i]
                                              : Stage{GPU_TOP_DISABLE, kTex, kCur, kCur, GPU_TOP_DISABLE, kTex, kCur, kCur,
                                                      kCur, -1};
            dev->SetTextureStageState(i, GPU_TSS_COLOROP, st.colourOp);
            dev->SetTextureStageState(i, GPU_TSS_COLORARG1, st.colourArg1);
            dev->SetTextureStageState(i, GPU_TSS_COLORARG2, st.colourArg2);
            dev->SetTextureStageState(i, GPU_TSS_COLORARG0, st.colourArg0);
            dev->SetTextureStageState(i, GPU_TSS_ALPHAOP, st.alphaOp);
            dev->SetTextureStageState(i, GPU_TSS_ALPHAARG1, st.alphaArg1);
            dev->SetTextureStageState(i, GPU_TSS_ALPHAARG2, st.alphaArg2);
            dev->SetTextureStageState(i, GPU_TSS_ALPHAARG0, st.alphaArg0);
            dev->SetTextureStageState(i, GPU_TSS_RESULTARG, st.result);
            // The first stage takes the 2D set, the later ones the 3D set, whose third component
            // the cube texture needs.
            dev->SetTextureStageState(i, GPU_TSS_TEXCOORDINDEX, i == 0 ? 0u : 1u);
            // Read from left to right: a negative number unbinds the stage, 1 binds the cube on
            // whatever stage it stands, and 0 picks by stage, the checker on stage 0 and the other
            // texture after it.
            dev->SetTexture(i, st.texture < 0 ? nullptr : st.texture == 1 ? cube : i == 0 ? checker : other);
        }
    }

    // The fixture scene: one quad, its corners of different colours,
    // depths and texture coordinates that repeat the textures.
    void DrawScene()
    {
        // The strip's corners lie on the corners of the target, so its two triangles fill it. The
        // rhw values give 1 / rhw from 0.5 to 2, and the alphas of both colours differ between
        // corners, which gives the alpha test, the fog and the alpha blends a range of values to
        // work on.
        const float n = (float)kSize;
        Vertex v[4] = {
            {0, 0, 0.1f, 2.0f, 0xFFFF2000u, 0x20000040u, -0.5f, -0.25f, 1.0f, -0.5f, 0.2f},
            {n, 0, 0.4f, 1.0f, 0x8000FF80u, 0x80400000u, 2.5f, 0.0f, -0.3f, 1.0f, 0.6f},
            {0, n, 0.6f, 0.8f, 0x400080FFu, 0xC0004000u, 0.0f, 3.0f, 0.4f, 0.2f, -1.0f},
            {n, n, 0.9f, 0.5f, 0xFFFFFFFFu, 0xFF202020u, 3.0f, 2.5f, -1.0f, -0.8f, -0.1f},
        };
        dev->SetVertexDeclaration(decl);
        // The vertices are read straight from this array with a stride of sizeof(Vertex); four
        // strip vertices make the two triangles.
        ASSERT_EQ(dev->DrawPrimitiveUP(GPU_PT_TRIANGLESTRIP, 2, v, sizeof(Vertex)), GPU_OK);
    }

    std::vector<uint32_t> Read() { return GlTestDevice_Read(dev, backBuffer, kSize); }

    // Draws the scene under the states now set, with 1 for the general shader and 0 for the one
    // built for those states. The choice stays in force after the call, so a later draw outside
    // Picture would still use it.
    std::vector<uint32_t> Picture(int general)
    {
        GpuGl_SetGeneralFixedShader(dev, general);
        // Both pictures must start from the same contents: a pixel the alpha test refuses keeps
        // what was there, and without the clear the second picture would show the first one
        // through the gaps.
        dev->Clear(0, nullptr, GPU_CLEAR_TARGET, 0xFF103050u, 1.0f, 0);
        DrawScene();
        return Read();
    }
};

// Counts distinct pixel values by a linear search through those seen so far, which is quick enough
// for 2304 pixels. The tests use it to reject pictures that would agree merely because both are
// flat.
size_t Colours(const std::vector<uint32_t> &px)
{
    std::vector<uint32_t> seen;
    for (uint32_t p : px)
        if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
    return seen.size();
}

// Every stage combination the game draws with, and a few that walk the
// rest of the combiner (the temporary register, argument modifiers, the
// operations that read alphas and three arguments).
TEST_F(GlShaders, SpecialisedCombinersDrawTheSamePixelsAsTheGeneralOne)
{
    // The three numbers after the stages switch specular, fog and the alpha test on with 1. Their
    // other settings are the same for all rows and are set in the loop.
    struct Case {
        const char *name;
        std::vector<Stage> stages;
        int specular, fog, alphaTest;
    } cases[] = {
        {"diffuse alone", {{GPU_TOP_DISABLE, kTex, kCur, kCur, GPU_TOP_DISABLE, kTex, kCur, kCur, kCur, 0}}, 0, 0, 0},
        {"texture times diffuse",
         {{GPU_TOP_MODULATE, kTex, kCur, kCur, GPU_TOP_MODULATE, kTex, kCur, kCur, kCur, 0}}, 0, 0, 0},
        {"texture times diffuse, specular, fog and alpha test",
         {{GPU_TOP_MODULATE, kTex, kCur, kCur, GPU_TOP_MODULATE, kTex, kCur, kCur, kCur, 0}}, 1, 1, 1},
        {"texture selected (the 2D blit)",
         {{GPU_TOP_SELECTARG1, kTex, kCur, kCur, GPU_TOP_SELECTARG1, kTex, kCur, kCur, kCur, 0}}, 0, 0, 0},
        {"environment layer added",
         {{GPU_TOP_MODULATE, kTex, kCur, kCur, GPU_TOP_MODULATE, kTex, kCur, kCur, kCur, 0},
          {GPU_TOP_ADD, kCur, kTex, kCur, GPU_TOP_ADD, kCur, kTex, kCur, kCur, 0}}, 0, 0, 0},
        {"cube environment layer added",
         {{GPU_TOP_MODULATE, kTex, kCur, kCur, GPU_TOP_MODULATE, kTex, kCur, kCur, kCur, 0},
          {GPU_TOP_ADD, kCur, kTex, kCur, GPU_TOP_ADD, kCur, kTex, kCur, kCur, 1}}, 0, 0, 0},
        {"reflection multiplied and added",
         {{GPU_TOP_MODULATE, kTex, kCur, kCur, GPU_TOP_MODULATE, kTex, kCur, kCur, kCur, 0},
          {GPU_TOP_MULTIPLYADD, kTex, kDif, kCur, GPU_TOP_SELECTARG1, kCur, kCur, kCur, kCur, 0}}, 0, 0, 0},
        {"a bound texture no argument reads",
         {{GPU_TOP_MODULATE, kDif, kFactor, kCur, GPU_TOP_SELECTARG2, kTex, kDif, kCur, kCur, 0}}, 1, 0, 0},
        {"temporary register, modifiers, alpha blends, dot product and lerp",
         {{GPU_TOP_SELECTARG1, kTex | GPU_TA_COMPLEMENT, kCur, kCur, GPU_TOP_MODULATE2X, kTex, kDif, kCur, kTemp, 0},
          {GPU_TOP_BLENDTEXTUREALPHA, kCur, kFactor | GPU_TA_ALPHAREPLICATE, kCur, GPU_TOP_ADDSIGNED, kTex, kCur, kCur,
           kCur, 0},
          {GPU_TOP_LERP, kCur, kSpec, kTemp, GPU_TOP_SUBTRACT, kCur, kTemp | GPU_TA_COMPLEMENT, kCur, kCur, -1},
          {GPU_TOP_DOTPRODUCT3, kCur, kDif, kCur, GPU_TOP_BLENDCURRENTALPHA, kDif, kSpec, kCur, kCur, -1},
          {GPU_TOP_MODULATEALPHA_ADDCOLOR, kTemp, kCur, kCur, GPU_TOP_DISABLE, kCur, kCur, kCur, kCur, -1}},
         0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetStages(c.stages);
        // Four different channel values, so a mixed-up channel or a missing alpha replicate in the
        // rows that read kFactor would change the picture.
        dev->SetRenderState(GPU_RS_TEXTUREFACTOR, 0x9060C030u);
        dev->SetRenderState(GPU_RS_SPECULARENABLE, (uint32_t)c.specular);
        dev->SetRenderState(GPU_RS_FOGENABLE, (uint32_t)c.fog);
        dev->SetRenderState(GPU_RS_FOGTABLEMODE, GPU_FOG_LINEAR);
        dev->SetRenderState(GPU_RS_FOGCOLOR, 0xFF80FF40u);
        float start = 0.5f, end = 2.5f;
        uint32_t bits;
        // Float states travel as their bit pattern in a 32-bit integer, so the bytes are copied
        // and not converted: 0.5f arrives as 0x3F000000 and 2.5f as 0x40200000. A plain cast would
        // send 0 and 2.
        memcpy(&bits, &start, 4);
        dev->SetRenderState(GPU_RS_FOGSTART, bits);
        memcpy(&bits, &end, 4);
        dev->SetRenderState(GPU_RS_FOGEND, bits);
        dev->SetRenderState(GPU_RS_ALPHATESTENABLE, (uint32_t)c.alphaTest);
        dev->SetRenderState(GPU_RS_ALPHAFUNC, GPU_CMP_GREATER);
        // With the greater-than function an alpha of 0x60 is refused and 0x61 passes. This counts
        // for the one row that turns the test on.
        dev->SetRenderState(GPU_RS_ALPHAREF, 0x60);
        // The declarators are evaluated in order, the specialised picture first. Nothing but the
        // shader choice changes between the two.
        const std::vector<uint32_t> special = Picture(0), general = Picture(1);
        // The scene shows the combiner's work, not one flat colour.
        EXPECT_GT(Colours(special), 8u);
        int differing = 0;
        // The comparison is exact: one bit off in one channel counts as a differing pixel. There
        // is no tolerance for rounding, so both shaders must compute their results alike.
        for (size_t i = 0; i < special.size(); ++i) differing += special[i] != general[i];
        EXPECT_EQ(differing, 0);
    }
}

// Alpha test and fog fixed in a shader's tail refuse and mix the same
// pixels as the tail that reads them at run time, behind the stage
// combiner and behind a pixel shader of the game's.
TEST_F(GlShaders, FixedAlphaTestAndFogTailsDrawTheSamePixelsAsTheGeneralTail)
{
    // The alpha is scaled by a texture coordinate, so the tail gets alphas that vary over the quad
    // and are not simply those of the vertices.
    const char kBody[] = "void main() { oC0 = vec4(oD0.rgb * oD1.a, oD0.a * oT0.x); }";
    GpuShader *pixel = nullptr;
    // The length passed leaves out the terminating zero that sizeof counts.
    ASSERT_EQ(dev->CreatePixelShader(kBody, sizeof kBody - 1, &pixel), GPU_OK);
    struct Case {
        const char *name;
        int alphaTest;
        uint32_t alphaFunc;
        int fog;
        uint32_t fogTable;
    } cases[] = {
        {"never", 1, GPU_CMP_NEVER, 0, 0},         {"less", 1, GPU_CMP_LESS, 0, 0},
        {"equal", 1, GPU_CMP_EQUAL, 0, 0},         {"less or equal", 1, GPU_CMP_LESSEQUAL, 0, 0},
        {"greater", 1, GPU_CMP_GREATER, 0, 0},     {"not equal", 1, GPU_CMP_NOTEQUAL, 0, 0},
        {"greater or equal", 1, GPU_CMP_GREATEREQUAL, 0, 0},
        {"always", 1, GPU_CMP_ALWAYS, 0, 0},       {"a function past the known ones", 1, 12, 0, 0},
        {"vertex fog", 0, GPU_CMP_GREATER, 1, GPU_FOG_NONE},
        {"exponential table fog", 0, 0, 1, GPU_FOG_EXP},
        {"squared exponential table fog", 0, 0, 1, GPU_FOG_EXP2},
        {"linear table fog and a test", 1, GPU_CMP_LESSEQUAL, 1, GPU_FOG_LINEAR},
    };
    // One plain stage is enough here, since the tail that follows the combiner is what varies.
    const Stage modulate{GPU_TOP_MODULATE, kTex, kCur, kCur, GPU_TOP_MODULATE, kTex, kCur, kCur, kCur, 0};
    // The first round leaves the pixel shader unset and so runs the stage combiner; the second
    // binds the shader made above. Thirteen rows in two rounds make 26 comparisons.
    for (int shader = 0; shader < 2; ++shader)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shader ? " behind a pixel shader" : " behind the combiner"));
            SetStages({modulate});
            dev->SetPixelShader(shader ? pixel : nullptr);
            dev->SetRenderState(GPU_RS_ALPHATESTENABLE, (uint32_t)c.alphaTest);
            dev->SetRenderState(GPU_RS_ALPHAFUNC, c.alphaFunc);
            // The "equal" row lets through just those pixels whose alpha matches this value, yet
            // the check below still wants more than eight colours. A change to the reference, the
            // quad's alphas or the textures may leave that row too few pixels.
            dev->SetRenderState(GPU_RS_ALPHAREF, 0x70);
            dev->SetRenderState(GPU_RS_FOGENABLE, (uint32_t)c.fog);
            dev->SetRenderState(GPU_RS_FOGTABLEMODE, c.fogTable);
            dev->SetRenderState(GPU_RS_FOGCOLOR, 0xFF40C0F0u);
            // Start and end serve the linear mode, density the two exponential ones. All three are
            // set for every row, so a row needs to name its mode alone.
            float start = 0.6f, end = 1.9f, density = 0.7f;
            uint32_t bits;
            memcpy(&bits, &start, 4);
            dev->SetRenderState(GPU_RS_FOGSTART, bits);
            memcpy(&bits, &end, 4);
            dev->SetRenderState(GPU_RS_FOGEND, bits);
            memcpy(&bits, &density, 4);
            dev->SetRenderState(GPU_RS_FOGDENSITY, bits);
            const std::vector<uint32_t> special = Picture(0), general = Picture(1);
            // This looks at the function and not at alphaTest, so a new row with NEVER and the
            // test switched off would wrongly expect an empty picture.
            if (c.alphaFunc == GPU_CMP_NEVER) EXPECT_EQ(Colours(special), 1u); // the clear alone
            else EXPECT_GT(Colours(special), 8u);
            int differing = 0;
            for (size_t i = 0; i < special.size(); ++i) differing += special[i] != general[i];
            EXPECT_EQ(differing, 0);
        }
    // The shader is unbound before it is released, so the device does not keep a released shader
    // as its current one.
    dev->SetPixelShader(nullptr);
    dev->Release(pixel);
}

// A tail without a test or fog is one shader, whatever the states they
// would read; every function that can refuse a pixel is a shader of its own.
TEST(GpuGlTailKey, OnlyATestThatCanRefuseAndFogThatIsOnEnterTheKey)
{
    // Alpha function 0 in the key stands for no test. The arguments of GpuGlSource_TailKey are the
    // test switch, its function, the fog switch and the table mode.
    const GpuGlTailKey none{0, GPU_GL_FOG_OFF};
    EXPECT_TRUE(GpuGlSource_TailKey(0, GPU_CMP_GREATER, 0, GPU_FOG_LINEAR) == none);
    EXPECT_TRUE(GpuGlSource_TailKey(1, GPU_CMP_ALWAYS, 0, GPU_FOG_EXP) == none);
    // Function numbers outside the known range, 0 as well as 99, count as letting each pixel pass,
    // and so give the same key as no test.
    EXPECT_TRUE(GpuGlSource_TailKey(1, 0, 0, 0) == none);
    EXPECT_TRUE(GpuGlSource_TailKey(1, 99, 0, 0) == none);
    EXPECT_EQ(GpuGlSource_TailKey(1, GPU_CMP_NEVER, 0, 0).alphaFunc, GPU_CMP_NEVER);
    EXPECT_EQ(GpuGlSource_TailKey(1, GPU_CMP_GREATEREQUAL, 0, 0).alphaFunc, GPU_CMP_GREATEREQUAL);
    // Fog that is on without a table mode takes the factor from the vertex, which needs a tail of
    // its own.
    EXPECT_EQ(GpuGlSource_TailKey(0, 0, 1, GPU_FOG_NONE).fog, GPU_GL_FOG_VERTEX);
    EXPECT_EQ(GpuGlSource_TailKey(0, 0, 1, GPU_FOG_EXP).fog, GPU_GL_FOG_TABLE_EXP);
    EXPECT_EQ(GpuGlSource_TailKey(0, 0, 1, GPU_FOG_EXP2).fog, GPU_GL_FOG_TABLE_EXP2);
    EXPECT_EQ(GpuGlSource_TailKey(0, 0, 1, GPU_FOG_LINEAR).fog, GPU_GL_FOG_TABLE_LINEAR);
    // The general tail takes an unknown table mode for the squared exponential.
    EXPECT_EQ(GpuGlSource_TailKey(0, 0, 1, 7).fog, GPU_GL_FOG_TABLE_EXP2);
}

// Stage states that cannot change a pixel do not make another combiner.
TEST_F(GlShaders, StatesDifferingOnlyInUnusedStagesShareOneCombiner)
{
    GpuGlShaderStats before{}, after{};
    const Stage modulate{GPU_TOP_MODULATE, kTex, kCur, kCur, GPU_TOP_MODULATE, kTex, kCur, kCur, kCur, 0};
    SetStages({modulate});
    DrawScene();
    // The counters are read after a first draw, so the combiner for the plain modulate is already
    // counted and the next difference starts from it.
    ASSERT_EQ(GpuGl_GetShaderStats(dev, &before), GPU_OK);
    // A stage after the first disabled one, set and with a texture.
    SetStages({modulate, {GPU_TOP_DISABLE, kTex, kCur, kCur, GPU_TOP_DISABLE, kTex, kCur, kCur, kCur, 0},
               {GPU_TOP_ADD, kCur, kTex, kCur, GPU_TOP_ADD, kCur, kTex, kCur, kCur, 0}});
    DrawScene();
    ASSERT_EQ(GpuGl_GetShaderStats(dev, &after), GPU_OK);
    EXPECT_EQ(after.specialisedShaders, before.specialisedShaders);
    EXPECT_EQ(after.programs, before.programs);
    // A used argument changed: a combiner of its own.
    SetStages({{GPU_TOP_MODULATE, kTex, kDif, kCur, GPU_TOP_MODULATE, kTex, kCur, kCur, kCur, 0}});
    DrawScene();
    ASSERT_EQ(GpuGl_GetShaderStats(dev, &after), GPU_OK);
    // Exactly one more: the new combiner is built once, and the two draws before it added none.
    EXPECT_EQ(after.specialisedShaders, before.specialisedShaders + 1);
    EXPECT_EQ(GpuGl_SetGeneralFixedShader(nullptr, 1), GPU_ERR_INVALID_CALL);
    EXPECT_EQ(GpuGl_Finish(nullptr), GPU_ERR_INVALID_CALL);
    EXPECT_EQ(GpuGl_Finish(dev), GPU_OK);
}

// A disabled stage in the key's input format. Its arguments are filled in as well, so the stages
// made here are equal in all fields.
GpuGlStageState Off()
{
    return {GPU_TOP_DISABLE, kTex, kCur, kCur, GPU_TOP_DISABLE, kTex, kCur, kCur, kCur, -1};
}

GpuGlStageState Modulate(int textureKind)
{
    return {GPU_TOP_MODULATE, kTex, kCur, kCur, GPU_TOP_MODULATE, kTex, kCur, kCur, kCur, textureKind};
}

TEST(GpuGlFixedKey, OnlyWhatChangesAPixelEntersTheKey)
{
    // The change gets a copy of the base stages and the specular flag; same tells whether the key
    // must still equal the base key. The lambdas capture nothing, which lets them convert to a
    // plain function pointer.
    struct Case {
        const char *name;
        void (*change)(GpuGlStageState *st, int *specular);
        bool same;
    } cases[] = {
        {"a stage after the first disabled one",
         [](GpuGlStageState *st, int *) { st[2] = Modulate(1); st[2].colourOp = GPU_TOP_ADD; }, true},
        {"the texture of a disabled stage", [](GpuGlStageState *st, int *) { st[1].textureKind = 2; }, true},
        {"arg0 of a modulate", [](GpuGlStageState *st, int *) { st[0].colourArg0 = kTemp; st[0].alphaArg0 = kSpec; }, true},
        {"the result register's other values", [](GpuGlStageState *st, int *) { st[0].result = kDif; }, true},
        {"a used argument", [](GpuGlStageState *st, int *) { st[0].colourArg2 = kDif; }, false},
        {"a modifier on a used argument", [](GpuGlStageState *st, int *) { st[0].colourArg1 |= GPU_TA_COMPLEMENT; }, false},
        {"writing the temporary register", [](GpuGlStageState *st, int *) { st[0].result = kTemp; }, false},
        {"the kind of a texture read", [](GpuGlStageState *st, int *) { st[0].textureKind = 1; }, false},
        {"no texture where one is read", [](GpuGlStageState *st, int *) { st[0].textureKind = -1; }, false},
        {"specular added", [](GpuGlStageState *, int *specular) { *specular = 1; }, false},
        {"a second stage enabled", [](GpuGlStageState *st, int *) { st[1] = Modulate(0); }, false},
    };
    // One enabled stage followed by seven disabled ones, hence the stage count of 1. The rows for
    // stages 1 and 2 rely on stage 1 being off here.
    GpuGlStageState base[8];
    base[0] = Modulate(0);
    for (int i = 1; i < 8; ++i) base[i] = Off();
    const GpuGlFixedKey baseKey = GpuGlSource_FixedKey(base, 0);
    EXPECT_EQ(baseKey.stageCount, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GpuGlStageState st[8];
        // A new copy for each row keeps one row's change out of the next.
        memcpy(st, base, sizeof st);
        int specular = 0;
        c.change(st, &specular);
        EXPECT_EQ(GpuGlSource_FixedKey(st, specular) == baseKey, c.same);
    }
    // A texture bound to a stage that reads none is left out too.
    GpuGlStageState untextured[8], textured[8];
    // Both operations now read diffuse and current, so no argument reads the texture, and binding
    // one must leave the key alone.
    memcpy(untextured, base, sizeof untextured);
    untextured[0].colourArg1 = kDif;
    untextured[0].alphaArg1 = kDif;
    untextured[0].textureKind = -1;
    memcpy(textured, untextured, sizeof textured);
    textured[0].textureKind = 0;
    EXPECT_TRUE(GpuGlSource_FixedKey(untextured, 0) == GpuGlSource_FixedKey(textured, 0));
    // Select-arg1 reads arg1 alone.
    GpuGlStageState selectA[8], selectB[8];
    memcpy(selectA, base, sizeof selectA);
    selectA[0].colourOp = selectA[0].alphaOp = GPU_TOP_SELECTARG1;
    memcpy(selectB, selectA, sizeof selectB);
    // The second arguments now differ in register and, for alpha, in a modifier too, and must
    // still drop out of the key.
    selectB[0].colourArg2 = kSpec;
    selectB[0].alphaArg2 = kFactor | GPU_TA_COMPLEMENT;
    EXPECT_TRUE(GpuGlSource_FixedKey(selectA, 0) == GpuGlSource_FixedKey(selectB, 0));
    // Nothing enabled: no stage, the diffuse colour passes.
    GpuGlStageState none[8];
    for (auto &s : none) s = Off();
    EXPECT_EQ(GpuGlSource_FixedKey(none, 0).stageCount, 0);
}

} // namespace

// The fixed-function vertex shaders of the OpenGL device: the ones built
// for a draw's states (lighting, material sources, vertex fog, generated
// and transformed coordinates) draw the same pixels as the general one that
// reads those states at run time, and their cache key leaves out what no
// output that is read depends on.
#include "platform/gpu/GpuDevice.h"
#include "tests/platform/gpu/GlTestDevice.h"
#include "platform/gpu/gl/GpuGl.h"
#include "platform/gpu/gl/GpuGlSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The target is 48 x 48 pixels; the device is created with this edge and Read reads it back with
// the same one.
constexpr uint32_t kSize = 48;
// Six a side gives 36 vertices, 25 cells and 50 triangles. The spacing in DrawScene divides by
// kGrid - 1, so the value must stay above 1.
constexpr int kGrid = 6; // vertices a side

// A vertex in model space with a normal, both colours, a 2D set and a 3D set.
struct Vertex {
    // The byte offsets in kDecl follow this order: position at 0, normal at 12, the colours at 24
    // and 28, the coordinate sets at 32 and 40, 52 bytes in all. Both must change together.
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse, specular;
    float u, v;
    float s, t, r;
};

// POSITION, unlike POSITIONT, sends the vertices through the world, view and projection
// transforms, which is the part of the pipeline tested here.
const GpuVertexElement kDecl[] = {
    {0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0},
    {0, 12, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_NORMAL, 0},
    {0, 24, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
    {0, 28, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 1},
    {0, 32, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0},
    {0, 40, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_TEXCOORD, 1},
    GPU_DECL_END,
};

// Render states are 32-bit integers, so a float setting is passed as its bit pattern: 1.0f becomes
// 0x3F800000, where a cast would give 1.
uint32_t Bits(float f)
{
    uint32_t b;
    memcpy(&b, &f, 4);
    return b;
}

// SetUp fixes the camera, the texture matrices and the textures for the whole test. A test then
// calls SetStages, changes the vertex states it is about, and draws the sheet through Picture to
// compare pixels or through DrawScene to watch the shader counters.
class GlVertexShaders : public ::testing::Test {
protected:
    // Null until created, because TearDown runs even after SetUp has stopped early and skips what
    // is still null.
    GpuDevice *dev = nullptr;
    GpuSurface *backBuffer = nullptr;
    GpuVertexDecl *decl = nullptr;
    GpuTexture *checker = nullptr, *cube = nullptr;

    void SetUp() override
    {
        GlTestDevice_Create(kSize, &dev, &backBuffer);
        // A fatal failure inside the helper returns from the helper alone, so SetUp has to look
        // for it before it uses the device.
        if (HasFatalFailure()) return;
        ASSERT_EQ(dev->CreateVertexDeclaration(kDecl, &decl), GPU_OK);
        ASSERT_EQ(dev->CreateTexture(8, 8, 1, 0, GPU_FMT_A8R8G8B8, GPU_POOL_MANAGED, &checker), GPU_OK);
        Fill(checker, 0, 8, 3);
        ASSERT_EQ(dev->CreateCubeTexture(4, 1, 0, GPU_FMT_A8R8G8B8, GPU_POOL_MANAGED, &cube), GPU_OK);
        // The six faces get the seeds 21 to 26 and so differ in their texels, which makes a wrong
        // reflection or normal direction visible.
        for (int face = 0; face < 6; ++face) Fill(cube, face, 4, 21 + face);
        // A camera three units back looking at a tilted, bent sheet.
        const float zn = 1.0f, zf = 6.0f, q = zf / (zf - zn);
        // Matrices are stored row by row for row vectors, with the translation in the last row.
        // Here q = 6 / 5 = 1.2: a depth of 1 gives 1.2 - 1.2 = 0, and a depth of 6 gives (7.2 -
        // 1.2) / 6 = 1, so the near and far planes map to 0 and 1.
        const float proj[16] = {1.6f, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0};
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.1f, -0.05f, 3.0f, 1};
        const float c = cosf(0.5f), s = sinf(0.5f);
        // Turns the sheet by half a radian about the y axis and moves it 0.2 away. With the view's
        // 3.0 its centre lies at an eye depth of 3.2, well between the planes, and the turn gives
        // the fog a range of depths.
        const float world[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0.2f, 1};
        dev->SetTransform(GPU_TS_PROJECTION, proj);
        dev->SetTransform(GPU_TS_VIEW, view);
        dev->SetTransform(GPU_TS_WORLD, world);
        // No element is zero, so a row, a column or the translation left out by one of the shaders
        // would move the coordinates. Both textured stages get the same matrix; it has no effect
        // until a case sets the transform flags.
        const float tex[16] = {0.7f, 0.2f, 0.1f, 0.3f, -0.3f, 0.9f, 0.2f, 0.1f, 0.1f, 0.4f, 1.1f, 0.5f, 0.25f, -0.5f, 0.3f, 1.5f};
        dev->SetTransform(GPU_TS_TEXTURE0, tex);
        dev->SetTransform(GPU_TS_TEXTURE0 + 1, tex);
        // With culling off the sheet is drawn whichever way its triangles wind.
        dev->SetRenderState(GPU_RS_CULLMODE, GPU_CULL_NONE);
    }

    void TearDown() override
    {
        // Textures, declaration and back buffer go before the device that made them.
        for (GpuResource *r :
             {(GpuResource *)checker, (GpuResource *)cube, (GpuResource *)decl, (GpuResource *)backBuffer})
            if (r) dev->Release(r);
        GpuDevice_Destroy(dev);
    }

    // Writes a repeatable pseudo-random texel pattern for the given seed. Neighbouring texels
    // differ strongly, so a small shift in the generated coordinates changes the sampled colours.
    void Fill(GpuTexture *t, int face, uint32_t edge, uint32_t seed)
    {
        GpuLockedBox box{};
        ASSERT_EQ(dev->LockTexture(t, face, 0, nullptr, &box, 0), GPU_OK);
        uint32_t x = seed * 2654435761u;
        for (uint32_t row = 0; row < edge; ++row)
            for (uint32_t col = 0; col < edge; ++col) {
                x = x * 1664525u + 1013904223u;
                // The row's start comes from rowPitch, since the driver may pad a row beyond edge
                // * 4 bytes.
                memcpy((uint8_t *)box.bits + row * (uint32_t)box.rowPitch + col * 4, &x, 4);
            }
        ASSERT_EQ(dev->UnlockTexture(t, face, 0), GPU_OK);
    }

    // Stage 0 modulates its texture with the diffuse colour, stage 1 adds
    // the cube's colour; specular follows when it is on.
    void SetStages()
    {
        dev->SetTextureStageState(0, GPU_TSS_COLOROP, GPU_TOP_MODULATE);
        dev->SetTextureStageState(0, GPU_TSS_COLORARG1, GPU_TA_TEXTURE);
        dev->SetTextureStageState(0, GPU_TSS_COLORARG2, GPU_TA_DIFFUSE);
        dev->SetTextureStageState(0, GPU_TSS_ALPHAOP, GPU_TOP_SELECTARG2);
        dev->SetTextureStageState(0, GPU_TSS_ALPHAARG2, GPU_TA_DIFFUSE);
        dev->SetTextureStageState(1, GPU_TSS_COLOROP, GPU_TOP_ADD);
        dev->SetTextureStageState(1, GPU_TSS_COLORARG1, GPU_TA_CURRENT);
        dev->SetTextureStageState(1, GPU_TSS_COLORARG2, GPU_TA_TEXTURE);
        dev->SetTextureStageState(1, GPU_TSS_ALPHAOP, GPU_TOP_SELECTARG1);
        dev->SetTextureStageState(1, GPU_TSS_ALPHAARG1, GPU_TA_CURRENT);
        // The first disabled stage ends the chain, so the stages after it play no part in the
        // picture.
        dev->SetTextureStageState(2, GPU_TSS_COLOROP, GPU_TOP_DISABLE);
        dev->SetTexture(0, checker);
        dev->SetTexture(1, cube);
        // The 2D coordinates leave the unit square: u runs from -1.56 to 1.56 over the sheet.
        dev->SetSamplerState(0, GPU_SAMP_ADDRESSU, GPU_TADDRESS_WRAP);
        dev->SetSamplerState(0, GPU_SAMP_ADDRESSV, GPU_TADDRESS_WRAP);
    }

    // A bent sheet of kGrid x kGrid vertices, each with its own normal,
    // colours and coordinates.
    void DrawScene()
    {
        std::vector<Vertex> v;
        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i) {
                // Maps the grid index to -1.2 ... 1.2 in steps of 0.48: index 0 gives -1.2, index
                // 1 gives -0.72 and index 5 gives 1.2.
                const float x = -1.2f + 2.4f * (float)i / (kGrid - 1), y = -1.2f + 2.4f * (float)j / (kGrid - 1);
                const float z = 0.3f * sinf(2.0f * x) * cosf(1.5f * y);
                float nx = -0.6f * cosf(2.0f * x) * cosf(1.5f * y), ny = 0.45f * sinf(2.0f * x) * sinf(1.5f * y),
                      nz = -1.0f;
                // Normals of several lengths, so normalising them shows.
                const float scale = 0.6f + 0.2f * (float)((i + j) % 4);
                // The scale runs through 0.6, 0.8, 1.0 and 1.2 along a row and then starts again,
                // so neighbouring vertices differ in normal length. With equal lengths the
                // normalised and the raw path could not be told apart as well.
                nx *= scale, ny *= scale, nz *= scale;
                // The product wraps at 32 bits and scatters the vertex number over all channels.
                // Vertex 0 gives k = 0, and the constants below still give it a diffuse alpha of
                // 0x40 and a specular colour that is not black.
                const uint32_t k = (uint32_t)(j * kGrid + i) * 2654435761u;
                v.push_back(Vertex{x, y, z, nx, ny, nz, k | 0x40000000u, (k * 7u) ^ 0x5A3C9600u, x * 1.3f, y * 0.9f + 0.2f,
                                   x, y, 0.5f + z});
            }
        std::vector<uint16_t> idx;
        for (int j = 0; j + 1 < kGrid; ++j)
            for (int i = 0; i + 1 < kGrid; ++i) {
                // The four corners of a cell: for the first one a = 0, b = 1, c = 6 and d = 7,
                // which gives the triangles 0, 1, 6 and 1, 7, 6 with the edge from b to c in
                // common.
                const uint16_t a = (uint16_t)(j * kGrid + i), b = (uint16_t)(a + 1), c = (uint16_t)(a + kGrid),
                               d = (uint16_t)(c + 1);
                idx.insert(idx.end(), {a, b, c, b, d, c});
            }
        dev->SetVertexDeclaration(decl);
        // The counts come from the vectors: 36 vertices and 150 / 3 = 50 triangles. The highest
        // index is 35, so 16-bit indices are enough.
        ASSERT_EQ(dev->DrawIndexedPrimitiveUP(GPU_PT_TRIANGLELIST, 0, (uint32_t)v.size(), (uint32_t)idx.size() / 3,
                                              idx.data(), GPU_FMT_INDEX16, v.data(), sizeof(Vertex)),
                  GPU_OK);
    }

    std::vector<uint32_t> Read() { return GlTestDevice_Read(dev, backBuffer, kSize); }

    // Draws the sheet under the present states with the general shader for 1 and the specialised
    // one for 0. The choice outlasts the call.
    std::vector<uint32_t> Picture(int general)
    {
        GpuGl_SetGeneralFixedShader(dev, general);
        // Depth is cleared along with the colour; otherwise the first picture's depths could
        // reject pixels of the second one, which lies at the same depths.
        dev->Clear(0, nullptr, GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER, 0xFF103050u, 1.0f, 0);
        DrawScene();
        return Read();
    }

    // Defines three lights and a material and also turns lighting on. A caller that wants the
    // lights set but unlit vertices must switch GPU_RS_LIGHTING off afterwards, as the
    // program-sharing test does.
    void SetLights()
    {
        GpuLight directional{};
        directional.type = GPU_LIGHT_DIRECTIONAL;
        directional.diffuse = {0.6f, 0.5f, 0.3f, 1};
        directional.specular = {0.9f, 0.9f, 0.7f, 1};
        directional.ambient = {0.05f, 0.05f, 0.1f, 1};
        directional.direction[0] = 0.3f, directional.direction[1] = -0.4f, directional.direction[2] = 1.0f;
        GpuLight point{};
        point.type = GPU_LIGHT_POINT;
        point.diffuse = {0.2f, 0.6f, 0.9f, 1};
        point.specular = {0.5f, 0.2f, 0.2f, 1};
        point.position[0] = -0.8f, point.position[1] = 0.6f, point.position[2] = -1.5f;
        point.range = 10.0f;
        // The divisor is 0.5 + 0.3 d + 0.1 d², so at a distance of 1 the light is scaled by 1 /
        // 0.9, about 1.11. All three terms are nonzero, so a lost one would change the lighting.
        point.attenuation0 = 0.5f, point.attenuation1 = 0.3f, point.attenuation2 = 0.1f;
        // The copy keeps the point light's specular colour, range and attenuation; type, diffuse
        // colour and position are then replaced and the cone is added.
        GpuLight spot = point;
        spot.type = GPU_LIGHT_SPOT;
        spot.diffuse = {0.9f, 0.3f, 0.1f, 1};
        spot.position[0] = 0.6f, spot.position[1] = -0.3f, spot.position[2] = -2.0f;
        spot.direction[0] = -0.1f, spot.direction[1] = 0.1f, spot.direction[2] = 1.0f;
        // The inner angle is smaller than the outer one, which leaves a band between the two cones
        // where the falloff exponent takes effect.
        spot.theta = 0.4f, spot.phi = 1.2f, spot.falloff = 1.5f;
        // Enabled lights with gaps between them.
        dev->SetLight(0, &directional);
        dev->SetLight(2, &point);
        dev->SetLight(5, &spot);
        // Slots 0, 2 and 5 are on, so a shader that took the first three slots instead of the
        // enabled ones would light the sheet differently.
        dev->LightEnable(0, 1);
        dev->LightEnable(2, 1);
        dev->LightEnable(5, 1);
        GpuMaterial m{};
        m.diffuse = {0.8f, 0.7f, 0.9f, 0.75f};
        m.ambient = {0.3f, 0.4f, 0.2f, 1};
        m.specular = {0.6f, 0.6f, 0.6f, 0.5f};
        m.emissive = {0.05f, 0.0f, 0.1f, 0};
        m.power = 12.0f;
        dev->SetMaterial(&m);
        dev->SetRenderState(GPU_RS_AMBIENT, 0xFF302010u);
        dev->SetRenderState(GPU_RS_LIGHTING, 1);
    }
};

// Counts the distinct pixel values, so the test can tell a real picture from a blank or flat one
// on which both shaders would agree anyway.
size_t Colours(const std::vector<uint32_t> &px)
{
    std::vector<uint32_t> seen;
    for (uint32_t p : px)
        if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
    return seen.size();
}

// Each path of the vertex pipeline, drawn with both shaders.
TEST_F(GlVertexShaders, SpecialisedVertexShadersDrawTheSamePixelsAsTheGeneralOne)
{
    // The setters are std::function and not plain function pointers because several of them
    // capture the fixture to call SetLights.
    struct Case {
        const char *name;
        std::function<void(GpuDevice *)> set;
    } cases[] = {
        {"unlit vertex colours", [](GpuDevice *) {}},
        {"unlit with specular added",
         [](GpuDevice *d) { d->SetRenderState(GPU_RS_SPECULARENABLE, 1); }},
        {"three lights, normals normalised",
         [this](GpuDevice *d) {
             SetLights();
             d->SetRenderState(GPU_RS_NORMALIZENORMALS, 1);
             // With vertex colours off, lighting takes its colours from the material, whatever the
             // material sources say.
             d->SetRenderState(GPU_RS_COLORVERTEX, 0);
         }},
        {"three lights, raw normals, colour from the vertex",
         [this](GpuDevice *d) {
             SetLights();
             // This state and the four sources below are not among those the loop resets, so the
             // lit cases further down run with them too. Moving this row changes what those cases
             // cover.
             d->SetRenderState(GPU_RS_COLORVERTEX, 1);
             d->SetRenderState(GPU_RS_DIFFUSEMATERIALSOURCE, GPU_MCS_COLOR1);
             d->SetRenderState(GPU_RS_AMBIENTMATERIALSOURCE, GPU_MCS_COLOR2);
             d->SetRenderState(GPU_RS_SPECULARMATERIALSOURCE, GPU_MCS_MATERIAL);
             d->SetRenderState(GPU_RS_EMISSIVEMATERIALSOURCE, GPU_MCS_COLOR1);
         }},
        {"specular highlights, local viewer",
         [this](GpuDevice *d) {
             SetLights();
             d->SetRenderState(GPU_RS_SPECULARENABLE, 1);
             // The next case differs from this one in this state alone: here the view direction is
             // worked out for each vertex, there it is the same for the whole sheet.
             d->SetRenderState(GPU_RS_LOCALVIEWER, 1);
         }},
        {"specular highlights, distant viewer",
         [this](GpuDevice *d) {
             SetLights();
             d->SetRenderState(GPU_RS_SPECULARENABLE, 1);
             d->SetRenderState(GPU_RS_LOCALVIEWER, 0);
         }},
        {"linear vertex fog",
         [](GpuDevice *d) {
             d->SetRenderState(GPU_RS_FOGENABLE, 1);
             d->SetRenderState(GPU_RS_FOGVERTEXMODE, GPU_FOG_LINEAR);
             // At the sheet's centre, 3.2 deep, the factor is (3.8 - 3.2) / (3.8 - 2.4), about
             // 0.43. The turned sheet spreads around that depth, so the fog varies over the
             // picture.
             d->SetRenderState(GPU_RS_FOGSTART, Bits(2.4f));
             d->SetRenderState(GPU_RS_FOGEND, Bits(3.8f));
         }},
        {"exponential range fog",
         [](GpuDevice *d) {
             d->SetRenderState(GPU_RS_FOGENABLE, 1);
             d->SetRenderState(GPU_RS_FOGVERTEXMODE, GPU_FOG_EXP);
             // Range fog uses the distance from the eye in place of the depth, so it grows towards
             // the sides of the picture as well.
             d->SetRenderState(GPU_RS_RANGEFOGENABLE, 1);
             d->SetRenderState(GPU_RS_FOGDENSITY, Bits(0.35f));
         }},
        {"squared exponential fog on a lit sheet",
         [this](GpuDevice *d) {
             SetLights();
             d->SetRenderState(GPU_RS_FOGENABLE, 1);
             d->SetRenderState(GPU_RS_FOGVERTEXMODE, GPU_FOG_EXP2);
             // At a depth of 3.2 the factor is exp(-(0.3 * 3.2)²), about 0.40, far from both fully
             // clear and fully fogged.
             d->SetRenderState(GPU_RS_FOGDENSITY, Bits(0.3f));
         }},
        {"eye position and reflection coordinates, transformed",
         [](GpuDevice *d) {
             d->SetTextureStageState(0, GPU_TSS_TEXCOORDINDEX, GPU_TCI_CAMERASPACEPOSITION);
             // Two components come out of the transform for the 2D texture; the cube on stage 1
             // asks for three.
             d->SetTextureStageState(0, GPU_TSS_TEXTURETRANSFORMFLAGS, 2);
             d->SetTextureStageState(1, GPU_TSS_TEXCOORDINDEX, GPU_TCI_CAMERASPACEREFLECTIONVECTOR);
             d->SetTextureStageState(1, GPU_TSS_TEXTURETRANSFORMFLAGS, 3);
             d->SetRenderState(GPU_RS_NORMALIZENORMALS, 1);
         }},
        {"eye normal coordinates, projected transform of a set",
         [](GpuDevice *d) {
             d->SetTextureStageState(0, GPU_TSS_TEXCOORDINDEX, 1);
             // The transform yields three components, and the projected flag divides the first two
             // by the third. Stage 0 reads set 1 here because that set has three components to
             // begin with.
             d->SetTextureStageState(0, GPU_TSS_TEXTURETRANSFORMFLAGS, 3 | GPU_TTFF_PROJECTED);
             d->SetTextureStageState(1, GPU_TSS_TEXCOORDINDEX, GPU_TCI_CAMERASPACENORMAL);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetStages();
        // Undoes what an earlier case set: each stage goes back to the coordinate set of its own
        // number, with no transform. Without this the rows with generated coordinates would leak
        // into any row added after them.
        for (int i = 0; i < 8; ++i) {
            dev->SetTextureStageState(i, GPU_TSS_TEXCOORDINDEX, (uint32_t)i);
            dev->SetTextureStageState(i, GPU_TSS_TEXTURETRANSFORMFLAGS, GPU_TTFF_DISABLE);
        }
        // Switches the optional paths off before the case turns on those it wants, so c.set must
        // come after this loop.
        for (uint32_t s : {GPU_RS_LIGHTING, GPU_RS_SPECULARENABLE, GPU_RS_LOCALVIEWER, GPU_RS_NORMALIZENORMALS,
                           GPU_RS_FOGENABLE, GPU_RS_RANGEFOGENABLE})
            dev->SetRenderState(s, 0);
        // With no table mode, enabled fog takes its factor from the vertex shader, which is what
        // the fog rows are meant to reach.
        dev->SetRenderState(GPU_RS_FOGTABLEMODE, GPU_FOG_NONE);
        dev->SetRenderState(GPU_RS_FOGCOLOR, 0xFF80FF40u);
        c.set(dev);
        const std::vector<uint32_t> special = Picture(0), general = Picture(1);
        // The scene shows the vertex pipeline's work, not one flat colour.
        EXPECT_GT(Colours(special), 40u);
        int differing = 0;
        for (size_t i = 0; i < special.size(); ++i) differing += special[i] != general[i];
        EXPECT_EQ(differing, 0);
        // SetLights leaves its three lights enabled in the device, so they are turned off for the
        // cases that follow.
        for (int i = 0; i < 8; ++i) dev->LightEnable(i, 0);
    }
}

// Vertex states no read output depends on do not make another shader.
TEST_F(GlVertexShaders, StatesDifferingOnlyInUnusedVertexStatesShareOneProgram)
{
    SetStages();
    // With stage 1 off, stage 0 is the one reader of coordinates, so what is later set on stage 2
    // can't reach a pixel.
    dev->SetTextureStageState(1, GPU_TSS_COLOROP, GPU_TOP_DISABLE);
    dev->SetRenderState(GPU_RS_LIGHTING, 0); // on by default
    DrawScene();
    GpuGlShaderStats before{}, after{};
    ASSERT_EQ(GpuGl_GetShaderStats(dev, &before), GPU_OK);
    EXPECT_GT(before.specialisedVertexShaders, 0u);
    // Unlit: lights, material sources and the local viewer; fog off: the
    // vertex fog mode; a stage past the first disabled one: its generated,
    // transformed coordinates.
    SetLights();
    // SetLights has just turned lighting on. Without this line the next draw would be lit and
    // would build another shader.
    dev->SetRenderState(GPU_RS_LIGHTING, 0);
    dev->SetRenderState(GPU_RS_COLORVERTEX, 1);
    dev->SetRenderState(GPU_RS_DIFFUSEMATERIALSOURCE, GPU_MCS_COLOR2);
    dev->SetRenderState(GPU_RS_LOCALVIEWER, 1);
    dev->SetRenderState(GPU_RS_FOGVERTEXMODE, GPU_FOG_EXP);
    dev->SetTextureStageState(2, GPU_TSS_TEXCOORDINDEX, GPU_TCI_CAMERASPACEREFLECTIONVECTOR);
    dev->SetTextureStageState(2, GPU_TSS_TEXTURETRANSFORMFLAGS, 3);
    DrawScene();
    ASSERT_EQ(GpuGl_GetShaderStats(dev, &after), GPU_OK);
    EXPECT_EQ(after.specialisedVertexShaders, before.specialisedVertexShaders);
    // Neither the vertex shader nor the rest of the program may have been built anew by the draw.
    EXPECT_EQ(after.programs, before.programs);
    // Table fog reads the depth, not the vertex shader's factor.
    dev->SetRenderState(GPU_RS_FOGENABLE, 1);
    dev->SetRenderState(GPU_RS_FOGTABLEMODE, GPU_FOG_LINEAR);
    DrawScene();
    ASSERT_EQ(GpuGl_GetShaderStats(dev, &after), GPU_OK);
    // Just the vertex shaders are compared here: the fog changes the tail of the fragment shader,
    // so the number of programs may rise.
    EXPECT_EQ(after.specialisedVertexShaders, before.specialisedVertexShaders);
    // Used states changed: vertex shaders of their own.
    dev->SetRenderState(GPU_RS_FOGENABLE, 0);
    dev->SetRenderState(GPU_RS_LIGHTING, 1);
    DrawScene();
    ASSERT_EQ(GpuGl_GetShaderStats(dev, &after), GPU_OK);
    // Lit vertices need one new vertex shader, even though the fragment side is as it was at the
    // first draw.
    EXPECT_EQ(after.specialisedVertexShaders, before.specialisedVertexShaders + 1);
    dev->SetRenderState(GPU_RS_LIGHTING, 0);
    dev->SetTextureStageState(0, GPU_TSS_TEXTURETRANSFORMFLAGS, 2);
    DrawScene();
    ASSERT_EQ(GpuGl_GetShaderStats(dev, &after), GPU_OK);
    // Counted from the first draw: one for the lit shader and one for this unlit shader with a
    // transform.
    EXPECT_EQ(after.specialisedVertexShaders, before.specialisedVertexShaders + 2);
}

// The base for the key tests: flags 2 + 4 + 8 + 32 = 46, two lights, and for each of the eight
// stages its own coordinate set with two components and no transform.
GpuGlVertexKey States()
{
    GpuGlVertexKey v;
    // Clears the fields not named below, such as the fog mode, the transforms and the material
    // sources, so two keys made here start out equal.
    memset(&v, 0, sizeof v);
    v.flags = 2 | 4 | 8 | 32; // lit, normal, colour 0, normalised
    v.lightCount = 2;
    v.lightType[0] = GPU_LIGHT_DIRECTIONAL;
    v.lightType[1] = GPU_LIGHT_POINT;
    for (int i = 0; i < 8; ++i) {
        v.texIndex[i] = i;
        v.texDims[i] = 2;
    }
    return v;
}

TEST(GpuGlVertexKey, OnlyWhatChangesAReadOutputEntersTheKey)
{
    // In these rows coordsRead is 1, which makes stage 0 the one whose coordinates are read;
    // fogRead tells whether the vertex fog factor is used. The last field says whether the changed
    // states must still give the base key.
    struct Case {
        const char *name;
        std::function<void(GpuGlVertexKey &)> change;
        uint32_t coordsRead;
        int fogRead;
        bool same;
    } cases[] = {
        {"a light past the count", [](GpuGlVertexKey &v) { v.lightType[4] = GPU_LIGHT_SPOT; }, 1, 0, true},
        {"the normal's flag", [](GpuGlVertexKey &v) { v.flags &= ~4; }, 1, 0, true},
        {"material sources without colour from the vertex", [](GpuGlVertexKey &v) { v.matSource[0] = 1; }, 1, 0, true},
        {"material sources with colour from the vertex",
         [](GpuGlVertexKey &v) { v.flags |= 64; v.matSource[0] = 1; }, 1, 0, false},
        {"local viewer without specular", [](GpuGlVertexKey &v) { v.flags |= 256; }, 1, 0, true},
        {"vertex fog not read", [](GpuGlVertexKey &v) { v.fogMode = 1; v.flags |= 512; }, 1, 0, true},
        {"vertex fog read", [](GpuGlVertexKey &v) { v.fogMode = 1; }, 1, 1, false},
        {"range fog without vertex fog", [](GpuGlVertexKey &v) { v.flags |= 512; }, 1, 1, true},
        {"coordinates nobody reads", [](GpuGlVertexKey &v) { v.texIndex[3] = 0x30000; v.texTransform[3] = 2; }, 1, 0,
         true},
        {"the count of a set nobody reads", [](GpuGlVertexKey &v) { v.texDims[5] = 3; }, 1, 0, true},
        {"the count of a set read", [](GpuGlVertexKey &v) { v.texDims[0] = 3; }, 1, 0, false},
        {"a transform without a count", [](GpuGlVertexKey &v) { v.texTransform[0] = 256; }, 1, 0, true},
        {"a transform", [](GpuGlVertexKey &v) { v.texTransform[0] = 2; }, 1, 0, false},
        {"a light's type", [](GpuGlVertexKey &v) { v.lightType[1] = GPU_LIGHT_SPOT; }, 1, 0, false},
    };
    const GpuGlVertexKey base = States();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GpuGlVertexKey v = base;
        c.change(v);
        // Both keys are made with the same coordsRead and fogRead, so a difference can come from
        // the row's change alone.
        EXPECT_EQ(GpuGlSource_VertexKey(v, c.coordsRead, c.fogRead) == GpuGlSource_VertexKey(base, c.coordsRead, c.fogRead),
                  c.same);
    }
    // Unlit: lights, sources and specular do not matter; nor the
    // normalisation when no coordinate is generated from the normal.
    GpuGlVertexKey unlit = base, unlitOther = base;
    unlit.flags &= ~2;
    // Flags 46 become 12 + 64 + 128 = 204 here and 44 in the other key, so the two disagree on
    // normalisation, vertex colour and specular, and on the light count below.
    unlitOther.flags = (unlitOther.flags & ~(2 | 32)) | 64 | 128;
    unlitOther.lightCount = 5;
    EXPECT_TRUE(GpuGlSource_VertexKey(unlit, 1, 0) == GpuGlSource_VertexKey(unlitOther, 1, 0));
    // ... but it does when one is.
    unlit.texIndex[0] = unlitOther.texIndex[0] = GPU_TCI_CAMERASPACENORMAL;
    // The texture index is the same in both keys; what now tells them apart is the normalising
    // flag, 32, which is set in the first and clear in the second.
    EXPECT_FALSE(GpuGlSource_VertexKey(unlit, 1, 0) == GpuGlSource_VertexKey(unlitOther, 1, 0));
    // Pre-transformed vertices keep only their colours.
    GpuGlVertexKey pre = base, preOther = base;
    // Flag 1 marks the vertices as already transformed. The second key adds specular, range fog, a
    // fog mode and a light count of 0, and all of that must drop out even with fogRead at 1.
    pre.flags |= 1;
    preOther.flags |= 1 | 128 | 512;
    preOther.fogMode = 3;
    preOther.lightCount = 0;
    EXPECT_TRUE(GpuGlSource_VertexKey(pre, 1, 1) == GpuGlSource_VertexKey(preOther, 1, 1));
}

} // namespace

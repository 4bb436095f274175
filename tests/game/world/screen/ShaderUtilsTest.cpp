// Shader file names, the lighting variants and their sets, and the data
// set's programs drawn on the headless GL device with their light counts.
#include "game/world/screen/ShaderUtils.h"

#include "Core/file/File.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/ShaderManager.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/Heap.h"
#include "game/common/FileWrapper.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Checks how shader names become file names and lighting variants, then draws with the data set's
// own programs. The name tests work on strings alone, the variant tests register entries around
// one program that is never drawn, and the data set tests start the GL device and file layer, let
// ShaderUtils_Init load the sets and read a drawn pixel back. In a name such as
// TSshape_Fog2D1P1S.xvu the numbers are the highest directional, point and spot counts;
// ShaderManager_Find turns wanted counts into a program and a start offset.
TEST(ShaderUtilsNames, XvuAndXpuAreReadFromVsoAndPso)
{
    struct Case {
        const char *name, *file;
    };
    // Only the last three characters are compared, with their case, and no dot is needed: "xvu"
    // alone maps, "XVU" does not. A name with another ending is copied as it is.
    const Case cases[] = {
        {"shaders\\foo.xvu", "shaders\\foo.vso"},
        {"shaders\\foo.xpu", "shaders\\foo.pso"},
        {"shaders\\pitchlines.vso", "shaders\\pitchlines.vso"},
        {"xvu", "vso"},
        {"xv", "xv"}, // shorter than the ending: unchanged, nothing read before it
        {"u", "u"},
        {"", ""},
        {"shaders\\foo.XVU", "shaders\\foo.XVU"},
    };
    for (const Case &c : cases) {
        char out[64];
        ASSERT_EQ(ShaderUtils_MapFileName(c.name, out, sizeof out), 0) << c.name;
        EXPECT_STREQ(out, c.file);
    }
    char small[8];
    // The mapped name needs 16 bytes with its terminator and the buffer has 8. The answer is 1 and
    // an empty string, not a shortened name that could mean another file.
    EXPECT_EQ(ShaderUtils_MapFileName("shaders\\foo.xvu", small, sizeof small), 1);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(ShaderUtils_MapFileName(nullptr, small, sizeof small), 1);
}

class ShaderVariants : public ::testing::Test {
protected:
    ShaderRecord *program = nullptr;

    void SetUp() override
    {
        TestEngine_Start();
        ASSERT_EQ(Shader_Init(nullptr), 0);
        ShaderManagerParams p;
        ShaderManager_GetDefaults(&p);
        p.count = 5;
        ASSERT_EQ(ShaderManager_Init(&p), 0);
        program = Shader_CreateFixedFunction(1, 0x12); // stands for a program; never drawn
        ASSERT_NE(program, nullptr);
    }
    void TearDown() override { TestEngine_Stop(); }

    // The start offset of the lit rigid entry for the counts; -1 when none.
    static int Offset(ShaderSet *set, int d, int p, int s)
    {
        ShaderRecord *shader = nullptr;
        int32_t value = -1;
        // The 0 and 1 are the mesh kind and the lit flag; the directional, point and spot counts
        // follow. The return value decides, so a failed lookup gives -1 whatever it leaves in
        // value.
        return ShaderManager_Find(set, &shader, &value, 0, 1, d, p, s) ? value : -1;
    }
};

// Entries run from ten lights down to none, so there are eleven. Each light fewer starts 3 further
// on: 10 at 0, 9 at 3, 0 at 30.
TEST_F(ShaderVariants, TenDirectionalLightsGiveElevenEntriesThreeApart)
{
    ShaderSet *set = ShaderManager_CreateSet(24);
    EXPECT_EQ(ShaderUtils_AddLightVariants(set, program, "TSshape_Fog10D0P0S.xvu"), 11);
    for (int d = 10; d >= 0; d--) EXPECT_EQ(Offset(set, d, 0, 0), 3 * (10 - d)) << d;
    // Lookups match the counts exactly: neither an eleventh directional light nor a point light
    // falls back to a near entry.
    EXPECT_EQ(Offset(set, 11, 0, 0), -1);
    EXPECT_EQ(Offset(set, 1, 1, 0), -1);
}

TEST_F(ShaderVariants, SpotsThenPointsThenDirectionalsWithTheirOwnSteps)
{
    ShaderSet *set = ShaderManager_CreateSet(24);
    // One entry with the spot, one with the point light left, then directional counts 2, 1 and 0:
    // five in all.
    EXPECT_EQ(ShaderUtils_AddLightVariants(set, program, "TSshape_Fog2D1P1S.xvu"), 5);
    EXPECT_EQ(Offset(set, 2, 1, 1), 0);
    // Leaving out the spot moves the start by 18, the point light by 13 and each directional light
    // by 3, which gives 0, 18, 31, 34 and 37.
    EXPECT_EQ(Offset(set, 2, 1, 0), 18);
    EXPECT_EQ(Offset(set, 2, 0, 0), 31);
    EXPECT_EQ(Offset(set, 1, 0, 0), 34);
    EXPECT_EQ(Offset(set, 0, 0, 0), 37);
    // The entries come in that order.
    const int order[5][3] = {{2, 1, 1}, {2, 1, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    int i = 0;
    // The bound on i keeps the loop inside the order table; the number of entries was already
    // checked by the returned 5.
    for (ShaderSetEntry *e = (ShaderSetEntry *)NodePool_First(&set->entries); e && i < 5;
         e = (ShaderSetEntry *)NodePool_Next(e), i++) {
        EXPECT_EQ(e->select1, order[i][0]) << i;
        EXPECT_EQ(e->select2, order[i][1]) << i;
        EXPECT_EQ(e->select3, order[i][2]) << i;
        // The same mesh kind and lit flag that Offset looks up.
        EXPECT_EQ(e->id, 0);
        EXPECT_EQ(e->key, 1);
        EXPECT_EQ(e->shader, program);
    }
}

TEST_F(ShaderVariants, NamesWithoutThreeNumbersRegisterNothing)
{
    ShaderSet *set = ShaderManager_CreateSet(24);
    // Each name lacks at least one of the three numbers; in the last one a letter stands where the
    // first number belongs. A partly readable name must not leave entries behind, which the count
    // of added entries confirms.
    for (const char *name : {"TSshape_Fog.xvu", "TSshape_Fog2D.xvu", "TSshape_Fog2D1P.xvu", "tsshapenolight_Fog.xvu",
                             "", "TSshape_FogXD1P1S.xvu"})
        EXPECT_EQ(ShaderUtils_AddLightVariants(set, program, name), 0) << name;
    EXPECT_EQ(set->added, 0);
    EXPECT_EQ(ShaderUtils_AddLightVariants(set, program, nullptr), 0);
}

TEST_F(ShaderVariants, ANameAskingMoreThanTheSetHoldsRegistersWhatFits)
{
    ShaderSet *set = ShaderManager_CreateSet(4);
    // The highest counts are registered first, so 10, 9, 8 and 7 fit, and the entries for few
    // lights or none are the ones left out.
    EXPECT_EQ(ShaderUtils_AddLightVariants(set, program, "TSshape_Fog10D0P0S.xvu"), 4);
    for (int d = 10; d >= 7; d--) EXPECT_EQ(Offset(set, d, 0, 0), 3 * (10 - d)) << d;
    EXPECT_EQ(Offset(set, 6, 0, 0), -1);
    // Counts that would run for ever stop at the set's size too.
    ShaderSet *big = ShaderManager_CreateSet(24);
    // The work is bounded by the 24 places of the set and not by the two thousand million lights
    // in the name.
    EXPECT_EQ(ShaderUtils_AddLightVariants(big, program, "TSshape_Fog2000000000D0P2000000000S.xvu"), 24);
    // Negative counts give only the entry without lights.
    ShaderSet *neg = ShaderManager_CreateSet(24);
    EXPECT_EQ(ShaderUtils_AddLightVariants(neg, program, "TSshape_Fog-3D-1P-2S.xvu"), 1);
    EXPECT_EQ(Offset(neg, 0, 0, 0), 0);
}

// The data set's programs, loaded as at engine start and drawn on the GL
// device: each lights a full-screen triangle by the light counts it is given.
class ShaderDataSet : public ::testing::Test {
protected:
    // Stays null when SetUp stops early; TearDown still runs then and tests it before the release.
    GpuVertexDecl *decl = nullptr;

    void SetUp() override
    {
        TestEngine_Start();
        GlFixtureOptions o;
        o.shaders = true;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        const std::string data = TestPaths_BuildFile("bin/data");
        ASSERT_TRUE(std::filesystem::is_directory(data + "/shaders")) << "the build makes " << data;
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        File_SetDataFolder(data.c_str());
        FileWrapperParams wp;
        FileWrapper_GetDefaults(&wp);
        // Two attempts a millisecond apart let an unreadable file fail quickly.
        wp.retryAttempts = 2;
        wp.retryDelayMs = 1;
        FileWrapper_Init(&wp);
        ShaderManagerParams p;
        ShaderManager_GetDefaults(&p);
        p.count = 5;
        ASSERT_EQ(ShaderManager_Init(&p), 0);
        // Loads the programs into their sets, so the data folder, the file wrapper and the shader
        // manager have to be ready by now.
        ShaderUtils_Init();
        // The offsets follow struct Vertex: position at 0, normal at 12, colour at 24 after six
        // floats, texture coordinates at 28. Change both together.
        const GpuVertexElement elements[] = {
            {0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0},
            {0, 12, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_NORMAL, 0},
            {0, 24, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
            {0, 28, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0},
            GPU_DECL_END,
        };
        ASSERT_EQ(Graphics_GetDevice()->CreateVertexDeclaration(elements, &decl), 0);
    }
    void TearDown() override
    {
        // Released while the engine is still running, because the release goes through the device.
        if (decl) Graphics_GetDevice()->Release(decl);
        ShaderUtils_DeInit();
        FileWrapper_DeInit();
        File_SetDataFolder(nullptr);
        TestEngine_Stop();
    }

    // Handed to the device as raw memory with its size as the stride, 36 bytes, so the order and
    // sizes of the members matter.
    struct Vertex {
        float x, y, z, nx, ny, nz;
        uint32_t colour;
        float u, v;
    };

    // Draws with the program under ambient 0.2 and one directional light of
    // 0.6 facing the triangle, the counts given; the red of the centre.
    uint32_t Draw(ShaderRecord *shader, int32_t value, int directional)
    {
        Graphics_BeginScene();
        Viewport_Select(nullptr);
        Viewport_ClearAll(0xFF000000u);
        // With culling and the depth test off, neither the winding nor the depth of the triangle
        // can remove it, and the pixel depends on the shading alone.
        RenderState_SetCullMode(GPU_CULL_NONE);
        RenderState_SetZEnable(0);
        Shader_SetDeclaration(decl);
        Shader_Select(shader, value);
        Shader_Select(gShaderNullPixel, 0);
        // These counts, not the chosen entry, decide how many lights are added: the entry for ten
        // lights drawn with one gives the same 204 as the entry for one.
        Shader_SetLightCounts(directional, 0, 0);
        // The identity matrix lets the vertex positions through as clip coordinates.
        const float rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        Shader_SetConstants(1, 2, &rows[0][0], 4);
        // Neutral values: the unlit cases must come out at a full 255, so fog, depth and fade may
        // not change the colour.
        const float fog[4] = {0, 1, 0, 0}, depth[4] = {0, 0, 0, 0}, fade[4] = {1, 0, 0, 0};
        Shader_SetConstants(1, 6, fog, 1);
        Shader_SetConstants(1, 30, depth, 1);
        Shader_SetConstants(1, 29, fade, 1);
        // The normal and the direction to the light are both (0, 0, -1), so the light counts in
        // full: 0.2 + 0.6 = 0.8, and 0.8 * 255 = 204. Ambient light alone gives 0.2 * 255 = 51.
        const float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, colour[4] = {0.6f, 0.6f, 0.6f, 1}, toLight[4] = {0, 0, -1, 0};
        Shader_SetConstants(1, 7, ambient, 1);
        Shader_SetConstants(1, 8, colour, 1);
        Shader_SetConstants(1, 9, toLight, 1);
        // The long side runs through (1, 1), so this single triangle covers the whole clip square
        // from -1 to 1.
        const Vertex tri[3] = {{-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 0, 0},
                               {3, -1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 0, 0},
                               {-1, 3, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 0, 0}};
        Graphics_GetDevice()->DrawPrimitiveUP(GPU_PT_TRIANGLELIST, 1, tri, sizeof(Vertex));
        Graphics_EndScene();
        // Red is bits 16 to 23 of the ARGB word; one channel is enough because the lights and
        // vertex colours are all grey or white.
        return (GlFixture_Pixel(80, 64) >> 16) & 0xFFu;
    }
};

TEST_F(ShaderDataSet, TheFourSetsHoldTheirProgramsAndEveryProgramDrawsByItsLightCounts)
{
    ShaderSet *sets[SHADERUTILS_SETS];
    for (int i = 0; i < SHADERUTILS_SETS; i++) {
        ASSERT_EQ(ShaderUtils_GetSet(i, &sets[i]), 0);
        ASSERT_NE(sets[i], nullptr) << i;
    }
    EXPECT_EQ(ShaderUtils_IsInitialised(), 1);
    EXPECT_EQ(sets[0]->added, 15);
    // A set can exist and hold nothing, so a pointer to a set does not promise that a lookup in it
    // succeeds.
    EXPECT_EQ(sets[1]->added, 0);
    EXPECT_EQ(sets[2]->added, 1);
    EXPECT_EQ(sets[3]->added, 1);
    ShaderSet *none = sets[0];
    // An index past the last set still answers 0 but clears the pointer, so a caller has to test
    // the pointer. It starts out non-null here to show that it is written.
    EXPECT_EQ(ShaderUtils_GetSet(4, &none), 0);
    EXPECT_EQ(none, nullptr);

    // {set, mesh kind, lit, directional entry, directional lights drawn, red}
    struct Case {
        int set, meshKind, lit, entryLights, drawnLights;
        uint32_t red;
    };
    // 204 is ambient plus one light, 51 ambient alone and 255 the unlit white vertex colour.
    // Entries for 3 and 10 lights are still drawn with one, since Draw sets the constants of a
    // single light.
    const Case cases[] = {
        {0, 0, 1, 1, 1, 204}, {0, 0, 1, 0, 0, 51},  {0, 0, 1, 10, 1, 204}, {0, 0, 0, 0, 0, 255},
        {0, 1, 1, 1, 1, 204}, {0, 1, 1, 3, 1, 204}, {0, 1, 1, 0, 0, 51},   {2, 0, 0, 0, 0, 255},
        {3, 0, 0, 0, 0, 255},
    };
    for (const Case &c : cases) {
        ShaderRecord *shader = nullptr;
        int32_t value = -1;
        ASSERT_TRUE(ShaderManager_Find(sets[c.set], &shader, &value, c.meshKind, c.lit, c.entryLights, 0, 0))
            << c.set << " " << c.meshKind << " " << c.entryLights;
        // A tolerance of 2 allows for rounding in the shader and the frame buffer.
        EXPECT_NEAR((double)Draw(shader, value, c.drawnLights), (double)c.red, 2.0)
            << c.set << " " << c.meshKind << " " << c.lit << " " << c.entryLights;
    }
}

TEST_F(ShaderDataSet, AShaderFileIsReadWholeFromTheTopOfTheHeap)
{
    void *code = nullptr;
    uint32_t size = 0;
    ShaderUtils_LoadShaderFile("shaders\\tsshapenolight_Fog.xvu", &code, &size);
    ASSERT_NE(code, nullptr);
    // The .xvu name given above is read from the .vso file, so that is the one to compare with.
    const std::string file = TestReadFile(TestPaths_BuildFile("bin/data/shaders/tsshapenolight_Fog.vso"));
    ASSERT_EQ(size, file.size());
    EXPECT_EQ(std::memcmp(code, file.data(), size), 0);
    // The loaded code belongs to the caller, who returns it to the engine's heap.
    Heap_Free(code);
}

} // namespace

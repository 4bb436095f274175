// The pitch on the generated grass and mowing archives: entry choice by
// pattern and time of day, the fallback for a missing pattern, the wear
// clamp and its spreading over frames, colour masks per layer, and the
// line sets and segment list.
#include "game/world/environment/Pitch2.h"
#include "game/world/environment/PitchLines.h"

#include "Core/graphics/Texture.h"

#include "tests/game/world/environment/EnvironmentFixture.h"

#include <cmath>
#include <cstdio>

namespace {

class PitchTest : public EnvironmentFixture {
protected:
    void TearDown() override
    {
        Pitch2_DeInit();
        PitchLines_Free();
        Pitch2_SetPattern(0);
        Pitch2_SetWearOverride(-1);
        if (Pitch2_IsWearOn()) Pitch2_ToggleWear();
        EnvironmentFixture::TearDown();
    }
    // Alpha of live palette P at entry i.
    static uint32_t AlphaP(int i) { return Pitch2_GetPalette(0)[i] >> 24; }
    static uint32_t Expected(int i, float w)
    {
        const float af = (float)(Pitch2_GetPalette(2)[i] >> 24), aw = (float)(Pitch2_GetPalette(3)[i] >> 24);
        return (uint32_t)(int)(af + (aw - af) * w);
    }
};

TEST(PitchRules, GrassEntryAndColourMasks)
{
    EXPECT_EQ(Pitch2_GetGrassEntry(0, 0), 0);
    EXPECT_EQ(Pitch2_GetGrassEntry(5, 1), 110); // pattern 5 at night: entries 110..119
    EXPECT_EQ(Pitch2_GetGrassEntry(7, 0), 140);
    const uint32_t masks[4] = {0xF, 0x7, 0x8, 0xF}; // RGBA, RGB, A, RGBA
    for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(Pitch2_GetColourMask(layer), masks[layer]) << layer;
    EXPECT_EQ(Pitch2_GetColourMask(4), 0u);
    EXPECT_EQ(Pitch2_GetColourMask(-1), 0u);
}

TEST(PitchRules, LinesFileByConditions)
{
    const struct {
        int weather, time, stadium;
        const char *file;
    } cases[] = {
        {0, 0, 0, "environ\\pitch\\LinesDF.b64"},  {1, 0, 3, "environ\\pitch\\LinesDLR.b64"},
        {2, 0, 3, "environ\\pitch\\LinesDHR.b64"}, {0, 1, 3, "environ\\pitch\\LinesNF.b64"},
        {1, 1, 3, "environ\\pitch\\LinesNLR.b64"}, {2, 1, 9, "environ\\pitch\\LinesNHR.b64"},
        {2, 1, 10, "environ\\pitch\\LinesDD.b64"}, {0, 0, 10, "environ\\pitch\\LinesDD.b64"},
        {3, 0, 0, "environ\\pitch\\LinesDF.b64"},  {0, 2, 0, "environ\\pitch\\LinesDF.b64"},
        {-1, -1, 0, "environ\\pitch\\LinesDF.b64"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(PitchLines_GetFileName(c.weather, c.time, c.stadium), c.file)
            << c.weather << " " << c.time << " " << c.stadium;
    EXPECT_EQ(PitchLines_GetModelEntry(13), 4);
    EXPECT_EQ(PitchLines_GetModelEntry(0), 3);
}

TEST(PitchRules, SegmentsCoverTheMarkingsInShortPieces)
{
    PitchLines_Reset();
    const int n = PitchLines_GetSegmentCount();
    ASSERT_GT(n, 500);
    ASSERT_LT(n, PITCHLINES_MAX_SEGMENTS);
    const Blitter3DLine *seg = PitchLines_GetSegments();
    float maxX = 0, maxZ = 0;
    for (int i = 0; i < n; ++i) {
        const float dx = seg[i].end2[0] - seg[i].end1[0], dz = seg[i].end2[2] - seg[i].end1[2];
        const float length = sqrtf(dx * dx + dz * dz);
        EXPECT_LE(length, 1.001f) << i;
        EXPECT_GT(length, 0.0f) << i;
        EXPECT_EQ(seg[i].end1[1], 0.0f);
        EXPECT_EQ(seg[i].end1[3], 1.0f);
        EXPECT_EQ(seg[i].colour1 >> 24, 0xFFu);
        maxX = fmaxf(maxX, fabsf(seg[i].end1[0]));
        maxZ = fmaxf(maxZ, fabsf(seg[i].end1[2]));
    }
    // The markings' pitch, not the grass planes'.
    EXPECT_NEAR(maxX, 52.4f, 1e-4f);
    EXPECT_NEAR(maxZ, 34.75f, 1e-4f);
    // Both halves are mirror images: as many segments left of the halfway line as right.
    int left = 0, right = 0;
    for (int i = 0; i < n; ++i) {
        const float mx = seg[i].end1[0] + seg[i].end2[0];
        left += mx < -1e-3f;
        right += mx > 1e-3f;
    }
    EXPECT_EQ(left, right);
}

TEST_F(PitchTest, LoadsTheGeneratedPitchAndRebuildsTheWearAtOnce)
{
    WriteWorld();
    Pitch2_Reset();
    Pitch2_SetPattern(5);
    // The cursor carries over from earlier matches; a full rebuild goes once round.
    const int cursor = Pitch2_GetPaletteCursor();
    ASSERT_EQ(Pitch2_Init(0, 1, 0), PITCH2_OK);
    EXPECT_EQ(Pitch2_GetLoadedPattern(), 5);
    for (int layer = 0; layer < 4; ++layer) EXPECT_TRUE(Pitch2_HasLayerModel(layer)) << layer;
    // The forced first update: minute -1 is wear 0 over all 256 entries.
    EXPECT_EQ(Pitch2_GetWear(), 0.0f);
    EXPECT_EQ(Pitch2_GetPaletteCursor(), cursor);
    for (int i = 0; i < 256; i += 17) EXPECT_EQ(AlphaP(i), Expected(i, 0.0f)) << i;
    // A second match straight after rebuilds again, though the minute is the same.
    Pitch2_Update(40);
    ASSERT_EQ(Pitch2_Init(0, 1, 0), PITCH2_OK);
    EXPECT_EQ(Pitch2_GetWear(), 0.0f);
    for (int i = 0; i < 256; i += 17) EXPECT_EQ(AlphaP(i), Expected(i, 0.0f)) << i;
    ASSERT_EQ(Pitch2_Init(0, 1, 0), PITCH2_OK);
    EXPECT_EQ(Pitch2_GetWear(), 0.0f);
    // Worn grass differs from fresh somewhere, so wear can be seen.
    int differs = 0;
    for (int i = 0; i < 256; ++i) differs += (Pitch2_GetPalette(2)[i] >> 24) != (Pitch2_GetPalette(3)[i] >> 24);
    EXPECT_GT(differs, 0);
}

TEST_F(PitchTest, WearClampsAtNinetyAndSpreadsSmallStepsOverFrames)
{
    WriteWorld();
    Pitch2_Reset();
    ASSERT_EQ(Pitch2_Init(0, 0, 0), PITCH2_OK);
    // Extra time wears like minute 90 (0.7); a jump rebuilds everything.
    Pitch2_Update(120);
    EXPECT_NEAR(Pitch2_GetWear(), 0.7f, 1e-6f);
    EXPECT_EQ(Pitch2_GetLastMinute(), 90);
    for (int i = 0; i < 256; i += 5) EXPECT_EQ(AlphaP(i), Expected(i, 0.7f)) << i;
    // 10 -> 11 moves by 0.0078: three entries a frame from the cursor on.
    Pitch2_Update(10);
    const int cursor = Pitch2_GetPaletteCursor();
    Pitch2_Update(11);
    const float w11 = 11 * 0.0077777775f;
    EXPECT_EQ(Pitch2_GetPaletteCursor(), (cursor + 3) & 255);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(AlphaP((cursor + k) & 255), Expected((cursor + k) & 255, w11));
    // The same minute again changes nothing.
    Pitch2_Update(11);
    EXPECT_EQ(Pitch2_GetPaletteCursor(), (cursor + 3) & 255);
}

TEST_F(PitchTest, OverrideAndFullWear)
{
    WriteWorld();
    Pitch2_Reset();
    ASSERT_EQ(Pitch2_Init(0, 0, 0), PITCH2_OK);
    Pitch2_SetWearOverride(50);
    Pitch2_Update(3);
    EXPECT_NEAR(Pitch2_GetWear(), 0.5f, 1e-6f);
    for (int i = 0; i < 256; i += 7) EXPECT_EQ(AlphaP(i), Expected(i, 0.5f)) << i;
    Pitch2_SetWearOverride(-1);
    EXPECT_EQ(Pitch2_ToggleWear(), 1); // full wear: minute 90 at once
    EXPECT_NEAR(Pitch2_GetWear(), 0.7f, 1e-6f);
}

TEST_F(PitchTest, MissingPatternFallsBackToPatternZero)
{
    WriteWorld({{"environ/pitch/new/grass.big", EnvironGen_GrassArchive(2)}});
    Pitch2_Reset();
    Pitch2_SetPattern(6);
    EXPECT_EQ(Pitch2_Init(0, 0, 0), PITCH2_PATTERN_MISSING);
    EXPECT_EQ(Pitch2_GetLoadedPattern(), 0);
    EXPECT_TRUE(Pitch2_HasLayerModel(0));
    Pitch2_SetPattern(-3);
    EXPECT_EQ(Pitch2_Init(0, 0, 0), PITCH2_PATTERN_MISSING);
}

TEST_F(PitchTest, BrokenArchivesAreReportedNotRead)
{
    const std::vector<uint8_t> junk = {'B', 'I', 'G', 'F', 0xFF, 0xFF, 0, 0};
    WriteWorld({{"environ/pitch/new/grass.big", junk}});
    Pitch2_Reset();
    EXPECT_EQ(Pitch2_Init(0, 0, 0), PITCH2_NO_ARCHIVE);
    for (int layer = 0; layer < 4; ++layer) EXPECT_FALSE(Pitch2_HasLayerModel(layer));
    // Rendering what did not load draws nothing and does not crash.
    Clear();
    for (int layer = 0; layer < 4; ++layer) Pitch2_RenderLayer(layer);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
}

TEST_F(PitchTest, LayersDrawWithTheirColourWrites)
{
    WriteWorld();
    Pitch2_Reset();
    ASSERT_EQ(Pitch2_Init(0, 0, 0), PITCH2_OK);
    for (int layer = 0; layer < 4; ++layer) {
        Clear();
        Pitch2_RenderLayer(layer);
        uint32_t mask = 0;
        RenderState_Get(168, &mask);
        EXPECT_EQ(mask, Pitch2_GetColourMask(layer)) << layer;
        EXPECT_GT(Count("DrawIndexedPrimitive"), 0) << layer;
    }
    Pitch2_SetLayerOn(1, 0);
    Clear();
    Pitch2_RenderLayer(1);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
}

TEST_F(PitchTest, OnlyALayerWhoseTexturesBlendOneZeroCoversWhatLiesUnderIt)
{
    Pitch2_DeInit();
    WriteWorld();
    Pitch2_Reset();
    EXPECT_EQ(Pitch2_IsLayerOpaque(0), 0); // no model loaded
    Pitch2_SetPattern(0);
    ASSERT_EQ(Pitch2_Init(0, 0, 0), PITCH2_OK);
    EXPECT_EQ(Pitch2_IsLayerOpaque(0), 1);
    for (int layer : {1, 2, 3, -1, 4}) EXPECT_EQ(Pitch2_IsLayerOpaque(layer), 0) << layer;
    // Base grass that blends by its alpha no longer covers.
    TextureRecord *grass = Texture_Find("grassa00");
    ASSERT_NE(grass, nullptr);
    Texture_SetBlend(grass, GPU_BLEND_SRCALPHA, GPU_BLEND_INVSRCALPHA, GPU_BLENDOP_ADD);
    EXPECT_EQ(Pitch2_IsLayerOpaque(0), 0);
    Texture_SetBlend(grass, GPU_BLEND_ONE, GPU_BLEND_ZERO, GPU_BLENDOP_REVSUBTRACT);
    EXPECT_EQ(Pitch2_IsLayerOpaque(0), 0);
    Texture_SetBlend(grass, GPU_BLEND_ONE, GPU_BLEND_ZERO, GPU_BLENDOP_ADD);
    EXPECT_EQ(Pitch2_IsLayerOpaque(0), 1);
    Pitch2_DeInit();
    EXPECT_EQ(Pitch2_IsLayerOpaque(0), 0);
}

TEST_F(PitchTest, LineSetLoadsAndTexturesPastEightAreFreed)
{
    WriteWorld();
    PitchLines_Reset();
    EXPECT_TRUE(PitchLines_HasShader());
    const uint32_t before = Texture_GetPoolStats()->usedCount;
    ASSERT_EQ(PitchLines_Load(0, 0, 0), PITCHLINES_OK);
    EXPECT_TRUE(PitchLines_HasModel());
    EXPECT_EQ(PitchLines_GetTextureCount(), 3);
    ASSERT_NE(PitchLines_GetSpotMaterial(), nullptr);
    ASSERT_NE(Texture_Find("spot"), nullptr);
    EXPECT_EQ(Material_GetLayer(PitchLines_GetSpotMaterial(), 0)->texture, Texture_Find("SPOT"));
    // Each load adds three textures into the free slots: the ninth has none.
    ASSERT_EQ(PitchLines_Load(1, 1, 0), PITCHLINES_OK);
    ASSERT_EQ(PitchLines_Load(0, 0, 13), PITCHLINES_OK);
    EXPECT_EQ(PitchLines_GetTextureCount(), PITCHLINES_TEXTURE_SLOTS);
    PitchLines_Free();
    EXPECT_EQ(Texture_GetPoolStats()->usedCount, before);
    EXPECT_FALSE(PitchLines_HasModel());
    EXPECT_FALSE(PitchLines_HasShader());
}

// The textured lines show only within 40 m of the camera (at the default
// zoom), farther when the field of view is narrow.
TEST_F(PitchTest, TexturedLinesShowNearTheCameraOnly)
{
    WriteWorld();
    PitchLines_Reset();
    ASSERT_EQ(PitchLines_Load(0, 0, 0), PITCHLINES_OK);
    CameraRecord *camera = Camera_GetCurrent();
    // Behind the near touchline, looking at the far one: the near lines are
    // 15 and 38 m away, the far touchline 71 m.
    Vector4 pos{0, 15, -35, 1}, dir{0, -0.214f, 1, 0}, up{0, 1, 0, 0};
    Camera_SetView(camera, &pos, &dir, &up);
    Camera_SetLens(camera, 1.3f, 0.5f, 500.0f);
    Camera_Select(camera);
    Clear();
    PitchLines_Render();
    const int wide = Count("DrawIndexedPrimitive");
    EXPECT_GT(wide, 0);
    // Far from everything: nothing shows.
    Vector4 high{0, 300, -35, 1};
    Camera_SetView(camera, &high, &dir, &up);
    Camera_Select(camera);
    Clear();
    PitchLines_Render();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
    // Zoomed in on the far touchline from the first place: it comes within range.
    Camera_SetView(camera, &pos, &dir, &up);
    Camera_SetLens(camera, 0.3f, 0.5f, 500.0f);
    Camera_Select(camera);
    Clear();
    PitchLines_Render();
    EXPECT_GT(Count("DrawIndexedPrimitive"), 0);
    PitchLines_Free();
}

// The line model's materials draw with the fade shader; its constants follow
// the camera's field of view from frame to frame.
TEST_F(PitchTest, LineModelMaterialsFadeByTheCamerasZoom)
{
    WriteWorld();
    PitchLines_Reset();
    ASSERT_TRUE(PitchLines_HasShader());
    CameraRecord *camera = Camera_GetCurrent();
    Camera_SetLens(camera, 1.3f, 0.5f, 500.0f);
    Camera_Select(camera);
    ASSERT_EQ(PitchLines_Load(0, 0, 0), PITCHLINES_OK);
    MaterialRecord *m = PitchLines_GetSpotMaterial();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(Material_GetVertexShader(m), nullptr);
    ASSERT_EQ(Material_GetVertexConstantCount(m), 1u);
    const Vector4 *c = Material_GetVertexConstant(m, 0);
    EXPECT_FLOAT_EQ(c->x, -0.04f);
    EXPECT_FLOAT_EQ(c->y, 1.0f);
    EXPECT_NEAR(c->z, 1.3f * 0.7692308f, 1e-5f);
    EXPECT_FLOAT_EQ(c->w, 0.0f);
    // Zoomed in: the next frame's constants carry the new field of view.
    Camera_SetLens(camera, 0.3f, 0.5f, 500.0f);
    Camera_Select(camera);
    PitchLines_Render();
    EXPECT_NEAR(Material_GetVertexConstant(m, 0)->z, 0.3f * 0.7692308f, 1e-5f);
    // A second load keeps one constant, not two.
    ASSERT_EQ(PitchLines_Load(0, 0, 0), PITCHLINES_OK);
    EXPECT_EQ(Material_GetVertexConstantCount(PitchLines_GetSpotMaterial()), 1u);
    PitchLines_Free();
}

TEST_F(PitchTest, MissingOrShortLineFilesAreRefused)
{
    std::vector<BigWriterEntry> three = {{"a.dds", "x"}, {"b.dds", "y"}, {"c.dds", "z"}};
    WriteWorld({{"environ/pitch/LinesNHR.b64", BigWriter_Build(three)},
                {"environ/pitch/LinesNF.b64", std::vector<uint8_t>{1, 2, 3}}});
    EXPECT_EQ(PitchLines_Load(2, 1, 0), PITCHLINES_BAD_MODEL);
    EXPECT_FALSE(PitchLines_HasModel());
    EXPECT_EQ(PitchLines_Load(0, 1, 0), PITCHLINES_NO_FILE);
    // A missing file is refused too, not reported as fatal by the file layer.
    ASSERT_EQ(std::remove(data.File("environ/pitch/LinesNLR.b64").c_str()), 0);
    EXPECT_EQ(PitchLines_Load(1, 1, 0), PITCHLINES_NO_FILE);
    PitchLines_Free();
}

TEST_F(PitchTest, MissingArchivesAreRefused)
{
    WriteWorld();
    ASSERT_EQ(std::remove(data.File("environ/pitch/new/grass.big").c_str()), 0);
    ASSERT_EQ(std::remove(data.File("environ/pitch/new/mow.big").c_str()), 0);
    Pitch2_Reset();
    EXPECT_EQ(Pitch2_Init(0, 0, 0), PITCH2_NO_ARCHIVE);
    EXPECT_FALSE(Pitch2_HasLayerModel(0));
}

} // namespace

namespace {

// The wear textures draw with the live wear palettes in every entry, and the
// mowing masks are black with alpha in every entry: the palettes hold 256
// colours, so conversions past entry 0 must reach the textures.
TEST_F(PitchTest, WearAndMaskTexturesCarryTheirWholePalettes)
{
    WriteWorld();
    Pitch2_Reset();
    ASSERT_EQ(Pitch2_Init(0, 0, 0), PITCH2_OK);
    Pitch2_SetWearOverride(50);
    Pitch2_Update(30);
    const char *const wear[2] = {"wearp00", "wearq00"};
    for (int k = 0; k < 2; ++k) {
        TextureRecord *t = Texture_Find(wear[k]);
        ASSERT_NE(t, nullptr) << wear[k];
        const uint32_t *colours = Palette_GetColours(Texture_GetPalette(t));
        ASSERT_NE(colours, nullptr);
        int differing = 0;
        for (int i = 0; i < 256; ++i) differing += colours[i] != Pitch2_GetPalette(k)[i];
        EXPECT_EQ(differing, 0) << wear[k];
    }
    for (int i = 0; i < 4; ++i) {
        char name[17];
        snprintf(name, sizeof(name), "mow0%d", i);
        TextureRecord *t = Texture_Find(name);
        ASSERT_NE(t, nullptr) << name;
        const uint32_t *colours = Palette_GetColours(Texture_GetPalette(t));
        int coloured = 0, seeThrough = 0;
        for (int e = 0; e < 256; ++e) coloured += (colours[e] & 0x00FFFFFFu) != 0;
        // The generated masks use two shades: red 255 and 96.
        for (int e = 0; e < 2; ++e) seeThrough += (colours[e] >> 24) == 96;
        EXPECT_EQ(coloured, 0) << name;
        EXPECT_EQ(seeThrough, 1) << name;
    }
}

} // namespace

// The colour work of head textures: HSV conversions at greys, primaries and
// sector edges, palette tints with their neutral values and skips, the
// hair tint's dark entries; the numbering of built head textures, the
// sorting of head work items, hair fitting, face values as face settings
// and the bounded random-key draw.
#include "Core/graphics/Colour.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/HeadTint.h"
#include "game/characters/ManBlend.h"
#include "game/characters/Model.h"
#include "game/characters/Morph.h"
#include "game/characters/Shape.h"
#include "game/data/CustomSquad.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "game/common/FileWrapper.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tools/character/CharacterWriter.h"

#include <cstring>

namespace {

// In the last row the range is 0.0005 against a maximum of 0.5005, so saturation is still 0.0005 /
// 0.5005 = 0.000999 while hue is held at 0: the near-grey rule touches hue alone.
TEST(Colour, RgbToHsvAtGreysAndPrimaries)
{
    struct Case {
        float r, g, b, h, s, v;
    } cases[] = {
        {0.5f, 0.5f, 0.5f, 0, 0, 0.5f}, {0, 0, 0, 0, 0, 0},       {1, 1, 1, 0, 0, 1},
        {1, 0, 0, 0, 1, 1},             {0, 1, 0, 120, 1, 1},     {0, 0, 1, 240, 1, 1},
        {1, 0, 1, 300, 1, 1},           {1, 1, 0, 60, 1, 1},      // red and green tie: red's formula
        {0.5f, 0.5005f, 0.5f, 0, 0.0009990f, 0.5005f},            // range within 0.001: hue 0
    };
    for (const Case &c : cases) {
        // The outputs start at -1, which no row expects, so an output the conversion leaves
        // unwritten fails its comparison, even for black and grey.
        float h = -1, s = -1, v = -1;
        Colour_RgbToHsv(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-3f) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-6f);
    }
}

// Hue is in degrees and a sector spans 60 of them. Hue 30 lies halfway through the first, so green
// is 0.5. Hue 360 is not folded back to 0: it gives magenta where hue 0 gives red.
TEST(Colour, HsvToRgbSectorsAndEdges)
{
    struct Case {
        float h, s, v, r, g, b;
    } cases[] = {
        {0, 0, 0.25f, 0.25f, 0.25f, 0.25f}, // grey
        {0, 1, 1, 1, 0, 0},     {60, 1, 1, 1, 1, 0},   {120, 1, 1, 0, 1, 0}, {180, 1, 1, 0, 1, 1},
        {240, 1, 1, 0, 0, 1},   {300, 1, 1, 1, 0, 1},  {30, 1, 1, 1, 0.5f, 0},
        {360, 1, 1, 1, 0, 1},   // sector 6 takes the last sector's form
        {-30, 1, 1, 1, 0, 0.5f}, // and so does a negative sector
    };
    for (const Case &c : cases) {
        float r, g, b;
        Colour_HsvToRgb(c.h, c.s, c.v, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-5f) << c.h;
        EXPECT_NEAR(g, c.g, 1e-5f) << c.h;
        EXPECT_NEAR(b, c.b, 1e-5f) << c.h;
    }
    uint32_t w = 0;
    Colour_HsvToArgb(&w, 0, 0, 0.5f, 1.0f);
    EXPECT_EQ(w, 0xFF7F7F7Fu); // truncated, not rounded
    Colour_HsvToArgb(&w, 0, 1, 1, 2.0f);
    EXPECT_EQ(w, 0xFFFF0000u); // alpha held to 255
    float h, s, v, a;
    Colour_ArgbToHsv(0x800000FFu, &h, &s, &v, &a);
    EXPECT_NEAR(h, 240, 1e-3f);
    EXPECT_NEAR(a, 128 / 255.0f, 1e-6f);
}

// Compares packed colours channel by channel and lets each be off by one, for rounding in the
// float conversions. A tolerance on the whole word would not do: one step of red changes it by
// 0x10000, one step of blue by 1.
void ExpectColour(uint32_t got, uint32_t want)
{
    for (int shift : {24, 16, 8, 0})
        EXPECT_NEAR((int)(got >> shift & 0xFF), (int)(want >> shift & 0xFF), 1) << std::hex << got << " " << want;
}

// The five floats act on hue, saturation, value, contrast and alpha, and -1 leaves a step out. The
// starting brown 0x654F29 has hue 38: 0.5 turns it to 218, and 1.0 brings it round to 38 again.
// Value 0 takes 0.4 from 101 / 255 = 0.396, which is held at 0 and gives black.
TEST(HeadTint, NeutralValuesSkipsAndTurns)
{
    // The positions at which each step changes nothing. With saturation and value lowered by 0.5
    // and 0.4 at position 0, a straight line gives 0.8 x 0.625 - 0.5 = 0 and 0.7 x (0.4 / 0.7) -
    // 0.4 = 0.
    const float sat = 0.625f, val = 0.4f / 0.7f, con = 0.7f / 1.7f;
    struct Case {
        const char *what;
        float a, b, c, d, e;
        uint32_t alpha, expect;
    } cases[] = {
        {"all skipped: the reference brown", -1, -1, -1, -1, -1, 255, 0xFF654F29u},
        {"neutral values", 0, sat, val, con, -1, 255, 0xFF654F29u},
        {"hue 1.0 wraps to the same hue", 1.0f, -1, -1, -1, -1, 255, 0xFF654F29u},
        {"hue 0.5 turns by 180 degrees", 0.5f, -1, -1, -1, -1, 255, 0xFF293F65u},
        {"saturation 0 lowers it by 0.5", -1, 0, -1, -1, -1, 255, 0xFF65625Cu},
        {"value 0 lowers it by 0.4", -1, -1, 0, -1, -1, 255, 0xFF000000u},
        {"contrast 0 pulls toward 0.5", -1, -1, -1, 0, -1, 255, 0xFF785E31u},
        {"own alpha kept", -1, -1, -1, -1, -1, 0x40, 0x40654F29u},
        {"alpha scaled", -1, -1, -1, -1, 0.5f, 0x80, 0x40654F29u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Of the palette entry only its alpha is passed in, so the colour comes from the five
        // values alone. In the last row 0x80 scaled by 0.5 gives 0x40.
        ExpectColour(HeadTint_Entry(c.alpha, c.a, c.b, c.c, c.d, c.e), c.expect);
    }
    ExpectColour(HeadTint_Colour(0.5f, -1, -1, -1), 0xFF293F65u);
}

// Holds a palette whose entries carry their own index as alpha, so a lost or misplaced alpha
// shows: entry 200 starts as 0xC810C8C8. Entries 7 to 9 are then overwritten to lie around the
// dark limit, with alphas of their own.
class HeadTintPalette : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start(8u << 20);
        ASSERT_EQ(Palette_Init(nullptr), 0);
        palette = Palette_Create(1);
        ASSERT_NE(palette, nullptr);
        for (int i = 0; i < 256; ++i) Palette_SetEntry(palette, i, (uint32_t)i << 24 | 0x10C8C8u);
        Palette_SetEntry(palette, 7, 0x8000C8C8u);   // green and blue 200, red 0
        Palette_SetEntry(palette, 8, 0x90C802C8u);   // green 2: still dark
        Palette_SetEntry(palette, 9, 0xA0C803C8u);   // green 3: tinted
    }
    void TearDown() override { TestEngine_Stop(); }
    PaletteRecord *palette = nullptr;
};

// Dark entries become the flat grey 0x333333, compared exactly. Entries above the limit take the
// tinted colour whatever they held before: 9 and 200 start with different colours and both end as
// 0x654F29 under their own alpha.
TEST_F(HeadTintPalette, HairTintGreysDarkEntriesAndKeepsAlphas)
{
    HeadTint_Hair(palette, -1, -1, -1, -1, -1);
    const uint32_t *c = Palette_GetColours(palette);
    EXPECT_EQ(c[7], 0x80333333u);
    EXPECT_EQ(c[8], 0x90333333u);
    ExpectColour(c[9], 0xA0654F29u);
    ExpectColour(c[200], 0xC8654F29u);
    HeadTint_Layer(palette, -1, -1, -1, -1, -1);
    ExpectColour(Palette_GetColours(palette)[7], 0x80654F29u); // the layer tint has no dark rule
}

// ---------------------------------------------------------------- face values

TEST(CustomSquadFace, FaceValuesBecomeChoicesAndSliderPairs)
{
    // Six of the 21 values, at 0, 4, 6, 10, 15 and 18, are choices copied as they are. The other
    // fifteen become slider pairs in order, which fills the 30 sliders.
    uint8_t values[21];
    // 50 is the middle, where both sliders of a pair are 0. Below it the first rises as (50 - v) /
    // 50, above it the second as (v - 50) / 50, so 75 gives 0.5.
    for (int i = 0; i < 21; ++i) values[i] = 50;
    values[0] = 4, values[4] = 1, values[6] = 6, values[10] = 2, values[15] = 0, values[18] = 3;
    values[1] = 0;   // pair 0: (1, 0)
    values[2] = 100; // pair 1: (0, 1)
    values[3] = 75;  // pair 2: (0, 0.5)
    values[20] = 250; // held to 100: pair 14 (0, 1)
    FaceSetting f;
    CustomSquad_SlidersToMorphs(values, &f);
    const int32_t choices[6] = {4, 1, 6, 2, 0, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.choices[i], choices[i]);
    const float expect[30] = {1, 0, 0, 1, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 30; ++i) EXPECT_NEAR(f.sliders[i], expect[i], 1e-6f) << i;
}

// ---------------------------------------------------------------- building heads

class HeadBuildTest : public CharacterDataFixture {
protected:
    // The archive is only written to disk here. A test that needs its contents has to call
    // HeadLoad_OpenArchive itself.
    void SetUp() override
    {
        SceneFixture::SetUp();
        StartFiles();
        ASSERT_EQ(Smodel_Init(nullptr), 0);
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        HeadLoad_Init();
        const std::vector<uint8_t> image = BigWriter_Build(CharWriter_HeadArchive());
        ASSERT_TRUE(TestWriteFile(data.File("players/head/gen/gen.b64"), image.data(), image.size()));
    }
    // Heads and the archive are let go first, while the file wrapper and the scene are still up.
    void TearDown() override
    {
        HeadLoad_FreeMatchHeads();
        HeadLoad_CloseArchive();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    static std::string Name(TextureRecord *t)
    {
        char name[64] = {};
        Texture_GetName(t, name);
        return name;
    }
};

// The number in a name is the slot plus a base that depends on the textures registered so far.
// With none the base is 0; after 16 or 17 heads it is 17, so slot 2 becomes 19 either way.
TEST_F(HeadBuildTest, ASecondTeamsHeadTexturesStartAtSeventeen)
{
    // A team's targets are all made before its textures are registered.
    for (int registered : {16, 17}) {
        // Clears what the previous round registered; otherwise the second round's names would not
        // start at GEN_FACE0 again.
        HeadLoad_FreeMatchHeads();
        std::vector<HeadWorkItem> team((size_t)registered);
        for (int i = 0; i < registered; ++i) {
            team[(size_t)i].slot = i;
            ASSERT_EQ(HeadLoad_CreateHeadTargets(&team[(size_t)i]), 0);
            EXPECT_EQ(Name(team[(size_t)i].builtFace), "GEN_FACE" + std::to_string(i));
            EXPECT_EQ(Name(team[(size_t)i].builtHair), "GEN_HAIR" + std::to_string(i));
        }
        EXPECT_EQ(Texture_GetWidth(team[0].builtFace), 256u);
        EXPECT_EQ(Texture_GetHeight(team[0].builtFace), 128u);
        EXPECT_EQ(Texture_GetSourceFormat(team[0].builtFace), (uint32_t)GPU_FMT_P8);
        // The second argument picks the registry, 0 for faces and 1 for hair.
        for (HeadWorkItem &item : team) {
            HeadLoad_RegisterBuiltTexture(item.builtFace, 0);
            HeadLoad_RegisterBuiltTexture(item.builtHair, 1);
        }
        HeadWorkItem second{};
        second.slot = 2;
        ASSERT_EQ(HeadLoad_CreateHeadTargets(&second), 0);
        EXPECT_EQ(Name(second.builtFace), "GEN_FACE19") << registered;
        // These two were not registered, so the test destroys them itself.
        Texture_Destroy(second.builtFace);
        Texture_Destroy(second.builtHair);
    }
}

// A full registry answers 1 and leaves the texture with the caller. File textures have a limit of
// their own: they still fit up to HEADLOAD_MAX_FILE_TEXTURES after the face registry is full.
TEST_F(HeadBuildTest, RegistriesRefuseMoreThanTheyHold)
{
    std::vector<TextureRecord *> extra;
    for (int i = 0; i < HEADLOAD_MAX_BUILT; ++i) {
        TextureRecord *t = Texture_Create(("f" + std::to_string(i)).c_str(), 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
        ASSERT_EQ(HeadLoad_RegisterBuiltTexture(t, 0), 0);
    }
    TextureRecord *one = Texture_Create("one_more", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    const int reports = HeadLoad_GetReportCount();
    EXPECT_EQ(HeadLoad_RegisterBuiltTexture(one, 0), 1);
    EXPECT_EQ(HeadLoad_GetReportCount(), reports + 1);
    Texture_Destroy(one); // still the caller's
    for (int i = 0; i < HEADLOAD_MAX_FILE_TEXTURES; ++i)
        ASSERT_EQ(HeadLoad_RegisterFileTexture(Texture_Create(("h" + std::to_string(i)).c_str(), 4, 4,
                                                              GPU_FMT_A8R8G8B8, 1, 0)),
                  0);
    TextureRecord *late = Texture_Create("late", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    EXPECT_EQ(HeadLoad_RegisterFileTexture(late), 1);
    Texture_Destroy(late);
}

// Mode 0 sorts by faceSkinEntry and mode 1 by hairIndex. The key -1 stands at 1, 5 and 12 and
// comes before 0, so those three slots lead the sorted array.
TEST(HeadSort, ItemsSortByTheirEntryStably)
{
    HeadWorkItem items[17] = {};
    const int keys[17] = {5, -1, 3, 14, 3, -1, 0, 7, 7, 2, 9, 1, -1, 4, 6, 8, 10};
    // hairIndex is tied to the slot, running from 46 down to 30, so an item whose fields were
    // split by the sort shows up. Sorting by it must also put the lowest, 30, first.
    for (int i = 0; i < 17; ++i) items[i].faceSkinEntry = keys[i], items[i].slot = i, items[i].hairIndex = 46 - i;
    HeadLoad_SortItems(items, 17, 0);
    for (int i = 0; i + 1 < 17; ++i) EXPECT_LE(items[i].faceSkinEntry, items[i + 1].faceSkinEntry);
    EXPECT_EQ(items[0].slot, 1); // equal keys keep their order
    EXPECT_EQ(items[1].slot, 5);
    EXPECT_EQ(items[2].slot, 12);
    // The slot travels with its item.
    for (const HeadWorkItem &i : items) EXPECT_EQ(i.hairIndex, 46 - i.slot);
    HeadLoad_SortItems(items, 17, 1);
    EXPECT_EQ(items[0].hairIndex, 30);
    EXPECT_EQ(items[16].hairIndex, 46);
}

TEST_F(HeadBuildTest, HairFitsBySliderSixOrElseSeven)
{
    // The slider targets come from the archive, so it must be open and the generic parts loaded
    // before hair is fitted.
    ASSERT_EQ(HeadLoad_OpenArchive(), 0);
    HeadLoad_LoadGenericParts();
    // Slider targets 6 and 7 (entries 41 and 42) move their first point by
    // 3 and 1 cm up.
    CharBoxMesh boxes;
    boxes.boxes.push_back({5, 0, 180, 0, 10, 10, 10, "HAIR_TOP"});
    const CharModelParts parts = CharWriter_ModelParts(CharWriter_BuildMesh(boxes).model);
    struct Case {
        float six, seven, dy;
    } cases[] = {{1.0f, 0.5f, 3.0f}, {0.0f, 0.5f, 0.5f}, {-0.5f, 2.0f, 2.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Case &c : cases) {
        // Each case loads a fresh model, because the fit moves the vertices in place and the
        // offsets would add up.
        SmodelRecord *hair = Model_LoadPair(parts.model.data(), (uint32_t)parts.model.size(), 0,
                                            parts.vertices.data(), (uint32_t)parts.vertices.size());
        ASSERT_NE(hair, nullptr);
        SkinRecord *skin = Smodel_GetSkin(hair, 0);
        const float before = skin->vertices[0].y, x = skin->vertices[0].x;
        FaceSetting f;
        ManBlend_ClearFace(&f);
        f.sliders[6] = c.six;
        f.sliders[7] = c.seven;
        HeadLoad_FitHair(hair, &f);
        EXPECT_FLOAT_EQ(skin->vertices[0].y, before + c.dy) << c.six << " " << c.seven;
        EXPECT_EQ(skin->vertices[0].x, x);
        Smodel_Destroy(hair);
    }
}

TEST_F(HeadBuildTest, RandomKeysAreDrawnABoundedNumberOfTimes)
{
    // No database: every draw answers no key, and the draw gives up.
    EXPECT_EQ(HeadLoad_DrawRandomKey(100), -1);
    // An argument of 0 ends in the same answer, so -1 is the one value a caller has to check
    // before using the key.
    EXPECT_EQ(HeadLoad_DrawRandomKey(0), -1);
}

} // namespace

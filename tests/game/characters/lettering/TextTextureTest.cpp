// Software text drawing into a texture on the recording device: placement,
// kerning, fixed advance, spaces, palettised glyphs of 8 and 4 bits,
// blending, and every edge of the target.
#include "game/characters/TextTexture.h"

#include "Core/text/Font.h"
#include "tests/Core/graphics/TextureFixture.h"
#include "tests/Core/text/PcfBuilder.h"

#include <string>

namespace {

constexpr uint32_t kBack = 0xFF102030u;
constexpr uint32_t kTargetW = 32, kTargetH = 16;

class TextTextureTest : public TextureFixture {
protected:
    TextureRecord *glyphs = nullptr;
    TextureRecord *target = nullptr;
    FontRecord *font = nullptr;

    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(Font_Init(nullptr), 0);
        // A 16 x 4 glyph picture: 'A' 2 x 2 white at (0, 0), 'V' 2 x 2 at (4, 0),
        // 'Z' of no width at (8, 0), 'H' 2 x 2 at (12, 0) half transparent red.
        glyphs = Texture_Create("glyphs", 16, 4, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
        ASSERT_NE(glyphs, nullptr);
        Fill(glyphs, 0x00000000u);
        Put(glyphs, 0, 0, 2, 2, 0xFFFFFFFFu);
        Put(glyphs, 4, 0, 2, 2, 0xFFFFFFFFu);
        Put(glyphs, 12, 0, 2, 2, 0x80FF0000u);
        target = Texture_Create("target", kTargetW, kTargetH, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
        ASSERT_NE(target, nullptr);
        Fill(target, kBack);
        font = Make(Desc(), glyphs);
        ASSERT_NE(font, nullptr);
    }
    static PcfDesc Desc()
    {
        PcfDesc d;
        d.height = 2;
        d.space = 3;
        d.letterSpacing = 1;
        d.glyphs = {{'A', 0, 0, 2, 2, {{'V', -1}}}, {'V', 4, 0, 2, 2, {}}, {'Z', 8, 0, 0, 2, {}}, {'H', 12, 0, 2, 2, {}}};
        return d;
    }
    FontRecord *Make(const PcfDesc &d, TextureRecord *t)
    {
        std::vector<uint8_t> file = PcfBuild(d);
        return Font_Create(file.data(), (uint32_t)file.size(), t);
    }
    static void Fill(TextureRecord *t, uint32_t c)
    {
        TextTextureLevel l;
        ASSERT_EQ(TextTexture_LockLevel(t, 0, 1, &l), 0);
        for (uint32_t y = 0; y < l.height; ++y)
            for (uint32_t x = 0; x < l.width; ++x) l.pixels[y * l.pitch + x] = c;
        TextTexture_UnlockLevel(&l);
    }
    static void Put(TextureRecord *t, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t c)
    {
        TextTextureLevel l;
        ASSERT_EQ(TextTexture_LockLevel(t, 0, 1, &l), 0);
        for (uint32_t y = y0; y < y0 + h; ++y)
            for (uint32_t x = x0; x < x0 + w; ++x) l.pixels[y * l.pitch + x] = c;
        TextTexture_UnlockLevel(&l);
    }
    // The target as rows of '.' (untouched) and '#' (written).
    std::vector<std::string> Picture()
    {
        std::vector<std::string> rows;
        TextTextureLevel l;
        EXPECT_EQ(TextTexture_LockLevel(target, 0, 0, &l), 0);
        for (uint32_t y = 0; y < l.height; ++y) {
            std::string r;
            for (uint32_t x = 0; x < l.width; ++x) r += l.pixels[y * l.pitch + x] == kBack ? '.' : '#';
            rows.push_back(r);
        }
        TextTexture_UnlockLevel(&l);
        return rows;
    }
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        TextTextureLevel l;
        EXPECT_EQ(TextTexture_LockLevel(target, 0, 0, &l), 0);
        uint32_t c = l.pixels[y * l.pitch + x];
        TextTexture_UnlockLevel(&l);
        return c;
    }
    // Columns written in row y.
    std::string Row(uint32_t y) { return Picture()[y]; }
    int Draw(const char *text, float x, float y, uint32_t colour = 0xFFFFFFFFu)
    {
        return TextTexture_Draw(target, (float)kTargetW, (float)kTargetH, font, text, x, y, colour);
    }
};

TEST_F(TextTextureTest, PlacesGlyphsWithSpacingSpacesAndKerning)
{
    struct Case {
        const char *text;
        float x;
        const char *row0;
    } cases[] = {
        {"A", 3, "...##..........................."},
        {"VV", 0, "##.##..........................."},    // width 2 + spacing 1
        {"AV", 0, "####............................"},    // V kerned back by 1 after A
        {"VA", 0, "##.##..........................."},    // no pair for V then A
        {"A V", 0, "##...##........................."},   // space 3, still kerned after the space
        {"AZV", 0, "##..##.........................."},   // zero-width glyph: nothing drawn, spacing only
        {"  A", 0.4f, "......##........................"}, // left edge rounded: 6.4 -> 6
    };
    for (const Case &c : cases) {
        Fill(target, kBack);
        ASSERT_EQ(Draw(c.text, c.x, 0), 0) << c.text;
        EXPECT_EQ(Row(0), c.row0) << c.text;
        EXPECT_EQ(Row(1), c.row0) << c.text;
        EXPECT_EQ(Row(2), std::string(kTargetW, '.')) << c.text;
    }
}

TEST_F(TextTextureTest, FixedAdvanceIgnoresKerningAndSteadiesTheSteps)
{
    Font_SetStyle(font, FONT_FIXED_ADVANCE, 4.0f, 1.0f, 1.0f);
    ASSERT_EQ(Draw("AV A", 0, 0), 0);
    // Each glyph and the space take 4 + spacing 1.
    EXPECT_EQ(Row(0), "##...##........##...............");
}

TEST_F(TextTextureTest, LayoutUnitsScaleOntoTheTexture)
{
    // A layout half the texture's size doubles everything.
    ASSERT_EQ(TextTexture_Draw(target, 16.0f, 8.0f, font, "A", 1, 1, 0xFFFFFFFFu), 0);
    std::vector<std::string> p = Picture();
    EXPECT_EQ(p[1], std::string(kTargetW, '.'));
    for (int y = 2; y < 6; ++y) EXPECT_EQ(p[(size_t)y], "..####..........................") << y;
    EXPECT_EQ(p[6], std::string(kTargetW, '.'));
}

TEST_F(TextTextureTest, BlendsByGlyphAlphaTimesColourAlpha)
{
    // An opaque white glyph in a colour of alpha 128: halfway to the colour.
    ASSERT_EQ(Draw("A", 0, 0, 0x80FF8000u), 0);
    const uint32_t a = 128;
    auto mix = [&](uint32_t src, uint32_t dst) { return a * src / 255 + (255 - a) * dst / 255; };
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u | mix(0xFF, 0x10) << 16 | mix(0x80, 0x20) << 8 | mix(0x00, 0x30));
    // A half-transparent red glyph in opaque white.
    ASSERT_EQ(Draw("H", 10, 0), 0);
    const uint32_t h = 0x80;
    EXPECT_EQ(Pixel(10, 1), 0xFF000000u | (h * 255 / 255 + (255 - h) * 0x10 / 255) << 16 |
                                (255 - h) * 0x20 / 255 << 8 | (255 - h) * 0x30 / 255);
    // Alpha becomes opaque where drawn, even for a fully transparent colour.
    Fill(target, 0x00102030u);
    ASSERT_EQ(Draw("A", 0, 0, 0x00FFFFFFu), 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF102030u);
}

TEST_F(TextTextureTest, ClipsAtEveryEdgeWithoutWrapping)
{
    struct Case {
        const char *what;
        float x, y;
        std::vector<std::pair<uint32_t, uint32_t>> written;
    } cases[] = {
        {"left", -1, 4, {{0, 4}, {0, 5}}},
        {"right", 31, 4, {{31, 4}, {31, 5}}},       // column 32 would be the next row's first
        {"top", 4, -1, {{4, 0}, {5, 0}}},
        {"bottom", 4, 15, {{4, 15}, {5, 15}}},
        {"far outside", 1000, -1000, {}},
        {"far left", -1e9f, 3, {}},
    };
    for (const Case &c : cases) {
        Fill(target, kBack);
        ASSERT_EQ(Draw("A", c.x, c.y), 0) << c.what;
        std::vector<std::string> p = Picture();
        size_t count = 0;
        for (const std::string &r : p)
            for (char ch : r) count += ch == '#';
        EXPECT_EQ(count, c.written.size()) << c.what;
        for (auto [x, y] : c.written) EXPECT_EQ(p[y][x], '#') << c.what << " " << x << "," << y;
    }
}

TEST_F(TextTextureTest, PalettisedGlyphsReadThroughTheirPalette)
{
    // 8-bit: index 2 is green, index 0 transparent.
    TextureRecord *p8 = Texture_Create("p8", 8, 2, GPU_FMT_P8, 1, 0);
    ASSERT_NE(p8, nullptr);
    PaletteRecord *palette = Texture_GetPalette(p8);
    ASSERT_NE(palette, nullptr);
    Palette_SetEntry(palette, 0, 0x00000000u);
    Palette_SetEntry(palette, 2, 0xFF00FF00u);
    Palette_SetEntry(palette, 5, 0xFF0000FFu);
    uint8_t *idx = (uint8_t *)Texture_GetIndexData(p8, 0);
    ASSERT_NE(idx, nullptr);
    memset(idx, 0, 16);
    idx[0] = idx[1] = idx[8] = idx[9] = 2; // glyph 'A' at (0, 0) 2 x 2
    PcfDesc d;
    d.height = 2;
    d.glyphs = {{'A', 0, 0, 2, 2, {}}};
    FontRecord *f8 = Make(d, p8);
    ASSERT_NE(f8, nullptr);
    ASSERT_EQ(TextTexture_Draw(target, 32, 16, f8, "A", 0, 0, 0xFFFFFFFFu), 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(2, 0), kBack);

    // 4-bit with a 16-entry palette: two pixels a byte, the low nibble first.
    palette->sizeClass = 0;
    memset(idx, 0, 16);
    idx[0] = 0x52; // pixel 0 index 2, pixel 1 index 5
    idx[4] = 0x25; // row 1 (pixel 8): index 5, pixel 9 index 2
    Fill(target, kBack);
    ASSERT_EQ(TextTexture_Draw(target, 32, 16, f8, "A", 0, 0, 0xFFFFFFFFu), 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
    Font_Destroy(&f8);
}

TEST_F(TextTextureTest, GlyphReadsStayInsideTheGlyphPicture)
{
    // A glyph rectangle reaching past the picture reads its last row and column.
    PcfDesc d;
    d.height = 6;
    d.glyphs = {{'A', 14, 2, 4, 6, {}}};
    Put(glyphs, 14, 2, 2, 2, 0xFF00FF00u);
    FontRecord *f = Make(d, glyphs);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(TextTexture_Draw(target, 32, 16, f, "A", 0, 0, 0xFFFFFFFFu), 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel(3, 5), 0xFF00FF00u);
    Font_Destroy(&f);
}

TEST_F(TextTextureTest, RefusesWhatCannotBeDrawn)
{
    EXPECT_EQ(Draw(nullptr, 0, 0), 1);
    EXPECT_EQ(TextTexture_Draw(nullptr, 32, 16, font, "A", 0, 0, 0xFFFFFFFFu), 1);
    EXPECT_EQ(TextTexture_Draw(target, 32, 16, nullptr, "A", 0, 0, 0xFFFFFFFFu), 1);
    EXPECT_EQ(TextTexture_Draw(target, 0, 16, font, "A", 0, 0, 0xFFFFFFFFu), 1);
    EXPECT_EQ(TextTexture_Draw(target, 32, -1, font, "A", 0, 0, 0xFFFFFFFFu), 1);
    TextureRecord *small = Texture_Create("r5g6b5", 8, 8, GPU_FMT_R5G6B5, 1, TEXTURE_NO_COPIES);
    if (small) {
        EXPECT_EQ(TextTexture_Draw(small, 8, 8, font, "A", 0, 0, 0xFFFFFFFFu), 1);
    }
    // Characters without a glyph (and no default) draw nothing.
    EXPECT_EQ(Draw("qq", 0, 0), 0);
    EXPECT_EQ(Row(0), std::string(kTargetW, '.'));
}

} // namespace

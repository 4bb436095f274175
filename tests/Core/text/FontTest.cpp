// Font descriptions, measuring and drawing on the recording device.
#include "tests/Core/graphics/TextureFixture.h"
#include "tests/Core/text/PcfBuilder.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/text/Font.h"

#include <sstream>
#include <string>

namespace {

// Glyphs: A 6 wide with the pair (A, V, -2), V 6 wide, B 4 wide, all 8 high.
PcfDesc TestDesc()
{
    PcfDesc d;
    // A's list also holds (B, 3), so AB measures 7 + 3 + 5 = 15. The order here fixes the glyph
    // indexes: A is 0, V is 1, B is 2.
    d.glyphs = {{'A', 0, 0, 6, 8, {{'B', 3}, {'V', -2}}}, {'V', 8, 0, 6, 8, {}}, {'B', 16, 0, 4, 8, {}}};
    return d;
}

// Gives each test one font on one 64 by 32 texture and an empty device log. Drawing tests compare
// the whole log, so a test that checks two draws separately has to clear it in between.
class FontTest : public TextureFixture {
protected:
    TextureRecord *texture = nullptr;
    FontRecord *font = nullptr;

    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(Blitter2D_Init(nullptr), 0);
        ASSERT_EQ(Font_Init(nullptr), 0);
        // The size matters to the metrics test: glyph edges are stored as fractions of 64 and 32.
        texture = Texture_Create("glyphs", 64, 32, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
        ASSERT_NE(texture, nullptr);
        font = Make(TestDesc());
        ASSERT_NE(font, nullptr);
        // Drops whatever setup logged, so that DrawnPrimitives sees the test's own draws alone.
        GpuNull_ClearLog(gpu);
    }
    FontRecord *Make(const PcfDesc &d)
    {
        // The bytes die when Make returns, while the tests go on using the font, so they rely on
        // the font not pointing into them.
        std::vector<uint8_t> file = PcfBuild(d);
        return Font_Create(file.data(), (uint32_t)file.size(), texture);
    }
    float Width(const char *text, float *height = nullptr) { return Font_GetStringWidth(font, text, height); }
    // Primitive counts of the indexed draws, in order.
    std::vector<uint32_t> DrawnPrimitives()
    {
        std::vector<uint32_t> out;
        for (const std::string &l : GpuNull_GetLog(gpu)) {
            // rfind with position 0 matches only at the start of the line. The name and its space
            // are 21 characters, so the numbers begin at index 21.
            if (l.rfind("DrawIndexedPrimitive ", 0) != 0) continue;
            std::istringstream in(l.substr(21));
            uint32_t v[6] = {};
            for (uint32_t &x : v) in >> x;
            // The sixth number is the primitive count. A line with fewer numbers yields 0, since v
            // starts zeroed.
            out.push_back(v[5]);
        }
        return out;
    }
    // Triangles in one strip of separate quads: 4 indices per quad plus 2 joining ones between
    // neighbours make 6q - 2 indices, hence 6q - 4 triangles. One quad gives 2, two give 8. Zero
    // quads would wrap around, so pass at least 1.
    static uint32_t Strip(uint32_t quads) { return 6 * quads - 4; }
};

TEST_F(FontTest, CreateReadsMetricsAndScalesOne)
{
    EXPECT_EQ(font->table->glyphCount, 3u);
    EXPECT_EQ(font->table->widest, 6u);
    EXPECT_EQ(font->table->tabWidth, 21u); // 7 spaces
    EXPECT_EQ(font->flags, 0u);
    EXPECT_FLOAT_EQ(font->xScale, 1.0f);
    // Without a style set, the fixed advance is the widest glyph, 6. The line height below is
    // glyph height 8 plus line gap 2.
    EXPECT_FLOAT_EQ(font->fixedAdvance, 6.0f);
    EXPECT_FLOAT_EQ(font->lineHeight, 10.0f);
    // Index 1 is V, at x 8 and 6 wide, so its right edge is (8 + 6) / 64.
    const FontGlyph &v = font->table->glyphs[1];
    EXPECT_FLOAT_EQ(v.left, 8.0f / 64);
    EXPECT_FLOAT_EQ(v.right, 14.0f / 64);
    EXPECT_FLOAT_EQ(v.bottom, 8.0f / 32);
}

TEST_F(FontTest, KerningNarrowsPairScaledByX)
{
    Font_SetStyle(font, 0, 0, 2.0f, 1.0f);
    // Advances at x scale 2: glyph 12 plus spacing 2 each; the pair takes 4.
    EXPECT_FLOAT_EQ(Width("A"), 14.0f);
    EXPECT_FLOAT_EQ(Width("V"), 14.0f);
    EXPECT_FLOAT_EQ(Width("AV"), 24.0f);
    // A space does not break the pair; an unpaired follower is not kerned.
    EXPECT_FLOAT_EQ(Width("A V"), 24.0f + 6.0f);
    // Pairs are ordered: V lists no followers, so VA keeps the full 14 + 14.
    EXPECT_FLOAT_EQ(Width("VA"), 28.0f);
}

TEST_F(FontTest, EscapedAndRealLineBreaksMeasureAndPrintAlike)
{
    float h1 = 0, h2 = 0;
    EXPECT_FLOAT_EQ(Width("AB\nVAV", &h1), Width("AB\\nVAV", &h2));
    // The measured height has a gap between lines but none after the last: 8 + 2 + 8 = 18.
    // Printing below moves by 10 for each line instead, and so answers 70 rather than 68.
    EXPECT_FLOAT_EQ(h1, 8 * 2 + 2.0f);
    EXPECT_FLOAT_EQ(h2, h1);
    EXPECT_FLOAT_EQ(Width("AB\nVAV"), 7 + 7 - 2 + 7); // the widest line, kerned
    float y1 = Font_PrintEx(font, "AB\nVAV", 100, 50, FONT_TOP | FONT_LEFT, 0xFFFFFFFFu, 1.0f);
    float y2 = Font_PrintEx(font, "AB\\nVAV", 100, 50, FONT_TOP | FONT_LEFT, 0xFFFFFFFFu, 1.0f);
    EXPECT_FLOAT_EQ(y1, 50 + 2 * 10.0f);
    EXPECT_FLOAT_EQ(y2, y1);
    // A line break does not split the draw: all five glyphs of both lines go out in one strip.
    EXPECT_EQ(DrawnPrimitives(), (std::vector<uint32_t>{Strip(5), Strip(5)}));
}

TEST_F(FontTest, TabsMoveToTheNextMultiple)
{
    Font_SetLetterSpacing(font, 4); // A advances 10
    Font_SetTabWidth(font, 28);
    EXPECT_EQ(Font_GetTabWidth(font), 28u);
    EXPECT_FLOAT_EQ(Width("A\t"), 28.0f);
    // A tab that already stands on a multiple still moves on, from 28 to 56.
    EXPECT_FLOAT_EQ(Width("A\t\t"), 56.0f);
    EXPECT_FLOAT_EQ(Width("\t"), 28.0f);
    EXPECT_FLOAT_EQ(Width("A\tB"), 28.0f + 3.0f + 8.0f); // the tab keeps the pair (A, B, 3)
}

TEST_F(FontTest, FixedAdvanceIgnoresKerningAndWidths)
{
    Font_SetStyle(font, FONT_FIXED_ADVANCE, 0.5f, 2.0f, 1.0f);
    float fa = 0;
    Font_GetStyle(font, nullptr, &fa, nullptr, nullptr);
    EXPECT_FLOAT_EQ(fa, 2.0f); // at least 1, times the x scale

    // Each cell is the advance 10 plus letter spacing 1, so two characters take 22. Kerning would
    // have made it 20.
    Font_SetStyle(font, FONT_FIXED_ADVANCE, 10.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(Width("AV"), 22.0f);
    EXPECT_FLOAT_EQ(Width("B B"), 33.0f); // a space takes a cell too
}

TEST_F(FontTest, StyleSetsTextureFilter)
{
    uint32_t mag = 0, min = 0, mip = 9;
    Font_SetStyle(font, FONT_BILINEAR, 1, 1, 1);
    Texture_GetFilter(texture, &mag, &min, &mip);
    EXPECT_EQ(mag, (uint32_t)GPU_TEXF_LINEAR);
    EXPECT_EQ(min, (uint32_t)GPU_TEXF_LINEAR);
    EXPECT_EQ(mip, (uint32_t)GPU_TEXF_NONE);
    // The filter is read from the texture, so leaving out the flag must set point sampling again
    // rather than keep the earlier linear one.
    Font_SetStyle(font, 0, 1, 1, 1);
    Texture_GetFilter(texture, &mag, &min, &mip);
    EXPECT_EQ(mag, (uint32_t)GPU_TEXF_POINT);
}

TEST_F(FontTest, MissingGlyphFallsBackToDefaultCharacter)
{
    EXPECT_FLOAT_EQ(Width("z"), 0.0f);
    // The skipped z does not part its neighbours: A and B still get their pair adjustment of 3.
    EXPECT_FLOAT_EQ(Width("AzB"), Width("AB"));
    Font_PrintEx(font, "z", 0, 0, 0, 0xFFFFFFFFu, 1.0f);
    // With nothing to show, no draw call is made at all, not even an empty one.
    EXPECT_TRUE(DrawnPrimitives().empty());
    Font_SetDefaultChar(font, 'B');
    EXPECT_FLOAT_EQ(Width("z"), 5.0f);
}

TEST_F(FontTest, LongTextsGoInBatchesOf256)
{
    std::string text(300, 'B');
    Font_Print(font, text.c_str(), 0, 0, FONT_LEFT | FONT_TOP, 0xFFFFFFFFu);
    // 300 glyphs split into 256 and 44, so the remainder is drawn as well.
    EXPECT_EQ(DrawnPrimitives(), (std::vector<uint32_t>{Strip(256), Strip(44)}));
    // An empty text has no line to step over, so y comes back unchanged even though flags 0 would
    // align to the bottom.
    EXPECT_EQ(Font_PrintEx(font, "", 3, 7, 0, 0, 1.0f), 7.0f);
}

TEST_F(FontTest, RotatedAndArcNeverDrawPastTheirRoom)
{
    std::string text(300, 'V');
    Font_PrintRotated(font, text.c_str(), 320, 256, FONT_HCENTRE | FONT_VCENTRE, 0xFFFFFFFFu, 1, 0.3f);
    Font_PrintArc(font, text.c_str(), 320, 256, FONT_HCENTRE, 0xFFFFFFFFu, 1, 200);
    // Unlike the straight form, these two cut the text: each call makes a single draw of 256
    // glyphs, and the last 44 are dropped.
    EXPECT_EQ(DrawnPrimitives(), (std::vector<uint32_t>{Strip(256), Strip(256)}));
}

TEST_F(FontTest, TextRecordFormDrawsAsTheArc)
{
    Font_PrintArc(font, "AVB", 128, 26, FONT_HCENTRE | FONT_TOP, 0xFF102030u, 1.0f, 175.0f);
    const std::vector<uint32_t> arc = DrawnPrimitives();
    GpuNull_ClearLog(gpu);
    // This form takes no scale, so the arc above is drawn at 1.0 to match it.
    EXPECT_FLOAT_EQ(Font_PrintFromRecord(font, "AVB", 128, 26, FONT_HCENTRE | FONT_TOP, 0xFF102030u, 175.0f),
                    26 + 10.0f);
    EXPECT_EQ(DrawnPrimitives(), arc);
    EXPECT_EQ(arc, (std::vector<uint32_t>{Strip(3)}));
}

TEST_F(FontTest, AnswersTheYBelowTheLastLine)
{
    // The expected value is the top of the block plus 10 per line. For two lines the block is 18
    // high, so y 100 as the bottom starts at 82 and answers 102, and as the middle it starts at 91
    // and answers 111.
    struct Case {
        uint32_t flags;
        const char *text;
        float expect;
    } cases[] = {
        {FONT_TOP, "A", 100 + 10.0f},
        {FONT_TOP, "A\nB", 100 + 20.0f},
        {0, "A", 100 - 8 + 10.0f},             // y is the bottom
        {0, "A\nB", 100 - 18 + 20.0f},
        {FONT_VCENTRE, "A\nB", 100 - 9 + 20.0f}, // y is the middle
    };
    for (const Case &c : cases) {
        EXPECT_FLOAT_EQ(Font_PrintEx(font, c.text, 50, 100, c.flags, 0xFFFFFFFFu, 1), c.expect) << c.text;
        EXPECT_FLOAT_EQ(Font_PrintArc(font, c.text, 50, 100, c.flags, 0xFFFFFFFFu, 1, 100), c.expect) << c.text;
    }
    // The rotated form at angle 0 lands where the straight one does.
    EXPECT_FLOAT_EQ(Font_PrintRotated(font, "A", 50, 100, FONT_TOP, 0xFFFFFFFFu, 1, 0), 110.0f);
}

TEST_F(FontTest, RejectsInconsistentDescriptions)
{
    std::vector<uint8_t> good = PcfBuild(TestDesc());
    // Offsets follow PcfBuild's layout, where the good file is 536 + 3 * 16 + 2 * 4 = 592 bytes.
    // Offset 588 leaves room for one of A's two pairs. The huge count is picked for 32-bit
    // wrapping: 536 + 16 * 0xFFFFFFF0 comes to 280, which would seem to fit.
    struct Case {
        const char *what;
        size_t at;      // byte to change (or the new size when resize)
        uint32_t value; // 32-bit value written at `at`
        bool resize;
    } cases[] = {
        {"shorter than the header", 535, 0, true},
        {"glyph entries past the end", 4, 40, false},
        {"huge glyph count", 4, 0xFFFFFFF0u, false},
        {"kerning pairs past the end", 536 + 12, (uint32_t)good.size() - 4, false},
        {"kerning offset wraps", 536 + 12, 0xFFFFFFFEu, false},
        {"map points past the glyphs", 24 + 2 * 'Q', 0xFFFF0007u, false},
        {"map below -1", 24 + 2 * 'Q', 0xFFFF8000u, false},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.resize) bad.resize(c.at);
        else if (c.at >= 24 && c.at < 536) PcfPut16(bad, c.at, (uint16_t)c.value);
        else PcfPut32(bad, c.at, c.value);
        EXPECT_EQ(Font_Create(bad.data(), (uint32_t)bad.size(), texture), nullptr) << c.what;
    }
    EXPECT_EQ(Font_Create(good.data(), (uint32_t)good.size(), nullptr), nullptr);
    // The unchanged bytes must load, which shows that the changes alone caused the refusals above.
    FontRecord *ok = Font_Create(good.data(), (uint32_t)good.size(), texture);
    EXPECT_NE(ok, nullptr);
}

TEST_F(FontTest, PoolRunsOutAndDestroyClearsThePointer)
{
    std::vector<FontRecord *> fonts;
    while (FontRecord *f = Make(TestDesc())) fonts.push_back(f);
    EXPECT_EQ(fonts.size(), 7u); // 8 with the fixture's
    // Takes the address of the pointer so that it can null it. The freed place lets the next Make
    // succeed in a full pool.
    Font_Destroy(&fonts[0]);
    EXPECT_EQ(fonts[0], nullptr);
    EXPECT_NE(Make(TestDesc()), nullptr);
    EXPECT_EQ(Texture_Find("glyphs"), texture); // the texture stays the caller's
}

TEST_F(FontTest, DrawingRestoresAlphaStatesAndSetsTheGlyphTexture)
{
    RenderState_SetAlphaTestEnable(0);
    RenderState_SetAlphaBlendEnable(0);
    // Kinds 0, 1 and 2 are the straight, rotated and arc forms, which must all leave the same
    // state behind.
    for (int kind = 0; kind < 3; ++kind) {
        GpuNull_ClearLog(gpu);
        // A value other than the expected 0, so the check below passes only if drawing writes the
        // stage.
        texture->lastStage = 5;
        if (kind == 0) Font_Print(font, "AB", 10, 10, 0, 0xFFFFFFFFu);
        if (kind == 1) Font_PrintRotated(font, "AB", 10, 10, 0, 0xFFFFFFFFu, 1, 1.0f);
        if (kind == 2) Font_PrintArc(font, "AB", 10, 10, 0, 0xFFFFFFFFu, 1, 50);
        EXPECT_EQ(DrawnPrimitives(), (std::vector<uint32_t>{Strip(2)})) << kind;
        EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHATESTENABLE), 0u) << kind;
        EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHABLENDENABLE), 0u) << kind;
        EXPECT_EQ(texture->lastStage, 0) << kind;
    }
}

TEST_F(FontTest, DrawFlagAnswersThePreviousValue)
{
    EXPECT_EQ(Font_SetDrawFlag(1), 0);
    EXPECT_EQ(Font_GetDrawFlag(), 1);
    // Also puts the flag back to the 0 it held at the start.
    EXPECT_EQ(Font_SetDrawFlag(0), 1);
    EXPECT_FLOAT_EQ(Font_DegreesToRadians(180.0f), 3.1415926f);
}

} // namespace

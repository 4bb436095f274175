// Text and colour utilities.
#include "tests/Core/graphics/TextureFixture.h"
#include "tests/Core/text/PcfBuilder.h"

#include "Core/graphics/Palette.h"
#include "Core/text/Font.h"
#include "game/common/Util.h"

#include <cfloat>
#include <cstring>
#include <string>

namespace {

TEST(UtilStrings, CopyStringBoundsAndTerminates)
{
    char dst[8];
    // Filling with 'x' makes a missing terminator visible, since the buffer would otherwise
    // perhaps hold a zero by chance.
    memset(dst, 'x', sizeof dst);
    EXPECT_EQ(Util_CopyString(dst, "abcdef", 4), dst);
    // The size counts the terminator, so 4 leaves room for three characters.
    EXPECT_STREQ(dst, "abc");
    memset(dst, 'x', sizeof dst);
    Util_CopyString(dst, "abcdef", 0); // nothing at all is written
    for (char c : dst) EXPECT_EQ(c, 'x');
    Util_CopyString(dst, "ab", 8);
    EXPECT_STREQ(dst, "ab");
}

TEST(UtilStrings, FormatCutsAndTerminates)
{
    char buf[8];
    // The result is the length the whole text would need, as with snprintf, and not what was
    // stored: 20 here, although the buffer keeps 7 characters and the terminator. A caller can
    // detect a cut by comparing the result with the size.
    EXPECT_EQ(Util_Format(buf, sizeof buf, "%s", "12345678901234567890"), 20);
    EXPECT_STREQ(buf, "1234567");
    EXPECT_EQ(Util_Format(buf, sizeof buf, "%d", 42), 2);
    EXPECT_STREQ(buf, "42");
    memset(buf, 'x', sizeof buf);
    // A null format returns 0 and does not even write a terminator, so the buffer keeps its old
    // contents.
    EXPECT_EQ(Util_Format(buf, sizeof buf, nullptr), 0);
    EXPECT_EQ(buf[0], 'x');
}

TEST(UtilStrings, EmptinessTests)
{
    EXPECT_EQ(Util_IsEmptyString(""), 1);
    EXPECT_EQ(Util_IsEmptyString(nullptr), 1);
    EXPECT_EQ(Util_IsEmptyString(" "), 0);
    EXPECT_EQ(Util_HasNonSpace(" \t\n"), 0);
    EXPECT_EQ(Util_HasNonSpace(" \tx"), 1);
}

TEST(UtilStrings, Latin1CaseConversion)
{
    struct Case {
        // Most letters move by 0x20, as 0xE9 does to 0xC9. The division sign 0xF7 lies inside that
        // range but is no letter and stays. 0xFF goes to 0x9F, its capital in Windows-1252,
        // because 0xFF - 0x20 would be 0xDF, the sharp s.
        uint8_t in, upper;
    } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {0xE9, 0xC9}, {0xE0, 0xC0}, {0xF6, 0xD6}, {0xF7, 0xF7},
                 {0xF8, 0xD8}, {0xFE, 0xDE}, {0xFF, 0x9F}, {0xDF, 0xDF}, {'1', '1'}};
    for (const Case &c : cases) {
        char text[2] = {(char)c.in, 0};
        Util_ToUpperLatin1(text);
        // Compared as uint8_t because char may be signed, and 0xC9 would then turn negative and
        // differ from the table's value.
        EXPECT_EQ((uint8_t)text[0], c.upper) << (int)c.in;
    }
    struct Lower {
        // The reverse mapping has its own exception: the multiplication sign 0xD7 stays, as adding
        // 0x20 would turn it into the division sign.
        uint8_t in, lower;
    } lowers[] = {{'A', 'a'}, {0xC9, 0xE9}, {0xD6, 0xF6}, {0xD7, 0xD7}, {0xDE, 0xFE}, {0x9F, 0xFF}, {0xDF, 0xDF}};
    for (const Lower &c : lowers) {
        char text[2] = {(char)c.in, 0};
        Util_ToLowerLatin1(text);
        EXPECT_EQ((uint8_t)text[0], c.lower) << (int)c.in;
    }
}

// Names of files and materials match in ASCII only: accented capitals and
// the neighbours of the letter range stay as they are.
TEST(UtilStrings, AsciiLowerCase)
{
    struct Case {
        uint8_t in, lower;
    } cases[] = {{'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'@', '@'}, {'[', '['}, {'1', '1'}, {0xC9, 0xC9}, {0xFF, 0xFF}};
    for (const Case &c : cases) EXPECT_EQ((uint8_t)Util_ToLowerAscii((char)c.in), c.lower) << (int)c.in;
}

TEST(UtilStrings, StripAccentsForSorting)
{
    // The literal is split because a hex escape takes in every hex digit that follows: "\xF1a"
    // would be read as one number. The sharp s at the end becomes a single "s", so the text keeps
    // its length.
    char text[] = "\xC9mile M\xFCller Pe\xF1" "a \xC7" "a\xDF";
    Util_StripAccents(text);
    EXPECT_STREQ(text, "Emile Muller Pena Cas");
}

TEST(UtilStrings, Reversals)
{
    char a[] = "abc";
    Util_ReverseString(a);
    EXPECT_STREQ(a, "cba");
    char b[] = "abc,def";
    // The separator stays in place and the result points just behind it, so a caller can go on
    // with the rest of the text.
    char *after = Util_ReverseUpTo(b, ',');
    EXPECT_STREQ(b, "cba,def");
    EXPECT_STREQ(after, "def");
    char w[] = "one two three";
    Util_ReverseWords(w);
    EXPECT_STREQ(w, "three two one");
}

TEST(UtilNumbers, AlignUp)
{
    struct Case {
        uintptr_t address, alignment, expect;
    } cases[] = {{0x1001, 16, 0x1010}, {0x1000, 16, 0x1010}, {8, 16, 8}, {0x1001, 12, 0}, {0, 16, 0}, {0x1001, 0, 0}};
    for (const Case &c : cases) EXPECT_EQ(Util_AlignUp(c.address, c.alignment), c.expect) << c.address;
}

TEST(UtilNumbers, DenormalsFlushToZero)
{
    // FLT_MIN is the smallest normal float, so a quarter of it is denormal. Zero also has an empty
    // exponent but must not be reported.
    float d = FLT_MIN / 4, n = FLT_MIN, z = 0.0f;
    EXPECT_EQ(Util_IsDenormal(&d), 1);
    EXPECT_EQ(Util_IsDenormal(&n), 0);
    EXPECT_EQ(Util_IsDenormal(&z), 0);
    Util_FlushDenormal(&d);
    Util_FlushDenormal(&n);
    EXPECT_EQ(d, 0.0f);
    EXPECT_EQ(n, FLT_MIN);
    uint32_t word = 0xDEADBEEF;
    EXPECT_EQ(Util_ClearWord(&word), &word);
    EXPECT_EQ(word, 0u);
}

TEST(UtilColours, AddBrightnessClampsAndIsOpaque)
{
    // 20 is 0x14: 0xF0 + 0x14 passes 255 and is held at 0xFF, while 0x05 and 0x10 become 0x19 and
    // 0x24. The alpha given is ignored and comes out as 0xFF.
    EXPECT_EQ(Util_AddBrightness(0x10F00510u, 20), 0xFFFF1924u);
    EXPECT_EQ(Util_AddBrightness(0x80102030u, -0x18), 0xFF000818u);
}

class UtilFonts : public TextureFixture {
protected:
    FontRecord *font = nullptr;
    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(Font_Init(nullptr), 0);
        TextureRecord *t = Texture_Create("names", 64, 16, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
        ASSERT_NE(t, nullptr);
        // Every letter advances 6 (5 and spacing 1), the apostrophe 2, '.' 6.
        PcfDesc d;
        d.glyphs.push_back({'\'', 0, 0, 1, 8, {}});
        d.glyphs.push_back({'.', 0, 0, 5, 8, {}});
        for (int c = 'A'; c <= 'Z'; ++c) d.glyphs.push_back({(uint8_t)c, 0, 0, 5, 8, {}});
        for (int c = 'a'; c <= 'z'; ++c) d.glyphs.push_back({(uint8_t)c, 0, 0, 5, 8, {}});
        std::vector<uint8_t> file = PcfBuild(d);
        font = Font_Create(file.data(), (uint32_t)file.size(), t);
        ASSERT_NE(font, nullptr);
    }
    // FitName shortens the text in place, so the name is first copied into a writable buffer.
    std::string Fit(const char *name, float width)
    {
        char text[64];
        Util_CopyString(text, name, sizeof text);
        Util_FitName(text, font, width);
        return text;
    }
};

TEST_F(UtilFonts, FitNameShortensStepByStepAsWidthShrinks)
{
    struct Case {
        float width;
        const char *expect;
    } cases[] = {
        {72, "Kauselmonder"}, {71, "K'selmonder"}, {62, "K'selmonder"}, {58, "K's'lmonder"},
        {54, "K's'lm'nder"}, {50, "K's'lm'nd'r"}, {49, "K's'lm'nd."}, {30, "K's'l."}, {1, "K."},
    };
    for (const Case &c : cases) EXPECT_EQ(Fit("Kauselmonder", c.width), c.expect) << c.width;
}

TEST_F(UtilFonts, FitNameKeepsTheSurnameAndItsLastVowels)
{
    EXPECT_EQ(Fit("Hans Kauselmonder", 200), "Hans Kauselmonder");
    EXPECT_EQ(Fit("Hans Kauselmonder", 72), "Kauselmonder");
    // The run "io" ends the name: only the inner vowel goes.
    EXPECT_EQ(Fit("Baggio", 32), "B'ggio");
    // "B'ggio" needs 5 x 6 + 2 = 32, so at 31 the end is cut; "B'ggi." would need 32 as well, so
    // the "i" goes too.
    EXPECT_EQ(Fit("Baggio", 31), "B'gg.");
}

TEST_F(UtilFonts, PaletteRampAndAlpha)
{
    ASSERT_EQ(Palette_Init(nullptr), 0);
    PaletteRecord *p = Palette_Create(1);
    ASSERT_NE(p, nullptr);
    // Both ends belong to the ramp, so entry 12 is the middle of 10 to 14. Its alpha is (0xFF +
    // 0x7F) / 2 = 0xBF, and its blue, 0xFF / 2, is cut to 0x7F.
    Util_SetPaletteRamp(p, 10, 14, 0xFF000000u, 0x7F8040FFu);
    const uint32_t *c = Palette_GetColours(p);
    EXPECT_EQ(c[10], 0xFF000000u);
    EXPECT_EQ(c[12], 0xBF40207Fu); // halfway, each channel truncated
    EXPECT_EQ(c[14], 0x7F8040FFu);
    Util_SetPaletteRamp(p, 20, 20, 0x11223344u, 0x55667788u); // one entry: the first colour
    EXPECT_EQ(c[20], 0x11223344u);

    TextureRecord *t = Texture_Create("pal", 16, 16, GPU_FMT_P8, 1, 0);
    ASSERT_NE(t, nullptr);
    Util_CopyPaletteColours(t, p);
    // Replaces the alpha and keeps the colour, so 0x7F8040FF becomes 0x408040FF. Entry 255 lies
    // outside the ramps and shows that the change is not limited to entries set before.
    Util_SetPaletteAlpha(t, 0x40);
    const uint32_t *tc = Palette_GetColours(Texture_GetPalette(t));
    EXPECT_EQ(tc[14], 0x408040FFu);
    EXPECT_EQ(tc[255] >> 24, 0x40u);
}

} // namespace

/*
 * Checks the packed-colour arithmetic against worked values, then the table of 65 colours that
 * Palette_Load fills. The arithmetic tests are plain ones that need no device. The loading test
 * runs on the texture fixture, because it builds a paletted texture first and reads its colours
 * back through the index-based getters.
 */
#include "Core/graphics/Palette.h"
#include "Core/graphics/Colour.h"
#include "tests/Core/graphics/TextureFixture.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ColourLerp, EndsAndHalfway)
{
    // At one half, 0xFF falling to 0x10 gives 135.5, kept as 0x87, and 0 rising to 0xFF gives
    // 127.5, kept as 0x7F.
    struct Case {
        uint32_t a, b;
        float t;
        uint32_t expect;
    } cases[] = {
        {0xFF000000u, 0xFF0000FFu, 0.0f, 0xFF000000u},
        {0xFF000000u, 0xFF0000FFu, 1.0f, 0xFF0000FFu},
        {0xFF000000u, 0xFF0000FFu, 0.5f, 0xFF00007Fu},
        {0x80FF4020u, 0x00102030u, 0.0f, 0x80FF4020u},
        {0x80FF4020u, 0x00102030u, 1.0f, 0x00102030u},
        {0x80FF4020u, 0x00102030u, 0.5f, 0x40873028u}, // falling channels truncate towards zero too
    };
    for (const Case &c : cases) EXPECT_EQ(Colour_Lerp(c.a, c.b, c.t), c.expect) << c.t;
}

TEST(ColourLerp, BytesByPercent)
{
    const uint8_t a[4] = {0, 255, 10, 200}, b[4] = {255, 0, 10, 100};
    struct Case {
        int32_t percent;
        // Here the change is what gets truncated, not the result: 255 to 0 at 50 percent moves by
        // -127 and leaves 128, where Colour_Lerp would give 127.
        uint8_t expect[4];
    } cases[] = {{0, {0, 255, 10, 200}}, {50, {127, 128, 10, 150}}, {100, {255, 0, 10, 100}}};
    for (const Case &c : cases) {
        uint8_t out[4];
        Colour_LerpBytesPercent(out, a, b, c.percent);
        EXPECT_EQ(std::memcmp(out, c.expect, 4), 0) << c.percent;
    }
    uint8_t out[4] = {1, 2, 3, 4};
    // A null source leaves the output as it was, and a null output must simply return.
    Colour_LerpBytesPercent(out, nullptr, b, 50);
    Colour_LerpBytesPercent(nullptr, a, b, 50);
    EXPECT_EQ(out[0], 1);
}

class PaletteColoursTest : public TextureFixture {};

TEST(ColourBytes, SetByteZeroAndOneAlone)
{
    EXPECT_EQ(Colour_SetByte0(0x11223344u, 0xAB), 0x112233ABu);
    EXPECT_EQ(Colour_SetByte1(0x11223344u, 0xAB), 0x1122AB44u);
    EXPECT_EQ(Colour_SetByte0(0xFFFFFFFFu, 0), 0xFFFFFF00u);
    EXPECT_EQ(Colour_SetByte1(0, 0xFF), 0x0000FF00u);
}

TEST(ColourBytes, NearlyEqualIncludesTheTolerance)
{
    EXPECT_TRUE(Math_NearlyEqual(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(Math_NearlyEqual(1.5f, 1.0f, 0.5f));
    EXPECT_FALSE(Math_NearlyEqual(1.0f, 1.5f, 0.49f));
    EXPECT_TRUE(Math_NearlyEqual(-2.0f, -2.0f, 0.0f));
    // A negative tolerance matches nothing.
    EXPECT_FALSE(Math_NearlyEqual(0.0f, 1.0f, -1.0f));
}

TEST_F(PaletteColoursTest, LoadsSixtyFiveColoursAndRefusesOtherIndices)
{
    TextureRecord *t = Texture_Create("ge_pal", 16, 16, GPU_FMT_P8, 1, 0);
    ASSERT_NE(t, nullptr);
    PaletteRecord *p = Palette_Create(1);
    ASSERT_NE(p, nullptr);
    // Red rises and blue falls with the index, so entry 0 is 0xFF0000FF and a wrong index shows up
    // in the value.
    for (int i = 0; i < 256; ++i) Palette_SetEntry(p, i, 0xFF000000u | (uint32_t)i << 16 | (uint32_t)(255 - i));
    Palette_SetEntry(p, 64, 0x80112233u);
    Texture_SetPalette(t, p);
    // The texture holds its own reference, so the palette outlives this release.
    Palette_Release(p);
    Palette_Load();
    EXPECT_EQ(Palette_GetColour(0), 0xFF0000FFu);
    EXPECT_EQ(Palette_GetColour(64), 0x80112233u);
    const uint8_t *bytes = Palette_GetColourBytes(64);
    ASSERT_NE(bytes, nullptr);
    // The bytes run red, green, blue, alpha, while the packed word has alpha on top.
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[3], 0x80);
    // 64 is the last valid index, so 65 is the first one refused above it.
    for (int32_t bad : {-1, 65, 1000}) {
        EXPECT_EQ(Palette_GetColourBytes(bad), nullptr) << bad;
        EXPECT_EQ(Palette_GetColour(bad), 0u) << bad;
        uint8_t out[4] = {9, 9, 9, 9};
        Palette_CopyColour(out, bad);
        EXPECT_EQ(out[0], 9);
    }
    uint8_t out[4];
    Palette_CopyColour(out, 64);
    EXPECT_EQ(out[2], 0x33);
    EXPECT_EQ(Palette_LerpColours(0, 0, 0.5f), 0xFF0000FFu);
    EXPECT_EQ(Palette_LerpColours(0, 64, 1.0f), 0x80112233u);
}

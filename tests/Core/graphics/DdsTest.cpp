/*
 * Feeds DDS files built in memory to the loader and checks the resulting texture records, then
 * calls the block decoders directly on handmade blocks. Files come from DdsWriter, either complete
 * or as a bare 128 byte header that the test pads with its own data. The device is set to refuse
 * P8, so palettised images must be expanded to 32-bit colour while their indices and palette are
 * kept. Tests that read level data after loading ask for copies to be kept.
 */
#include "TextureFixture.h"

#include <cstring>

namespace {

class DdsTest : public TextureFixture {
protected:
    void Configure() override { RefuseP8(); }
    // Writes little-endian, as DDS header fields are stored. The vector must already reach at + 4
    // bytes; nothing is grown here.
    static void Put32(std::vector<uint8_t> &f, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i) f[at + i] = (uint8_t)(v >> (8 * i));
    }
};

std::vector<uint32_t> Gradient(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> px(w * h);
    // Opaque pixels whose colour wraps within 24 bits: pixel 1 is 0xFF010203 and pixel 256 is
    // 0xFF020300.
    for (uint32_t i = 0; i < w * h; ++i) px[i] = 0xFF000000u | (i * 0x010203u & 0xFFFFFF);
    return px;
}

TEST_F(DdsTest, MipCountZeroMeansOneAndIsCutAtSeven)
{
    struct Case { uint32_t header, levels; };
    const Case cases[] = {{0, 1}, {1, 1}, {3, 3}, {7, 7}, {10, 7}};
    std::vector<uint32_t> px = Gradient(64, 64);
    int n = 0;
    for (const Case &c : cases) {
        // Seven levels are stored whatever the header says, the full chain of a 64 pixel image, so
        // only the header count varies between cases.
        std::vector<uint8_t> file = DdsWriter_Write(21, 64, 64, px.data(), c.header, 7);
        // Textures are found by name, so each case loads under a fresh one.
        std::string name = "mip" + std::to_string(n++);
        TextureRecord *t = LoadImage(file, name.c_str());
        ASSERT_NE(t, nullptr) << c.header;
        EXPECT_EQ(t->levelCount, c.levels) << c.header;
    }
}

TEST_F(DdsTest, PixelFormatsByMasks)
{
    struct Case { uint32_t bits, r, g, b, a, format; };
    const Case cases[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, GPU_FMT_A8R8G8B8},
        {32, 0xFF0000, 0xFF00, 0xFF, 0, GPU_FMT_X8R8G8B8},
        {16, 0xF800, 0x7E0, 0x1F, 0, GPU_FMT_R5G6B5},
        {16, 0x7C00, 0x3E0, 0x1F, 0x8000, GPU_FMT_A1R5G5B5},
        {16, 0x7C00, 0x3E0, 0x1F, 0, GPU_FMT_X1R5G5B5},
        {16, 0xF00, 0xF0, 0xF, 0xF000, GPU_FMT_A4R4G4B4},
        {16, 0x1F, 0x7E0, 0xF800, 0, GPU_FMT_A4R4G4B4}, // any other 16-bit masks
    };
    int n = 0;
    for (const Case &c : cases) {
        std::vector<uint8_t> file = DdsWriter_Header(4, 4, 1, 0, c.bits, c.r, c.g, c.b, c.a);
        // 16 pixels after the header: 64 bytes at 32 bits, 32 bytes at 16 bits. The fill byte must
        // come through unchanged, which shows that the pixels were not converted.
        file.resize(128 + 16 * c.bits / 8, 0x5A);
        std::string name = "fmt" + std::to_string(n++);
        TextureRecord *t = LoadImage(file, name.c_str(), 0, TEXTURE_KEEP_COPIES);
        ASSERT_NE(t, nullptr) << c.format;
        EXPECT_EQ(t->format, c.format);
        EXPECT_EQ(((const uint8_t *)Texture_GetLevelData(t, 0))[1], 0x5A);
    }
}

TEST_F(DdsTest, BadHeadersAndShortFilesAreRefused)
{
    std::vector<uint32_t> px = Gradient(8, 8);
    // The files below, up to the palette one, are copies of this accepted file with one thing
    // altered, so a refusal has a single cause.
    std::vector<uint8_t> good = DdsWriter_Write(21, 8, 8, px.data(), 2, 2);
    ASSERT_NE(LoadImage(good, "good"), nullptr);

    // One byte less cuts into the second level, so the size check has to cover the whole chain.
    std::vector<uint8_t> shortLevel(good.begin(), good.end() - 1);
    EXPECT_EQ(LoadImage(shortLevel, "short"), nullptr);
    std::vector<uint8_t> header(good.begin(), good.begin() + 127);
    EXPECT_EQ(LoadImage(header, "header"), nullptr);
    std::vector<uint8_t> fourcc = good;
    // Offset 84 holds the four character code; 88, 12 and 28 below are bit count, height and level
    // count.
    memcpy(fourcc.data() + 84, "ATI2", 4);
    EXPECT_EQ(LoadImage(fourcc, "fourcc"), nullptr);
    std::vector<uint8_t> bits = good;
    Put32(bits, 88, 24);
    EXPECT_EQ(LoadImage(bits, "bits"), nullptr);
    std::vector<uint8_t> huge = good;
    // 8 * 0x40000000 is 2^33 pixels, which wraps to 0 in 32 bits. A size worked out that way would
    // seem to fit the file.
    Put32(huge, 12, 0x40000000); // a height whose levels cannot be in the file
    EXPECT_EQ(LoadImage(huge, "huge"), nullptr);
    std::vector<uint8_t> mips = good;
    Put32(mips, 28, 7); // more levels than the file holds
    EXPECT_EQ(LoadImage(mips, "mips"), nullptr);
    std::vector<uint8_t> palette = DdsWriter_Header(4, 4, 1, 0, 8, 0, 0, 0, 0);
    // A palette of 256 four-byte entries needs 1024 bytes.
    palette.resize(128 + 1000, 0); // cut inside the palette
    EXPECT_EQ(LoadImage(palette, "palette"), nullptr);
    // A refused file must leave no half-made record behind under its name.
    EXPECT_EQ(Texture_Find("short"), nullptr);
    EXPECT_EQ(Texture_Find("mips"), nullptr);
}

TEST_F(DdsTest, FourByFourDxt1BecomesTrueColourDecodedFromItsBlock)
{
    uint32_t px[16];
    for (int i = 0; i < 16; ++i) px[i] = (i & 1) ? 0xFFFFFFFFu : 0x00000000u; // keyed pixels
    std::vector<uint8_t> file = DdsWriter_Write(DDSW_DXT1, 4, 4, px, 1, 1);
    TextureRecord *t = LoadImage(file, "dxt1", 0, TEXTURE_KEEP_COPIES);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->format, (uint32_t)GPU_FMT_A8R8G8B8);
    const uint32_t *level = (const uint32_t *)Texture_GetLevelData(t, 0);
    EXPECT_EQ(level[0], 0x0000FFFFu); // the colour-key entry
    // White stored as 5:6:5 comes back as 31 << 3 = 0xF8 and 63 << 2 = 0xFC: the decoder shifts
    // and does not fill the low bits.
    EXPECT_EQ(level[1], 0xFFF8FCF8u);
    // Larger DXT images stay compressed when the device takes DXT.
    std::vector<uint32_t> big = Gradient(8, 8);
    TextureRecord *c = LoadImage(DdsWriter_Write(DDSW_DXT5, 8, 8, big.data(), 1, 1), "dxt5");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->format, (uint32_t)GPU_FMT_DXT5);
}

// The order of the two endpoints selects the block mode. In the first case red is 0xF8 = 248, so
// entry 2 holds 2 * 248 / 3 = 165 = 0xA5 of red and 248 / 3 = 82 = 0x52 of blue. Equal endpoints
// count as the keyed mode.
TEST_F(DdsTest, Dxt1ColourKeyBlocks)
{
    struct Case { uint16_t c0, c1; uint32_t colour2, colour3; };
    const Case cases[] = {
        // c0 > c1: four opaque colours, thirds between the endpoints.
        {0xF800, 0x001F, 0xFFA50052u, 0xFF5200A5u},
        // c0 <= c1: the middle colour and a transparent fourth.
        {0x001F, 0xF800, 0xFF7C007Cu, 0x0000FFFFu},
        {0x1234, 0x1234, 0xFF1044A0u, 0x0000FFFFu},
    };
    for (const Case &c : cases) {
        // 0xE4 is 11 10 01 00 in binary, read from the low end, so pixels 0 to 3 use entries 0 to
        // 3 in turn.
        uint8_t block[8] = {(uint8_t)c.c0, (uint8_t)(c.c0 >> 8), (uint8_t)c.c1, (uint8_t)(c.c1 >> 8), 0xE4, 0, 0, 0};
        uint32_t out[16] = {};
        DDS_Parser_DecodeDxt1(block, out, 4, 4);
        EXPECT_EQ(out[2], c.colour2) << std::hex << c.c0;
        EXPECT_EQ(out[3], c.colour3) << std::hex << c.c0;
    }
    // Heights below 4 are not decoded.
    uint8_t block[8] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    // Room for just the 4 by 2 pixels asked for; a whole block would run past it. The zeros show
    // that the decoder writes nothing.
    uint32_t out[8] = {};
    DDS_Parser_DecodeDxt1(block, out, 4, 2);
    EXPECT_EQ(out[0], 0u);
}

TEST_F(DdsTest, AlphaBlocks)
{
    // Explicit alpha: nibbles times 0x11, low nibble first.
    uint8_t dxt3[16] = {0x21, 0xF0};
    uint32_t out[16];
    DDS_Parser_DecodeDxt3(dxt3, out, 4, 4);
    EXPECT_EQ(out[0] >> 24, 0x11u);
    EXPECT_EQ(out[1] >> 24, 0x22u);
    EXPECT_EQ(out[3] >> 24, 0xFFu);
    // Interpolated alpha, both table modes.
    struct Case { uint8_t a0, a1; uint32_t index, alpha; };
    // With a0 > a1 the steps are sevenths: index 2 gives 1300 / 7 = 185. Otherwise they are
    // fifths, index 2 giving 600 / 5 = 120, and indices 6 and 7 mean 0 and 255.
    const Case cases[] = {{200, 100, 2, (6 * 200 + 100) / 7}, {200, 100, 7, (200 + 6 * 100) / 7},
                          {100, 200, 2, (4 * 100 + 200) / 5}, {100, 200, 6, 0}, {100, 200, 7, 255}};
    for (const Case &c : cases) {
        // The low three bits of the third byte are the index of pixel 0, the one checked.
        uint8_t b[16] = {c.a0, c.a1, (uint8_t)c.index};
        DDS_Parser_DecodeDxt5(b, out, 4, 4);
        EXPECT_EQ(out[0] >> 24, c.alpha) << (int)c.a0 << " " << c.index;
    }
}

TEST_F(DdsTest, EightBitImageIsPalettisedAndFollowsItsPalette)
{
    uint32_t px[16];
    for (int i = 0; i < 16; ++i) px[i] = i < 4 ? 0xFF0000FFu : 0x80FF8000u;
    std::vector<uint8_t> file = DdsWriter_Write(41, 4, 4, px, 1, 1);
    TextureRecord *t = LoadImage(file, "p8");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->format, (uint32_t)GPU_FMT_A8R8G8B8);
    // The source format still records P8 after the expansion, so the texture can be told from a
    // true colour one.
    EXPECT_EQ(t->sourceFormat, (uint32_t)GPU_FMT_P8);
    PaletteRecord *p = Texture_GetPalette(t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->colours[0], 0xFF0000FFu);
    EXPECT_EQ(p->colours[1], 0x80FF8000u);
    // Pixel 5 has the second colour met, hence index 1.
    EXPECT_EQ(((const uint8_t *)Texture_GetIndexData(t, 0))[5], 1);
    Texture_Set(t, 0);
    EXPECT_EQ(DeviceLevel32(t)[0], 0xFF0000FFu);
    EXPECT_EQ(DeviceLevel32(t)[5], 0x80FF8000u);
    Palette_SetEntry(p, 0, 0xFF00FF00u);
    // A palette edit reaches the device texture through this Set, which expands the kept indices
    // again; pixel 3 uses entry 0.
    Texture_Set(t, 0);
    EXPECT_EQ(DeviceLevel32(t)[3], 0xFF00FF00u);
}

TEST_F(DdsTest, NoPixelsFlagMakesTheTextureFromTheHeaderAlone)
{
    // Header only, with no pixel data behind it; TEXTURE_NO_PIXELS is what lets such a short file
    // through.
    std::vector<uint8_t> header = DdsWriter_Header(16, 16, 1, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    TextureRecord *t = LoadImage(header, "empty", 0, TEXTURE_NO_PIXELS);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 16u);
}

} // namespace

/*
 * Builds small TIFF files in memory, passes them to LoadImage, and checks the decoded pixels, the
 * palette or the refusal. Rgb and Palette lay pixel data down first through TiffBuilder, collect
 * the offsets it returns, and put them into directory entries that Finish writes at the end. The
 * damage tests then overwrite bytes of a good file at positions computed from an entry's index, so
 * the order of the Add calls is part of what they depend on.
 */
#include "TextureFixture.h"

namespace {

// A little-endian TIFF built in memory: header, pixel strips, then one
// directory of the entries added.
struct TiffBuilder {
    std::vector<uint8_t> data{'I', 'I', 42, 0, 0, 0, 0, 0};
    // Takes 12 bytes in the file. The value field holds either the value itself or the file offset
    // of data too large to fit there.
    struct Entry { uint16_t tag, type; uint32_t count, value; };
    std::vector<Entry> entries;

    // Returns an offset from the start of the file, since data already begins with the eight
    // header bytes. The first block appended therefore sits at 8.
    uint32_t Append(const std::vector<uint8_t> &bytes)
    {
        uint32_t at = (uint32_t)data.size();
        data.insert(data.end(), bytes.begin(), bytes.end());
        return at;
    }
    void Add(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) { entries.push_back({tag, type, count, value}); }
    // Works on a copy of data and puts the directory after it, then stores the directory's offset
    // in header bytes 4 to 7. Entries are written in the order added, without sorting, so callers
    // add tags in ascending order as TIFF requires.
    std::vector<uint8_t> Finish()
    {
        std::vector<uint8_t> out = data;
        uint32_t dir = (uint32_t)out.size();
        for (int i = 0; i < 4; ++i) out[4 + i] = (uint8_t)(dir >> (8 * i));
        out.push_back((uint8_t)entries.size());
        out.push_back((uint8_t)(entries.size() >> 8));
        for (const Entry &e : entries) {
            // The tag goes in the low half so that it comes out first: tag 256 with type 3 is
            // 0x00030100, written as 00 01 03 00.
            const uint32_t words[3] = {(uint32_t)e.tag | (uint32_t)e.type << 16, e.count, e.value};
            for (uint32_t w : words)
                for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(w >> (8 * i)));
        }
        return out;
    }
};

// The pixel at (x, y) is red x * 10, green y * 10, blue 0x33 and, with four samples, alpha 0x44,
// so a misplaced row or column shows in its colour.
std::vector<uint8_t> Rgb(uint32_t w, uint32_t h, uint32_t spp, uint32_t rowsPerStrip)
{
    TiffBuilder b;
    std::vector<uint32_t> offsets, counts;
    uint32_t rowBytes = w * spp;
    for (uint32_t y = 0; y < h; y += rowsPerStrip) {
        // The last strip may be shorter: four rows at three per strip give strips of three rows
        // and one.
        uint32_t rows = h - y < rowsPerStrip ? h - y : rowsPerStrip;
        std::vector<uint8_t> strip;
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t x = 0; x < w; ++x) {
                strip.push_back((uint8_t)(x * 10));
                strip.push_back((uint8_t)((y + r) * 10));
                strip.push_back(0x33);
                if (spp == 4) strip.push_back(0x44);
            }
        offsets.push_back(b.Append(strip));
        counts.push_back(rows * rowBytes);
    }
    std::vector<uint8_t> offArray, cntArray;
    for (size_t i = 0; i < offsets.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            offArray.push_back((uint8_t)(offsets[i] >> (8 * k)));
            cntArray.push_back((uint8_t)(counts[i] >> (8 * k)));
        }
    uint32_t n = (uint32_t)offsets.size();
    // One 4-byte value fits in the entry itself. Two or more must be stored elsewhere, with the
    // entry holding the array's offset.
    uint32_t offAt = n > 1 ? b.Append(offArray) : offsets[0];
    uint32_t cntAt = n > 1 ? b.Append(cntArray) : counts[0];
    b.Add(256, 3, 1, w);
    b.Add(257, 3, 1, h);
    b.Add(262, 3, 1, 2);
    b.Add(273, 4, n, offAt);
    b.Add(277, 3, 1, spp);
    b.Add(278, 3, 1, rowsPerStrip);
    b.Add(279, 4, n, cntAt);
    return b.Finish();
}

// A palette image: indices 0..w*h-1 (mod 256), colour map entry i = (i, 2i, 3i) high bytes.
std::vector<uint8_t> Palette(uint32_t w, uint32_t h, uint32_t *mapOffset = nullptr)
{
    TiffBuilder b;
    std::vector<uint8_t> pixels;
    for (uint32_t i = 0; i < w * h; ++i) pixels.push_back((uint8_t)i);
    uint32_t strip = b.Append(pixels);
    std::vector<uint8_t> map;
    // The map is planar: 256 reds, then the greens, then the blues, as 16-bit values with the
    // colour in the high byte. Green for entry 200 is 400 & 0xFF = 144.
    for (int channel = 0; channel < 3; ++channel)
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t v = ((i * (uint32_t)(channel + 1)) & 0xFF) << 8;
            map.push_back((uint8_t)v);
            map.push_back((uint8_t)(v >> 8));
        }
    uint32_t mapAt = b.Append(map);
    if (mapOffset) *mapOffset = mapAt;
    b.Add(256, 3, 1, w);
    b.Add(257, 3, 1, h);
    b.Add(258, 3, 1, 8);
    b.Add(262, 3, 1, 3);
    b.Add(273, 4, 1, strip);
    b.Add(277, 3, 1, 1);
    b.Add(279, 4, 1, w * h);
    b.Add(320, 3, 768, mapAt);
    return b.Finish();
}

class TiffTest : public TextureFixture {
protected:
    // With P8 refused, the device level holds looked-up 32-bit colours, which the palette test
    // reads back.
    void Configure() override { RefuseP8(); }
};

TEST_F(TiffTest, RgbAndRgbaStripsGiveTrueColour)
{
    struct Case { uint32_t spp, rowsPerStrip, alpha; };
    // Covers one strip for the whole image, one row per strip, and an uneven split of three rows
    // and one. Three-sample pixels must come out opaque.
    const Case cases[] = {{3, 4, 0xFF}, {4, 4, 0x44}, {3, 1, 0xFF}, {4, 3, 0x44}};
    int n = 0;
    for (const Case &c : cases) {
        std::string name = "rgb" + std::to_string(n++);
        TextureRecord *t = LoadImage(Rgb(5, 4, c.spp, c.rowsPerStrip), name.c_str(), 0, TEXTURE_KEEP_COPIES);
        ASSERT_NE(t, nullptr) << c.spp;
        EXPECT_EQ(t->format, (uint32_t)GPU_FMT_A8R8G8B8);
        const uint32_t *px = (const uint32_t *)Texture_GetLevelData(t, 0);
        EXPECT_EQ(px[0], c.alpha << 24 | 0x000033u);
        // Index 19 is x 4, y 3, hence red 40 and green 30. It lies in the last strip, so a wrong
        // strip offset would show here.
        EXPECT_EQ(px[3 * 5 + 4], c.alpha << 24 | 40u << 16 | 30u << 8 | 0x33u) << c.spp << " " << c.rowsPerStrip;
    }
}

TEST_F(TiffTest, RgbIntoSixteenBitAndFloatFormats)
{
    TextureRecord *t = LoadImage(Rgb(2, 2, 4, 2), "r565", GPU_FMT_R5G6B5, TEXTURE_KEEP_COPIES);
    ASSERT_NE(t, nullptr);
    const uint16_t *px = (const uint16_t *)Texture_GetLevelData(t, 0);
    // Pixel (1, 1) has red 10, green 10 and blue 51, which reduce to 1, 2 and 6, giving 0x0846.
    EXPECT_EQ(px[3], (uint16_t)((10 >> 3) << 11 | (10 >> 2) << 5 | 0x33 >> 3));
    TextureRecord *f = LoadImage(Rgb(2, 2, 4, 2), "f32", GPU_FMT_A32B32G32R32F, TEXTURE_KEEP_COPIES);
    ASSERT_NE(f, nullptr);
    const float *fp = (const float *)Texture_GetLevelData(f, 0);
    EXPECT_FLOAT_EQ(fp[12 + 0], 0x44 / 255.0f); // alpha first, then blue, green, red
    EXPECT_FLOAT_EQ(fp[12 + 1], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(fp[12 + 3], 10 / 255.0f);
}

TEST_F(TiffTest, PaletteImageMakesItsExtraEntryTransparent)
{
    // The last argument names the palette entry to make transparent. Here it is 0, while the -1
    // used further down leaves entry 0 opaque black.
    TextureRecord *t = LoadImage(Palette(4, 2), "pal", 0, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sourceFormat, (uint32_t)GPU_FMT_P8);
    PaletteRecord *p = Texture_GetPalette(t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->colours[0], 0x00000000u);
    EXPECT_EQ(p->colours[2], 0xFF020406u);
    EXPECT_EQ(((const uint8_t *)Texture_GetIndexData(t, 0))[7], 7);
    Texture_Set(t, 0);
    EXPECT_EQ(DeviceLevel32(t)[3], 0xFF030609u);
    TextureRecord *opaque = LoadImage(Palette(4, 2), "pal2", 0, 0, -1);
    EXPECT_EQ(Texture_GetPalette(opaque)->colours[0], 0xFF000000u);
}

TEST_F(TiffTest, EntriesOutsideTheFileAreRefused)
{
    // Two strips are needed so that the offsets and counts are arrays outside their entries, which
    // the patches below can misplace.
    std::vector<uint8_t> good = Rgb(4, 4, 3, 2);
    ASSERT_NE(LoadImage(good, "good"), nullptr);
    // Takes the file by value, so good stays intact for the next case.
    auto patch32 = [](std::vector<uint8_t> f, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = (uint8_t)(v >> (8 * i));
        return f;
    };
    uint32_t dir = good[4] | good[5] << 8;
    // Entry 3 is the strip-offset array and entry 6 the byte counts.
    size_t offsetsValue = dir + 2 + 3 * 12 + 8, countsValue = dir + 2 + 6 * 12 + 8;
    EXPECT_EQ(LoadImage(patch32(good, 4, 0xFFFFFFF0u), "dir"), nullptr);
    // The two offsets need eight bytes, but the patched position leaves four before the end of the
    // file.
    EXPECT_EQ(LoadImage(patch32(good, offsetsValue, (uint32_t)good.size() - 4), "offsets"), nullptr);
    EXPECT_EQ(LoadImage(patch32(good, countsValue, 0x7FFFFFF0u), "counts"), nullptr);
    // The directory still announces seven entries, but the file ends after five.
    std::vector<uint8_t> cut(good.begin(), good.begin() + (long)dir + 2 + 5 * 12);
    EXPECT_EQ(LoadImage(cut, "cut"), nullptr);

    uint32_t mapAt = 0;
    std::vector<uint8_t> pal = Palette(4, 2, &mapAt);
    uint32_t pdir = pal[4] | pal[5] << 8;
    // Entry 7 is the colour map, which needs 768 * 2 = 1536 bytes where 100 remain.
    EXPECT_EQ(LoadImage(patch32(pal, pdir + 2 + 7 * 12 + 8, (uint32_t)pal.size() - 100), "map"), nullptr);
    EXPECT_EQ(Texture_Find("map"), nullptr);
}

TEST_F(TiffTest, ByteWideOffsetArrayStopsTheDecode)
{
    std::vector<uint8_t> f = Rgb(2, 2, 3, 1);
    uint32_t dir = f[4] | f[5] << 8;
    // Byte 2 of an entry is the low byte of its type, changed here from 4 to 1. The load still
    // returns a texture, but its first pixel stays 0 instead of 0xFF000033.
    f[dir + 2 + 3 * 12 + 2] = 1; // strip offsets of type BYTE
    TextureRecord *t = LoadImage(f, "bytes", 0, TEXTURE_KEEP_COPIES);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(((const uint32_t *)Texture_GetLevelData(t, 0))[0], 0u);
}

} // namespace

/*
 * Assembles TIM2 files in memory and checks how they load as indexed, true-colour and mipmapped
 * textures, along with filter settings and refusals. Tim2 writes the headers and appends the
 * pixels and then the colour table, for which Clut32 supplies recognisable entries. Tim2Test runs
 * on a device that refuses P8, so indexed pictures must come out as colours, while Tim2P8Test
 * keeps the indices and compares the result with the same expected colour.
 */
#include "TextureFixture.h"

namespace {

// A TIM2 file with one picture (16-byte alignment): header, picture header,
// image levels, colour table.
std::vector<uint8_t> Tim2(uint32_t type, uint32_t w, uint32_t h, const std::vector<uint8_t> &pixels,
                          uint32_t clutType = 0, const std::vector<uint8_t> &clut = {}, uint32_t mips = 1,
                          uint64_t tex1 = 0)
{
    // A 16-byte file header is followed by a 48-byte picture header, which p points at below.
    // Bytes not set here stay zero.
    std::vector<uint8_t> f(16 + 48, 0);
    f[0] = 'T', f[1] = 'I', f[2] = 'M', f[3] = '2';
    f[4] = 4;
    f[6] = 1;
    uint8_t *p = f.data() + 16;
    // Counts all mip levels together, since pixels holds them back to back. The colour table
    // starts right after that many bytes.
    uint32_t imageSize = (uint32_t)pixels.size();
    for (int i = 0; i < 4; ++i) p[8 + i] = (uint8_t)(imageSize >> (8 * i));
    p[12] = 48;
    p[17] = (uint8_t)mips;
    p[18] = (uint8_t)clutType;
    p[19] = (uint8_t)type;
    p[20] = (uint8_t)w, p[21] = (uint8_t)(w >> 8);
    p[22] = (uint8_t)h, p[23] = (uint8_t)(h >> 8);
    for (int i = 0; i < 8; ++i) p[32 + i] = (uint8_t)(tex1 >> (8 * i));
    f.insert(f.end(), pixels.begin(), pixels.end());
    f.insert(f.end(), clut.begin(), clut.end());
    return f;
}

// Entry i is red i, green 255 - i, blue 7, so a colour reveals which entry was read. Alpha differs
// at entries 1 and 2 to test the scaling, where 0x80 stands for full opacity.
std::vector<uint8_t> Clut32(uint32_t entries)
{
    std::vector<uint8_t> c;
    for (uint32_t i = 0; i < entries; ++i) {
        c.push_back((uint8_t)i);
        c.push_back((uint8_t)(255 - i));
        c.push_back(7);
        c.push_back(i == 1 ? 0x40 : i == 2 ? 0x80 : 0x7F);
    }
    return c;
}

class Tim2Test : public TextureFixture {
protected:
    void Configure() override { RefuseP8(); }
};

TEST_F(Tim2Test, EightBitOnADeviceWithoutP8SwapsIndexBitsAndScalesAlpha)
{
    // Index 8 (bit 3) reads table entry 16 and index 16 reads entry 8.
    std::vector<uint8_t> px = {1, 2, 8, 16};
    TextureRecord *t = LoadImage(Tim2(5, 2, 2, px, 3, Clut32(256)), "t8", 0, TEXTURE_KEEP_COPIES);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->format, (uint32_t)GPU_FMT_A8R8G8B8);
    const uint32_t *out = (const uint32_t *)Texture_GetLevelData(t, 0);
    EXPECT_EQ(out[0], 0x8001FE07u); // alpha 0x40 doubled
    // Doubling 0x80 would give 0x100, so the result is held at 0xFF.
    EXPECT_EQ(out[1], 0xFF02FD07u); // alpha 0x80 opaque
    EXPECT_EQ(out[2], 0xFE10EF07u); // entry 16, alpha 0x7F doubled
    EXPECT_EQ(out[3], 0xFE08F707u); // entry 8
    // Bits 3 and 4 trade places, so 0x08 becomes 0x10. An index with both bits clear or both set,
    // such as 0xE7 or 0x18, is unchanged.
    EXPECT_EQ(Tim2_Parser_SwapIndex(0x08), 0x10u);
    EXPECT_EQ(Tim2_Parser_SwapIndex(0xE7), 0xE7u);
    EXPECT_EQ(Tim2_Parser_SwapIndex(0x18), 0x18u);
}

TEST_F(Tim2Test, TransparentEntryFromExtra)
{
    std::vector<uint8_t> px = {0x21, 0x03}; // 4-bit: low nibble first
    // The bytes unpack to indices 1, 2, 3 and 0. The final argument, 3, clears the alpha of entry
    // 3 but leaves its colour, as out[2] shows.
    TextureRecord *t = LoadImage(Tim2(4, 2, 2, px, 3, Clut32(16)), "t4", 0, TEXTURE_KEEP_COPIES, 3);
    ASSERT_NE(t, nullptr);
    const uint32_t *out = (const uint32_t *)Texture_GetLevelData(t, 0);
    EXPECT_EQ(out[0], 0x8001FE07u);
    EXPECT_EQ(out[1], 0xFF02FD07u);
    EXPECT_EQ(out[2], 0x0003FC07u);
    EXPECT_EQ(out[3] & 0xFFFFFFu, 0x00FF07u);
}

TEST_F(Tim2Test, TrueColourPictures)
{
    struct Case { uint32_t type; std::vector<uint8_t> pixel; uint32_t format, argb; };
    // The 16-bit pixel is 0x7C1F: red and blue are 31, which become 0xF8 by a shift of three, and
    // it is opaque although bit 15 is clear. In the 32-bit case, alpha 0x40 doubles to 0x80.
    const Case cases[] = {
        {1, {0x1F, 0x7C}, GPU_FMT_A8R8G8B8, 0xFFF800F8u},          // red bits 0-4, blue bits 10-14
        {2, {1, 2, 3}, GPU_FMT_X8R8G8B8, 0xFF010203u},
        {3, {1, 2, 3, 0x40}, GPU_FMT_A8R8G8B8, 0x80010203u},
    };
    int n = 0;
    for (const Case &c : cases) {
        std::string name = "tc" + std::to_string(n++);
        TextureRecord *t = LoadImage(Tim2(c.type, 1, 1, c.pixel), name.c_str(), 0, TEXTURE_KEEP_COPIES);
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_EQ(t->format, c.format);
        EXPECT_EQ(((const uint32_t *)Texture_GetLevelData(t, 0))[0], c.argb) << c.type;
    }
}

TEST_F(Tim2Test, MipLevelsEachAQuarterOfThePrevious)
{
    // Level 0 takes 64 bytes and level 1 takes 16, so level 1 starts at byte 64. A third level
    // would need four more bytes than the 80 present.
    std::vector<uint8_t> px(4 * 4 * 4 + 2 * 2 * 4, 0);
    px[16 * 4 + 0] = 0xAA; // level 1, first pixel red
    px[16 * 4 + 3] = 0x80;
    TextureRecord *t = LoadImage(Tim2(3, 4, 4, px, 0, {}, 2), "mips", 0, TEXTURE_KEEP_COPIES);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->levelCount, 2u);
    EXPECT_EQ(((const uint32_t *)Texture_GetLevelData(t, 1))[0], 0xFFAA0000u);
    // A third level that the file does not hold refuses the picture.
    EXPECT_EQ(LoadImage(Tim2(3, 4, 4, px, 0, {}, 3), "short"), nullptr);
}

TEST_F(Tim2Test, FiltersFromTex1)
{
    struct Case { uint32_t mmag, mmin, mag, min, mip; };
    // Mag and min results are 1 for nearest and 2 for linear, and mip is 0 for none. The last row
    // uses 7, beyond the defined minification modes 0 to 5, and expects the same min and mip as 5.
    const Case cases[] = {{0, 0, 1, 1, 0}, {1, 1, 2, 2, 0}, {0, 2, 1, 1, 1}, {0, 3, 1, 1, 2},
                          {1, 4, 2, 2, 1}, {1, 5, 2, 2, 2}, {0, 7, 1, 2, 2}};
    int n = 0;
    for (const Case &c : cases) {
        uint64_t tex1 = (uint64_t)c.mmag << 5 | (uint64_t)c.mmin << 6;
        std::string name = "f" + std::to_string(n++);
        TextureRecord *t = LoadImage(Tim2(3, 1, 1, {1, 2, 3, 4}, 0, {}, 1, tex1), name.c_str(), 0, TEXTURE_TIM2_FILTERS);
        ASSERT_NE(t, nullptr);
        uint32_t mag, min, mip;
        Texture_GetFilter(t, &mag, &min, &mip);
        EXPECT_EQ(mag, c.mag) << c.mmin;
        EXPECT_EQ(min, c.min) << c.mmin;
        EXPECT_EQ(mip, c.mip) << c.mmin;
    }
    Tim2Tex1 f;
    // K is a signed 12-bit field starting at bit 32, so 0xFFF must read as -1. L starts at bit 19
    // and LCM is bit 0.
    Tim2_Parser_SplitTex1(0xFFFull << 32 | 1ull << 19 | 1, &f);
    EXPECT_EQ(f.k, -1);
    EXPECT_EQ(f.l, 1u);
    EXPECT_EQ(f.lcm, 1u);
}

TEST_F(Tim2Test, DamagedFilesAreRefused)
{
    std::vector<uint8_t> good = Tim2(5, 2, 2, {0, 1, 2, 3}, 3, Clut32(256));
    ASSERT_NE(LoadImage(good, "good"), nullptr);
    // The table needs 256 * 4 bytes, so losing one byte cuts its last entry.
    std::vector<uint8_t> clutCut(good.begin(), good.end() - 1);
    EXPECT_EQ(LoadImage(clutCut, "clut"), nullptr);
    std::vector<uint8_t> huge = good;
    huge[16 + 20] = 0xFF, huge[16 + 21] = 0xFF; // width 65535: pixels past the end
    EXPECT_EQ(LoadImage(huge, "huge"), nullptr);
    std::vector<uint8_t> type = good;
    type[16 + 19] = 9;
    EXPECT_EQ(LoadImage(type, "type"), nullptr);
    // Forty bytes hold the file header but just 24 of the picture header's 48.
    std::vector<uint8_t> header(good.begin(), good.begin() + 40);
    EXPECT_EQ(LoadImage(header, "header"), nullptr);
    std::vector<uint8_t> noClutType = good;
    noClutType[16 + 18] = 0;
    EXPECT_EQ(LoadImage(noClutType, "noclut"), nullptr);
    // The buffer is whole but the stated size is one byte short, so the parser must judge by the
    // size it is given.
    EXPECT_EQ(Tim2_Parser_Load(good.data(), (uint32_t)good.size() - 1, "x", 0, 0, -1), nullptr);
}

class Tim2P8Test : public TextureFixture {};

TEST_F(Tim2P8Test, IndexedPictureKeepsItsIndicesWhenTheDeviceTakesP8)
{
    std::vector<uint8_t> px = {1, 2, 8, 16};
    TextureRecord *t = LoadImage(Tim2(5, 2, 2, px, 3, Clut32(256)), "p8");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sourceFormat, (uint32_t)GPU_FMT_P8);
    const uint8_t *idx = (const uint8_t *)Texture_GetIndexData(t, 0);
    // The bit swap is applied to the stored indices, turning 8 into 16, while the palette keeps
    // the file's order with its alpha scaled.
    EXPECT_EQ(idx[2], 16);
    EXPECT_EQ(Texture_GetPalette(t)->colours[1], 0x8001FE07u);
    Texture_Set(t, 0);
    // The same picture as on a device without P8.
    EXPECT_EQ(DeviceLevel32(t)[2], 0xFE10EF07u);
}

} // namespace

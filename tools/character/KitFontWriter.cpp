/*
 * Builds the font archive's contents in memory from glyph descriptions and pixels. A block font
 * yields a description and a matching ARGB picture; the description is serialised by byte offset,
 * while the picture is encoded as a DDS, directly or after being reduced to outline and fill. The
 * two are then paired font by font. Glyph cells must agree with where the pixels lie, so one loop
 * produces both.
 */
#include "tools/character/KitFontWriter.h"

#include "tools/common/DdsWriter.h"

namespace {

constexpr uint32_t kP8 = 41, kArgb = 21;

// Low byte first; the buffer must already reach at + 2, since nothing here grows it.
void Put16(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

// Doubles from 1 to the first power of two not below n: 208 gives 256, 8 stays 8, 0 gives 1. n
// must not exceed 2^31.
uint32_t Pow2(uint32_t n)
{
    uint32_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

std::string Text(const std::vector<uint8_t> &b) { return std::string(b.begin(), b.end()); }

} // namespace

std::vector<uint8_t> KitFontWriter_Pcf(const KitFontDesc &d)
{
    // Pairs are counted first because the buffer is sized once: 26 glyphs with one pair take 536 +
    // 416 + 4 = 956 bytes.
    size_t pairs = 0;
    for (const KitFontGlyph &g : d.glyphs) pairs += g.kerning.size();
    std::vector<uint8_t> b(536 + 16 * d.glyphs.size() + 4 * pairs, 0);
    Put32(b, 0, 0x20464350u); // "PCF "
    Put32(b, 4, (uint32_t)d.glyphs.size());
    Put32(b, 8, d.height);
    Put32(b, 12, d.space);
    Put32(b, 16, d.letterSpacing);
    Put32(b, 20, d.lineGap);
    // 0xFFFF marks a character without a glyph, as 0 is a real index. The glyph loop overwrites
    // slots, so this must come first.
    for (int c = 0; c < 256; ++c) Put16(b, 24 + 2 * c, 0xFFFF);
    size_t kernAt = 536 + 16 * d.glyphs.size();
    for (size_t i = 0; i < d.glyphs.size(); ++i) {
        const KitFontGlyph &g = d.glyphs[i];
        Put16(b, 24 + 2 * g.character, (uint32_t)i);
        const size_t e = 536 + 16 * i;
        Put16(b, e, g.x);
        Put16(b, e + 2, g.y);
        Put16(b, e + 4, g.w);
        Put16(b, e + 6, g.h);
        b[e + 9] = (uint8_t)g.kerning.size();
        // Offset from the start of the blob to this glyph's first pair. kernAt advances 4 bytes
        // per pair, so the runs lie back to back in glyph order.
        Put32(b, e + 12, g.kerning.empty() ? 0 : (uint32_t)kernAt);
        for (const auto &k : g.kerning) {
            b[kernAt] = k.first;
            Put16(b, kernAt + 2, (uint16_t)k.second);
            kernAt += 4;
        }
    }
    return b;
}

std::vector<uint8_t> KitFontWriter_PalettiseNumbers(uint32_t width, uint32_t height, const std::vector<uint32_t> &argb)
{
    std::vector<uint32_t> out(argb.size(), 0);
    // Signed coordinates let x - 1 at column 0 arrive as -1 and count as uncovered, which gives
    // glyphs touching the border their outline.
    auto covered = [&](int64_t x, int64_t y) {
        if (x < 0 || y < 0 || x >= (int64_t)width || y >= (int64_t)height) return false;
        return (argb[(size_t)y * width + (size_t)x] >> 24) != 0;
    };
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t a = argb[(size_t)y * width + x] >> 24;
            if (!a) continue;
            const bool edge = !covered((int64_t)x - 1, y) || !covered((int64_t)x + 1, y) ||
                              !covered(x, (int64_t)y - 1) || !covered(x, (int64_t)y + 1);
            // Alpha 128 becomes 8 * 17 = 136 and 255 stays 255; with black and white that makes at
            // most 32 distinct colours.
            const uint32_t alpha = (a >> 4) * 17; // 16 steps keep the palette small
            out[(size_t)y * width + x] = alpha << 24 | (edge ? 0u : 0x00FFFFFFu);
        }
    }
    return DdsWriter_Write(kP8, width, height, out.data(), 1, 1);
}

KitBlockFont KitFontWriter_BlockFont(const std::string &characters, uint16_t glyphWidth, uint16_t glyphHeight,
                                     uint32_t space, uint32_t letterSpacing)
{
    KitBlockFont f;
    f.desc.height = glyphHeight;
    f.desc.space = space;
    f.desc.letterSpacing = letterSpacing;
    // The two empty columns keep neighbouring glyphs from hiding each other's edges when outlined.
    // Ten digits 8 wide step by 10, need 100 columns and get 128.
    const uint32_t step = glyphWidth + 2u;
    f.width = Pow2((uint32_t)characters.size() * step);
    f.height = Pow2(glyphHeight);
    f.argb.assign((size_t)f.width * f.height, 0);
    for (size_t i = 0; i < characters.size(); ++i) {
        KitFontGlyph g;
        g.character = (uint8_t)characters[i];
        g.x = (uint16_t)(i * step);
        g.y = 0;
        g.w = glyphWidth;
        g.h = glyphHeight;
        for (uint32_t y = 0; y < glyphHeight; ++y)
            for (uint32_t x = 0; x < glyphWidth; ++x) f.argb[(size_t)y * f.width + g.x + x] = 0xFFFFFFFFu;
        f.desc.glyphs.push_back(g);
    }
    return f;
}

std::vector<BigWriterEntry> KitFontWriter_Archive(const std::vector<uint8_t> pcf[3], const std::vector<uint8_t> dds[3])
{
    static const char *const kNames[3] = {"Names", "Numbers", "Narrow"};
    std::vector<BigWriterEntry> entries;
    for (int k = 0; k < 3; ++k) {
        entries.push_back({std::string(kNames[k]) + ".pcf", Text(pcf[k])});
        entries.push_back({std::string(kNames[k]) + ".dds", Text(dds[k])});
    }
    return entries;
}

std::vector<BigWriterEntry> KitFontWriter_FixtureArchive()
{
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    KitBlockFont names = KitFontWriter_BlockFont(letters, 6, 8, 4, 1);
    // Must precede KitFontWriter_Pcf below, which copies the pairs into the blob.
    for (KitFontGlyph &g : names.desc.glyphs)
        if (g.character == 'A') g.kerning.push_back({'V', -2});
    KitBlockFont numbers = KitFontWriter_BlockFont("0123456789", 8, 12, 4, 1);
    KitBlockFont narrow = KitFontWriter_BlockFont(letters, 3, 8, 2, 1);
    std::vector<uint8_t> pcf[3] = {KitFontWriter_Pcf(names.desc), KitFontWriter_Pcf(numbers.desc),
                                   KitFontWriter_Pcf(narrow.desc)};
    std::vector<uint8_t> dds[3] = {
        DdsWriter_Write(kArgb, names.width, names.height, names.argb.data(), 1, 1),
        KitFontWriter_PalettiseNumbers(numbers.width, numbers.height, numbers.argb),
        DdsWriter_Write(kArgb, narrow.width, narrow.height, narrow.argb.data(), 1, 1),
    };
    return KitFontWriter_Archive(pcf, dds);
}

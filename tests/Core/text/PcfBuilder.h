// Builds ".pcf" font descriptions in memory for font fixtures.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

// The rectangle is in texels of the glyph texture. The character is not stored with the glyph
// entry; it only picks the map slot that points to it.
struct PcfGlyph {
    uint8_t character;
    uint16_t x, y, w, h;
    std::vector<std::pair<uint8_t, int16_t>> kerning; // following character, adjustment
};

struct PcfDesc {
    uint32_t height = 8, space = 3, letterSpacing = 1, lineGap = 2;
    std::vector<PcfGlyph> glyphs;
};

// Overwrites in place, low byte first; b must already be long enough.
inline void PcfPut16(std::vector<uint8_t> &b, size_t at, uint16_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}
inline void PcfPut32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

inline std::vector<uint8_t> PcfBuild(const PcfDesc &d)
{
    size_t n = d.glyphs.size();
    size_t pairs = 0;
    for (auto &g : d.glyphs) pairs += g.kerning.size();
    // Header 24 bytes, character map 512, then 16 per glyph and 4 per pair.
    std::vector<uint8_t> b(536 + 16 * n + 4 * pairs, 0);
    PcfPut32(b, 0, 0x20464350u);
    PcfPut32(b, 4, (uint32_t)n);
    PcfPut32(b, 8, d.height);
    PcfPut32(b, 12, d.space);
    PcfPut32(b, 16, d.letterSpacing);
    PcfPut32(b, 20, d.lineGap);
    // 0xFFFF, or -1, marks a character without a glyph.
    for (int c = 0; c < 256; ++c) PcfPut16(b, 24 + 2 * c, 0xFFFF);
    size_t kernAt = 536 + 16 * n;
    for (size_t i = 0; i < n; ++i) {
        const PcfGlyph &g = d.glyphs[i];
        // If a character is listed twice, the later glyph wins.
        PcfPut16(b, 24 + 2 * g.character, (uint16_t)i);
        size_t e = 536 + 16 * i;
        PcfPut16(b, e, g.x);
        PcfPut16(b, e + 2, g.y);
        PcfPut16(b, e + 4, g.w);
        PcfPut16(b, e + 6, g.h);
        // The count is one byte, so a glyph may have at most 255 pairs.
        b[e + 9] = (uint8_t)g.kerning.size();
        // Offsets count from the start of the file; A's pairs in a three-glyph font lie at 584.
        PcfPut32(b, e + 12, g.kerning.empty() ? 0 : (uint32_t)kernAt);
        for (auto &k : g.kerning) {
            b[kernAt] = k.first;
            // Negative adjustments are stored in two's complement: -2 becomes 0xFFFE.
            PcfPut16(b, kernAt + 2, (uint16_t)k.second);
            kernAt += 4;
        }
    }
    return b;
}

// fontgen <font file> <pixel height> <out.dds> <out.pcf> [letter spacing] [line gap]
//
// Renders the printable Latin-1 characters (0x21..0x7E, 0xA1..0xFF) of a
// TrueType font into a 256-pixel-wide atlas, white with the coverage as
// alpha, and writes the font description the engine reads:
//   0 magic, 4 glyph count, 8 glyph height, 12 space width, 16 letter
//   spacing, 20 line gap, 24 character map (256 x i16, -1 none), 536 glyph
//   entries (x, y, w, h u16; pad; kerning count u8; pad 2; kerning offset
//   u32), then the kerning pairs (character u8, pad, adjustment i16).
// Every glyph cell is one line high with the baseline at the same row, so
// glyphs drawn from a line's top line up.
#include "tools/common/DdsWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const uint32_t kAtlasWidth = 256;

struct Glyph {
    int character;
    uint32_t x, y, w, h;
    std::vector<std::pair<uint8_t, int16_t>> kerning;
};

void Put16(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> (8 * i));
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &data)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    return fclose(f) == 0 && ok;
}

int Fail(const char *what, const char *detail)
{
    fprintf(stderr, "fontgen: %s %s\n", what, detail ? detail : "");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: fontgen <font file> <pixel height> <out.dds> <out.pcf> [letter spacing] [line gap]\n");
        return 2;
    }
    int pixels = atoi(argv[2]);
    uint32_t letterSpacing = argc > 5 ? (uint32_t)atoi(argv[5]) : 0;
    uint32_t lineGap = argc > 6 ? (uint32_t)atoi(argv[6]) : 1;
    if (pixels < 4 || pixels > 128) return Fail("pixel height out of range:", argv[2]);

    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib)) return Fail("cannot start FreeType", nullptr);
    if (FT_New_Face(lib, argv[1], 0, &face)) return Fail("cannot read font", argv[1]);
    if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixels)) return Fail("cannot size font", argv[1]);
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    int ascent = (int)(face->size->metrics.ascender >> 6);
    int descent = (int)(-(face->size->metrics.descender >> 6));
    uint32_t height = (uint32_t)(ascent + descent);

    uint32_t spaceWidth = (uint32_t)pixels / 3;
    if (!FT_Load_Char(face, ' ', FT_LOAD_DEFAULT)) spaceWidth = (uint32_t)((face->glyph->advance.x + 32) >> 6);

    // Render every glyph into its own cell bitmap first.
    std::vector<Glyph> glyphs;
    std::vector<std::vector<uint8_t>> cells;
    for (int c = 0x21; c <= 0xFF; ++c) {
        if (c >= 0x7F && c <= 0xA0) continue;
        FT_UInt index = FT_Get_Char_Index(face, (FT_ULong)c);
        if (!index || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_FORCE_AUTOHINT)) continue;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) continue;
        FT_GlyphSlot g = face->glyph;
        int advance = (int)((g->advance.x + 32) >> 6);
        int left = std::max(0, g->bitmap_left);
        int width = std::max(advance, left + (int)g->bitmap.width);
        if (width < 1) width = 1;
        std::vector<uint8_t> cell((size_t)width * height, 0);
        for (int row = 0; row < (int)g->bitmap.rows; ++row) {
            int y = ascent - g->bitmap_top + row;
            if (y < 0 || y >= (int)height) continue;
            for (int col = 0; col < (int)g->bitmap.width; ++col) {
                int x = left + col;
                if (x >= width) break;
                cell[(size_t)y * width + x] = g->bitmap.buffer[row * g->bitmap.pitch + col];
            }
        }
        glyphs.push_back({c, 0, 0, (uint32_t)width, height, {}});
        cells.push_back(std::move(cell));
    }
    if (glyphs.empty()) return Fail("no glyphs in", argv[1]);

    // Shelf packing with a one-pixel gap so bilinear filtering does not
    // bleed neighbours into a glyph.
    uint32_t x = 1, y = 1;
    for (Glyph &g : glyphs) {
        if (x + g.w + 1 > kAtlasWidth) {
            x = 1;
            y += height + 1;
        }
        g.x = x;
        g.y = y;
        x += g.w + 1;
    }
    uint32_t atlasHeight = 16;
    while (atlasHeight < y + height + 1) atlasHeight *= 2;
    std::vector<uint32_t> argb((size_t)kAtlasWidth * atlasHeight, 0x00FFFFFFu);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph &g = glyphs[i];
        for (uint32_t row = 0; row < g.h; ++row)
            for (uint32_t col = 0; col < g.w; ++col)
                argb[(size_t)(g.y + row) * kAtlasWidth + g.x + col] =
                    (uint32_t)cells[i][(size_t)row * g.w + col] << 24 | 0x00FFFFFFu;
    }

    // Kerning pairs between the characters the font holds.
    if (FT_HAS_KERNING(face)) {
        for (Glyph &a : glyphs) {
            FT_UInt ia = FT_Get_Char_Index(face, (FT_ULong)a.character);
            for (const Glyph &b : glyphs) {
                if (a.kerning.size() >= 255) break;
                FT_Vector k;
                FT_UInt ib = FT_Get_Char_Index(face, (FT_ULong)b.character);
                if (FT_Get_Kerning(face, ia, ib, FT_KERNING_DEFAULT, &k)) continue;
                int px = (int)std::lround(k.x / 64.0);
                if (px) a.kerning.push_back({(uint8_t)b.character, (int16_t)px});
            }
        }
    }

    size_t pairs = 0;
    for (const Glyph &g : glyphs) pairs += g.kerning.size();
    std::vector<uint8_t> pcf(536 + 16 * glyphs.size() + 4 * pairs, 0);
    Put32(pcf, 0, 0x20464350u); // "PCF "
    Put32(pcf, 4, (uint32_t)glyphs.size());
    Put32(pcf, 8, height);
    Put32(pcf, 12, spaceWidth);
    Put32(pcf, 16, letterSpacing);
    Put32(pcf, 20, lineGap);
    for (int c = 0; c < 256; ++c) Put16(pcf, 24 + 2 * c, 0xFFFF);
    size_t kernAt = 536 + 16 * glyphs.size();
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph &g = glyphs[i];
        Put16(pcf, 24 + 2 * g.character, (uint32_t)i);
        size_t e = 536 + 16 * i;
        Put16(pcf, e, g.x);
        Put16(pcf, e + 2, g.y);
        Put16(pcf, e + 4, g.w);
        Put16(pcf, e + 6, g.h);
        pcf[e + 9] = (uint8_t)g.kerning.size();
        Put32(pcf, e + 12, g.kerning.empty() ? 0 : (uint32_t)kernAt);
        for (const auto &k : g.kerning) {
            pcf[kernAt] = k.first;
            Put16(pcf, kernAt + 2, (uint16_t)k.second);
            kernAt += 4;
        }
    }

    std::vector<uint8_t> dds = DdsWriter_Write(21, kAtlasWidth, atlasHeight, argb.data(), 1, 1);
    if (!WriteFile(argv[3], dds)) return Fail("cannot write", argv[3]);
    if (!WriteFile(argv[4], pcf)) return Fail("cannot write", argv[4]);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    printf("fontgen: %s: %zu glyphs, %zu kerning pairs, %ux%u atlas\n", argv[4], glyphs.size(), pairs, kAtlasWidth,
           atlasHeight);
    return 0;
}

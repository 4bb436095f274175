// Writes the shirt fonts archive "kits\fonts\KitFonts.big": three fonts as
// (description, glyph picture) pairs, entry 2k the ".pcf" description and
// entry 2k + 1 the DDS picture of font k (0 names, 1 numbers, 2 narrow
// names). The number font's picture is palettised: each palette entry's red
// byte picks the kit's number colour (255 the fill, 0 the outline) and its
// alpha the coverage. Fixtures are block glyphs; the default data converts
// rendered fonts. Stands alone: no engine, no game.
#pragma once
#include "tools/common/BigWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct KitFontGlyph {
    uint8_t character;
    uint16_t x, y, w, h; // cell in the picture, pixels
    std::vector<std::pair<uint8_t, int16_t>> kerning; // following character, adjustment
};

struct KitFontDesc {
    uint32_t height = 8, space = 4, letterSpacing = 1, lineGap = 1;
    std::vector<KitFontGlyph> glyphs;
};

// The ".pcf" description: 536-byte header with the character map, 16-byte
// glyph entries, then the kerning pairs.
std::vector<uint8_t> KitFontWriter_Pcf(const KitFontDesc &desc);

// The number font's palettised picture from 32-bit pixels whose alpha is
// the coverage: covered pixels next to an uncovered one (or the picture's
// edge) become outline (red 0), the others fill (red 255); the coverage is
// kept in 16 steps of alpha.
std::vector<uint8_t> KitFontWriter_PalettiseNumbers(uint32_t width, uint32_t height, const std::vector<uint32_t> &argb);

// Block glyphs of one width each, laid left to right with a gap of two
// pixels: the description and the picture's ARGB pixels (white glyphs on
// transparent). Picture sizes are powers of two.
struct KitBlockFont {
    KitFontDesc desc;
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> argb;
};
KitBlockFont KitFontWriter_BlockFont(const std::string &characters, uint16_t glyphWidth, uint16_t glyphHeight,
                                     uint32_t space, uint32_t letterSpacing);

// The archive's six entries in order.
std::vector<BigWriterEntry> KitFontWriter_Archive(const std::vector<uint8_t> pcf[3], const std::vector<uint8_t> dds[3]);

// The fixture: font 0 letters A-Z 6 x 8 (space 4, spacing 1, 'A' then 'V'
// kerned by -2); font 1 digits 0-9 8 x 12, palettised, outline ring and
// fill; font 2 letters A-Z 3 x 8 (space 2, spacing 1).
std::vector<BigWriterEntry> KitFontWriter_FixtureArchive();

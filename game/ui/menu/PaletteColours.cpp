/*
 * Unpacks the palette of "ge_pal" into one shared byte table, which the getters and palette blends
 * then read. Palette_Load has to run first; until it succeeds, valid indices give zero bytes,
 * transparent black.
 */
#include "game/ui/menu/PaletteColours.h"

#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"

#include <cstring>

namespace {

uint8_t s_colours[PALETTE_COLOURS][4];

bool Valid(int32_t index) { return index >= 0 && index < PALETTE_COLOURS; }

} // namespace

void Palette_Load()
{
    TextureRecord *t = Texture_Find("ge_pal");
    PaletteRecord *p = t ? Texture_GetPalette(t) : nullptr;
    const uint32_t *colours = p ? Palette_GetColours(p) : nullptr;
    if (!colours) return;
    // A size code of 0 means 16 entries, so entries 16 to 64 then keep what they held before.
    int32_t n = Palette_GetSize(p) == 0 ? 16 : 256;
    for (int32_t i = 0; i < PALETTE_COLOURS && i < n; ++i) {
        uint32_t c = colours[i];
        // Packed 0xAARRGGBB becomes R, G, B, A: 0xFF102030 is stored as 10 20 30 FF.
        s_colours[i][0] = (uint8_t)(c >> 16);
        s_colours[i][1] = (uint8_t)(c >> 8);
        s_colours[i][2] = (uint8_t)c;
        s_colours[i][3] = (uint8_t)(c >> 24);
    }
}

// The pointer leads into the shared table, so writing through it changes later reads of that
// colour.
uint8_t *Palette_GetColourBytes(int32_t index) { return Valid(index) ? s_colours[index] : nullptr; }

uint32_t Palette_GetColour(int32_t index)
{
    if (!Valid(index)) return 0;
    const uint8_t *c = s_colours[index];
    return (uint32_t)c[3] << 24 | (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2];
}

void Palette_CopyColour(uint8_t *destination, int32_t index)
{
    if (destination && Valid(index)) std::memcpy(destination, s_colours[index], 4);
}

void Colour_LerpBytesPercent(uint8_t *destination, const uint8_t *a, const uint8_t *b, int32_t percent)
{
    if (!destination || !a || !b) return;
    // Division truncates towards a: from 10 to 5 at 50 percent, -250 / 100 is -2, giving 8.
    for (int i = 0; i < 4; ++i) destination[i] = (uint8_t)(a[i] + percent * (b[i] - a[i]) / 100);
}

uint32_t Colour_Lerp(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = (float)(a >> shift & 0xFF), cb = (float)(b >> shift & 0xFF);
        // The mask wraps instead of clamping, so t belongs in 0..1.
        out |= ((uint32_t)(int32_t)(ca + t * (cb - ca)) & 0xFF) << shift;
    }
    return out;
}

uint32_t Palette_LerpColours(int32_t i, int32_t j, float t)
{
    return Colour_Lerp(Palette_GetColour(Valid(i) ? i : 0), Palette_GetColour(Valid(j) ? j : 0), t);
}

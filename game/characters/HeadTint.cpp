/*
 * Recolours 256-entry palettes from one fixed brown. Both public tints run the same loop, which
 * writes each entry in turn and marks the palette dirty once at the end. The new red, green and
 * blue come from a single HSV calculation on the brown, so an old entry counts just for its alpha
 * and, for hair, for the near-black test.
 */
#include "game/characters/HeadTint.h"

#include "Core/graphics/Palette.h"
#include "Core/math/MathFunctions.h"
#include "Core/graphics/Colour.h"

namespace {


uint32_t Round255(float x) { return (uint32_t)(int32_t)(MathFunctions_Clamp01(x) * 255.0f + 0.5f); }

void Tinted(float a, float b, float c, float d, float *r, float *g, float *bl)
{
    float h, s, v;
    Colour_RgbToHsv(0.39607844f, 0.30980393f, 0.16078432f, &h, &s, &v);
    if (a >= 0.0f) {
        // The brown's hue is about 38 degrees, so a = 1 gives 398 and one subtraction brings it
        // back to 38.
        h += a * 360.0f;
        if (h >= 360.0f) h -= 360.0f;
    }
    // 0.625 is the neutral b (0.625 x 0.8 = 0.5); 0 takes 0.5 off and 1 adds 0.3.
    if (b >= 0.0f) s = MathFunctions_Clamp01(s + b * 0.8f - 0.5f);
    if (c >= 0.0f) v = MathFunctions_Clamp01(v + c * 0.7f - 0.4f);
    // Follows the value shift, so it spreads the shifted value.
    if (d >= 0.0f) v = MathFunctions_Clamp01((d * 1.7f + 0.3f) * (v - 0.5f) + 0.5f);
    Colour_HsvToRgb(h, s, v, r, g, bl);
}

void Tint(PaletteRecord *palette, float a, float b, float c, float d, float e, int hair)
{
    if (!palette) return;
    const uint32_t *colours = Palette_GetColours(palette);
    if (!colours) return;
    for (int i = 0; i < 256; ++i) {
        const uint32_t old = colours[i];
        if (hair && ((old >> 16 & 0xFF) <= 2 || (old >> 8 & 0xFF) <= 2 || (old & 0xFF) <= 2)) {
            // At or below 0.01 of full: 2.55, so channel values 0..2.
            Palette_SetEntry(palette, i, (old & 0xFF000000u) | 0x333333u);
            continue;
        }
        Palette_SetEntry(palette, i, HeadTint_Entry(old >> 24, a, b, c, d, e));
    }
    Palette_SetDirty(palette);
}

} // namespace

uint32_t HeadTint_Entry(uint32_t alpha, float a, float b, float c, float d, float e)
{
    uint32_t A = alpha & 0xFF;
    if (e >= 0.0f) {
        // Alpha 255 with e = 0.5 gives 127.5 + 0.5, stored as 128.
        const float scaled = e * ((float)A / 255.0f) * 255.0f + 0.5f;
        A = scaled <= 0.0f ? 0 : (scaled >= 255.0f ? 255u : (uint32_t)scaled);
    }
    float r, g, bl;
    Tinted(a, b, c, d, &r, &g, &bl);
    return A << 24 | Round255(r) << 16 | Round255(g) << 8 | Round255(bl);
}

void HeadTint_Layer(PaletteRecord *palette, float a, float b, float c, float d, float e) { Tint(palette, a, b, c, d, e, 0); }
void HeadTint_Hair(PaletteRecord *palette, float a, float b, float c, float d, float e) { Tint(palette, a, b, c, d, e, 1); }

uint32_t HeadTint_Colour(float a, float b, float c, float d) { return HeadTint_Entry(255, a, b, c, d, -1.0f); }

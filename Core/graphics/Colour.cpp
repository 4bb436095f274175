/*
 * Converts colours between 0..1 floats, hue-saturation-value and packed ARGB words, and blends
 * them. The packed conversions unpack or pack bytes around the float versions, so the hue
 * arithmetic exists once. No state is kept, so calls may come in any order.
 */
#include "Core/graphics/Colour.h"

#include <cmath>

namespace {
// Truncates, so 0.5 gives 127. The range tests come before the cast because converting NaN or an
// out-of-range float is undefined.
uint32_t Byte(float x)
{
    const float v = x * 255.0f;
    if (!(v > 0.0f)) return 0; // NaN too
    return v >= 255.0f ? 255u : (uint32_t)v;
}
} // namespace

void Colour_RgbToHsv(float r, float g, float b, float *h, float *s, float *v)
{
    float max = r, min = r;
    if (g > max) max = g;
    if (b > max) max = b;
    if (g < min) min = g;
    if (b < min) min = b;
    // Black leaves early, before the division by max.
    if (max == 0.0f) {
        *h = *s = *v = 0.0f;
        return;
    }
    const float range = max - min;
    *v = max;
    *s = range / max;
    if (std::fabs(range) <= 0.001f) {
        *h = 0.0f;
        return;
    }
    float hue;
    if (r == max) hue = (g - b) / range;
    else if (g == max) hue = (b - r) / range + 2.0f;
    else hue = (r - g) / range + 4.0f;
    hue *= 60.0f;
    // Red maximum with blue above green goes negative: (1, 0, 0.5) gives -30, stored as 330.
    if (hue < 0.0f) hue += 360.0f;
    *h = hue;
}

void Colour_HsvToRgb(float h, float s, float v, float *r, float *g, float *b)
{
    if (s == 0.0f) {
        *r = *g = *b = v;
        return;
    }
    const float scaled = h * 0.016666668f;
    const float sector = std::floor(scaled);
    const float f = scaled - sector;
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    // Range is tested before the cast, so NaN or a huge hue also lands on 5.
    const int i = sector >= 0.0f && sector < 5.0f ? (int)sector : 5;
    switch (i) {
    case 0: *r = v, *g = t, *b = p; break;
    case 1: *r = q, *g = v, *b = p; break;
    case 2: *r = p, *g = v, *b = t; break;
    case 3: *r = p, *g = q, *b = v; break;
    case 4: *r = t, *g = p, *b = v; break;
    default: *r = v, *g = p, *b = q; break;
    }
}

void Colour_ArgbToHsv(uint32_t argb, float *h, float *s, float *v, float *alpha)
{
    Colour_RgbToHsv((float)(argb >> 16 & 0xFF) / 255.0f, (float)(argb >> 8 & 0xFF) / 255.0f,
                    (float)(argb & 0xFF) / 255.0f, h, s, v);
    if (alpha) *alpha = (float)(argb >> 24) / 255.0f;
}

void Colour_HsvToArgb(uint32_t *out, float h, float s, float v, float alpha)
{
    float r, g, b;
    Colour_HsvToRgb(h, s, v, &r, &g, &b);
    *out = Byte(alpha) << 24 | Byte(r) << 16 | Byte(g) << 8 | Byte(b);
}

// With a = 20, b = 10 and 25 percent, -250 / 100 is -2, giving 18.
void Colour_LerpBytesPercent(uint8_t *destination, const uint8_t *a, const uint8_t *b, int32_t percent)
{
    if (!destination || !a || !b) return;
    for (int i = 0; i < 4; ++i) destination[i] = (uint8_t)(a[i] + percent * (b[i] - a[i]) / 100);
}

uint32_t Colour_Lerp(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = (float)(a >> shift & 0xFF), cb = (float)(b >> shift & 0xFF);
        // Goes through int32_t so a negative channel converts predictably; channels wrap rather
        // than clamp, so 400 becomes 144.
        out |= ((uint32_t)(int32_t)(ca + t * (cb - ca)) & 0xFF) << shift;
    }
    return out;
}

uint32_t Colour_SetByte0(uint32_t colour, uint8_t value) { return (colour & ~0xFFu) | value; }

uint32_t Colour_SetByte1(uint32_t colour, uint8_t value) { return (colour & ~0xFF00u) | ((uint32_t)value << 8); }

// False when either value is NaN.
bool Math_NearlyEqual(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

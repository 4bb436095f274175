// Colour conversions between red-green-blue (0..1 each), hue-saturation-
// value (hue in degrees) and packed ARGB words.
#pragma once
#include <cstdint>

// v = max; s = (max - min) / max; h from the maximum channel (ties go to
// red, then green), 0 when the range is within 0.001; all 0 for black.
void Colour_RgbToHsv(float r, float g, float b, float *h, float *s, float *v);
// Sector floor(h / 60) 0..4 as usual; any other sector (5, beyond, below)
// gives (v, p, q).
void Colour_HsvToRgb(float h, float s, float v, float *r, float *g, float *b);
void Colour_ArgbToHsv(uint32_t argb, float *h, float *s, float *v, float *alpha);
// Channels truncated (x 255, no rounding), held to 0..255.
void Colour_HsvToArgb(uint32_t *out, float h, float s, float v, float alpha);

// Each byte a + percent x (b - a) / 100 (integer division); nothing when
// any pointer is null. Colours as four bytes red, green, blue, alpha.
void Colour_LerpBytesPercent(uint8_t *destination, const uint8_t *a, const uint8_t *b, int32_t percent);
// Each channel of two packed colours a + t x (b - a), truncated towards zero.
uint32_t Colour_Lerp(uint32_t a, uint32_t b, float t);

// A 32-bit colour with its byte 0 (bits 0..7) or byte 1 (bits 8..15)
// replaced by `value`.
uint32_t Colour_SetByte0(uint32_t colour, uint8_t value);
uint32_t Colour_SetByte1(uint32_t colour, uint8_t value);
// |a - b| <= tolerance.
bool Math_NearlyEqual(float a, float b, float tolerance);

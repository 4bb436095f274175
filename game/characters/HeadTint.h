// Tints of head texture palettes: every entry takes the reference brown
// (101, 79, 41) turned by the tint (hue a x 360 degrees, saturation
// + b x 0.8 - 0.5, value + c x 0.7 - 0.4, contrast (d x 1.7 + 0.3) about
// 0.5, alpha x e), keeping its own alpha unless e is given. A negative
// parameter leaves that property alone.
#pragma once
#include <cstdint>

struct PaletteRecord;

void HeadTint_Layer(PaletteRecord *palette, float hue, float saturation, float value, float contrast, float alpha);
// As the layer tint, but entries with red, green or blue at or below 0.01
// become (51, 51, 51) with their alpha, untinted.
void HeadTint_Hair(PaletteRecord *palette, float hue, float saturation, float value, float contrast, float alpha);
// One opaque colour of the tint.
uint32_t HeadTint_Colour(float hue, float saturation, float value, float contrast);
// The tinted colour for an entry of alpha `alpha` (the layer tint's step).
uint32_t HeadTint_Entry(uint32_t alpha, float hue, float saturation, float value, float contrast, float alphaScale);

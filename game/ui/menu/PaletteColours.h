// Colour helpers of the layout drawing: a 65-colour palette taken from the
// palette texture "ge_pal", and linear blends between two colours. Colours
// are kept as four bytes red, green, blue, alpha; packed colours are ARGB.
#pragma once
#include <cstdint>

enum { PALETTE_COLOURS = 65 };

// Copies the first 65 entries of the texture "ge_pal"'s palette (as far as
// it has them); nothing when the texture or its palette is missing.
void Palette_Load();
// The colour's four bytes; null for an index outside 0..64.
uint8_t *Palette_GetColourBytes(int32_t index);
// Packed ARGB; 0 for an index outside 0..64.
uint32_t Palette_GetColour(int32_t index);
// Copies the four bytes; nothing for a null destination or a bad index.
void Palette_CopyColour(uint8_t *destination, int32_t index);
// Each byte a + percent x (b - a) / 100 (integer division); nothing when
// any pointer is null.
void Colour_LerpBytesPercent(uint8_t *destination, const uint8_t *a, const uint8_t *b, int32_t percent);
// Each channel a + t x (b - a), truncated towards zero.
uint32_t Colour_Lerp(uint32_t a, uint32_t b, float t);
// Colour_Lerp of palette colours i and j (a bad index counts as colour 0).
uint32_t Palette_LerpColours(int32_t i, int32_t j, float t);

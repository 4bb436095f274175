// TIFF image reader: uncompressed little-endian TIFF, first image only, with
// RGB, RGBA or 8-bit palette colour pixels in strips.
#pragma once
#include <cstdint>

struct TextureRecord;

int32_t Tif_Parser_GetDefaults(int32_t *tag);
// Registers the reader under "II*\0"; 0.
int Tif_Parser_Init(int32_t *tag);
int Tif_Parser_IsInitialised();
// The reader: `extra` is the palette entry made transparent. Null when the
// file is not such a TIFF, a directory entry, strip or the colour map lies
// outside the file, or the texture cannot be made.
TextureRecord *Tif_Parser_Load(const void *image, uint32_t size, const char *name, uint32_t format, uint32_t flags,
                               int32_t extra);

// DDS image reader (compressed DXT1 to DXT5 and uncompressed 8-, 16- and
// 32-bit images with their mip levels) and the DXT block decoders that the
// texture module also uses.
#pragma once
#include <cstdint>

struct TextureRecord;

int32_t DDS_Parser_GetDefaults(int32_t *tag);
// Registers the reader under "DDS "; 0.
int DDS_Parser_Init(int32_t *tag);
int DDS_Parser_IsInitialised();
// The reader: a texture from a DDS file of `size` bytes, or null when the
// file is not a DDS, its pixel format is not one we read, its levels do not
// fit the file, or the texture cannot be made. `extra` is unused.
TextureRecord *DDS_Parser_Load(const void *image, uint32_t size, const char *name, uint32_t format, uint32_t flags,
                               int32_t extra);

// Block decoders: ARGB pixels, `width` per row; (width / 4) x (height / 4)
// blocks are read. Nothing is written when the height is below 4.
void DDS_Parser_DecodeDxt1(const void *blocks, uint32_t *argb, uint32_t width, uint32_t height);
void DDS_Parser_DecodeDxt2(const void *blocks, uint32_t *argb, uint32_t width, uint32_t height);
void DDS_Parser_DecodeDxt3(const void *blocks, uint32_t *argb, uint32_t width, uint32_t height);
void DDS_Parser_DecodeDxt4(const void *blocks, uint32_t *argb, uint32_t width, uint32_t height);
void DDS_Parser_DecodeDxt5(const void *blocks, uint32_t *argb, uint32_t width, uint32_t height);
uint32_t DDS_Parser_PackColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a);

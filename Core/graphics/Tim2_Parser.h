// TIM2 picture reader: 16-, 24- and 32-bit and 4- and 8-bit indexed
// pictures with up to four mip levels and their colour table.
#pragma once
#include <cstdint>

struct TextureRecord;

struct Tim2Tex1 {
    uint32_t lcm;  // LOD method (bit 0)
    uint32_t mmag; // magnification filter (bit 5)
    uint32_t mmin; // minification filter (bits 6-8)
    uint32_t l;    // bits 19-20
    int32_t k;     // bits 32-43, bit 43 the sign
};

int32_t Tim2_Parser_GetDefaults(int32_t *tag);
// Registers the reader under "TIM2"; 0.
int Tim2_Parser_Init(int32_t *tag);
int Tim2_Parser_IsInitialised();
// The reader: `extra` 0..255 makes that table entry transparent; flag 0x08
// takes the filters from the picture's TEX1 register. Null when the file is
// not a TIM2, its picture, levels or colour table lie outside the file, or
// the texture cannot be made.
TextureRecord *Tim2_Parser_Load(const void *image, uint32_t size, const char *name, uint32_t format, uint32_t flags,
                                int32_t extra);

// Swaps bits 3 and 4 of an 8-bit index (the colour-table order of the
// pictures' home machine).
uint32_t Tim2_Parser_SwapIndex(uint32_t index);
// Byte `which` (0 = lowest) of a colour word.
uint32_t Tim2_Parser_GetByte(uint32_t colour, int which);
// The colour word with its top byte replaced.
uint32_t Tim2_Parser_PutAlpha(uint32_t colour, uint32_t alpha);
void Tim2_Parser_SplitTex1(uint64_t tex1, Tim2Tex1 *out);

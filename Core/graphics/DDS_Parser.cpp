/*
 * Turns a DDS image held in memory into a texture. Init registers the loader under the DDS magic;
 * the loader then checks the header, works out the file's pixel format, picks a device format,
 * creates the texture and fills it level by level. A level whose format matches the texture's is
 * copied as it stands, while one that needs converting goes through a temporary ARGB buffer that
 * Texture_StoreArgb packs into the final format. The block decoders share one block walker and
 * differ only in how they write alpha.
 */
#include "Core/graphics/DDS_Parser.h"

#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstring>

namespace {

int s_initialised;
uint32_t s_alphaTable[8]; // the interpolated-alpha decoder's table

const uint32_t kMagic = 0x20534444; // "DDS "
const uint32_t kHeaderSize = 128;
const uint32_t kPaletteSize = 1024;

// The format constants are compared directly with the four-character code from the header, so one
// test serves both file and device formats.
int IsDxt(uint32_t f)
{
    return f == GPU_FMT_DXT1 || f == GPU_FMT_DXT2 || f == GPU_FMT_DXT3 || f == GPU_FMT_DXT4 || f == GPU_FMT_DXT5;
}

void Deinit() { s_initialised = 0; }

// Widens by shifting alone, without repeating the high bits below, so 0xFFFF becomes 0xFFF8FCF8.
// Alpha is opaque.
uint32_t Expand565(uint32_t c)
{
    return 0xFF000000u | ((c >> 11) & 0x1F) << 3 << 16 | ((c >> 5) & 0x3F) << 2 << 8 | (c & 0x1F) << 3;
}

// One colour block into four rows of four pixels.
void ColourBlock(const uint8_t *b, uint32_t *out, uint32_t pitch)
{
    // A colour block is 8 bytes: two little-endian 5:6:5 colours, then 32 bits with a 2-bit index
    // for each pixel.
    uint32_t c0 = LittleEndian_U16(b), c1 = LittleEndian_U16(b + 2), bits = LittleEndian_U32(b + 4);
    uint32_t col[4];
    col[0] = Expand565(c0);
    col[1] = Expand565(c1);
    auto ch = [](uint32_t c, int shift) { return c >> shift & 0xFF; };
    // The order of the two colours picks the mode: a greater first colour gives two blends at
    // thirds, otherwise (equal colours included) there is one midpoint and one transparent entry.
    if (c0 > c1) {
        uint32_t c2 = 0xFF000000u, c3 = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            // Divisions truncate: channel values 248 and 0 give 496 / 3 = 165 here and 248 / 3 =
            // 82 for the other blend.
            c2 |= ((2 * ch(col[0], shift) + ch(col[1], shift)) / 3) << shift;
            c3 |= ((ch(col[0], shift) + 2 * ch(col[1], shift)) / 3) << shift;
        }
        col[2] = c2;
        col[3] = c3;
    } else {
        uint32_t c2 = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) c2 |= ((ch(col[0], shift) + ch(col[1], shift)) / 2) << shift;
        col[2] = c2;
        col[3] = 0x0000FFFFu; // the colour-key entry: transparent
    }
    // Indices run from the lowest bits, row by row: pixel x = 1, y = 2 uses bits 18 and 19.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) out[y * pitch + x] = col[bits >> (2 * (y * 4 + x)) & 3];
}

// Takes the blocks row by row. The colour half is the last 8 bytes of a block, so an 8-byte block
// has no alpha half. The alpha step must come after the colours, because it replaces only the top
// byte of pixels already written.
template <class AlphaFn> void Decode(const uint8_t *b, uint32_t *argb, uint32_t w, uint32_t h, int blockSize, AlphaFn alpha)
{
    if (h < 4) return;
    for (uint32_t by = 0; by < h / 4; ++by)
        for (uint32_t bx = 0; bx < w / 4; ++bx, b += blockSize) {
            // In an image 8 pixels wide, block 1 of block row 1 starts at pixel 1 * 4 * 8 + 4 =
            // 36.
            uint32_t *out = argb + (size_t)by * 4 * w + bx * 4;
            ColourBlock(b + (blockSize - 8), out, w);
            alpha(b, out, w);
        }
}

} // namespace

int32_t DDS_Parser_GetDefaults(int32_t *tag)
{
    int32_t t = System_GetModuleTag("DDS_Parser.cpp");
    if (tag) *tag = t;
    return t;
}

// The teardown pushed here only clears the flag; it does not unregister the reader. The parameter
// is not used.
int DDS_Parser_Init(int32_t *)
{
    Texture_RegisterReader(DDS_Parser_Load, kMagic);
    Destruct_Push(Destruct_GetMainStack(), Deinit);
    s_initialised = 1;
    return 0;
}

int DDS_Parser_IsInitialised() { return s_initialised; }

// Each channel is cut to its low 8 bits, so 256 wraps to 0 rather than saturating.
uint32_t DDS_Parser_PackColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

void DDS_Parser_DecodeDxt1(const void *blocks, uint32_t *argb, uint32_t w, uint32_t h)
{
    // No alpha step: the colour block itself already gives opaque pixels or the transparent entry.
    Decode((const uint8_t *)blocks, argb, w, h, 8, [](const uint8_t *, uint32_t *, uint32_t) {});
}

void DDS_Parser_DecodeDxt3(const void *blocks, uint32_t *argb, uint32_t w, uint32_t h)
{
    Decode((const uint8_t *)blocks, argb, w, h, 16, [](const uint8_t *b, uint32_t *out, uint32_t pitch) {
        for (int p = 0; p < 16; ++p) {
            // Four bits of alpha for each pixel, low nibble first: pixel 5 is the high nibble of
            // byte 2. Multiplying by 0x11 spreads 0 to 15 over 0 to 255, so 8 becomes 0x88.
            uint32_t nib = b[p / 2] >> (4 * (p & 1)) & 0xF;
            uint32_t &px = out[(p / 4) * pitch + (p & 3)];
            px = (px & 0x00FFFFFFu) | (nib * 0x11) << 24;
        }
    });
}

void DDS_Parser_DecodeDxt2(const void *blocks, uint32_t *argb, uint32_t w, uint32_t h)
{
    // Both formats have the same block layout; DXT2 colours are premultiplied by alpha and are
    // handed back that way.
    DDS_Parser_DecodeDxt3(blocks, argb, w, h);
}

void DDS_Parser_DecodeDxt5(const void *blocks, uint32_t *argb, uint32_t w, uint32_t h)
{
    Decode((const uint8_t *)blocks, argb, w, h, 16, [](const uint8_t *b, uint32_t *out, uint32_t pitch) {
        uint32_t a0 = b[0], a1 = b[1];
        uint32_t *t = s_alphaTable;
        t[0] = a0;
        t[1] = a1;
        // A greater first value gives six steps in sevenths, otherwise four steps in fifths plus
        // fixed 0 and 255. With 200 and 60, entry 2 is (6 * 200 + 60) / 7 = 180.
        if (a1 < a0) {
            for (uint32_t i = 1; i <= 6; ++i) t[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        } else {
            for (uint32_t i = 1; i <= 4; ++i) t[i + 1] = ((5 - i) * a0 + i * a1) / 5;
            t[6] = 0;
            t[7] = 255;
        }
        for (int half = 0; half < 2; ++half) {
            // The 48 index bits are read as two 24-bit halves so that each fits a uint32_t; a half
            // covers two rows of four 3-bit indices.
            const uint8_t *q = b + 2 + half * 3;
            uint32_t bits = (uint32_t)q[0] | (uint32_t)q[1] << 8 | (uint32_t)q[2] << 16;
            for (int p = 0; p < 8; ++p) {
                uint32_t &px = out[(half * 2 + p / 4) * pitch + (p & 3)];
                px = (px & 0x00FFFFFFu) | t[bits >> (3 * p) & 7] << 24;
            }
        }
    });
}

void DDS_Parser_DecodeDxt4(const void *blocks, uint32_t *argb, uint32_t w, uint32_t h)
{
    DDS_Parser_DecodeDxt5(blocks, argb, w, h);
}

TextureRecord *DDS_Parser_Load(const void *image, uint32_t size, const char *name, uint32_t format, uint32_t flags,
                               int32_t)
{
    const uint8_t *file = (const uint8_t *)image;
    if (!file || size < kHeaderSize || LittleEndian_U32(file) != kMagic) return nullptr;
    uint32_t height = LittleEndian_U32(file + 12), width = LittleEndian_U32(file + 16), mips = LittleEndian_U32(file + 28);
    uint32_t fourcc = LittleEndian_U32(file + 84), bits = LittleEndian_U32(file + 88);
    uint32_t rMask = LittleEndian_U32(file + 92), gMask = LittleEndian_U32(file + 96), bMask = LittleEndian_U32(file + 100), aMask = LittleEndian_U32(file + 104);
    if (!width || !height || width > 0x8000 || height > 0x8000) return nullptr;

    uint32_t fileFormat;
    if (IsDxt(fourcc)) fileFormat = fourcc;
    else if (fourcc != 0) return nullptr;
    else if (bits == 32) fileFormat = aMask ? GPU_FMT_A8R8G8B8 : GPU_FMT_X8R8G8B8;
    else if (bits == 16) {
        // The masks tell the 16-bit layouts apart; whatever is neither 5:6:5 nor 5:5:5 is taken as
        // 4:4:4:4.
        if (rMask == 0xF800 && gMask == 0x7E0 && bMask == 0x1F) fileFormat = GPU_FMT_R5G6B5;
        else if (rMask == 0x7C00 && gMask == 0x3E0 && bMask == 0x1F) fileFormat = aMask ? GPU_FMT_A1R5G5B5 : GPU_FMT_X1R5G5B5;
        else fileFormat = GPU_FMT_A4R4G4B4;
    } else if (bits == 8) fileFormat = GPU_FMT_P8;
    else return nullptr;
    if (mips == 0) mips = 1;
    // Levels beyond the texture limit are neither checked nor read.
    if (mips > TEXTURE_MAX_LEVELS) mips = TEXTURE_MAX_LEVELS;
    int indexed = fileFormat == GPU_FMT_P8;

    // Every level must lie inside the file before anything is made.
    uint64_t data = kHeaderSize + (indexed ? kPaletteSize : 0u);
    uint64_t end = data;
    for (uint32_t i = 0; i < mips; ++i) end += Texture_LevelSize(fileFormat, width, height, i);
    if (!(flags & TEXTURE_NO_PIXELS) && end > size) return nullptr;
    // TEXTURE_NO_PIXELS waives the level check above, but the palette is still read, so it must
    // lie inside the file.
    if (indexed && data > size) return nullptr;

    uint32_t device = format;
    PaletteRecord *palette = nullptr;
    // A format given by the caller is used unchanged. With 0, the candidates are tried in order of
    // preference and A4R4G4B4 is the last resort, taken without asking the device.
    if (!device) {
        if (indexed) {
            device = Texture_IsFormatSupported(GPU_FMT_A8R8G8B8, 0) ? GPU_FMT_A8R8G8B8 : GPU_FMT_A4R4G4B4;
        } else if (IsDxt(fileFormat)) {
            device = Texture_IsFormatSupported(fileFormat, 0)            ? fileFormat
                     : Texture_IsFormatSupported(GPU_FMT_A8R8G8B8, 0) ? (uint32_t)GPU_FMT_A8R8G8B8
                                                                      : (uint32_t)GPU_FMT_A4R4G4B4;
        } else {
            device = Texture_IsFormatSupported(fileFormat, 0) ? fileFormat : (uint32_t)GPU_FMT_A4R4G4B4;
        }
        if (IsDxt(device) && (width < 5 || height < 5)) device = GPU_FMT_A8R8G8B8;
    }
    if (indexed) {
        palette = Palette_Create(1);
        if (!palette) return nullptr;
    }
    TextureRecord *t = Texture_Create(name, width, height, device, mips, flags);
    if (!t) {
        if (palette) Palette_Release(palette);
        return nullptr;
    }
    if (indexed && (t->format == GPU_FMT_A8R8G8B8 || t->format == GPU_FMT_A4R4G4B4)) {
        if (Texture_AllocIndexData(t, GPU_FMT_P8)) {
            Palette_Release(palette);
            Texture_Destroy(t);
            return nullptr;
        }
        Texture_SetPalette(t, palette);
    }
    // The loader's own hold on the palette ends here. The entries below go through the palette the
    // texture reports, not through this pointer.
    if (palette) Palette_Release(palette);
    PaletteRecord *own = Texture_GetPalette(t);
    if (own && indexed) {
        for (int i = 0; i < 256; ++i) {
            const uint8_t *q = file + kHeaderSize + i * 4;
            // The four file bytes 10 20 30 FF (hex) become the entry 0xFF102030.
            Palette_SetEntry(own, i, (uint32_t)q[3] << 24 | (uint32_t)q[0] << 16 | (uint32_t)q[1] << 8 | q[2]);
        }
    }

    if (!(flags & TEXTURE_NO_PIXELS)) {
        const uint8_t *level = file + data;
        // Both counts bound the loop, since the texture may have fewer levels than the file.
        for (uint32_t i = 0; i < t->levelCount && i < mips; ++i) {
            // Each level halves the size but stops at 1: an 8 x 2 image has a 1 x 1 level 3.
            uint32_t w = width >> i ? width >> i : 1, h = height >> i ? height >> i : 1;
            uint32_t srcSize = Texture_LevelSize(fileFormat, width, height, i);
            uint8_t *dst = (uint8_t *)Texture_GetLevelData(t, (int)i);
            uint8_t *idx = (uint8_t *)Texture_GetIndexData(t, (int)i);
            if (dst) {
                if (IsDxt(t->format)) {
                    uint32_t room = Texture_LevelSize(t->format, width, height, i);
                    memcpy(dst, level, room < srcSize ? room : srcSize);
                } else if (t->format == fileFormat) {
                    memcpy(dst, level, srcSize);
                } else {
                    uint32_t *argb = (uint32_t *)Heap_AllocHigh(w * h * 4);
                    if (argb) {
                        // The block decoders write whole 4 x 4 blocks only, so clearing first
                        // leaves the pixels of smaller levels at a defined zero.
                        memset(argb, 0, (size_t)w * h * 4);
                        if (indexed) {
                            for (uint32_t p = 0; p < w * h; ++p) {
                                // The palette's bytes are red, green, blue, alpha.
                                const uint8_t *q = file + kHeaderSize + level[p] * 4u;
                                argb[p] = (uint32_t)q[3] << 24 | (uint32_t)q[0] << 16 | (uint32_t)q[1] << 8 | q[2];
                                if (idx) idx[p] = level[p];
                            }
                        } else if (fileFormat == GPU_FMT_DXT1) {
                            DDS_Parser_DecodeDxt1(level, argb, w, h);
                        } else if (fileFormat == GPU_FMT_DXT2 || fileFormat == GPU_FMT_DXT3) {
                            DDS_Parser_DecodeDxt3(level, argb, w, h);
                        } else if (fileFormat == GPU_FMT_DXT4 || fileFormat == GPU_FMT_DXT5) {
                            DDS_Parser_DecodeDxt5(level, argb, w, h);
                        } else if (fileFormat == GPU_FMT_A8R8G8B8 || fileFormat == GPU_FMT_X8R8G8B8) {
                            memcpy(argb, level, (size_t)w * h * 4);
                        }
                        Texture_StoreArgb(dst, argb, w * h, t->format);
                        Heap_Free(argb);
                    }
                }
            } else if (idx && indexed) {
                // The level has no pixel storage but does keep indices, so the raw bytes are
                // stored alone.
                memcpy(idx, level, (size_t)w * h);
            }
            // Steps by the size in the file's format, which can differ from the size of the
            // texture's level.
            level += srcSize;
        }
    }
    Texture_Upload(t);
    return t;
}

/*
 * Turns the first picture of a TIM2 file in memory into a texture of up to four levels, as the
 * reader that Init registers for its magic word. The loader locates the levels and builds an ARGB
 * colour table before it creates the texture, so a refused file leaves no texture behind. Pixels
 * then go either into index copies for the palette or, as colours, into the level copies, and the
 * upload comes last. The small bit helpers handle the format's index order, alpha range and filter
 * register.
 */
#include "Core/graphics/Tim2_Parser.h"

#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstring>

namespace {

int s_initialised;
const uint32_t kMagic = 0x324D4954; // "TIM2"
const uint32_t kPictureHeader = 48;

void Deinit() { s_initialised = 0; }

// Table alphas run 0..0x80; 0x80 and above are opaque.
uint32_t ScaleAlpha(uint32_t a) { return a >= 0x80 ? 255u : a * 2u; }

// The lowest five bits are red. Each part is shifted up by 3, so 31 becomes 248 and 0x7FFF becomes
// 0xFFF8F8F8; the top bit is ignored and the result is opaque.
uint32_t From16(uint32_t v)
{
    return 0xFF000000u | (v & 0x1F) << 3 << 16 | (v >> 5 & 0x1F) << 3 << 8 | (v >> 10 & 0x1F) << 3;
}

// Bits per pixel of an image type; 0 for unknown types.
uint32_t PixelBits(uint32_t type)
{
    switch (type) {
    case 1: return 16;
    case 2: return 24;
    case 3: return 32;
    case 4: return 4;
    case 5: return 8;
    default: return 0;
    }
}

} // namespace

int32_t Tim2_Parser_GetDefaults(int32_t *tag)
{
    int32_t t = System_GetModuleTag("Tim2_Parser.cpp");
    if (tag) *tag = t;
    return t;
}

int Tim2_Parser_Init(int32_t *)
{
    Texture_RegisterReader(Tim2_Parser_Load, kMagic);
    Destruct_Push(Destruct_GetMainStack(), Deinit);
    s_initialised = 1;
    return 0;
}

int Tim2_Parser_IsInitialised() { return s_initialised; }

// Exchanges bits 3 and 4: 8 becomes 16, 16 becomes 8, and 0 to 7 and 24 to 31 stay as they are.
// Applying it twice gives the index back.
uint32_t Tim2_Parser_SwapIndex(uint32_t i) { return (i & 0xE7) | (i >> 1 & 0x08) | (i << 1 & 0x10); }
uint32_t Tim2_Parser_GetByte(uint32_t c, int which) { return which >= 0 && which < 4 ? c >> (8 * which) & 0xFF : 0; }
uint32_t Tim2_Parser_PutAlpha(uint32_t c, uint32_t a) { return (c & 0x00FFFFFFu) | (a & 0xFF) << 24; }

void Tim2_Parser_SplitTex1(uint64_t tex1, Tim2Tex1 *out)
{
    if (!out) return;
    out->lcm = (uint32_t)(tex1 & 1);
    out->mmag = (uint32_t)(tex1 >> 5 & 1);
    out->mmin = (uint32_t)(tex1 >> 6 & 7);
    out->l = (uint32_t)(tex1 >> 19 & 3);
    uint32_t k = (uint32_t)(tex1 >> 32 & 0xFFF);
    // k is a signed 12-bit number: 0xFFF becomes -1 and 0x800 becomes -2048.
    out->k = (k & 0x800) ? (int32_t)k - 0x1000 : (int32_t)k;
}

TextureRecord *Tim2_Parser_Load(const void *image, uint32_t size, const char *name, uint32_t format, uint32_t flags,
                                int32_t extra)
{
    const uint8_t *file = (const uint8_t *)image;
    if (!file || size < 16 || LittleEndian_U32(file) != kMagic) return nullptr;
    int aligned = file[5] == 1;
    uint32_t pic = aligned ? 128u : 16u;
    if ((uint64_t)pic + kPictureHeader > size) return nullptr;
    const uint8_t *ph = file + pic;
    uint32_t imageSize = LittleEndian_U32(ph + 8), headerSize = LittleEndian_U16(ph + 12);
    uint32_t mips = ph[17], clutType = ph[18] & 0x3F, type = ph[19];
    uint32_t w = LittleEndian_U16(ph + 20), h = LittleEndian_U16(ph + 22);
    uint64_t tex1 = LittleEndian_U64(ph + 32);
    uint32_t bits = PixelBits(type);
    if (!bits || !w || !h) return nullptr;
    if (mips == 0) mips = 1;
    // The offset array below has room for four levels.
    if (mips > 4) mips = 4;
    int indexed = type >= 4;

    uint64_t dataStart = (uint64_t)pic + headerSize;
    // Rounds up to a multiple of 128: a header at 128 with 48 bytes ends at 176, so the pixels
    // start at 256.
    if (aligned) dataStart = (dataStart + 127) & ~(uint64_t)127;
    // Each level follows the previous one with a quarter of its bytes; each
    // must hold its own pixels and lie in the file.
    uint64_t levelOffset[4], step = (uint64_t)w * h * bits / 8;
    uint64_t at = dataStart;
    for (uint32_t i = 0; i < mips; ++i) {
        uint64_t lw = w >> i ? w >> i : 1, lh = h >> i ? h >> i : 1;
        uint64_t need = (lw * lh * bits + 7) / 8;
        if (at + need > size) return nullptr;
        levelOffset[i] = at;
        at += step;
        step /= 4;
    }

    uint32_t table[256];
    memset(table, 0, sizeof table);
    if (indexed) {
        uint32_t entries = type == 4 ? 16u : 256u;
        uint32_t entryBytes = clutType == 1 ? 2u : clutType == 2 ? 3u : clutType == 3 ? 4u : 0u;
        if (!entryBytes) return nullptr;
        // Summed in 64 bits, since the image size comes from the file and could make a 32-bit sum
        // wrap past the check.
        uint64_t clut = (uint64_t)pic + headerSize + imageSize;
        if (clut + (uint64_t)entries * entryBytes > size) return nullptr;
        const uint8_t *c = file + clut;
        for (uint32_t i = 0; i < entries; ++i, c += entryBytes) {
            if (entryBytes == 4) table[i] = (uint32_t)c[3] << 24 | (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2];
            else if (entryBytes == 3) table[i] = 0xFF000000u | (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2];
            else table[i] = From16(LittleEndian_U16(c));
        }
        // An extra outside 0 to 255 makes no entry transparent. It counts in the file's order, as
        // the pixel indices are reordered and not the table.
        if (extra >= 0 && extra <= 255) table[extra] &= 0x00FFFFFFu;
        // 0x40 becomes 0x80 and 0x80 becomes 0xFF. Entries from two- and three-byte colours are at
        // 255 already and stay there; those past a 16-colour table stay zero.
        for (uint32_t i = 0; i < 256; ++i) table[i] = Tim2_Parser_PutAlpha(table[i], ScaleAlpha(table[i] >> 24));
    }

    uint32_t device = format;
    if (!device) {
        // Where the device does not take palettised textures, the indices are turned into true
        // colour through the table.
        if (indexed) device = Texture_IsFormatSupported(GPU_FMT_P8, 0) ? GPU_FMT_P8 : GPU_FMT_A8R8G8B8;
        else device = type == 2 ? GPU_FMT_X8R8G8B8 : GPU_FMT_A8R8G8B8;
    }
    TextureRecord *t = Texture_Create(name, w, h, device, mips, flags);
    if (!t) return nullptr;
    PaletteRecord *own = Texture_GetPalette(t);
    if (indexed && own)
        for (int i = 0; i < 256; ++i) Palette_SetEntry(own, i, table[i]);

    // The texture may have fewer levels than were asked for, so both counts bound the loop.
    for (uint32_t i = 0; i < mips && i < Texture_GetLevelCount(t) && !(flags & TEXTURE_NO_PIXELS); ++i) {
        uint32_t lw = w >> i ? w >> i : 1, lh = h >> i ? h >> i : 1, n = lw * lh;
        const uint8_t *src = file + levelOffset[i];
        uint8_t *idx = (uint8_t *)Texture_GetIndexData(t, (int)i);
        uint32_t *out = (uint32_t *)Texture_GetLevelData(t, (int)i);
        for (uint32_t p = 0; p < n; ++p) {
            if (indexed) {
                // Two 4-bit pixels share a byte, low half first: 0x21 gives 1, then 2. Only 8-bit
                // indices need their bits exchanged.
                uint32_t index = type == 4 ? (src[p / 2] >> (4 * (p & 1)) & 0xF) : Tim2_Parser_SwapIndex(src[p]);
                if (idx && Texture_GetSourceFormat(t) == GPU_FMT_P8) idx[p] = (uint8_t)index;
                else if (out && t->format == GPU_FMT_A8R8G8B8) out[p] = table[index];
            } else if (out && type == 1 && t->format == GPU_FMT_A8R8G8B8) {
                out[p] = From16(LittleEndian_U16(src + p * 2));
            } else if (out && type == 2 && t->format == GPU_FMT_X8R8G8B8) {
                const uint8_t *q = src + p * 3;
                out[p] = 0xFF000000u | (uint32_t)q[0] << 16 | (uint32_t)q[1] << 8 | q[2];
            } else if (out && type == 3 && t->format == GPU_FMT_A8R8G8B8) {
                const uint8_t *q = src + p * 4;
                out[p] = ScaleAlpha(q[3]) << 24 | (uint32_t)q[0] << 16 | (uint32_t)q[1] << 8 | q[2];
            }
        }
    }
    if (flags & TEXTURE_TIM2_FILTERS) {
        Tim2Tex1 f;
        Tim2_Parser_SplitTex1(tex1, &f);
        static const uint32_t kMin[6] = {GPU_TEXF_POINT, GPU_TEXF_LINEAR, GPU_TEXF_POINT,
                                         GPU_TEXF_POINT, GPU_TEXF_LINEAR, GPU_TEXF_LINEAR};
        static const uint32_t kMip[6] = {GPU_TEXF_NONE, GPU_TEXF_NONE, GPU_TEXF_POINT,
                                         GPU_TEXF_LINEAR, GPU_TEXF_POINT, GPU_TEXF_LINEAR};
        // The field has three bits but the tables six entries, so 6 and 7 use the last one.
        uint32_t m = f.mmin > 5 ? 5 : f.mmin;
        Texture_SetFilter(t, f.mmag + 1, kMin[m], kMip[m]);
    }
    Texture_Upload(t);
    return t;
}

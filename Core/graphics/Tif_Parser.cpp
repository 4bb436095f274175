/*
 * Turns a little-endian TIFF image in memory into a texture, as the reader that Init registers for
 * its first four bytes. Loading has two halves: the first gathers the directory entries it knows,
 * builds the colour table and checks where the strips lie; the second creates the texture, copies
 * the pixels and uploads them. The file is judged before the texture is created, so a refused file
 * leaves no texture behind. The copying relies on those earlier checks and does not repeat them.
 */
#include "Core/graphics/Tif_Parser.h"

#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstring>

namespace {

int s_initialised;
const uint32_t kMagic = 0x002A4949; // "II*\0"

void Deinit() { s_initialised = 0; }

// One directory entry; a zeroed one has present 0 and stands for a tag the file does not have.
struct Entry {
    uint32_t type, count, value; // value: the raw value word (offset when it does not fit)
    const uint8_t *raw;          // the value word itself
    int present;
};

// Bytes per element. Types other than 3 and 4 count as 1, which the loader uses to recognise strip
// offsets it does not follow.
uint32_t ElementSize(uint32_t type) { return type == 3 ? 2u : type == 4 ? 4u : 1u; }

// A type 3 value fills only the first two bytes of the word, so the other two are ignored.
uint32_t Scalar(const Entry &e) { return e.type == 3 ? LittleEndian_U16(e.raw) : e.value; }

// The array of an entry: in the entry when count is 1, else at its offset.
// Null when it does not lie inside the file.
const uint8_t *Array(const Entry &e, const uint8_t *file, uint32_t size)
{
    if (e.count == 1) return e.raw;
    // Worked out in 64 bits, because a large count times 4 could wrap and pass the test below.
    uint64_t bytes = (uint64_t)e.count * ElementSize(e.type);
    if (e.value > size || bytes > size - e.value) return nullptr;
    return file + e.value;
}

// Does no range check: i must be below the count that Array was given.
uint32_t Element(const uint8_t *a, uint32_t type, uint32_t i)
{
    return type == 3 ? LittleEndian_U16(a + i * 2) : type == 4 ? LittleEndian_U32(a + i * 4) : a[i];
}

// Rebiases the exponent from 127 to 15 and cuts the mantissa from 23 bits to 10 without rounding.
// For 1.0, which is 0x3F800000, e is 15 and the result 0x3C00. Values too small for a normal half
// become zero. There is no overflow case, because the callers pass 0 to 1.
uint16_t ToHalf(float f)
{
    uint32_t x;
    memcpy(&x, &f, 4);
    uint32_t sign = x >> 16 & 0x8000;
    int32_t e = (int32_t)(x >> 23 & 0xFF) - 127 + 15;
    if (e <= 0) return (uint16_t)sign;
    return (uint16_t)(sign | (uint32_t)e << 10 | (x & 0x7FFFFF) >> 13);
}

// One pixel in the device format; nothing for formats we do not write.
void StorePixel(uint8_t *level, uint32_t index, uint32_t format, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    if (format == GPU_FMT_A16B16G16R16F) {
        uint16_t v[4] = {ToHalf((float)a / 255.0f), ToHalf((float)b / 255.0f), ToHalf((float)g / 255.0f),
                         ToHalf((float)r / 255.0f)};
        memcpy(level + (size_t)index * 8, v, 8);
    } else if (format == GPU_FMT_A32B32G32R32F) {
        float v[4] = {(float)a / 255.0f, (float)b / 255.0f, (float)g / 255.0f, (float)r / 255.0f};
        memcpy(level + (size_t)index * 16, v, 16);
    } else {
        uint32_t argb = a << 24 | r << 16 | g << 8 | b;
        uint32_t bpp = Texture_BytesPerPixel(format);
        if (format == GPU_FMT_A8R8G8B8 || format == GPU_FMT_X8R8G8B8 || format == GPU_FMT_R5G6B5 ||
            format == GPU_FMT_A1R5G5B5 || format == GPU_FMT_X1R5G5B5 || format == GPU_FMT_A4R4G4B4)
            Texture_StoreArgb(level + (size_t)index * bpp, &argb, 1, format);
    }
}

} // namespace

int32_t Tif_Parser_GetDefaults(int32_t *tag)
{
    int32_t t = System_GetModuleTag("Tif_Parser.cpp");
    if (tag) *tag = t;
    return t;
}

int Tif_Parser_Init(int32_t *)
{
    Texture_RegisterReader(Tif_Parser_Load, kMagic);
    Destruct_Push(Destruct_GetMainStack(), Deinit);
    s_initialised = 1;
    return 0;
}

int Tif_Parser_IsInitialised() { return s_initialised; }

TextureRecord *Tif_Parser_Load(const void *image, uint32_t size, const char *name, uint32_t format, uint32_t flags,
                               int32_t extra)
{
    const uint8_t *file = (const uint8_t *)image;
    if (!file || size < 8 || LittleEndian_U32(file) != kMagic) return nullptr;
    uint32_t dir = LittleEndian_U32(file + 4);
    // The size is at least 8 here, so size - 2 cannot wrap, and the two-byte entry count lies in
    // the file.
    if (dir > size - 2) return nullptr;
    uint32_t entries = LittleEndian_U16(file + dir);
    if ((uint64_t)dir + 2 + (uint64_t)entries * 12 > size) return nullptr;

    Entry width{}, height{}, bps{}, photo{}, offsets{}, spp{}, rows{}, counts{}, cmap{};
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t *p = file + dir + 2 + i * 12;
        Entry e{LittleEndian_U16(p + 2), LittleEndian_U32(p + 4), LittleEndian_U32(p + 8), p + 8, 1};
        // A tag that occurs twice keeps its last entry.
        switch (LittleEndian_U16(p)) {
        case 256: width = e; break;
        case 257: height = e; break;
        case 258: bps = e; break;
        case 262: photo = e; break;
        case 273: offsets = e; break;
        case 277: spp = e; break;
        case 278: rows = e; break;
        case 279: counts = e; break;
        case 320: cmap = e; break;
        default: break;
        }
    }
    uint32_t w = width.present ? Scalar(width) : 0, h = height.present ? Scalar(height) : 0;
    // The limit of 0x8000 keeps w * h at or below 2^30, so a pixel number still fits when it is
    // cast to 32 bits below.
    if (!w || !h || w > 0x8000 || h > 0x8000 || !offsets.present || !counts.present) return nullptr;
    int palette = photo.present && Scalar(photo) == 3;
    uint32_t samples = spp.present ? Scalar(spp) : 1;
    uint32_t bpp;
    if (palette) {
        uint32_t bits = 8;
        if (bps.present) {
            // A single value sits in the entry itself; of several, only the first one at the
            // offset is looked at.
            if (bps.count == 1) bits = Scalar(bps);
            else if (bps.value <= size && size - bps.value >= 2) bits = LittleEndian_U16(file + bps.value);
            else return nullptr;
        }
        if (bits != 8 || !cmap.present) return nullptr;
        bpp = 1;
    } else if (samples == 3 || samples == 4) {
        bpp = samples;
    } else {
        return nullptr; // other sample layouts are not read
    }

    // The colour table: all reds, then greens, then blues, 16 bits each.
    uint32_t table[256];
    memset(table, 0, sizeof table);
    if (palette) {
        uint64_t bytes = (uint64_t)cmap.count * 2;
        if (cmap.count < 3 || cmap.value > size || bytes > size - cmap.value) return nullptr;
        const uint8_t *m = file + cmap.value;
        // The count covers all three colours: 768 gives n = 256, with the greens starting at
        // element 256 and the blues at 512. Shifting by 8 keeps the high byte, so 0xFF00 becomes
        // 0xFF.
        uint32_t n = cmap.count / 3, take = n < 256 ? n : 256;
        for (uint32_t i = 0; i < take; ++i) {
            uint32_t r = LittleEndian_U16(m + i * 2) >> 8, g = LittleEndian_U16(m + (n + i) * 2) >> 8, b = LittleEndian_U16(m + (2 * n + i) * 2) >> 8;
            // An extra of -1 matches no entry and leaves the whole map opaque.
            uint32_t a = (int32_t)i == extra ? 0u : 255u;
            table[i] = a << 24 | r << 16 | g << 8 | b;
        }
    }

    const uint8_t *offArray = Array(offsets, file, size);
    const uint8_t *cntArray = Array(counts, file, size);
    if (!offArray || !cntArray) return nullptr;
    uint32_t strips = offsets.count < counts.count ? offsets.count : counts.count;
    uint32_t perStrip = rows.present ? Scalar(rows) : h;
    // A strip height of 0, or above the image's, means one strip; the cap also keeps the rounding
    // sum below from wrapping.
    if (!perStrip || perStrip > h) perStrip = h;
    // Every strip that is read must lie in the file.
    int byteOffsets = ElementSize(offsets.type) == 1;
    // 100 rows at 16 per strip need (100 + 15) / 16 = 7 strips; further ones are ignored.
    uint32_t needed = (h + perStrip - 1) / perStrip;
    if (needed < strips) strips = needed;
    if (!byteOffsets) {
        uint64_t pixels = 0, total = (uint64_t)w * h;
        for (uint32_t s = 0; s < strips && pixels < total; ++s) {
            uint32_t off = Element(offArray, offsets.type, s), cnt = Element(cntArray, counts.type, s);
            // Counts pixels exactly as the copy loop does, and the two must stay alike. It rounds
            // up: 10 bytes at 3 per pixel make 4 pixels, so the test below asks for 12 bytes, not
            // 10.
            uint64_t n = ((uint64_t)cnt + bpp - 1) / bpp;
            if (n > total - pixels) n = total - pixels;
            if (off > size || n * bpp > size - off) return nullptr;
            pixels += n;
        }
    }

    uint32_t device = format;
    if (!device)
        device = palette                                          ? (uint32_t)GPU_FMT_P8
                 : Texture_IsFormatSupported(GPU_FMT_A8R8G8B8, 0) ? (uint32_t)GPU_FMT_A8R8G8B8
                                                                  : (uint32_t)GPU_FMT_A4R4G4B4;
    TextureRecord *t = Texture_Create(name, w, h, device, 1, flags);
    if (!t) return nullptr;
    PaletteRecord *own = Texture_GetPalette(t);
    if (palette && own)
        for (int i = 0; i < 256; ++i) Palette_SetEntry(own, i, table[i]);

    uint8_t *level = (uint8_t *)Texture_GetLevelData(t, 0);
    uint8_t *indices = (uint8_t *)Texture_GetIndexData(t, 0);
    uint64_t pixel = 0, total = (uint64_t)w * h;
    for (uint32_t s = 0; s < strips && pixel < total && !byteOffsets && !(flags & TEXTURE_NO_PIXELS); ++s) {
        const uint8_t *src = file + Element(offArray, offsets.type, s);
        uint64_t n = ((uint64_t)Element(cntArray, counts.type, s) + bpp - 1) / bpp;
        if (n > total - pixel) n = total - pixel;
        // The pixel number runs on from strip to strip, so a strip's pixels follow directly on
        // those before it.
        for (uint64_t k = 0; k < n; ++k, ++pixel, src += bpp) {
            if (palette) {
                // With index storage the raw index is kept for the texture's palette; otherwise
                // the colour is looked up now.
                if (indices) indices[pixel] = src[0];
                else if (level) {
                    uint32_t c = table[src[0]];
                    StorePixel(level, (uint32_t)pixel, t->format, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, c >> 24);
                }
            } else if (level) {
                StorePixel(level, (uint32_t)pixel, t->format, src[0], src[1], src[2], bpp == 4 ? src[3] : 255u);
            }
        }
    }
    Texture_Upload(t);
    return t;
}

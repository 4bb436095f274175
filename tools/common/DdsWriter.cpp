/*
 * Turns 32-bit ARGB pixels into a DDS file held in memory: the header, a palette for format 41,
 * then the levels from largest to smallest. Block formats go through the encoder, which cuts a
 * level into 4 x 4 blocks and appends their alpha and colour parts; the others are packed pixel by
 * pixel. Each level is sampled from the one before. A block's end values come straight from its
 * own pixels, with no search for better ones.
 */
#include "tools/common/DdsWriter.h"

#include <cstring>

namespace {

bool IsDxt(uint32_t f)
{
    return f == DDSW_DXT1 || f == DDSW_DXT2 || f == DDSW_DXT3 || f == DDSW_DXT4 || f == DDSW_DXT5;
}

void Put32(std::vector<uint8_t> &v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v[at + i] = (uint8_t)(x >> (8 * i));
}

void Append16(std::vector<uint8_t> &v, uint32_t x)
{
    v.push_back((uint8_t)x);
    v.push_back((uint8_t)(x >> 8));
}

void Append32(std::vector<uint8_t> &v, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v.push_back((uint8_t)(x >> (8 * i)));
}

uint32_t To565(uint32_t c) { return (c >> 19 & 0x1F) << 11 | (c >> 10 & 0x3F) << 5 | (c >> 3 & 0x1F); }

uint32_t Luma(uint32_t c) { return (c >> 16 & 0xFF) * 3 + (c >> 8 & 0xFF) * 6 + (c & 0xFF); }

// The bits dropped by To565 come back as zeros, so white reads as 0xF8FCF8.
uint32_t Expand(uint32_t v)
{
    return (v >> 11 & 0x1F) << 3 << 16 | (v >> 5 & 0x3F) << 2 << 8 | (v & 0x1F) << 3;
}

int Dist(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int s = 0; s <= 16; s += 8) {
        int x = (int)(a >> s & 0xFF) - (int)(b >> s & 0xFF);
        d += x * x;
    }
    return d;
}

// One colour block; with `keyed` pixels of alpha below 128 use the
// transparent entry (three-colour mode).
void ColourBlock(const uint32_t px[16], int keyed, std::vector<uint8_t> &out)
{
    int anyKey = 0;
    // If every pixel is keyed, both end colours stay 0; c0 == c1 then still selects the
    // three-colour mode.
    uint32_t lo = 0xFFFFFFFF, hi = 0, cLo = 0, cHi = 0;
    for (int i = 0; i < 16; ++i) {
        if (keyed && (px[i] >> 24) < 128) {
            anyKey = 1;
            continue;
        }
        uint32_t l = Luma(px[i]);
        if (l < lo) lo = l, cLo = px[i];
        if (l >= hi) hi = l, cHi = px[i];
    }
    uint32_t c0 = To565(cHi), c1 = To565(cLo);
    if (anyKey) {
        if (c0 > c1) std::swap(c0, c1); // c0 <= c1: three colours and a key
    } else {
        // Brighter does not mean larger in 565: green (0x07E0) has more luma than red (0xF800).
        // The order has to be forced, since it alone selects the mode.
        if (c0 < c1) std::swap(c0, c1);
        if (c0 == c1) {
            // Equal endpoints would fall into the keyed mode.
            if (c1 > 0) c1--;
            else c0++;
        }
    }
    // Rebuilds the four entries from the stored, rounded ends, so that pixels are matched against
    // those and not against the source colours.
    uint32_t pal[4];
    pal[0] = Expand(c0);
    pal[1] = Expand(c1);
    if (c0 > c1) {
        pal[2] = pal[3] = 0;
        for (int s = 0; s <= 16; s += 8) {
            pal[2] |= ((2 * (pal[0] >> s & 0xFF) + (pal[1] >> s & 0xFF)) / 3) << s;
            pal[3] |= (((pal[0] >> s & 0xFF) + 2 * (pal[1] >> s & 0xFF)) / 3) << s;
        }
    } else {
        pal[2] = 0;
        for (int s = 0; s <= 16; s += 8) pal[2] |= (((pal[0] >> s & 0xFF) + (pal[1] >> s & 0xFF)) / 2) << s;
        pal[3] = 0;
    }
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        uint32_t best = 0;
        if (anyKey && (px[i] >> 24) < 128) {
            best = 3;
        } else {
            int bestD = 1 << 30;
            // In three-colour mode entry 3 is the key, so an opaque pixel may choose only among
            // the first three, even when it is black.
            for (uint32_t k = 0; k < (c0 > c1 ? 4u : 3u); ++k) {
                int d = Dist(px[i] & 0xFFFFFF, pal[k]);
                if (d < bestD) bestD = d, best = k;
            }
        }
        bits |= best << (2 * i);
    }
    Append16(out, c0);
    Append16(out, c1);
    Append32(out, bits);
}

void AlphaBlock5(const uint32_t px[16], std::vector<uint8_t> &out)
{
    uint32_t a0 = 0, a1 = 255;
    for (int i = 0; i < 16; ++i) {
        uint32_t a = px[i] >> 24;
        if (a > a0) a0 = a;
        if (a < a1) a1 = a;
    }
    // A flat block moves one end by a single step, and the real value stays in the table: alpha
    // 255 gives 255 and 254, alpha 0 gives 1 and 0.
    if (a0 == a1) {
        // Eight-value mode needs a0 > a1.
        if (a0 < 255) a0++;
        else a1--;
    }
    uint32_t table[8] = {a0, a1};
    // Entries 2..7 go from a0 towards a1 in sevenths: for 255 and 0, entry 2 is 6 * 255 / 7 = 218.
    for (uint32_t i = 1; i <= 6; ++i) table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        uint32_t a = px[i] >> 24, best = 0;
        int bestD = 1 << 30;
        for (uint32_t k = 0; k < 8; ++k) {
            int d = (int)a - (int)table[k];
            d = d < 0 ? -d : d;
            if (d < bestD) bestD = d, best = k;
        }
        bits |= (uint64_t)best << (3 * i);
    }
    out.push_back((uint8_t)a0);
    out.push_back((uint8_t)a1);
    for (int i = 0; i < 6; ++i) out.push_back((uint8_t)(bits >> (8 * i)));
}

void AlphaBlock3(const uint32_t px[16], std::vector<uint8_t> &out)
{
    // Four bits per pixel, the first of each pair in the low half: alphas 0xFF and 0x80 give 0x8F.
    for (int i = 0; i < 16; i += 2) out.push_back((uint8_t)((px[i] >> 28) | (px[i + 1] >> 28) << 4));
}

uint32_t LevelSizeOf(uint32_t format, uint32_t w, uint32_t h)
{
    if (IsDxt(format))
        return (w / 4 ? w / 4 : 1) * (h / 4 ? h / 4 : 1) * (format == DDSW_DXT1 ? 8u : 16u);
    uint32_t bpp = format == 41 ? 1 : (format == 21 || format == 22) ? 4 : 2;
    return w * h * bpp;
}

} // namespace

std::vector<uint8_t> DdsWriter_Header(uint32_t width, uint32_t height, uint32_t mipCount, uint32_t fourcc,
                                      uint32_t bits, uint32_t rMask, uint32_t gMask, uint32_t bMask, uint32_t aMask)
{
    std::vector<uint8_t> h(128, 0);
    memcpy(h.data(), "DDS ", 4);
    Put32(h, 4, 124);
    Put32(h, 8, 0x1007 | (mipCount > 1 ? 0x20000u : 0u));
    Put32(h, 12, height);
    Put32(h, 16, width);
    Put32(h, 28, mipCount);
    Put32(h, 76, 32);
    // Pixels are described either by a fourcc or by bits and masks, where 8 bits means palettised;
    // the alpha flag is added only in the second case.
    Put32(h, 80, fourcc ? 0x4u : (bits == 8 ? 0x20u : 0x40u) | (aMask ? 0x1u : 0u));
    Put32(h, 84, fourcc);
    Put32(h, 88, bits);
    Put32(h, 92, rMask);
    Put32(h, 96, gMask);
    Put32(h, 100, bMask);
    Put32(h, 104, aMask);
    Put32(h, 108, 0x1000);
    return h;
}

uint16_t DdsWriter_Pack16(uint32_t format, uint32_t c)
{
    uint32_t a = c >> 24, r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    switch (format) {
    case 23: return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    case 24: return (uint16_t)((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    // One alpha bit, set from 128 upward: 0x80FF0000 gives 0xFC00.
    case 25: return (uint16_t)((a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    default: return (uint16_t)((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
    }
}

std::vector<uint8_t> DdsWriter_EncodeDxt(uint32_t format, uint32_t w, uint32_t h, const uint32_t *argb)
{
    std::vector<uint8_t> out;
    uint32_t bw = w / 4 ? w / 4 : 1, bh = h / 4 ? h / 4 : 1;
    for (uint32_t by = 0; by < bh; ++by)
        for (uint32_t bx = 0; bx < bw; ++bx) {
            uint32_t px[16];
            for (int i = 0; i < 16; ++i) {
                uint32_t x = bx * 4 + (uint32_t)(i & 3), y = by * 4 + (uint32_t)(i / 4);
                // Reads past the right or bottom edge repeat the last pixel, so a 2 x 2 or 1 x 1
                // level still fills a block.
                px[i] = argb[(y < h ? y : h - 1) * w + (x < w ? x : w - 1)];
            }
            if (format == DDSW_DXT1) {
                // Only DXT1 marks transparency in the colour block; the other formats put 8 bytes
                // of alpha first and keep four colours.
                ColourBlock(px, 1, out);
            } else {
                if (format == DDSW_DXT2 || format == DDSW_DXT3) AlphaBlock3(px, out);
                else AlphaBlock5(px, out);
                ColourBlock(px, 0, out);
            }
        }
    return out;
}

// mipCount goes into the header only, while levels decides how many are written, so the two can
// differ. argb must hold width * height pixels. With levels 0 just the header and any palette come
// out.
std::vector<uint8_t> DdsWriter_Write(uint32_t format, uint32_t width, uint32_t height, const uint32_t *argb,
                                     uint32_t mipCount, uint32_t levels)
{
    std::vector<uint8_t> file;
    if (IsDxt(format)) file = DdsWriter_Header(width, height, mipCount, format, 0, 0, 0, 0, 0);
    else if (format == 21) file = DdsWriter_Header(width, height, mipCount, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    else if (format == 22) file = DdsWriter_Header(width, height, mipCount, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    else if (format == 23) file = DdsWriter_Header(width, height, mipCount, 0, 16, 0xF800, 0x7E0, 0x1F, 0);
    else if (format == 24) file = DdsWriter_Header(width, height, mipCount, 0, 16, 0x7C00, 0x3E0, 0x1F, 0);
    else if (format == 25) file = DdsWriter_Header(width, height, mipCount, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000);
    else if (format == 26) file = DdsWriter_Header(width, height, mipCount, 0, 16, 0xF00, 0xF0, 0xF, 0xF000);
    else file = DdsWriter_Header(width, height, mipCount, 0, 8, 0, 0, 0, 0);

    std::vector<uint32_t> palette;
    // Collects distinct colours in order of appearance, at most 256, and pads the table to 1024
    // bytes. Palette entries go out red first, unlike 32-bit pixels, which Append32 writes blue
    // first.
    if (format == 41) {
        for (uint32_t i = 0; i < width * height && palette.size() < 256; ++i) {
            bool found = false;
            for (uint32_t c : palette) found |= c == argb[i];
            if (!found) palette.push_back(argb[i]);
        }
        palette.resize(256, 0);
        for (uint32_t c : palette) {
            file.push_back((uint8_t)(c >> 16));
            file.push_back((uint8_t)(c >> 8));
            file.push_back((uint8_t)c);
            file.push_back((uint8_t)(c >> 24));
        }
    }
    std::vector<uint32_t> level(argb, argb + (size_t)width * height);
    uint32_t w = width, h = height;
    for (uint32_t l = 0; l < levels; ++l) {
        if (IsDxt(format)) {
            std::vector<uint8_t> blocks = DdsWriter_EncodeDxt(format, w, h, level.data());
            file.insert(file.end(), blocks.begin(), blocks.end());
        } else {
            size_t before = file.size();
            for (uint32_t c : level) {
                if (format == 21 || format == 22) Append32(file, c);
                else if (format == 41) {
                    // The search ends at 255, so a colour that found no room in the palette gets
                    // that index.
                    uint32_t k = 0;
                    while (k < 255 && palette[k] != c) ++k;
                    file.push_back((uint8_t)k);
                } else Append16(file, DdsWriter_Pack16(format, c));
            }
            file.resize(before + LevelSizeOf(format, w, h), 0);
        }
        // The next level samples every other pixel of this one.
        uint32_t nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        // Pixels are copied, not averaged, so smaller levels bring no new colours. A side of 1
        // stays 1 with step 1: 4 x 1 becomes 2 x 1 from pixels 0 and 2.
        std::vector<uint32_t> next((size_t)nw * nh);
        for (uint32_t y = 0; y < nh; ++y)
            for (uint32_t x = 0; x < nw; ++x)
                next[(size_t)y * nw + x] = level[(size_t)(y * (h / nh)) * w + x * (w / nw)];
        level.swap(next);
        w = nw;
        h = nh;
    }
    return file;
}

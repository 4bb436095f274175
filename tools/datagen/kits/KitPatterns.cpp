/*
 * Draws the kit pictures and lays out the two archives that hold them, and turns a club record
 * into a kit record. KitGen_Shade picks one of three shades for a pixel, KitGen_Pattern paints a
 * whole part with it and stores the result as a palettised picture, and KitGen_KitArchive puts
 * each picture in a slot computed from part and design. Boots and coloured gloves are flat
 * pictures instead, gathered by KitGen_CommonArchive. Slot positions matter as much as names,
 * since the archives are also read by entry number.
 */
#include "tools/datagen/kits/KitPatterns.h"

#include "tools/common/DdsWriter.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Copies by range, so zero bytes inside a picture survive.
std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// Little-endian. The bytes are joined unsigned, so a set top bit cannot overflow a signed shift,
// and a negative value comes out negative for the caller's range checks.
int32_t Get32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// The shirt body's design at (x, y); sleeves and collar continue it.
int ShirtShade(int design, int x, int y, int size, bool rightHalf)
{
    // Bands scale with the picture. At size 32 stripes are 4 pixels wide, hoops 5 high with a
    // 2-pixel remainder at the bottom, and the sash covers 4 pixels either side of the diagonal.
    const int half = size / 2;
    switch (design) {
    case 1: return (x / (size / 8)) % 2;                           // stripes
    case 2: return (y / (size / 6)) % 2;                           // hoops
    case 3: return rightHalf ? 1 : 0;                              // halves
    case 4: return std::abs(x - y) < size / 6 ? 1 : 0;             // sash
    case 5: return ((x < half) != (y < half)) ? 1 : 0;             // quarters
    default: return 0;                                             // plain
    }
}

// Indexed by part number, so the order must match the cases in KitGen_Shade.
const char *const kPartSuffix[14] = {"GLOVE",  "SOCK_L", "SOCK_R", "SHOR_L", "SHOR_R", "COLLAR", "SHIR_F",
                                     "SHIR_B", "SLEV_L", "SLEV_R", "SLV_LB", "SLV_LT", "SLV_RB", "SLV_RT"};

std::string Name(const char *format, int a)
{
    char text[32];
    snprintf(text, sizeof text, format, a);
    return text;
}

std::vector<uint8_t> Flat(uint32_t argb) { return CharWriter_FlatPicture(8, 8, argb); }

} // namespace

// Returns an index into KITWRITER_SHADES: 0, 1 or 2. Trim is tested before the design, so cuffs,
// hems and the neck band cover whatever pattern lies beneath.
int KitGen_Shade(int part, int design, int x, int y, int size)
{
    const int edge = size / 8; // trim bands
    switch (part) {
    case 0: return y >= size - 2 * edge ? 1 : 0;                 // glove: a cuff
    case 1:
    case 2: return y < 2 * edge ? 1 : (y < 2 * edge + 2 ? 2 : 0); // socks: turned-down top
    case 3:
    case 4: {
        // The side band is mirrored: the left edge for part 3, the right edge for part 4.
        const bool outer = part == 3 ? x < edge : x >= size - edge;
        switch (design) {
        case 2: return outer ? 1 : 0;
        case 3: return outer || y >= size - edge ? 2 : 0;
        case 4: return y >= size - 2 * edge ? 1 : 0;
        // Design 1 gets a plain hem. From 5 up the design number sets the slant of the bands: at
        // size 16, design 5 lights x 0 to 3 and 12 to 15 in row 0, and each row down shifts the
        // pattern by 5.
        default: return design >= 5 ? ((x + y * design) / (2 * edge) % 3 == 0 ? 1 : 0) : (y >= size - edge ? 1 : 0);
        }
    }
    case 5: return y >= size - 3 * edge ? 2 : ShirtShade(design, x, y, size, false); // the neck band in trim
    case 6:
    case 7: return y >= size - edge ? 2 : ShirtShade(design, x, y, size, x >= size / 2);
    case 8:
    case 10:
    case 11: // left sleeve
    case 9:
    case 12:
    case 13: {
        const bool right = part == 9 || part == 12 || part == 13;
        // Parts 11 and 13 get no cuff, so the design runs to their bottom edge.
        const bool cuff = (part == 8 || part == 9 || part == 10 || part == 12) && y >= size - edge;
        return cuff ? 2 : ShirtShade(design, x, y, size, right);
    }
    default: return 0;
    }
}

std::vector<uint8_t> KitGen_Pattern(int part, int design)
{
    // The shirt back is the base of every man's own 256 x 256 lettered back,
    // which is copied from it by averaging: it may not be smaller.
    const int size = part == 7 ? 256 : part >= 5 ? 32 : 16;
    std::vector<uint32_t> px((size_t)size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) px[(size_t)y * size + x] = KITWRITER_SHADES[KitGen_Shade(part, design, x, y, size)];
    // The writer takes palette colours in order of first use: lead with the
    // three shades, then put the first pixels' own indices back.
    const uint32_t keep[3] = {px[0], px[1], px[2]};
    for (int i = 0; i < 3; ++i) px[(size_t)i] = KITWRITER_SHADES[i];
    std::vector<uint8_t> file = DdsWriter_Write(41, (uint32_t)size, (uint32_t)size, px.data(), 2, 2);
    // Pixel indices start after the 128-byte header and a 1024-byte palette, one byte each, so
    // pixel i is at 1152 + i. Without this step the top-left corner would show the three shades in
    // a row.
    for (int i = 0; i < 3; ++i)
        for (uint8_t k = 0; k < 3; ++k)
            if (keep[i] == KITWRITER_SHADES[k]) file[128 + 1024 + (size_t)i] = k;
    return file;
}

std::vector<BigWriterEntry> KitGen_KitArchive()
{
    // The last shirt slot is 13 + 9 * (KITGEN_SHIRT_DESIGNS - 1) + 19, one below this size.
    std::vector<BigWriterEntry> e(9 * (KITGEN_SHIRT_DESIGNS - 1) + 33);
    e[0] = {"GLOVE", Bytes(KitGen_Pattern(0, 1))};
    e[1] = {"SOCK_L", Bytes(KitGen_Pattern(1, 1))};
    e[2] = {"SOCK_R", Bytes(KitGen_Pattern(2, 1))};
    // Shorts go in left and right pairs from slot 3. Design 10 would take slots 21 and 22, just
    // below the fixed slot 23.
    for (int n = 1; n <= KITGEN_SHORTS_DESIGNS; ++n)
        for (int p = 3; p <= 4; ++p) e[(size_t)(p + 2 * n - 2)] = {Name("D%d", n) + kPartSuffix[p], Bytes(KitGen_Pattern(p, n))};
    // A lone left half that reuses the last shorts design's pattern.
    e[23] = {"D11SHOR_L", Bytes(KitGen_Pattern(3, KITGEN_SHORTS_DESIGNS))};
    // Nine shirt parts to a design: design 0 fills slots 24 to 32, design 1 starts at 33.
    for (int n = 0; n < KITGEN_SHIRT_DESIGNS; ++n)
        for (int p = 5; p < 14; ++p) e[(size_t)(p + 9 * n + 19)] = {Name("D%d", n) + kPartSuffix[p], Bytes(KitGen_Pattern(p, n))};
    return e;
}

uint32_t KitGen_BootColour(int colour)
{
    // "B_BLK", "B_JET", "B_BLKRED", "B_BLUE", "B_GREEN", "B_GOLD", "B_RED", "B_SILVER", "B_WHITE", "B_ORANGE"
    static const uint32_t kBoots[11] = {0xff141414u, 0xff0a0a12u, 0xff3a1010u, 0xff1838c0u, 0xff20a040u, 0xffd0a830u,
                                        0xffc81818u, 0xffb8bcc4u, 0xfff0f0f0u, 0xfff07818u, 0xff202020u};
    // Out-of-range colours, negative ones included, fall back to the default at index 10.
    return colour >= 0 && colour <= 10 ? kBoots[colour] : kBoots[10];
}

uint32_t KitGen_GloveColour(int colour)
{
    // "GLOVBLAK", "GLOVBLUE", "GLOVGREN", "GLOVORAN", "GLOVRED", "GLOVWITE", then the default
    static const uint32_t kGloves[7] = {0xff181818u, 0xff2040c8u, 0xff28a838u, 0xfff08020u,
                                        0xffd02020u, 0xfff0f0f0u, 0xffe8e050u};
    return colour >= 0 && colour <= 6 ? kGloves[colour] : kGloves[6];
}

std::vector<BigWriterEntry> KitGen_CommonArchive(const std::string &clubList)
{
    static const char *const boots[10] = {"B_BLK",  "B_JET", "B_BLKRED", "B_BLUE",  "B_GREEN",
                                          "B_GOLD", "B_RED", "B_SILVER", "B_WHITE", "B_ORANGE"};
    static const char *const gloves[6] = {"GLOVBLAK", "GLOVBLUE", "GLOVGREN", "GLOVORAN", "GLOVRED", "GLOVWITE"};
    std::vector<BigWriterEntry> e;
    e.push_back({"CLUBS", clubList});
    e.push_back({"BOOT", Bytes(Flat(KitGen_BootColour(10)))});
    e.push_back({"GLOVE", Bytes(Flat(KitGen_GloveColour(6)))});
    // Names and colours are paired by index, so boots must keep the order of kBoots, and gloves
    // that of kGloves.
    for (int i = 0; i < 10; ++i) e.push_back({boots[i], Bytes(Flat(KitGen_BootColour(i)))});
    for (int i = 0; i < 6; ++i) e.push_back({gloves[i], Bytes(Flat(KitGen_GloveColour(i)))});
    return e;
}

KitWriterRecord KitGen_Record(const uint8_t *club)
{
    KitWriterRecord r;
    r.teamId = (int16_t)(club[0] | club[1] << 8);
    for (int s = 0; s < 2; ++s) {
        // The strips start at bytes 92 and 132. The team id at the head of each is skipped, as the
        // record takes its id from the club's first two bytes.
        const uint8_t *b = club + 92 + 40 * s; // {team id, shirt design, 3 shirt, shorts design, 2 shorts, 2 socks}
        KitWriterStrip &k = r.strips[s];
        k.shirtDesign = Get32(b + 4);
        for (int i = 0; i < 3; ++i) k.shirt[i] = Get32(b + 8 + 4 * i);
        k.shortsDesign = Get32(b + 20);
        for (int i = 0; i < 2; ++i) k.shorts[i] = Get32(b + 24 + 4 * i);
        for (int i = 0; i < 2; ++i) k.socks[i] = Get32(b + 32 + 4 * i);
    }
    return r;
}

/*
 * Produces kit test data: team kit records, pattern and flat-colour pictures, and box bodies whose
 * texture slots name kit parts. Records become fixed-offset integers, pictures become DDS bytes,
 * and both archive kinds place entries by computed index, so the index formulas are the layout.
 * Patterns and colours are computed from part, design or colour numbers, which lets a picture be
 * traced back to its inputs. The body archive starts from the plain character one and replaces the
 * entries that depend on the body mesh.
 */
#include "tools/character/KitWriter.h"

#include "tools/common/DdsWriter.h"
#include "tools/model/FootballerSkeleton.h"

#include <cstdio>

namespace {

std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// Formats may use fewer than three numbers, as printf ignores surplus arguments. Names longer than
// 31 characters are cut.
std::string Name(const char *format, int a, int b = 0, int c = 0)
{
    char text[32];
    snprintf(text, sizeof text, format, a, b, c);
    return text;
}

void Put32(std::vector<uint8_t> &out, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = (uint8_t)((uint32_t)v >> (8 * i));
}

// A record is the team id and two strips of nine 32-bit words, 4 + 2 * 36 = 76 bytes. Strip 1
// starts at byte 40, so its shorts design, word 4, lies at 56.
void PutRecord(std::vector<uint8_t> &out, size_t at, const KitWriterRecord &r)
{
    Put32(out, at, r.teamId);
    for (int s = 0; s < 2; ++s) {
        const KitWriterStrip &k = r.strips[s];
        const size_t b = at + 4 + 36 * (size_t)s;
        const int32_t words[9] = {k.shirtDesign, k.shirt[0],  k.shirt[1], k.shirt[2], k.shortsDesign,
                                  k.shorts[0],   k.shorts[1], k.socks[0], k.socks[1]};
        for (int i = 0; i < 9; ++i) Put32(out, b + 4 * (size_t)i, words[i]);
    }
}

std::vector<uint8_t> Flat(uint32_t argb) { return CharWriter_FlatPicture(8, 8, argb); }

const char *const kPartSuffix[14] = {"GLOVE",  "SOCK_L", "SOCK_R", "SHOR_L", "SHOR_R", "COLLAR", "SHIR_F",
                                     "SHIR_B", "SLEV_L", "SLEV_R", "SLV_LB", "SLV_LT", "SLV_RB", "SLV_RT"};

} // namespace

std::vector<uint8_t> KitWriter_Record(const KitWriterRecord &record)
{
    std::vector<uint8_t> out(76);
    PutRecord(out, 0, record);
    return out;
}

// The size is fixed at 370 records: missing ones stay zero and those past 370 are dropped.
std::vector<uint8_t> KitWriter_Table(const std::vector<KitWriterRecord> &records)
{
    std::vector<uint8_t> out(370 * 76);
    for (size_t i = 0; i < records.size() && i < 370; ++i) PutRecord(out, 76 * i, records[i]);
    return out;
}

// Each channel wraps at 256 on its own: design 0 gives red 20, green 200, blue 90, and design 1
// gives 73, 41, 121.
uint32_t KitWriter_DesignMarker(int design)
{
    return 0xff000000u | (uint32_t)((design * 53 + 20) & 0xff) << 16 | (uint32_t)((design * 97 + 200) & 0xff) << 8 |
           (uint32_t)((design * 31 + 90) & 0xff);
}

std::vector<uint8_t> KitWriter_Pattern(int part, int design, uint32_t size)
{
    std::vector<uint32_t> px((size_t)size * size);
    const uint32_t marker = KitWriter_DesignMarker(design);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            // The shades come first so they take palette entries 0..2.
            uint32_t c;
            if (y == 0 && x < 3) c = KITWRITER_SHADES[x];
            else {
                // Stripes 4 pixels wide, shifted by part and slanted by design. For part 0 on row
                // 0, x = 12 gives band 3, the marker; design 1 moves the stripes 2 pixels per row.
                const uint32_t band = ((x + (uint32_t)(design + 1) * y + (uint32_t)part) / 4) % 4;
                c = band < 3 ? KITWRITER_SHADES[band] : marker;
            }
            px[(size_t)y * size + x] = c;
        }
    return DdsWriter_Write(41, size, size, px.data(), 2, 2);
}

std::vector<BigWriterEntry> KitWriter_KitArchive(int shirtDesigns, int shortsDesigns, int bigShirt)
{
    // One past the last shirt index, 13 + 9 * (shirtDesigns - 1) + 19. The last shorts index is 2
    // * shortsDesigns + 2, and the larger need sets the size.
    const int count = 9 * (shirtDesigns - 1) + 33;
    std::vector<BigWriterEntry> e((size_t)(count > 2 * shortsDesigns + 3 ? count : 2 * shortsDesigns + 3));
    // Grey filler goes in first, so an index no part claims still holds a picture.
    for (size_t i = 0; i < e.size(); ++i) e[i] = {Name("UNUSED%d", (int)i), Bytes(Flat(0xff808080u))};
    e[0] = {"GLOVE", Bytes(KitWriter_Pattern(0, 1))};
    for (int p = 1; p <= 2; ++p) e[(size_t)p] = {Name("SOCK%d", p), Bytes(KitWriter_Pattern(p, 1))};
    // Shorts designs count from 1 and shirts from 0. Shorts 1 to 10 fill entries 3 to 22, below
    // the first shirt entry at 24.
    for (int n = 1; n <= shortsDesigns; ++n)
        for (int p = 3; p <= 4; ++p) e[(size_t)(p + 2 * n - 2)] = {Name("D%d", n) + kPartSuffix[p], Bytes(KitWriter_Pattern(p, n))};
    for (int n = 0; n < shirtDesigns; ++n)
        for (int p = 5; p < 14; ++p)
            e[(size_t)(p + 9 * n + 19)] = {Name("D%d", n) + kPartSuffix[p],
                                           Bytes(KitWriter_Pattern(p, n, n == bigShirt ? 32 : 16))};
    return e;
}

// The colour must stay within its byte: boots allow 0 to 12, gloves 0 to 7.
uint32_t KitWriter_BootColour(int colour) { return 0xff101000u | (uint32_t)(colour * 20 + 10); }
uint32_t KitWriter_GloveColour(int colour) { return 0xff001010u | (uint32_t)(colour * 30 + 20) << 16; }

std::vector<BigWriterEntry> KitWriter_CommonArchive(const std::string &clubList)
{
    static const char *const boots[10] = {"B_BLK",  "B_JET", "B_BLKRED", "B_BLUE",  "B_GREEN",
                                          "B_GOLD", "B_RED", "B_SILVER", "B_WHITE", "B_ORANGE"};
    static const char *const gloves[6] = {"GLOVBLAK", "GLOVBLUE", "GLOVGREN", "GLOVORAN", "GLOVRED", "GLOVWITE"};
    std::vector<BigWriterEntry> e;
    e.push_back({"CLUBS", clubList});
    // Colours 10 and 6 lie one past the named boots and gloves below, so the generic pictures
    // differ from all of those.
    e.push_back({"BOOT", Bytes(Flat(KitWriter_BootColour(10)))});
    e.push_back({"GLOVE", Bytes(Flat(KitWriter_GloveColour(6)))});
    for (int i = 0; i < 10; ++i) e.push_back({boots[i], Bytes(Flat(KitWriter_BootColour(i)))});
    for (int i = 0; i < 6; ++i) e.push_back({gloves[i], Bytes(Flat(KitWriter_GloveColour(i)))});
    return e;
}

// Types 0 to 2 are keepers, with gloves and a torso and shorts 1.15 times as wide; types 0 and 4
// have long sleeves. Each level takes 5% off most cross-sections but leaves limb lengths alone.
CharSkinnedMesh KitWriter_KitBody(int bodyType, int level)
{
    const int keeper = bodyType <= 2;
    const int longSleeves = bodyType == 0 || bodyType == 4;
    const float wide = keeper ? 1.15f : 1.0f;
    const float detail = 1.0f - 0.05f * (float)level;
    CharBoxMesh m;
    // Overwrites out with the bone's bind position, then shifts it vertically. p is shared, so
    // each call must come before the boxes that use it.
    auto at = [](int bone, float dy, float out[3]) {
        FootballerSkeleton_BindPosition(bone, out);
        out[1] += dy;
    };
    float p[3];
    at(3, 0, p);
    const float depth = 22 * detail;
    // Two half-depth boxes meet at p[2]; at level 0 they span 11 cm either side. They are placed
    // from bone 3 but bound to bone 2.
    m.boxes.push_back({2, p[0], p[1], p[2] + depth / 4, 40 * wide * detail, 55, depth / 2, "__SHIR_F"});
    m.boxes.push_back({2, p[0], p[1], p[2] - depth / 4, 40 * wide * detail, 55, depth / 2, "__SHIR_B"});
    m.boxes.push_back({2, p[0], p[1] + 30, p[2], 16, 5, 14, "__COLLAR"});
    for (int side = 0; side < 2; ++side) {
        // The right limb's bones are numbered 14 above the left's, so upper arm 13 pairs with 27.
        const int o = side * 14;
        const char lr = side ? 'R' : 'L';
        at(13 + o, -13, p);
        m.boxes.push_back({13 + o, p[0], p[1], p[2], 10 * detail, 28, 10 * detail,
                           longSleeves ? std::string("__SLV_") + lr + "T" : std::string("__SLEV_") + lr});
        // Long sleeves cover the forearm with their own slot; otherwise it shows arm skin.
        at(14 + o, -12, p);
        m.boxes.push_back({14 + o, p[0], p[1], p[2], 9 * detail, 25, 9 * detail,
                           longSleeves ? std::string("__SLV_") + lr + "B" : std::string("arm_skin")});
        at(14 + o, -28, p);
        m.boxes.push_back({14 + o, p[0], p[1], p[2], 8, 8, 8, keeper ? "HGGLOVE" : "arm_skin"});
        at(8 + o, -22, p);
        m.boxes.push_back({8 + o, p[0], p[1], p[2], 15 * wide * detail, 44, 15 * detail, std::string("__SHOR_") + lr});
        at(9 + o, -21, p);
        m.boxes.push_back({9 + o, p[0], p[1], p[2], 12 * detail, 42, 12 * detail, std::string("__SOCK_") + lr});
        at(10 + o, -4, p);
        m.boxes.push_back({10 + o, p[0], p[1], p[2] - 6, 11, 8, 26, "BOOT"});
    }
    return CharWriter_BuildMesh(m);
}

std::vector<BigWriterEntry> KitWriter_BodyArchive()
{
    std::vector<BigWriterEntry> e = CharWriter_BodyArchive();
    for (int level = 0; level < 3; ++level)
        for (int type = 0; type < 6; ++type) {
            const int i = 6 * level + type;
            // Model, vertices, shape, remap and morphs must come from this same mesh, or their
            // point indices would disagree.
            const CharSkinnedMesh body = KitWriter_KitBody(type, level);
            const CharModelParts parts = CharWriter_ModelParts(body.model);
            e[(size_t)i] = {Name("BODY_L%dT%d", level, type), Bytes(parts.model)};
            e[(size_t)(18 + i)] = {Name("BODYV_L%dT%d", level, type), Bytes(parts.vertices)};
            e[(size_t)(36 + i)] = {Name("SHAPE_L%dT%d", level, type), Bytes(CharWriter_PointShape(body.shape))};
            e[(size_t)(54 + i)] = {Name("REMAP_L%dT%d", level, type), Bytes(CharWriter_RemapList(body.remap))};
            // Nine morphs per body: level 1, type 2 fills 144 to 152. The last index written is
            // 233, so later entries stay as they came.
            for (int k = 0; k < 9; ++k)
                e[(size_t)(72 + 54 * level + 9 * type + k)] = {
                    Name("MRPH_L%dT%dK%d", level, type, k),
                    Bytes(CharWriter_PointShape(CharWriter_BodyMorph(body, k)))};
        }
    return e;
}

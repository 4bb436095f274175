/*
 * Builds the archive in memory as a list of named entries whose index fixes their role. Each
 * level's box mesh supplies the model, vertex and map entries, and is built again for every set's
 * shape, which moves the same points by a lift. Names and colours are computed from set, level and
 * index alone, so a caller can use the same functions to know what an entry must hold. Nothing is
 * kept between calls.
 */
#include "tools/character/NonPlayerWriter.h"

#include "tools/model/FootballerSkeleton.h"

#include <cstdio>

namespace {

// Entry data is a std::string; building it from a range keeps zero bytes.
std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

std::string Name(const char *format, int a)
{
    char text[32];
    snprintf(text, sizeof text, format, a);
    return text;
}

} // namespace

CharSkinnedMesh NonPlayerWriter_Mesh(int level)
{
    // Higher levels get thinner boxes, at 1.0, 0.95 and 0.9 of the full size; heights and the boot
    // boxes do not shrink.
    const float detail = 1.0f - 0.05f * (float)level;
    CharBoxMesh m;
    auto at = [](int bone, float dy, float out[3]) {
        FootballerSkeleton_BindPosition(bone, out);
        out[1] += dy;
    };
    float p[3];
    at(3, 0, p);
    m.boxes.push_back({2, p[0], p[1], p[2], 42 * detail, 56, 24 * detail, "5a"});
    for (int side = 0; side < 2; ++side) {
        // The other side's joints are numbered 14 higher: 13 becomes 27, 10 becomes 24.
        const int o = side * 14;
        at(13 + o, -13, p);
        m.boxes.push_back({13 + o, p[0], p[1], p[2], 11 * detail, 28, 11 * detail, "5c"});
        at(14 + o, -12, p);
        m.boxes.push_back({14 + o, p[0], p[1], p[2], 9 * detail, 25, 9 * detail, "arm_skin"});
        at(8 + o, -22, p);
        m.boxes.push_back({8 + o, p[0], p[1], p[2], 16 * detail, 44, 16 * detail, "5b"});
        at(9 + o, -21, p);
        m.boxes.push_back({9 + o, p[0], p[1], p[2], 12 * detail, 42, 12 * detail, "5b"});
        at(10 + o, -4, p);
        m.boxes.push_back({10 + o, p[0], p[1], p[2] - 6, 11, 8, 26, "5d"});
    }
    return CharWriter_BuildMesh(m);
}

// Sets are 2 apart and levels add at most 1, so all 24 lifts differ: set 0 gives 2, 2.5 and 3, set
// 1 starts at 4.
float NonPlayerWriter_Lift(int set, int level) { return 2.0f * (float)(set + 1) + 0.5f * (float)level; }

std::vector<CharPoint> NonPlayerWriter_Shape(int set, int level)
{
    std::vector<CharPoint> points = NonPlayerWriter_Mesh(level).shape;
    for (CharPoint &p : points) p.y += NonPlayerWriter_Lift(set, level);
    return points;
}

std::string NonPlayerWriter_SetTextureName(int set, int j)
{
    static const char *const kPrefixes[4] = {"5a", "5b", "5c", "5d"};
    return std::string(kPrefixes[j & 3]) + Name("_set%d", set);
}

uint32_t NonPlayerWriter_SetColour(int set, int j)
{
    // With set up to 7 and j up to 3 the products reach 210 and 180, so neither spills into the
    // next channel.
    return 0xFF000040u | ((uint32_t)(set * 30) << 16) | ((uint32_t)(j * 60) << 8);
}

std::string NonPlayerWriter_DressName(int i, bool black)
{
    static const char *const kNames[9] = {"shirt_", "shorts_", "boots_", "socks_", "badge_",
                                          "flag_",  "cap_",    "belt_",  "SHIRT_"};
    return std::string(kNames[i % 9]) + (black ? "k" : "d") + std::to_string(i % 9);
}

uint32_t NonPlayerWriter_DressColour(int i, bool black)
{
    return 0xFF000000u | ((black ? 0x101010u : 0xC0C000u) + (uint32_t)(i * 8));
}

std::vector<BigWriterEntry> NonPlayerWriter_Archive()
{
    std::vector<BigWriterEntry> e(83);
    for (int level = 0; level < 3; ++level) {
        const CharSkinnedMesh mesh = NonPlayerWriter_Mesh(level);
        const CharModelParts parts = CharWriter_ModelParts(mesh.model);
        e[level] = {Name("NPC_L%d", level), Bytes(parts.model)};
        e[3 + level] = {Name("NPCV_L%d", level), Bytes(parts.vertices)};
        e[6 + level] = {Name("NPCMAP_L%d", level), Bytes(CharWriter_RemapList(mesh.remap))};
        // Entries 9..32, one level after another: set 3 of level 2 lands at 9 + 3 + 16 = 28.
        for (int set = 0; set < 8; ++set)
            e[9 + set + 8 * level] = {Name("NPCSHP_S%d", set) + Name("L%d", level),
                                      Bytes(CharWriter_PointShape(NonPlayerWriter_Shape(set, level)))};
    }
    for (int set = 0; set < 8; ++set)
        for (int j = 0; j < 4; ++j)
            e[33 + 4 * set + j] = {NonPlayerWriter_SetTextureName(set, j),
                                   Bytes(CharWriter_FlatPicture(8, 8, NonPlayerWriter_SetColour(set, j)))};
    for (int black = 0; black < 2; ++black)
        for (int i = 0; i < 9; ++i)
            e[65 + 9 * black + i] = {NonPlayerWriter_DressName(i, black != 0),
                                     Bytes(CharWriter_FlatPicture(8, 8, NonPlayerWriter_DressColour(i, black != 0)))};
    return e;
}

/*
 * Generates the models, textures and attachment tables of the animated objects and places them at
 * fixed archive indices. Lists of boxes are merged into one mesh and written as a node model that
 * refers to its texture by name. Model and texture entries get that name from the same function,
 * which is what ties model i to texture 12 + i. The tables are independent of both and come from
 * the caller's windows.
 */
#include "tools/character/AnimObjWriter.h"

#include "tools/character/CharacterWriter.h"
#include "tools/model/ModelWriter.h"

#include <cstdio>
#include <cstring>

namespace {

std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void Put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}

void PutF32(std::vector<uint8_t> &out, float f)
{
    uint32_t v;
    memcpy(&v, &f, 4);
    Put32(out, v);
}

struct Box {
    float cx, cy, cz, sx, sy, sz;
};

// Boxes joined into one mesh.
ModelMesh Boxes(const std::vector<Box> &boxes, uint32_t colour)
{
    ModelMesh out;
    out.texture = 0;
    for (const Box &b : boxes) {
        ModelMesh m = ModelWriter_Box(b.sx, b.sy, b.sz, 0, colour);
        // Strip indices of a box count from its own first vertex. Adding the number of vertices
        // already merged keeps them pointing at the right ones, so this must be read before the
        // box's vertices are appended.
        const uint32_t base = (uint32_t)out.vertices.size();
        for (ModelVertex v : m.vertices) {
            v.x += b.cx, v.y += b.cy, v.z += b.cz;
            out.vertices.push_back(v);
        }
        // The strip is taken by value because its indices are shifted in place.
        for (std::vector<uint32_t> strip : m.strips) {
            for (uint32_t &i : strip) i += base;
            out.strips.push_back(strip);
        }
    }
    return out;
}

// The props, each held at its bone's origin (cm).
const std::vector<Box> kProps[7] = {
    {{0, -6, 0, 4, 12, 4}},                          // 0: a short bottle
    {{0, -5, 0, 18, 10, 2}},                         // 1: a card
    {{0, -12, 0, 2, 30, 2}, {8, 0, 0, 16, 10, 1}},   // 2: a small flag
    {{0, -4, 0, 22, 8, 14}},                         // 3: a box
    {{0, -10, 0, 3, 20, 3}},                         // 4: a baton
    {{0, -3, 0, 10, 6, 10}},                         // 5: a ball-sized block
    {{0, -8, 0, 12, 16, 3}},                         // 6: a towel
};

// The cup: base, stem, bowl and two handles.
const std::vector<Box> kCup = {
    {0, 0, 0, 12, 3, 12}, {0, 8, 0, 3, 13, 3}, {0, 22, 0, 16, 16, 16}, {-10, 22, 0, 4, 10, 2}, {10, 22, 0, 4, 10, 2},
};

// Indexed by texture entry minus 12, so the seventh colour belongs to entry 18.
constexpr uint32_t kPropColours[7] = {0xFF2060C0u, 0xFFE0E020u, 0xFFC02020u, 0xFF806040u,
                                      0xFFE0E0E0u, 0xFF20A040u, 0xFFC0C0FFu};
// Gold, silver, bronze, a red and a blue cup.
constexpr uint32_t kCupColours[5] = {0xFFD4AF37u, 0xFFC0C0C8u, 0xFFB06830u, 0xFFC03030u, 0xFF3050C0u};

// The second number is an archive index, so the matching element of the tables given to the
// archive function is that number minus 24. Entries 38, 39, 40, 43, 45 and 48 have no slot here.
const std::vector<AnimObjSlotTable> kSlotTables = {
    {654, 29}, {657, 36}, {658, 41}, {666, 42}, {667, 30}, {668, 31}, {670, 32},
    {672, 33}, {674, 37}, {677, 34}, {683, 35}, {685, 44}, {686, 46}, {690, 24},
    {691, 25}, {692, 26}, {693, 27}, {694, 28}, {695, 47}, {701, 49}, {704, 50},
};

} // namespace

// The closing entry is a full 16 bytes, type -1 and three zero words. The size is therefore 4 + 16
// * (windows + 1): 20 bytes for an empty table, 52 for two windows.
std::vector<uint8_t> AnimObjWriter_Table(const std::vector<AnimObjWindow> &windows, uint32_t skipped)
{
    std::vector<uint8_t> out;
    Put32(out, skipped);
    for (const AnimObjWindow &w : windows) {
        Put32(out, (uint32_t)w.type);
        Put32(out, (uint32_t)w.bone);
        PutF32(out, w.start);
        PutF32(out, w.end);
    }
    Put32(out, 0xFFFFFFFFu);
    for (int i = 0; i < 3; ++i) Put32(out, 0);
    return out;
}

std::string AnimObjWriter_TextureName(int entry)
{
    // Has to be tested first, as 18 would otherwise become "ao_prop6". Entry 13 gives "ao_prop1"
    // and entry 20 "ao_cup1".
    if (entry == 18) return "tr_refl";
    char name[32];
    if (entry >= 19) snprintf(name, sizeof name, "ao_cup%d", entry - 19);
    else snprintf(name, sizeof name, "ao_prop%d", entry - 12);
    return name;
}

uint32_t AnimObjWriter_TextureColour(int entry)
{
    if (entry >= 19 && entry <= 23) return kCupColours[entry - 19];
    if (entry >= 12 && entry <= 18) return kPropColours[entry - 12];
    // Entries outside 12 to 23 fall back to opaque white.
    return 0xFFFFFFFFu;
}

std::vector<uint8_t> AnimObjWriter_Model(int entry)
{
    // Entries 7 to 11 share one cup shape. The vertices are white, so the cups differ only in the
    // texture they name.
    const bool cup = entry >= 7;
    BlobNodeModel model;
    model.meshes = {Boxes(cup ? kCup : kProps[entry % 7], 0xFFFFFFFFu)};
    model.textureNames = {AnimObjWriter_TextureName(entry + 12)};
    BlobNode node;
    node.instances = {{0, 1, 0}};
    model.nodes = {node};
    BlobWriter blob;
    ModelWriter_BlobNodeModel(blob, model);
    return blob.Finish();
}

const std::vector<AnimObjSlotTable> &AnimObjWriter_SlotTables() { return kSlotTables; }

std::vector<BigWriterEntry> AnimObjWriter_Archive(const std::vector<std::vector<AnimObjWindow>> &tables)
{
    std::vector<BigWriterEntry> e(ANIMOBJWRITER_ENTRIES);
    char name[32];
    for (int i = 0; i < 12; ++i) {
        snprintf(name, sizeof name, "AO_MDL%02d", i);
        e[(size_t)i] = {name, Bytes(AnimObjWriter_Model(i))};
        // Model i and its texture sit twelve entries apart, the same distance the model function
        // uses for the name.
        const int t = 12 + i;
        e[(size_t)t] = {AnimObjWriter_TextureName(t), Bytes(CharWriter_FlatPicture(8, 8, AnimObjWriter_TextureColour(t)))};
    }
    for (int i = 0; i < ANIMOBJWRITER_TABLES; ++i) {
        snprintf(name, sizeof name, "AO_TAB%02d", 24 + i);
        const std::vector<AnimObjWindow> none;
        // Tables beyond the 27th are ignored, and a missing one is written as an empty table so
        // that its index stays filled.
        e[(size_t)(24 + i)] = {name, Bytes(AnimObjWriter_Table((size_t)i < tables.size() ? tables[(size_t)i] : none))};
    }
    return e;
}

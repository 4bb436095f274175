/*
 * Generates simple footballers from boxes and a sphere and packs them into body, head, face skin
 * and hair archives. Box lists become a skinned mesh together with a list of distinct points and a
 * remap from each vertex to its point; morphs then move points by their index. A mesh is split
 * into a model blob and a separate vertex block before it is stored. The archive functions address
 * entries by fixed index, so the counts in their index sums must stay in step with the array
 * sizes.
 */
#include "tools/character/CharacterWriter.h"

#include "tools/common/DdsWriter.h"
#include "tools/model/FootballerSkeleton.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <cmath>

namespace {

// Writes the low byte first whatever the host's byte order.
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

std::string Bytes(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// The text is cut at 31 characters. Formats may use fewer than three numbers; the spare arguments
// are ignored.
std::string Name(const char *format, int a, int b = 0, int c = 0)
{
    char text[32];
    snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

// Serves both full shapes and morphs. The second word is the size of the whole block: three points
// give 64 bytes, or 80 with the long form.
std::vector<uint8_t> CharWriter_PointShape(const std::vector<CharPoint> &points, bool longHeader)
{
    std::vector<uint8_t> out;
    const uint32_t n = (uint32_t)points.size();
    Put32(out, n);
    Put32(out, (longHeader ? 32 : 16) + 16 * n);
    Put32(out, 0);
    Put32(out, 0);
    for (const CharPoint &p : points) {
        PutF32(out, p.x);
        PutF32(out, p.y);
        PutF32(out, p.z);
        Put32(out, p.word);
    }
    // The additional 16 bytes are zeros placed after the points, matching the 32 counted in the
    // size above.
    if (longHeader) out.resize(out.size() + 16, 0);
    return out;
}

// The list carries no count and ends at 0xFFFFFFFF, so -1 cannot be used as a remap value. An
// empty list is just the four terminator bytes.
std::vector<uint8_t> CharWriter_RemapList(const std::vector<int32_t> &remap)
{
    std::vector<uint8_t> out;
    for (int32_t i : remap) Put32(out, (uint32_t)i);
    Put32(out, 0xFFFFFFFFu);
    return out;
}

// Only a pointer to the pixels is passed on, so the vector must hold at least width * height of
// them, row by row.
std::vector<uint8_t> CharWriter_Picture(uint32_t width, uint32_t height, const std::vector<uint32_t> &argb)
{
    return DdsWriter_Write(41, width, height, argb.data(), 1, 1);
}

std::vector<uint8_t> CharWriter_FlatPicture(uint32_t width, uint32_t height, uint32_t argb)
{
    // The product is formed in size_t so that it does not wrap at 32 bits where size_t is wider.
    return CharWriter_Picture(width, height, std::vector<uint32_t>((size_t)width * height, argb));
}

CharModelParts CharWriter_ModelParts(const BlobSkinnedModel &model)
{
    CharModelParts out;
    BlobWriter w;
    // Fills the separate vertex block while writing the model; the blob is finished only after
    // that.
    ModelWriter_BlobSkinnedModel(w, model, &out.vertices);
    out.model = w.Finish();
    return out;
}

// Works on its own copy and changes positions and normals only; bones, weights and strips stay as
// they were. Shape points that belong to the same mesh need the matching turn from the point
// function, or they no longer coincide with the vertices.
BlobSkinnedModel CharWriter_TurnToModel(BlobSkinnedModel model)
{
    for (BlobSkin &skin : model.skins)
        for (BlobSkinVertex &v : skin.vertices) {
            // Copied out first, so the conversion reads the old values while the vertex is
            // overwritten.
            const float p[3] = {v.x, v.y, v.z}, n[3] = {v.nx, v.ny, v.nz};
            float tp[3], tn[3];
            FootballerSkeleton_ToModel(p, tp);
            FootballerSkeleton_ToModel(n, tn);
            v.x = tp[0], v.y = tp[1], v.z = tp[2];
            v.nx = tn[0], v.ny = tn[1], v.nz = tn[2];
        }
    return model;
}

// Each point keeps its word and its place in the list, so remaps and morphs that refer to it by
// index stay valid.
std::vector<CharPoint> CharWriter_TurnPoints(std::vector<CharPoint> points)
{
    for (CharPoint &c : points) {
        const float p[3] = {c.x, c.y, c.z};
        float t[3];
        FootballerSkeleton_ToModel(p, t);
        c.x = t[0], c.y = t[1], c.z = t[2];
    }
    return points;
}

// Bones are added in skeleton order, so a position in this list equals the bone number used for
// parents and skin palettes.
std::vector<SkinBoneSource> CharWriter_SkeletonBones()
{
    std::vector<SkinBoneSource> bones;
    for (int b = 0; b < FOOTBALLER_BONES; ++b) {
        SkinBoneSource s;
        s.parent = kFootballerBones[b].parent;
        s.name = kFootballerBoneNames[b];
        // The pelvis and the bones below it rest turned: their bind and
        // their offsets carry the turn, so the skin rests where it is built.
        FootballerSkeleton_InverseBind(b, s.inverseBind);
        FootballerSkeleton_LocalOffset(b, s.offset);
        bones.push_back(s);
    }
    return bones;
}

// Makes one slot with a single batch for each distinct slot name. Each strip index gets a vertex
// of its own, so vertices are not shared even inside a box; the shape list holds each position
// once, and the remap has one entry per vertex leading back to it.
CharSkinnedMesh CharWriter_BuildMesh(const CharBoxMesh &boxes)
{
    CharSkinnedMesh out;
    out.model.bones = CharWriter_SkeletonBones();
    BlobSkin skin;
    // A searched vector keeps the slots in order of first use, where a set would sort them by
    // name.
    std::vector<std::string> slotNames;
    for (const CharBoxMesh::Box &b : boxes.boxes)
        if (std::find(slotNames.begin(), slotNames.end(), b.slot) == slotNames.end()) slotNames.push_back(b.slot);
    // Positions match only when all three floats compare equal. Corners that differ by a rounding
    // error become separate points.
    std::map<std::tuple<float, float, float>, int32_t> points;
    for (const std::string &name : slotNames) {
        BlobSkinSlot slot;
        slot.name = name;
        BlobSkinBatch batch;
        for (const CharBoxMesh::Box &b : boxes.boxes) {
            if (b.slot != name) continue;
            // Vertices refer to bones through the batch's palette, which lists each bone once in
            // order of first use. For the box body, the "arm_skin" palette becomes 13, 14, 27, 28.
            auto found = std::find(batch.palette.begin(), batch.palette.end(), (uint32_t)b.bone);
            if (found == batch.palette.end()) {
                batch.palette.push_back((uint32_t)b.bone);
                // The iterator is taken again because push_back may have moved the storage.
                found = batch.palette.end() - 1;
            }
            const int32_t paletteSlot = (int32_t)(found - batch.palette.begin());
            const ModelMesh box = ModelWriter_Box(b.sx, b.sy, b.sz, 0);
            for (const auto &strip : box.strips) {
                // The lowest vertex starts at the largest value so that the first index replaces
                // it. The third field is where the strip begins in the skin's shared index list.
                BlobSkinStrip st{0xFFFFFFFFu, 0, (uint32_t)skin.indices.size(), 0};
                for (uint32_t ordinal : strip) {
                    const ModelVertex &src = box.vertices[ordinal];
                    // The whole weight goes to one bone, and -1 marks the two unused influences.
                    BlobSkinVertex v{src.x + b.cx, src.y + b.cy, src.z + b.cz, src.nx, src.ny, src.nz, {1, 0, 0},
                                     {paletteSlot, -1, -1}, 0xFFFFFFFFu, src.u, src.v};
                    const uint32_t index = (uint32_t)skin.vertices.size();
                    skin.vertices.push_back(v);
                    // Indices are 16 bits wide, so a skin can address at most 65536 vertices.
                    skin.indices.push_back((uint16_t)index);
                    const auto key = std::make_tuple(v.x, v.y, v.z);
                    auto p = points.find(key);
                    if (p == points.end()) {
                        // The index is read before the point is appended, so it is the position
                        // the new point is about to take. The point's word holds that same number.
                        p = points.emplace(key, (int32_t)out.shape.size()).first;
                        out.shape.push_back(CharPoint{v.x, v.y, v.z, (uint32_t)out.shape.size()});
                    }
                    out.remap.push_back(p->second);
                    st.minVertex = std::min(st.minVertex, index);
                    st.maxVertex = std::max(st.maxVertex, index);
                    ++st.indexCount;
                }
                batch.strips.push_back(st);
            }
        }
        slot.batches.push_back(batch);
        skin.slots.push_back(slot);
    }
    out.model.skins.push_back(skin);
    return out;
}

// Body types 0 to 2 are 15 percent wider in the shirt and the upper leg boxes. Each level takes 5
// percent off most widths and depths while heights stay: the shirt of type 0 at level 1 is 40 *
// 1.15 * 0.95 = 43.7 wide.
CharSkinnedMesh CharWriter_BoxBody(int bodyType, int level)
{
    const float wide = bodyType <= 2 ? 1.15f : 1.0f;
    const float detail = 1.0f - 0.05f * (float)level;
    CharBoxMesh m;
    // Starts from the bone's rest position and shifts it vertically. The limb boxes pass a
    // negative shift of about half their height, 13 for a box 28 high, so that they hang from the
    // joint.
    auto at = [](int bone, float dy, float out[3]) {
        FootballerSkeleton_BindPosition(bone, out);
        out[1] += dy;
    };
    float p[3];
    at(3, 0, p);
    // Placed at the rest position of bone 3 but moved by bone 2.
    m.boxes.push_back({2, p[0], p[1], p[2], 40 * wide * detail, 55, 22 * detail, "shirt"});
    for (int side = 0; side < 2; ++side) {
        // The second side's bones are numbered 14 higher, so 13 becomes 27 and 8 becomes 22. Both
        // sides use the same slot names and so end up in the same batches.
        const int o = side * 14;
        at(13 + o, -13, p);
        m.boxes.push_back({13 + o, p[0], p[1], p[2], 10 * detail, 28, 10 * detail, "arm_skin"});
        at(14 + o, -12, p);
        m.boxes.push_back({14 + o, p[0], p[1], p[2], 9 * detail, 25, 9 * detail, "arm_skin"});
        at(8 + o, -22, p);
        m.boxes.push_back({8 + o, p[0], p[1], p[2], 15 * wide * detail, 44, 15 * detail, "uppr_leg_skin"});
        at(9 + o, -21, p);
        m.boxes.push_back({9 + o, p[0], p[1], p[2], 12 * detail, 42, 12 * detail, "lowr_leg_skin"});
        at(10 + o, -4, p);
        // Shifted 6 along z from the bone, and the same size at each level and body type.
        m.boxes.push_back({10 + o, p[0], p[1], p[2] - 6, 11, 8, 26, "boots"});
    }
    return CharWriter_BuildMesh(m);
}

// Morph k moves every ninth point starting at k, so morphs 0 to 8 touch separate points and
// together cover the shape. The shift is k + 1 along x, away from the middle: k = 2 moves points
// 2, 11, 20 and so on by 3.
std::vector<CharPoint> CharWriter_BodyMorph(const CharSkinnedMesh &body, int k)
{
    std::vector<CharPoint> out;
    for (size_t i = (size_t)k; i < body.shape.size(); i += 9) {
        const float dx = body.shape[i].x < 0 ? -(float)(k + 1) : (float)(k + 1);
        out.push_back(CharPoint{dx, 0, 0, (uint32_t)i});
    }
    return out;
}

// Three shades in a row share a tone, and each step darkens the channels by 20, stopping at 0.
// Skin 4 is tone 1 at shade 1: 0x6A4530 becomes 0xFF56311C. The number must not be negative, as it
// selects the table element.
uint32_t CharWriter_SkinColour(int skin)
{
    static const uint32_t tones[5] = {0xD8B890, 0x6A4530, 0xC89A70, 0xB07850, 0xF0C8A8};
    const uint32_t c = tones[(skin / 3) % 5];
    const int shade = skin % 3;
    uint32_t out = 0xFF000000u;
    for (int ch = 0; ch < 3; ++ch) {
        const int v = (int)((c >> (8 * ch)) & 0xFF) - 20 * shade;
        out |= (uint32_t)(v < 0 ? 0 : v) << (8 * ch);
    }
    return out;
}

// Four blocks of 18 entries, one entry per level and type, come first. Nine morphs for each follow
// from 72, skin pictures from 234, then the shared picture at 279, shadow models at 280, their
// vertices at 282 and the blob at 284. The last morph, level 2, type 5, k 8, lands at 72 + 108 +
// 45 + 8 = 233.
std::vector<BigWriterEntry> CharWriter_BodyArchive()
{
    std::vector<BigWriterEntry> e(285);
    for (int level = 0; level < 3; ++level)
        for (int type = 0; type < 6; ++type) {
            const int i = 6 * level + type;
            const CharSkinnedMesh body = CharWriter_BoxBody(type, level);
            const CharModelParts parts = CharWriter_ModelParts(body.model);
            e[i] = {Name("BODY_L%dT%d", level, type), Bytes(parts.model)};
            e[18 + i] = {Name("BODYV_L%dT%d", level, type), Bytes(parts.vertices)};
            e[36 + i] = {Name("SHAPE_L%dT%d", level, type), Bytes(CharWriter_PointShape(body.shape))};
            e[54 + i] = {Name("REMAP_L%dT%d", level, type), Bytes(CharWriter_RemapList(body.remap))};
            for (int k = 0; k < 9; ++k)
                e[72 + 54 * level + 9 * type + k] = {Name("MRPH_L%dT%dK%d", level, type, k),
                                                     Bytes(CharWriter_PointShape(CharWriter_BodyMorph(body, k)))};
        }
    // Must stay in the order of the tones in the colour function, since both are selected by s /
    // 3.
    static const char *const tones[5] = {"AS", "BL", "EA", "ME", "WH"};
    static const char *const parts[3] = {"ARM", "UPL", "LOL"};
    for (int s = 0; s < 15; ++s)
        for (int p = 0; p < 3; ++p)
            e[234 + 3 * s + p] = {std::string(tones[s / 3]) + "_" + parts[p] + "_" + std::to_string(s % 3 + 1),
                                  Bytes(CharWriter_FlatPicture(8, 8, CharWriter_SkinColour(s)))};
    e[279] = {"BODY_SHARED", Bytes(CharWriter_FlatPicture(8, 8, 0xFF808080u))};
    // The shadow bodies: the outfield body in one untextured slot.
    for (int b = 0; b < 2; ++b) {
        CharSkinnedMesh body = CharWriter_BoxBody(3, 2);
        // Only the names change; the slots and their batches remain separate.
        for (BlobSkinSlot &slot : body.model.skins[0].slots) slot.name = "shadow";
        const CharModelParts shadow = CharWriter_ModelParts(body.model);
        e[280 + b] = {Name("SHADOW%d", b), Bytes(shadow.model)};
        e[282 + b] = {Name("SHADOWV%d", b), Bytes(shadow.vertices)};
    }
    BlobWriter blob;
    BlobNodeModel blobModel;
    blobModel.meshes = {ModelWriter_Pitch(60, 60, 0, 0xFF000000u)};
    BlobNode node;
    node.instances = {{0, 1, 0}};
    blobModel.nodes = {node};
    ModelWriter_BlobNodeModel(blob, blobModel);
    e[284] = {"SHADOW_BLOB", Bytes(blob.Finish())};
    return e;
}

// Builds a sphere from two poles and 11 rings of 12 vertices, 134 in all. The head morphs wrap
// their point numbers at that count, so changing the rings or segments means changing it there
// too.
CharSkinnedMesh CharWriter_Head()
{
    constexpr int kRings = 11, kSegments = 12;
    CharSkinnedMesh out;
    out.model.bones = CharWriter_SkeletonBones();
    float centre[3];
    FootballerSkeleton_BindPosition(5, centre);
    // Raised by the radius, so the lowest point of the sphere sits at the bone.
    centre[1] += 11;
    const float radius = 11;
    BlobSkin skin;
    // Takes an offset from the centre, which also gives the normal once divided by its length.
    // Texture coordinates are a flat projection along z, so front and back show the same part of
    // the picture. Each vertex is its own shape point, which makes the remap the identity.
    auto add = [&](float x, float y, float z) {
        const float len = std::sqrt(x * x + y * y + z * z);
        BlobSkinVertex v{centre[0] + x, centre[1] + y, centre[2] + z, x / len, y / len, z / len, {1, 0, 0},
                         {0, -1, -1}, 0xFFFFFFFFu, 0.5f + 0.5f * x / radius, 0.5f - 0.5f * y / radius};
        out.shape.push_back(CharPoint{v.x, v.y, v.z, (uint32_t)skin.vertices.size()});
        out.remap.push_back((int32_t)skin.vertices.size());
        skin.vertices.push_back(v);
    };
    add(0, radius, 0);
    for (int r = 0; r < kRings; ++r) {
        // Dividing by rings + 1 leaves the poles out: the rings run from 15 to 165 degrees.
        const float a = 3.14159265f * (float)(r + 1) / (float)(kRings + 1);
        for (int s = 0; s < kSegments; ++s) {
            const float b = 6.2831853f * (float)s / (float)kSegments;
            add(radius * std::sin(a) * std::cos(b), radius * std::cos(a), radius * std::sin(a) * std::sin(b));
        }
    }
    add(0, -radius, 0);
    const uint16_t bottom = (uint16_t)(skin.vertices.size() - 1);
    // The 1 skips the top pole, and the modulo closes the circle: ring(1, 12) is ring(1, 0),
    // vertex 13.
    auto ring = [&](int r, int s) { return (uint16_t)(1 + r * kSegments + (s % kSegments)); };
    // The palette holds only bone 5, so the palette slot 0 stored in the vertices means that bone.
    BlobSkinBatch face{{5}, {}}, ear{{5}, {}};
    auto strip = [&](BlobSkinBatch &batch, const std::vector<uint16_t> &indices) {
        BlobSkinStrip st{0xFFFFFFFFu, 0, (uint32_t)skin.indices.size(), (uint32_t)indices.size()};
        for (uint16_t i : indices) {
            skin.indices.push_back(i);
            st.minVertex = std::min<uint32_t>(st.minVertex, i);
            st.maxVertex = std::max<uint32_t>(st.maxVertex, i);
        }
        batch.strips.push_back(st);
    };
    for (int s = 0; s < kSegments; ++s) strip(face, {ring(0, s + 1), 0, ring(0, s)});
    for (int r = 0; r + 1 < kRings; ++r) {
        std::vector<uint16_t> band;
        // Runs one step past the last segment to return to the first column, giving 26 indices for
        // a closed band.
        for (int s = 0; s <= kSegments; ++s) band.push_back(ring(r, s)), band.push_back(ring(r + 1, s));
        // Only the lowest band, r = 9, goes to the ear slot.
        strip(r + 2 == kRings ? ear : face, band);
    }
    // The two ring vertices are swapped compared with the top cap, which keeps the triangles
    // facing the same way.
    for (int s = 0; s < kSegments; ++s) strip(face, {ring(kRings - 1, s), bottom, ring(kRings - 1, s + 1)});
    skin.slots = {BlobSkinSlot{"G_FACE_1", {face}}, BlobSkinSlot{"HD_EAR_1", {ear}}};
    out.model.skins.push_back(skin);
    return out;
}

// Lifts two points by 1 to 3. They lie 67 apart, half of the 134, so they always differ. Entry 8
// moves points 8 and 75 by 3.
std::vector<CharPoint> CharWriter_HeadMorph(int entry)
{
    const float dy = (float)(1 + entry % 3);
    return {CharPoint{0, dy, 0, (uint32_t)(entry % 134)}, CharPoint{0, dy, 0, (uint32_t)((entry + 67) % 134)}};
}

std::vector<BigWriterEntry> CharWriter_HeadArchive()
{
    std::vector<BigWriterEntry> e(164);
    // One mesh supplies all three levels, so a single remap and a single shape serve them all.
    const CharSkinnedMesh head = CharWriter_Head();
    const CharModelParts parts = CharWriter_ModelParts(head.model);
    e[0] = {"HEAD_L0", Bytes(parts.model)};
    e[4] = {"HEADV_L0", Bytes(parts.vertices)};
    e[2] = {"HEAD_L1", Bytes(parts.model)};
    e[5] = {"HEADV_L1", Bytes(parts.vertices)};
    e[3] = {"HEAD_L2", Bytes(parts.model)};
    e[6] = {"HEADV_L2", Bytes(parts.vertices)};
    e[1] = {"HEAD_REMAP", Bytes(CharWriter_RemapList(head.remap))};
    e[7] = {"HEAD_SHAPE", Bytes(CharWriter_PointShape(head.shape))};
    for (int i = 8; i <= 99; ++i) e[(size_t)i] = {Name("MORPH_%d", i), Bytes(CharWriter_PointShape(CharWriter_HeadMorph(i)))};
    static const char *const eyes[12] = {"EYE_DBL", "EYE_BL", "EYE_LBL", "EYE_DGRY", "EYE_GRY", "EYE_DBR",
                                         "EYE_BR", "EYE_LBR", "EYE_GRN", "EYE_BLCK", "EYE_DRK", "EYE_ORG"};
    // The largest step adds 0xB0 to each colour channel, which does not carry over, so alpha stays
    // 0x80 throughout.
    for (int i = 0; i < 12; ++i)
        e[100 + (size_t)i] = {eyes[i], Bytes(CharWriter_FlatPicture(8, 8, 0x80102030u + 0x00101010u * (uint32_t)i))};
    static const char *const tones[5] = {"AS", "BL", "EA", "ME", "WH"};
    // The mask lowers alpha from 0xFF to 0x7F and leaves the colour as it is.
    for (int s = 0; s < 15; ++s)
        e[112 + (size_t)s] = {std::string(tones[s / 3]) + "_EAR_" + std::to_string(s % 3 + 1),
                              Bytes(CharWriter_FlatPicture(8, 8, CharWriter_SkinColour(s) & 0x7FFFFFFFu))};
    // Each group gives its first entry, count and kind. They follow one another without gaps from
    // 127 up to 157.
    const struct {
        int first, count, kind;
    } layers[4] = {{127, 9, 7}, {136, 4, 6}, {140, 6, 5}, {146, 12, 3}};
    for (const auto &l : layers)
        for (int i = 0; i < l.count; ++i)
            e[(size_t)(l.first + i)] = {Name("LAYER%d_%d", l.kind, i), Bytes(CharWriter_LayerPicture(l.kind, i))};
    // Empty entries that hold the places before 161, so later indices do not move.
    for (int i = 158; i <= 160; ++i) e[(size_t)i] = {Name("UNUSED_%d", i), ""};
    e[161] = {"HEAD_GENERIC", Bytes(CharWriter_FlatPicture(8, 8, 0xFF404040u))};
    e[162] = {"EYEBALL", Bytes(CharWriter_FlatPicture(8, 8, 0xFFFFFFFFu))};
    BlobWriter blob;
    BlobNodeModel eyeball;
    eyeball.meshes = {ModelWriter_Ball(1.2f, 4, 6, 0)};
    BlobNode node;
    node.instances = {{0, 1, 0}};
    eyeball.nodes = {node};
    ModelWriter_BlobNodeModel(blob, eyeball);
    e[163] = {"EYEBALL_MDL", Bytes(blob.Finish())};
    return e;
}

std::vector<uint8_t> CharWriter_LayerPicture(int kind, int variant)
{
    // A band across the face, opaque where drawn: the tint gives its colour.
    std::vector<uint32_t> px(256u * 128u, 0x00FFFFFFu);
    // The remainder keeps the start below 112, so the 16 rows always fit in the 128. Kind 7,
    // variant 2 covers rows 64 to 79.
    const uint32_t top = (uint32_t)(8 * kind + 4 * variant) % 112u;
    for (uint32_t y = top; y < top + 16; ++y)
        for (uint32_t x = 0; x < 256; ++x) px[y * 256 + x] = 0xFFFFFFFFu;
    return CharWriter_Picture(256, 128, px);
}

std::vector<BigWriterEntry> CharWriter_FaceSkinArchive()
{
    std::vector<BigWriterEntry> e(15);
    static const char *const tones[5] = {"AS", "BL", "EA", "ME", "WH"};
    for (int s = 0; s < 15; ++s) {
        // The skin colour with a darker mouth: two colours survive reduction.
        std::vector<uint32_t> px(256u * 128u, CharWriter_SkinColour(s) | 0xFF000000u);
        // Covers 56 by 10 pixels of the 256 by 128 picture.
        for (uint32_t y = 90; y < 100; ++y)
            for (uint32_t x = 100; x < 156; ++x) px[y * 256 + x] = 0xFF401010u;
        e[(size_t)s] = {std::string(tones[s / 3]) + "_SKIN_" + std::to_string(s % 3 + 1), Bytes(CharWriter_Picture(256, 128, px))};
    }
    return e;
}

CharSkinnedMesh CharWriter_HairMesh(int style)
{
    // A cap over the head bone, thicker for the second style.
    CharBoxMesh boxes;
    float centre[3];
    FootballerSkeleton_BindPosition(5, centre);
    const float t = style == 0 ? 4.0f : 8.0f;
    // 22 above the bone is the top of the generated head: its centre is 11 up and its radius is
    // 11.
    boxes.boxes.push_back({5, centre[0], centre[1] + 22.0f, centre[2], 24.0f, t, 24.0f, "HAIR_" + std::to_string(style)});
    return CharWriter_BuildMesh(boxes);
}

std::vector<BigWriterEntry> CharWriter_HairArchive()
{
    // 47 styles: models at 2h and 2h + 1, pictures at 94 + 6h.. 99 + 6h;
    // only styles 0 and 1 are drawn, the others empty.
    std::vector<BigWriterEntry> e(94 + 6 * 47);
    // Every entry first gets a name and no data, so the indices hold even for styles that are not
    // drawn. The loop below replaces 0, 1, 94, 95 and 99 for style 0, and 2, 3, 100 and 101 for
    // style 1.
    for (size_t i = 0; i < e.size(); ++i) e[i] = {Name("EMPTY_%d", (int)i), ""};
    for (int h = 0; h < 2; ++h) {
        const CharModelParts parts = CharWriter_ModelParts(CharWriter_HairMesh(h).model);
        e[(size_t)(2 * h)] = {Name("HAIR%d", h), Bytes(parts.model)};
        e[(size_t)(2 * h + 1)] = {Name("HAIRV%d", h), Bytes(parts.vertices)};
        std::vector<uint32_t> base(256u * 128u, 0x00000000u), colour(256u * 128u, 0xFF806040u), back(256u * 128u, 0x00000000u);
        // The opaque part at the top is 20 rows for style 0 and 30 for style 1; the rest stays
        // transparent.
        for (uint32_t y = 0; y < 20u + 10u * (uint32_t)h; ++y)
            for (uint32_t x = 0; x < 256; ++x) base[y * 256 + x] = 0xFF806040u;
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 256; ++x) colour[y * 256 + x] = 0xFF000000u; // dark: turned grey
        // The lowest 28 rows are drawn at about half opacity.
        for (uint32_t y = 100; y < 128; ++y)
            for (uint32_t x = 0; x < 256; ++x) back[y * 256 + x] = 0x80202020u;
        e[(size_t)(94 + 6 * h)] = {Name("GH%d_B", h), Bytes(CharWriter_Picture(256, 128, base))};
        e[(size_t)(95 + 6 * h)] = {Name("GH%d", h), Bytes(CharWriter_Picture(256, 128, colour))};
        // Style 1 has no back picture: its hair texture comes from the colour alone.
        if (h == 0) e[(size_t)(99 + 6 * h)] = {Name("GH%d_HB", h), Bytes(CharWriter_Picture(256, 128, back))};
    }
    return e;
}

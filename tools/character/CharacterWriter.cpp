#include "tools/character/CharacterWriter.h"

#include "tools/common/DdsWriter.h"
#include "tools/model/FootballerSkeleton.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

namespace {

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

std::string Name(const char *format, int a, int b = 0, int c = 0)
{
    char text[32];
    snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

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
    if (longHeader) out.resize(out.size() + 16, 0);
    return out;
}

std::vector<uint8_t> CharWriter_RemapList(const std::vector<int32_t> &remap)
{
    std::vector<uint8_t> out;
    for (int32_t i : remap) Put32(out, (uint32_t)i);
    Put32(out, 0xFFFFFFFFu);
    return out;
}

std::vector<uint8_t> CharWriter_Picture(uint32_t width, uint32_t height, const std::vector<uint32_t> &argb)
{
    return DdsWriter_Write(41, width, height, argb.data(), 1, 1);
}

std::vector<uint8_t> CharWriter_FlatPicture(uint32_t width, uint32_t height, uint32_t argb)
{
    return CharWriter_Picture(width, height, std::vector<uint32_t>((size_t)width * height, argb));
}

CharModelParts CharWriter_ModelParts(const BlobSkinnedModel &model)
{
    CharModelParts out;
    BlobWriter w;
    ModelWriter_BlobSkinnedModel(w, model, &out.vertices);
    out.model = w.Finish();
    return out;
}

std::vector<SkinBoneSource> CharWriter_SkeletonBones()
{
    std::vector<SkinBoneSource> bones;
    for (int b = 0; b < FOOTBALLER_BONES; ++b) {
        SkinBoneSource s;
        s.parent = kFootballerBones[b].parent;
        s.name = kFootballerBoneNames[b];
        float p[3];
        FootballerSkeleton_BindPosition(b, p);
        s.inverseBind[9] = -p[0], s.inverseBind[10] = -p[1], s.inverseBind[11] = -p[2];
        s.offset[0] = kFootballerBones[b].x, s.offset[1] = kFootballerBones[b].y, s.offset[2] = kFootballerBones[b].z;
        bones.push_back(s);
    }
    return bones;
}

CharSkinnedMesh CharWriter_BuildMesh(const CharBoxMesh &boxes)
{
    CharSkinnedMesh out;
    out.model.bones = CharWriter_SkeletonBones();
    BlobSkin skin;
    std::vector<std::string> slotNames;
    for (const CharBoxMesh::Box &b : boxes.boxes)
        if (std::find(slotNames.begin(), slotNames.end(), b.slot) == slotNames.end()) slotNames.push_back(b.slot);
    std::map<std::tuple<float, float, float>, int32_t> points;
    for (const std::string &name : slotNames) {
        BlobSkinSlot slot;
        slot.name = name;
        BlobSkinBatch batch;
        for (const CharBoxMesh::Box &b : boxes.boxes) {
            if (b.slot != name) continue;
            auto found = std::find(batch.palette.begin(), batch.palette.end(), (uint32_t)b.bone);
            if (found == batch.palette.end()) {
                batch.palette.push_back((uint32_t)b.bone);
                found = batch.palette.end() - 1;
            }
            const int32_t paletteSlot = (int32_t)(found - batch.palette.begin());
            const ModelMesh box = ModelWriter_Box(b.sx, b.sy, b.sz, 0);
            for (const auto &strip : box.strips) {
                BlobSkinStrip st{0xFFFFFFFFu, 0, (uint32_t)skin.indices.size(), 0};
                for (uint32_t ordinal : strip) {
                    const ModelVertex &src = box.vertices[ordinal];
                    BlobSkinVertex v{src.x + b.cx, src.y + b.cy, src.z + b.cz, src.nx, src.ny, src.nz, {1, 0, 0},
                                     {paletteSlot, -1, -1}, 0xFFFFFFFFu, src.u, src.v};
                    const uint32_t index = (uint32_t)skin.vertices.size();
                    skin.vertices.push_back(v);
                    skin.indices.push_back((uint16_t)index);
                    const auto key = std::make_tuple(v.x, v.y, v.z);
                    auto p = points.find(key);
                    if (p == points.end()) {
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

CharSkinnedMesh CharWriter_BoxBody(int bodyType, int level)
{
    const float wide = bodyType <= 2 ? 1.15f : 1.0f;
    const float detail = 1.0f - 0.05f * (float)level;
    CharBoxMesh m;
    auto at = [](int bone, float dy, float out[3]) {
        FootballerSkeleton_BindPosition(bone, out);
        out[1] += dy;
    };
    float p[3];
    at(3, 0, p);
    m.boxes.push_back({2, p[0], p[1], p[2], 40 * wide * detail, 55, 22 * detail, "shirt"});
    for (int side = 0; side < 2; ++side) {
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
        m.boxes.push_back({10 + o, p[0], p[1], p[2] - 6, 11, 8, 26, "boots"});
    }
    return CharWriter_BuildMesh(m);
}

std::vector<CharPoint> CharWriter_BodyMorph(const CharSkinnedMesh &body, int k)
{
    std::vector<CharPoint> out;
    for (size_t i = (size_t)k; i < body.shape.size(); i += 9) {
        const float dx = body.shape[i].x < 0 ? -(float)(k + 1) : (float)(k + 1);
        out.push_back(CharPoint{dx, 0, 0, (uint32_t)i});
    }
    return out;
}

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

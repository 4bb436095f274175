#include "game/characters/HeadLoad.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Material.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/characters/Man.h"
#include "game/characters/ManBlend.h"
#include "Core/system/CRand.h"
#include "game/data/WorldDb.h"
#include "game/characters/Model.h"
#include "game/characters/Shape.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileTable.h"
#include "game/common/MemCheck.h"
#include "game/common/Util.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr FileId kHeadArchive = 108;
constexpr int kFirstTarget = 8, kLastTarget = 99;
constexpr int kKinds = 6;

struct PartKind {
    int kind, first, count, opaque;
};
const PartKind kParts[kKinds] = {{0, 112, 15, 1}, {1, 100, 12, 1}, {3, 146, 12, 0},
                                 {5, 140, 6, 0},  {6, 136, 4, 0},  {7, 127, 9, 0}};
const int kGroupFirst[5] = {0, 6, 11, 20, 33}, kGroupLast[5] = {5, 10, 19, 32, 46};
// Face morph groups by first entry and count: six choices, sliders, animation.
const int kTargetGroups[8][2] = {{8, 4}, {12, 3}, {15, 6}, {21, 8}, {29, 3}, {32, 3}, {35, 30}, {65, 35}};

struct Saved {
    void *data;
    uint32_t size;
};

struct State {
    int32_t initialised;
    uint8_t *archive;
    uint32_t archiveSize;
    TextureRecord *parts[kKinds][15];
    NodeModelRecord *eyeball;
    TSshape *eyeballShape;
    TextureRecord *eyeballTexture, *generic;
    SmodelRecord *templates[3];
    void *targets[kLastTarget + 1];
    void *remap;
    int32_t remapCount;
    Saved saved[2];
    TextureRecord *fileTextures[HEADLOAD_MAX_FILE_TEXTURES];
    int32_t fileTextureCount;
    TextureRecord *faces[HEADLOAD_MAX_BUILT], *hairTextures[HEADLOAD_MAX_BUILT];
    int32_t faceCount, hairTextureCount;
    SmodelRecord *hair[HEADLOAD_MAX_BUILT];
    int32_t hairCount;
    MemCheckSection initSection, deinitSection;
};

State s;
int s_reportCount;
int s_missingReported;
char s_lastReport[200];

void Report(const char *text)
{
    snprintf(s_lastReport, sizeof s_lastReport, "head archive: \"%s\" %s", FileTable_GetName(kHeadArchive), text);
    s_reportCount++;
    fprintf(stderr, "%s\n", s_lastReport);
    if (FileLog_IsInitialised()) FileLog_Write(s_lastReport);
}

void *Entry(int index, uint32_t *size)
{
    *size = s.archive ? BigFile_MemGetSize(s.archive, s.archiveSize, index) : 0;
    return s.archive ? BigFile_MemGetData(s.archive, s.archiveSize, index) : nullptr;
}

void EntryName(int index, char out[BIGFILE_NAME_SIZE + 1])
{
    const char *name = s.archive ? BigFile_MemGetName(s.archive, s.archiveSize, index) : nullptr;
    memset(out, 0, BIGFILE_NAME_SIZE + 1);
    if (name) memcpy(out, name, strnlen(name, BIGFILE_NAME_SIZE));
}

TextureRecord *EntryTexture(int index)
{
    uint32_t size = 0;
    void *data = Entry(index, &size);
    if (!data) return nullptr;
    char name[BIGFILE_NAME_SIZE + 1];
    EntryName(index, name);
    return BigFileWrapper_CreateTexture(data, size, 0, nullptr, name, 0, 0);
}

const PartKind *Kind(int kind)
{
    for (const PartKind &k : kParts)
        if (k.kind == kind) return &k;
    return nullptr;
}

void DestroyTexture(TextureRecord *&t)
{
    if (t) Texture_Destroy(t);
    t = nullptr;
}

const void *Target(int group, int i)
{
    if (group < 0 || group >= 8 || i < 0 || i >= kTargetGroups[group][1]) return nullptr;
    return s.targets[kTargetGroups[group][0] + i];
}

int NameAt(const char *name, int at, const char *word)
{
    for (int i = 0; word[i]; ++i) {
        char c = name[at + i];
        if (c >= 'A' && c <= 'Z') c = (char)(c + 32);
        if (c != word[i]) return 0;
    }
    return 1;
}

// Depth first from the root to the first node carrying a mesh.
TSshape *FirstShape(ModelNode *node)
{
    for (; node; node = NodeModel_GetNextSibling(node)) {
        if (MeshInstance *m = NodeModel_GetNodeMesh(node)) {
            NodeModel_SetNodeScaled(node, 1);
            return NodeModel_GetMeshShape(m);
        }
        if (TSshape *t = FirstShape(NodeModel_GetFirstChild(node))) return t;
    }
    return nullptr;
}

MaterialLayer *EyeballLayer(int stage)
{
    if (!s.eyeballShape || s.eyeballShape->partCount == 0 || !s.eyeballShape->parts) return nullptr;
    MaterialRecord *m = s.eyeballShape->parts[0].material;
    return m ? Material_GetLayer(m, stage) : nullptr;
}

} // namespace

void HeadLoad_Init(int)
{
    memset(&s, 0, sizeof s);
    s.initialised = 1;
    MemCheck_BeginSection(&s.initSection, "HeadLoad_Init");
    MemCheck_EndSection(&s.initSection);
}

int HeadLoad_DeInit()
{
    MemCheck_BeginSection(&s.deinitSection, "HeadLoad_DeInit");
    s.initialised = 0;
    MemCheck_EndSection(&s.deinitSection);
    return MemCheck_IsBalanced(&s.initSection, &s.deinitSection);
}

int HeadLoad_IsInitialised() { return s.initialised; }

int HeadLoad_CheckLayout(const void *image, uint32_t size)
{
    const uint32_t count = BigFile_MemGetCount(image, size);
    if (count < HEADLOAD_ENTRIES) return 1;
    for (uint32_t i = 0; i < HEADLOAD_ENTRIES; ++i)
        if ((i < 158 || i > 160) && BigFile_MemGetSize(image, size, (int32_t)i) == 0) return 1;
    return 0;
}

int HeadLoad_OpenArchive()
{
    if (s.archive) return 0;
    if (!FileTable_Exists(kHeadArchive)) {
        if (!s_missingReported) Report("missing");
        s_missingReported = 1;
        return 1;
    }
    uint32_t size = 0;
    uint8_t *image = (uint8_t *)FileTable_LoadFileHigh(kHeadArchive, &size);
    if (!image) {
        Report("not loaded");
        return 1;
    }
    if (HeadLoad_CheckLayout(image, size) != 0) {
        Report("refused: entries missing or empty");
        Heap_Free(image);
        return 1;
    }
    s.archive = image;
    s.archiveSize = size;
    return 0;
}

void HeadLoad_CloseArchive()
{
    if (s.archive) Heap_Free(s.archive);
    s.archive = nullptr;
    s.archiveSize = 0;
}

const void *HeadLoad_GetArchive() { return s.archive; }
int HeadLoad_IsArchiveOpen() { return s.archive != nullptr; }

TextureRecord *HeadLoad_GetPart(int kind, int index)
{
    const PartKind *k = Kind(kind);
    if (!k || index < 0 || index >= k->count) return nullptr;
    TextureRecord *&slot = s.parts[k - kParts][index];
    if (slot) return slot;
    if (!s.archive) return nullptr;
    char name[BIGFILE_NAME_SIZE + 1];
    EntryName(k->first + index, name);
    if (TextureRecord *existing = name[0] ? Texture_Find(name) : nullptr) return existing;
    TextureRecord *t = EntryTexture(k->first + index);
    if (!t) return nullptr;
    if (k->opaque) Util_SetPaletteAlpha(t, 255);
    slot = t;
    return t;
}

void HeadLoad_FreePart(int kind, int index)
{
    const PartKind *k = Kind(kind);
    if (k && index >= 0 && index < k->count) DestroyTexture(s.parts[k - kParts][index]);
}

void HeadLoad_LoadGenericParts()
{
    if (!s.archive) return;
    for (int i = 0; i < 15; ++i) HeadLoad_GetPart(0, i);
    for (int i = 0; i < 12; ++i) HeadLoad_GetPart(1, i);
    if (!s.eyeball) {
        uint32_t size = 0;
        const void *blob = Entry(163, &size);
        s.eyeball = Model_LoadNodeBlob(blob, size);
        s.eyeballShape = s.eyeball ? FirstShape(NodeModel_GetRootNode(s.eyeball)) : nullptr;
    }
    if (!s.eyeballTexture) {
        s.eyeballTexture = EntryTexture(162);
        Texture_SetColourOp(s.eyeballTexture, GPU_TA_TEXTURE, GPU_TA_DIFFUSE, GPU_TOP_MULTIPLYADD, GPU_TA_CURRENT);
    }
    if (MaterialLayer *layer = EyeballLayer(1)) layer->texture = s.eyeballTexture;
    if (!s.generic) s.generic = EntryTexture(161);
    for (int level = 1; level < 3; ++level) {
        if (s.templates[level]) continue;
        uint32_t modelSize = 0, vertexSize = 0;
        const void *model = Entry(level + 1, &modelSize);
        const void *vertices = Entry(level + 4, &vertexSize);
        s.templates[level] = Model_LoadPair(model, modelSize, 0, vertices, vertexSize);
    }
    for (int e = kFirstTarget; e <= kLastTarget; ++e) {
        if (s.targets[e]) continue;
        uint32_t size = 0;
        const void *data = Entry(e, &size);
        s.targets[e] = Shape_LoadCopy(data, size);
    }
    if (!s.remap) {
        uint32_t size = 0;
        const void *data = Entry(1, &size);
        s.remap = Shape_LoadRemap(data, size);
        s.remapCount = s.remap ? Shape_RemapCount(s.remap, size) : 0;
    }
}

SmodelRecord *HeadLoad_CreateHead(int level, int flag)
{
    if (level == 1 || level == 2) return s.templates[level] ? Smodel_Copy(s.templates[level], flag == 0) : nullptr;
    if (level != 0) return nullptr;
    uint32_t modelSize = 0, vertexSize = 0;
    const void *model = Entry(0, &modelSize);
    const void *vertices = Entry(4, &vertexSize);
    if (!s.archive) {
        model = s.saved[0].data, modelSize = s.saved[0].size;
        vertices = s.saved[1].data, vertexSize = s.saved[1].size;
    }
    return Model_LoadPair(model, modelSize, 1, vertices, vertexSize);
}

void HeadLoad_ReleaseHair(SmodelRecord *model, int)
{
    if (!model) return;
    for (SmodelRecord *&h : s.hair)
        if (h == model) h = nullptr;
    Smodel_Destroy(model);
}

void HeadLoad_ApplyHeadTextures(SmodelRecord *head, TextureRecord *ear, TextureRecord *face)
{
    for (uint32_t k = 0; k < Smodel_GetSkinCount(head); ++k) {
        SkinRecord *skin = Smodel_GetSkin(head, k);
        for (uint32_t t = 0; skin && t < Skin_GetTextureCount(skin); ++t) {
            const char *name = Skin_GetTextureName(skin, t);
            if (!name || strnlen(name, SKIN_NAME_FIELD) < 7) continue;
            if (NameAt(name, 0, "g_")) {
                if (face) Skin_SetTexture(skin, t, face);
            } else if (NameAt(name, 3, "ear")) {
                if (ear) Skin_SetTexture(skin, t, ear);
            }
        }
    }
}

void HeadLoad_SetEyeColour(int eye)
{
    MaterialLayer *layer = EyeballLayer(0);
    if (layer && eye >= 0 && eye < 12) layer->texture = s.parts[1][eye];
}

NodeModelRecord *HeadLoad_GetEyeball() { return s.eyeball; }
TSshape *HeadLoad_GetEyeballShape() { return s.eyeballShape; }

const void *HeadLoad_GetRemapList() { return s.remap; }
int32_t HeadLoad_GetRemapCount() { return s.remapCount; }
const void *HeadLoad_GetGroupTarget0(int i) { return Target(0, i); }
const void *HeadLoad_GetGroupTarget1(int i) { return Target(1, i); }
const void *HeadLoad_GetGroupTarget2(int i) { return Target(2, i); }
const void *HeadLoad_GetGroupTarget3(int i) { return Target(3, i); }
const void *HeadLoad_GetGroupTarget4(int i) { return Target(4, i); }
const void *HeadLoad_GetGroupTarget5(int i) { return Target(5, i); }
const void *HeadLoad_GetSliderTarget(int i) { return Target(6, i); }
const void *HeadLoad_GetAnimTarget(int i) { return Target(7, i); }

void *HeadLoad_CopyBaseShape()
{
    uint32_t size = 0;
    const void *data = Entry(7, &size);
    return Shape_LoadCopy(data, size);
}

void HeadLoad_SaveLevel0Parts()
{
    for (int i = 0; i < 2; ++i) {
        if (s.saved[i].data) continue;
        uint32_t size = 0;
        const void *data = Entry(i == 0 ? 0 : 4, &size);
        if (!data || !size) continue;
        s.saved[i].data = Heap_Alloc(size);
        if (!s.saved[i].data) continue;
        memcpy(s.saved[i].data, data, size);
        s.saved[i].size = size;
    }
}

void HeadLoad_CompactLevel0Parts()
{
    // Into blocks at the top, so the archive's hole can be reused.
    for (Saved &c : s.saved) {
        if (!c.data) continue;
        void *high = Heap_AllocHigh(c.size);
        if (!high) continue;
        memcpy(high, c.data, c.size);
        Heap_Free(c.data);
        c.data = high;
    }
}

void HeadLoad_FreeLevel0Parts()
{
    for (Saved &c : s.saved) {
        if (c.data) Heap_Free(c.data);
        c = Saved{nullptr, 0};
    }
}

int HeadLoad_GetGroupFirst(int group) { return group >= 0 && group < 5 ? kGroupFirst[group] : 0; }
int HeadLoad_GetGroupLast(int group) { return group >= 0 && group < 5 ? kGroupLast[group] : 0; }
int HeadLoad_GetGroupStyle(int group, int offset) { return HeadLoad_GetGroupFirst(group) + offset; }

int HeadLoad_RegisterHair(SmodelRecord *model)
{
    if (!model) return 0;
    for (SmodelRecord *&h : s.hair)
        if (!h) {
            h = model;
            s.hairCount++;
            return 0;
        }
    Report("refused: more built hair models than 44");
    return 1;
}

int HeadLoad_RegisterBuiltTexture(TextureRecord *texture, int hair)
{
    if (!texture) return 0;
    TextureRecord **list = hair ? s.hairTextures : s.faces;
    int32_t &count = hair ? s.hairTextureCount : s.faceCount;
    if (count >= HEADLOAD_MAX_BUILT) {
        Report("refused: more built head textures than 44");
        return 1;
    }
    list[count++] = texture;
    return 0;
}

int HeadLoad_RegisterFileTexture(TextureRecord *texture)
{
    if (!texture) return 0;
    if (s.fileTextureCount >= HEADLOAD_MAX_FILE_TEXTURES) {
        Report("refused: more head-file textures than 150");
        return 1;
    }
    s.fileTextures[s.fileTextureCount++] = texture;
    return 0;
}

int HeadLoad_GetBuiltFaceCount() { return s.faceCount; }

void HeadLoad_FreeMatchHeads()
{
    Heap_FreeIfNotNull(s.remap);
    s.remap = nullptr;
    s.remapCount = 0;
    if (s.eyeball) NodeModel_Destroy(s.eyeball);
    s.eyeball = nullptr;
    s.eyeballShape = nullptr;
    DestroyTexture(s.eyeballTexture);
    for (auto &kind : s.parts)
        for (TextureRecord *&t : kind) DestroyTexture(t);
    DestroyTexture(s.generic);
    for (SmodelRecord *&m : s.templates) Model_Destroy(m), m = nullptr;
    for (SmodelRecord *&h : s.hair) Model_Destroy(h), h = nullptr;
    s.hairCount = 0;
    for (int i = 0; i < s.fileTextureCount; ++i) DestroyTexture(s.fileTextures[i]);
    for (int i = 0; i < s.faceCount; ++i) DestroyTexture(s.faces[i]);
    for (int i = 0; i < s.hairTextureCount; ++i) DestroyTexture(s.hairTextures[i]);
    s.fileTextureCount = s.faceCount = s.hairTextureCount = 0;
    for (void *&t : s.targets) Heap_FreeIfNotNull(t), t = nullptr;
    HeadLoad_FreeLevel0Parts();
}

int HeadLoad_GetReportCount() { return s_reportCount; }
const char *HeadLoad_GetLastReport() { return s_lastReport; }

int HeadLoad_CreateHeadTargets(HeadWorkItem *item)
{
    if (!item) return 1;
    const int k = item->slot + (s.faceCount + 16) / 17 * 17;
    char name[32];
    snprintf(name, sizeof name, "GEN_FACE%d", k);
    item->builtFace = Texture_Create(name, 256, 128, GPU_FMT_P8, 1, 0);
    snprintf(name, sizeof name, "GEN_HAIR%d", k);
    item->builtHair = Texture_Create(name, 256, 128, GPU_FMT_P8, 1, 0);
    return item->builtFace && item->builtHair ? 0 : 1;
}

void HeadLoad_SortItems(HeadWorkItem *items, int count, int byHair)
{
    if (!items) return;
    auto key = [byHair](const HeadWorkItem &i) { return byHair ? i.hairIndex : i.faceSkinEntry; };
    for (int pass = 0; pass < count - 1; ++pass)
        for (int i = 0; i + 1 < count; ++i)
            if (key(items[i]) > key(items[i + 1])) {
                const HeadWorkItem t = items[i];
                items[i] = items[i + 1];
                items[i + 1] = t;
            }
}

void HeadLoad_FitHair(SmodelRecord *hair, const FaceSetting *face)
{
    if (!hair || !face) return;
    const int slider = face->sliders[6] > 0.0f ? 6 : 7;
    const float weight = face->sliders[slider];
    ShapePoint p;
    if (weight == 0.0f || !Shape_GetPoint(HeadLoad_GetSliderTarget(slider), 0, &p)) return;
    const float dx = weight * (float)p.x / 16.0f, dy = weight * (float)p.y / 16.0f, dz = weight * (float)p.z / 16.0f;
    for (uint32_t k = 0; k < Smodel_GetSkinCount(hair); ++k) {
        SkinRecord *skin = Smodel_GetSkin(hair, k);
        if (!skin || Skin_Open(skin) != 0) continue;
        for (uint32_t v = 0; v < Skin_GetVertexCount(); ++v) {
            SkinVertex *x = Skin_GetVertex(v);
            if (!x) continue;
            x->x += dx;
            x->y += dy;
            x->z += dz;
        }
        Skin_MarkDirty();
        Skin_Close();
    }
}

int32_t HeadLoad_DrawRandomKey(int tries)
{
    for (int i = 0; i < tries; ++i) {
        const int32_t max = WorldDb_GetMaxPlayerIndex();
        const int32_t r = max > 0 ? CRand_Next() % max : 0;
        const int32_t key = WorldDb_GetPlayerKey(r);
        if (key != 0 && key != -1) return key;
    }
    return -1;
}

void Man_AttachHeadAndHair(Man *man)
{
    if (!man) return;
    SmodelRecord *first = (SmodelRecord *)man->bodies[0];
    SkeletonRecord *skeleton = first ? Smodel_GetSkeleton(first) : nullptr;
    SmodelRecord *hair = (SmodelRecord *)man->hair[0];
    if (hair && skeleton) Smodel_SetSkeleton(hair, skeleton);
    for (int level = 0; level < 3; level++) {
        SmodelRecord *body = (SmodelRecord *)man->bodies[level];
        SmodelRecord *head = (SmodelRecord *)man->heads[level];
        if (!body) continue;
        // One model per level draws body, head and hair on one skeleton.
        if (skeleton) {
            Smodel_SetSkeleton(body, skeleton);
            if (head) Smodel_SetSkeleton(head, skeleton);
        }
        if (Smodel_GetSkinCount(body) < 3 && Smodel_SetSkinCount(body, 3) != 0) continue;
        Smodel_SetSkin(body, 1, Smodel_GetSkin(body, 0));
        Smodel_SetSkin(body, 0, head ? Smodel_GetSkin(head, 0) : nullptr);
        if (hair) Smodel_SetSkin(body, 2, Smodel_GetSkin(hair, 0));
    }
    if (man->headShape) Man_PlaceEyes(man);
}

// The eyes' placement comes with the head tracking; until then they keep
// the Man's start values.
void Man_PlaceEyes(Man *) {}

/*
 * Builds the textured heads of a match's players from three archives: a head archive held whole in
 * memory, and a face skin and a hair archive read entry by entry. For each player a work item
 * collects parameters, pictures and models. These are composed into one face texture and one hair
 * texture, and an appearance record receives pointers to the results. One static state holds the
 * shared parts and the registries that own what was built, so HeadLoad_FreeMatchHeads can release
 * it together. HeadLoad_Init comes first, and the head archive must be open while shared parts,
 * base shapes or uncached face layers are loaded.
 */
#include "game/characters/HeadLoad.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Material.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Heap.h"
#include "game/characters/ArchiveImage.h"
#include "game/characters/ArchiveReport.h"
#include "game/characters/ColourReduce.h"
#include "game/characters/HeadTint.h"
#include "game/characters/Man.h"
#include "game/data/CustomSquad.h"
#include "Core/file/LittleEndian.h"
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
#include <initializer_list>

namespace {

constexpr FileId kHeadArchive = 108;
// Archive entries 8 to 99 are the morph targets. State::targets is indexed by the entry number
// itself, so its slots 0 to 7 stay null.
constexpr int kFirstTarget = 8, kLastTarget = 99;
constexpr int kKinds = 6;

// One run of part textures in the head archive: variant i of a kind is entry first + i. The opaque
// flag makes HeadLoad_GetPart force the palette's alpha to 255.
struct PartKind {
    int kind, first, count, opaque;
};
// The runs cover entries 100 to 157 without gaps. A row's position, not its kind number, selects
// the row of State::parts, so kind 3 is row 2. No count may exceed 15, the width of that array.
const PartKind kParts[kKinds] = {{0, 112, 15, 1}, {1, 100, 12, 1}, {3, 146, 12, 0},
                                 {5, 140, 6, 0},  {6, 136, 4, 0},  {7, 127, 9, 0}};
// Inclusive style ranges of the five hair groups, which follow on from each other: group 2 is
// styles 11 to 19, and all five cover 0 to 46. The hair archive's entry numbers are worked out
// from these styles.
const int kGroupFirst[5] = {0, 6, 11, 20, 33}, kGroupLast[5] = {5, 10, 19, 32, 46};
// Face morph groups by first entry and count: six choices, sliders, animation.
const int kTargetGroups[8][2] = {{8, 4}, {12, 3}, {15, 6}, {21, 8}, {29, 3}, {32, 3}, {35, 30}, {65, 35}};

// A heap copy of one level 0 entry, so that level 0 heads can still be made once the archive is
// closed.
struct Saved {
    void *data;
    uint32_t size;
};

// HeadLoad_Init clears this with memset, so its members have to stay plain data without
// constructors.
struct State {
    int32_t initialised;
    uint8_t *archive;
    uint32_t archiveSize;
    // First index is the position in kParts, second the variant. A filled slot is owned here and
    // destroyed by HeadLoad_FreePart or HeadLoad_FreeMatchHeads.
    TextureRecord *parts[kKinds][15];
    NodeModelRecord *eyeball;
    TSshape *eyeballShape;
    TextureRecord *eyeballTexture, *generic;
    // Indexed by detail level. Slot 0 is never filled, because level 0 heads are loaded afresh
    // each time instead of being copied from a template.
    SmodelRecord *templates[3];
    void *targets[kLastTarget + 1];
    void *remap;
    int32_t remapCount;
    // Slot 0 keeps the level 0 model (entry 0), slot 1 its vertices (entry 4).
    Saved saved[2];
    TextureRecord *fileTextures[HEADLOAD_MAX_FILE_TEXTURES];
    int32_t fileTextureCount;
    TextureRecord *faces[HEADLOAD_MAX_BUILT], *hairTextures[HEADLOAD_MAX_BUILT];
    int32_t faceCount, hairTextureCount;
    // Slots rather than a packed list: null marks a free one, and HeadLoad_ReleaseHair can leave
    // holes between used ones.
    SmodelRecord *hair[HEADLOAD_MAX_BUILT];
    int32_t hairCount;
    void *shapes[HEADLOAD_MAX_BUILT];
    // The first HEADLOAD_TEAM_HEADS items serve a team build; the ones after them serve
    // HeadLoad_BuildHead.
    HeadWorkItem items[HEADLOAD_WORK_ITEMS];
    MemCheckSection initSection, deinitSection;
};

State s;
// Reports outlive the module's state: a missing file (the head archive, the
// face skins, the hair) is named once a run (from the menus' start-up).
ArchiveReport s_report = {"head archive", 0, {}, {}, 0};

void Report(const char *text) { ArchiveReport_Write(&s_report, kHeadArchive, text); }

void *Entry(int index, uint32_t *size) { return ArchiveImage_Entry(s.archive, s.archiveSize, index, size); }

void EntryName(int index, char out[BIGFILE_NAME_SIZE + 1])
{
    ArchiveImage_EntryName(s.archive, s.archiveSize, index, out);
}

TextureRecord *EntryTexture(int index) { return ArchiveImage_Texture(s.archive, s.archiveSize, index); }

// The result points into kParts, so callers get the row of State::parts by subtracting kParts.
// Kinds without a row, such as 2 and 4, give null.
const PartKind *Kind(int kind)
{
    for (const PartKind &k : kParts)
        if (k.kind == kind) return &k;
    return nullptr;
}

// Takes the pointer by reference and nulls it, so a second call on the same slot does nothing.
void DestroyTexture(TextureRecord *&t)
{
    if (t) Texture_Destroy(t);
    t = nullptr;
}

// Turns a group and a position into an entry number: group 2, position 5 is entry 15 + 5 = 20.
// Null means out of range or not loaded.
const void *Target(int group, int i)
{
    if (group < 0 || group >= 8 || i < 0 || i >= kTargetGroups[group][1]) return nullptr;
    return s.targets[kTargetGroups[group][0] + i];
}

// Only the name is lowered, so the word must be given in lower case. The start position isn't
// checked against the name's length; the caller has to do that.
int NameAt(const char *name, int at, const char *word)
{
    for (int i = 0; word[i]; ++i) {
        if (Util_ToLowerAscii(name[at + i]) != word[i]) return 0;
    }
    return 1;
}

// Depth first from the root to the first node carrying a mesh.
TSshape *FirstShape(ModelNode *node)
{
    for (; node; node = NodeModel_GetNextSibling(node)) {
        if (MeshInstance *m = NodeModel_GetNodeMesh(node)) {
            // A side effect of the search: the node whose mesh is returned is also switched to
            // scaled.
            NodeModel_SetNodeScaled(node, 1);
            return NodeModel_GetMeshShape(m);
        }
        if (TSshape *t = FirstShape(NodeModel_GetFirstChild(node))) return t;
    }
    return nullptr;
}

// Layer 0 takes the eye colour and layer 1 the eyeball's own texture. Null until the eyeball model
// is loaded, so callers test the result.
MaterialLayer *EyeballLayer(int stage)
{
    if (!s.eyeballShape || s.eyeballShape->partCount == 0 || !s.eyeballShape->parts) return nullptr;
    MaterialRecord *m = s.eyeballShape->parts[0].material;
    return m ? Material_GetLayer(m, stage) : nullptr;
}

} // namespace

// The clearing frees nothing, so whatever the state still holds must be released before a second
// call. The memory section begins after the memset because it lives in the cleared state.
void HeadLoad_Init(int)
{
    memset(&s, 0, sizeof s);
    s.initialised = 1;
    MemCheck_BeginSection(&s.initSection, "HeadLoad_Init");
    ArchiveReport_NewRun(&s_report);
    MemCheck_EndSection(&s.initSection);
}

// Frees nothing itself; it only compares the memory sections taken here and in HeadLoad_Init.
// HeadLoad_FreeMatchHeads and HeadLoad_CloseArchive therefore belong before it.
int HeadLoad_DeInit()
{
    MemCheck_BeginSection(&s.deinitSection, "HeadLoad_DeInit");
    s.initialised = 0;
    MemCheck_EndSection(&s.deinitSection);
    return MemCheck_IsBalanced(&s.initSection, &s.deinitSection);
}

int HeadLoad_IsInitialised() { return s.initialised; }

// Returns 0 when the image can be used and 1 when it must be refused. An archive with more entries
// than expected passes.
int HeadLoad_CheckLayout(const void *image, uint32_t size)
{
    const uint32_t count = BigFile_MemGetCount(image, size);
    if (count < HEADLOAD_ENTRIES) return 1;
    // Entries 158 to 160 may be empty, and no loader here reads them. Any other empty entry
    // refuses the archive, so the loaders can count on their entries having data.
    for (uint32_t i = 0; i < HEADLOAD_ENTRIES; ++i)
        if ((i < 158 || i > 160) && BigFile_MemGetSize(image, size, (int32_t)i) == 0) return 1;
    return 0;
}

// Returns 0 when the archive is open, including when it already was, so repeated calls don't load
// it twice.
int HeadLoad_OpenArchive()
{
    if (s.archive) return 0;
    if (!FileTable_Exists(kHeadArchive)) {
        ArchiveReport_Missing(&s_report, kHeadArchive);
        return 1;
    }
    uint32_t size = 0;
    uint8_t *image = (uint8_t *)FileTable_LoadFileHigh(kHeadArchive, &size);
    if (!image) {
        Report("not loaded");
        return 1;
    }
    // Checked before the image goes into the state, so a refused archive never looks open to
    // HeadLoad_IsArchiveOpen.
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

// Looks in its own slot first, then for a texture already registered under the entry's name, and
// only then makes one. Kind 5, index 2 is row 3 of the slots and entry 142.
TextureRecord *HeadLoad_GetPart(int kind, int index)
{
    const PartKind *k = Kind(kind);
    if (!k || index < 0 || index >= k->count) return nullptr;
    TextureRecord *&slot = s.parts[k - kParts][index];
    if (slot) return slot;
    // With the archive closed, only parts already in their slots can be returned.
    if (!s.archive) return nullptr;
    char name[BIGFILE_NAME_SIZE + 1];
    EntryName(k->first + index, name);
    // A texture found by name belongs to someone else. It is not put in the slot, so neither
    // HeadLoad_FreePart nor HeadLoad_FreeMatchHeads destroys it.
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

// Each step loads only what is still missing, so it can be called again after a partial load.
void HeadLoad_LoadGenericParts()
{
    if (!s.archive) return;
    for (int i = 0; i < 15; ++i) HeadLoad_GetPart(0, i);
    for (int i = 0; i < 12; ++i) HeadLoad_GetPart(1, i);
    if (!s.eyeball) {
        uint32_t size = 0;
        const void *blob = Entry(163, &size);
        s.eyeball = Model_LoadNodeBlob(blob, size);
        // The shape is borrowed from the eyeball model, which is why HeadLoad_FreeMatchHeads only
        // nulls this pointer.
        s.eyeballShape = s.eyeball ? FirstShape(NodeModel_GetRootNode(s.eyeball)) : nullptr;
    }
    if (!s.eyeballTexture) {
        s.eyeballTexture = EntryTexture(162);
        Texture_SetColourOp(s.eyeballTexture, GPU_TA_TEXTURE, GPU_TA_DIFFUSE, GPU_TOP_MULTIPLYADD, GPU_TA_CURRENT);
    }
    // Comes after the model is loaded, since the layer is reached through the model's first part.
    if (MaterialLayer *layer = EyeballLayer(1)) layer->texture = s.eyeballTexture;
    if (!s.generic) s.generic = EntryTexture(161);
    // Level 1 pairs entries 2 and 5, level 2 pairs entries 3 and 6. Entries 0 and 4 belong to
    // level 0 and are left to HeadLoad_CreateHead.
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
        // The count is derived from the entry's size, so it has to be taken here while that size
        // is known.
        s.remapCount = s.remap ? Shape_RemapCount(s.remap, size) : 0;
    }
}

// Levels 1 and 2 are copies of the loaded templates and give null before HeadLoad_LoadGenericParts
// has run. Level 0 is built from its entries on each call. Any other level gives null.
SmodelRecord *HeadLoad_CreateHead(int level, int flag)
{
    if (level == 1 || level == 2) return s.templates[level] ? Smodel_Copy(s.templates[level], flag == 0) : nullptr;
    if (level != 0) return nullptr;
    uint32_t modelSize = 0, vertexSize = 0;
    const void *model = Entry(0, &modelSize);
    const void *vertices = Entry(4, &vertexSize);
    // With the archive closed, the copies made by HeadLoad_SaveLevel0Parts take the place of the
    // entries.
    if (!s.archive) {
        model = s.saved[0].data, modelSize = s.saved[0].size;
        vertices = s.saved[1].data, vertexSize = s.saved[1].size;
    }
    return Model_LoadPair(model, modelSize, 1, vertices, vertexSize);
}

// The slot is emptied before the model is destroyed, otherwise HeadLoad_FreeMatchHeads would
// destroy it a second time. A model that isn't registered is destroyed all the same.
void HeadLoad_ReleaseHair(SmodelRecord *model, int)
{
    if (!model) return;
    for (SmodelRecord *&h : s.hair)
        if (h == model) h = nullptr;
    Smodel_Destroy(model);
}

// Chooses by the texture names in the skins: a name beginning with "g_" takes the face, and one
// with "ear" at its fourth character takes the ear. A null texture leaves the skin's own in place.
void HeadLoad_ApplyHeadTextures(SmodelRecord *head, TextureRecord *ear, TextureRecord *face)
{
    for (uint32_t k = 0; k < Smodel_GetSkinCount(head); ++k) {
        SkinRecord *skin = Smodel_GetSkin(head, k);
        for (uint32_t t = 0; skin && t < Skin_GetTextureCount(skin); ++t) {
            const char *name = Skin_GetTextureName(skin, t);
            // NameAt looks as far as the sixth character, so the length test keeps it inside the
            // name. The length is bounded because a name may fill its whole field without a
            // terminator.
            if (!name || strnlen(name, SKIN_NAME_FIELD) < 7) continue;
            if (NameAt(name, 0, "g_")) {
                if (face) Skin_SetTexture(skin, t, face);
            } else if (NameAt(name, 3, "ear")) {
                if (ear) Skin_SetTexture(skin, t, ear);
            }
        }
    }
}

// The index 1 is the row of kParts that holds kind 1, with its 12 variants. The one eyeball is
// shared, so a colour stays in force until the next call.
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

// The caller owns the copy; GiveShape passes it on to the shape registry.
void *HeadLoad_CopyBaseShape()
{
    uint32_t size = 0;
    const void *data = Entry(7, &size);
    void *shape = Shape_LoadCopy(data, size);
    // The face morphs work in a buffer of 10,000 points.
    if (shape && Shape_GetCount(shape) > SHAPE_MAX_POINTS) {
        Report("refused: head shape of more than 10,000 points");
        Heap_Free(shape);
        shape = nullptr;
    }
    return shape;
}

// Has to run while the archive is open. A copy already held is kept, and a failed allocation
// leaves the slot empty with size 0.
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
        // The new block is taken before the old one is freed, so both exist for a moment. If there
        // is no room, the old copy simply stays where it is.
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

// A group outside 0 to 4 gives 0 here and in HeadLoad_GetGroupLast.
int HeadLoad_GetGroupFirst(int group) { return group >= 0 && group < 5 ? kGroupFirst[group] : 0; }
int HeadLoad_GetGroupLast(int group) { return group >= 0 && group < 5 ? kGroupLast[group] : 0; }
// The offset isn't held to the group: group 2 with offset 3 is style 14, but offset 9 is already
// style 20, the first of group 3.
int HeadLoad_GetGroupStyle(int group, int offset) { return HeadLoad_GetGroupFirst(group) + offset; }

// Returns 0 when the registry takes the model over, or when there is none. On 1 the model still
// belongs to the caller, who must destroy it.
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

// Same rule as for hair models: on 1 the texture remains the caller's. Faces and hair have
// separate lists, each with its own limit.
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

// Appearance records filled earlier still point at the objects destroyed here, so they must not be
// used afterwards. The head archive's image is not touched; HeadLoad_CloseArchive frees that.
void HeadLoad_FreeMatchHeads()
{
    Heap_FreeIfNotNull(s.remap);
    s.remap = nullptr;
    s.remapCount = 0;
    // The model goes before the textures, because its material layers point at them.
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
    for (void *&shape : s.shapes) Heap_FreeIfNotNull(shape), shape = nullptr;
    HeadLoad_FreeLevel0Parts();
}

int HeadLoad_GetReportCount() { return s_report.count; }
const char *HeadLoad_GetLastReport() { return s_report.last; }

int HeadLoad_CreateHeadTargets(HeadWorkItem *item)
{
    if (!item) return 1;
    // Rounds the count of built faces up to a multiple of 17 and adds the slot: with 0 faces, slot
    // 3 gives 3; with 17 it gives 20; with 18 it gives 37. A team's targets are all made before
    // its faces are registered, so they share one base.
    const int k = item->slot + (s.faceCount + 16) / 17 * 17;
    char name[32];
    snprintf(name, sizeof name, "GEN_FACE%d", k);
    item->builtFace = Texture_Create(name, 256, 128, GPU_FMT_P8, 1, 0);
    snprintf(name, sizeof name, "GEN_HAIR%d", k);
    item->builtHair = Texture_Create(name, 256, 128, GPU_FMT_P8, 1, 0);
    // On failure the target that was made stays in the item; FinishHead copes with either one
    // being null.
    return item->builtFace && item->builtHair ? 0 : 1;
}

// Ascending bubble sort that keeps the order of equal keys; unused items, with key -1, go to the
// front. Whole items move, so afterwards an item's position says nothing about its head and
// item.slot has to be used.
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

// Shifts the whole hair model by the displacement of the first point of slider target 6 or 7, so
// the hair follows the morphed head. The vertices are changed in place, so a second call would
// shift them again.
void HeadLoad_FitHair(SmodelRecord *hair, const FaceSetting *face)
{
    if (!hair || !face) return;
    // Slider 6 is used when it is positive, otherwise slider 7; the two are never added together.
    const int slider = face->sliders[6] > 0.0f ? 6 : 7;
    const float weight = face->sliders[slider];
    ShapePoint p;
    if (weight == 0.0f || !Shape_GetPoint(HeadLoad_GetSliderTarget(slider), 0, &p)) return;
    // Point coordinates are in sixteenths: weight 0.5 with p.x of 32 moves the hair by 1.0.
    const float dx = weight * (float)p.x / 16.0f, dy = weight * (float)p.y / 16.0f, dz = weight * (float)p.z / 16.0f;
    for (uint32_t k = 0; k < Smodel_GetSkinCount(hair); ++k) {
        SkinRecord *skin = Smodel_GetSkin(hair, k);
        // The vertex calls below take no skin and work on the one opened here, so each opened skin
        // must be closed before the next.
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

// Draws indices from 0 to max - 1 and rejects the keys 0 and -1. After the given number of
// failures it returns -1, which callers must test for.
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

// ---- building heads ------------------------------------------------------------

namespace {

constexpr FileId kFaceSkinArchive = 109, kHairArchive = 110;

// Parameter words, held to the ranges the tables and archives have: a value
// out of range never becomes an index.
int Word(const uint8_t *p, int byte) { return (int16_t)LittleEndian_U16(p + byte); }
int Held(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Five values of three variants each: words 3 and 2 give 3 * 3 + 2 = 11. The range 0 to 14 fits
// the 15 ear textures of kind 0 and also serves as the entry number in the face skin archive.
int SkinIndex(const uint8_t *p) { return Held(Word(p, 0), 0, 4) * 3 + Held(Word(p, 4), 0, 2); }
int EyeIndex(const uint8_t *p) { return Held(Word(p, 6), 0, 11); }
// Word 8 is the group, word 10 the style within it, held to the group's size: group 3 with 15
// becomes 20 + 12 = 32.
int HairIndex(const uint8_t *p)
{
    const int group = Held(Word(p, 8), 0, 4);
    const int first = HeadLoad_GetGroupFirst(group);
    return first + Held(Word(p, 10), 0, HeadLoad_GetGroupLast(group) - first);
}
// Tint words are hundredths and lie two bytes apart: Tint(p, 12, 2) reads byte 16, and 150 gives
// 1.5.
float Tint(const uint8_t *p, int byte, int k) { return (float)Word(p, byte + 2 * k) / 100.0f; }

// Frees nothing, so HeadLoad_FreeWorkItem must have run on the item's last use. The indices become
// -1 because 0 is a real entry.
void ClearItem(HeadWorkItem &item, int slot)
{
    memset(&item, 0, sizeof item);
    item.slot = slot;
    item.faceSkinEntry = -1;
    item.hairIndex = -1;
}

void ClearRecord(ManAppearance &r)
{
    memset(&r, 0, sizeof r);
    r.headId = -1;
    r.headScale = 2.0f;
    r.homeBoots = r.awayBoots = 1;
    r.skinIndex = 5;
    r.eyeIndex = 1;
}

// The record's defaults, the player and his parameters and face setting; 0
// when the database does not know the key.
int PrepareHead(HeadWorkItem &item, ManAppearance &r, int32_t key, int setBoots)
{
    // The defaults go in before the lookup, so an unknown key leaves a valid blank record and an
    // unused item.
    ClearRecord(r);
    const int32_t index = WorldDb_FindPlayerByKey(key);
    if (index == -1) return 0;
    r.headId = key;
    item.player = index;
    item.used = 1;
    uint8_t sliders[21] = {};
    const uint8_t *custom = WorldDb_IsCustomPlayer(index) ? CustomSquad_GetPlayerRecord(index) : nullptr;
    int flag;
    // A custom player's record holds his parameters at the start and his 21 sliders from byte 155,
    // so he always has morphs. His boots, at byte 153, are held to 0 to 8.
    if (custom) {
        memcpy(item.params, custom, sizeof item.params);
        memcpy(sliders, custom + 155, sizeof sliders);
        flag = 1;
        if (setBoots) r.homeBoots = r.awayBoots = Held(custom[148 + 5], 0, 8);
    } else {
        CustomSquad_BuildHeadParams(item.params, index);
        // A random preset is picked only when there is none for this key. If that gives nothing
        // either, headMorphFlag stays 0 and the face setting stays cleared.
        flag = CustomSquad_LoadPreset(key, item.params, sliders);
        if (!flag) flag = CustomSquad_PickRandomPreset(key, item.params, sliders);
    }
    r.headMorphFlag = flag ? 1 : 0;
    if (flag) CustomSquad_SlidersToMorphs(sliders, &r.faceSetting);
    return 1;
}

// The registry owns the shape and the record only borrows it. A shape the registry refuses is
// freed here, and the record is left without one.
void GiveShape(ManAppearance &r)
{
    r.headShape = HeadLoad_CopyBaseShape();
    if (HeadLoad_RegisterShape(r.headShape) != 0) {
        Heap_Free(r.headShape);
        r.headShape = nullptr;
    }
}

// An entry of the open archive in a block at the top of the heap; null for
// an empty or unreadable entry.
void *ReadEntryHigh(int32_t entry, uint32_t *size)
{
    *size = 0;
    uint32_t n = 0;
    if (entry < 0 || FileTable_GetEntrySize(entry, &n) != 0 || n == 0) return nullptr;
    void *block = Heap_AllocHigh(n);
    if (!block) return nullptr;
    // The size is handed out only after a good read, so a failure gives a null block with size 0.
    if (FileTable_ReadEntry(entry, block, n) != 0) {
        Heap_Free(block);
        return nullptr;
    }
    *size = n;
    return block;
}

// On 0 the caller must call FileTable_CloseArchive; on 1 there is nothing to close.
int OpenOther(FileId id)
{
    uint32_t count = 0;
    if (!FileTable_Exists(id)) {
        ArchiveReport_Missing(&s_report, id);
        return 1;
    }
    if (FileTable_OpenArchive(id, &count) != 0) {
        ArchiveReport_Write(&s_report, id, "not opened");
        return 1;
    }
    return 0;
}

// Two entries a style: style 46 is entries 92 and 93, the last before the pictures.
void ReadHairModel(HeadWorkItem &item)
{
    const int h = item.hairIndex;
    item.hairModelPart = ReadEntryHigh(2 * h, &item.hairModelSize);
    item.hairVertexPart = ReadEntryHigh(2 * h + 1, &item.hairVertexSize);
    HeadLoad_MakeHairModel(&item);
}

// Six entries a style from 94 on, of which three are read: style 2 uses 106, 107 and 111.
// HeadLoad_MakeHairTextures frees them in the reverse of this order.
void ReadHairPictures(HeadWorkItem &item)
{
    const int h = item.hairIndex;
    item.hairBasePicture = ReadEntryHigh(94 + 6 * h, &item.hairBaseSize);
    item.hairColourPicture = ReadEntryHigh(95 + 6 * h, &item.hairColourSize);
    item.hairBackPicture = ReadEntryHigh(99 + 6 * h, &item.hairBackSize);
    HeadLoad_MakeHairTextures(&item);
}

// Uses up the picture: the block is freed and its size cleared whether or not a texture came out.
// The format must take exactly one integer, the player's index.
TextureRecord *PictureTexture(void *&picture, uint32_t &size, const char *format, int32_t player)
{
    if (!picture) return nullptr;
    char name[32];
    snprintf(name, sizeof name, format, player);
    // Each item owns what it makes: a player on two items must not be
    // handed the other item's texture and so destroyed twice.
    TextureRecord *t = BigFileWrapper_CreateTexture(picture, size, 0, nullptr, name, 0, TEXTURE_ALLOW_DUPLICATE);
    Heap_Free(picture);
    picture = nullptr;
    size = 0;
    return t;
}

// The record from the item's textures and hair; the built objects go into
// the registries (a full registry destroys what it cannot hold).
void FinishHead(HeadWorkItem &item, ManAppearance &r)
{
    const uint8_t *p = item.params;
    r.skinIndex = SkinIndex(p);
    r.eyeIndex = EyeIndex(p);
    r.earTexture = HeadLoad_GetPart(0, r.skinIndex);
    // The record gets the texture only if composing worked, but the target is registered below
    // either way and so is still freed later.
    if (HeadLoad_ComposeFace(&item, p, item.builtFace) == 0) r.faceTexture = item.builtFace;
    TextureRecord *layers[2];
    int n = 0;
    if (item.hairColour) {
        HeadTint_Hair(Texture_GetPalette(item.hairColour), Tint(p, 12, 0), Tint(p, 12, 1), Tint(p, 12, 2),
                      Tint(p, 12, 3), -1.0f);
        // Only the colour layer is tinted; the back layer goes on top of the list as it was
        // loaded.
        layers[n++] = item.hairColour;
    }
    if (item.hairBack) layers[n++] = item.hairBack;
    if (n > 0 && item.builtHair && ColourReduce_Compose(item.builtHair, layers, n) == 0) r.hairTexture = item.builtHair;
    // Runs before the model is registered and needs the face setting that PrepareHead filled in.
    if (r.headMorphFlag) HeadLoad_FitHair(item.hairModel, &r.faceSetting);
    if (HeadLoad_RegisterHair(item.hairModel) != 0) {
        Smodel_Destroy(item.hairModel);
        item.hairModel = nullptr;
    }
    r.hairModel = item.hairModel;
    if (HeadLoad_RegisterBuiltTexture(item.builtHair, 1) != 0) {
        // The record's pointer is dropped before the texture is destroyed, otherwise it would
        // point at freed memory.
        if (r.hairTexture == item.builtHair) r.hairTexture = nullptr;
        DestroyTexture(item.builtHair);
    }
    if (HeadLoad_RegisterBuiltTexture(item.builtFace, 0) != 0) {
        if (r.faceTexture == item.builtFace) r.faceTexture = nullptr;
        DestroyTexture(item.builtFace);
    }
    // The registry owns the model now. Left here, it would be destroyed by HeadLoad_FreeWorkItem
    // as well.
    item.hairModel = nullptr;
}

// Works after HeadLoad_FreeWorkItem, which leaves the two built textures alone. A texture refused
// by its registry is null here and skipped.
void UploadBuilt(HeadWorkItem &item)
{
    if (item.builtFace) Texture_Upload(item.builtFace);
    if (item.builtHair) Texture_Upload(item.builtHair);
}

} // namespace

HeadWorkItem *HeadLoad_GetWorkItem(int index)
{
    return index >= 0 && index < HEADLOAD_WORK_ITEMS ? &s.items[index] : nullptr;
}

// Null counts as stored. On 1 the caller still owns the shape.
int HeadLoad_RegisterShape(void *shape)
{
    if (!shape) return 0;
    for (void *&slot : s.shapes)
        if (!slot) {
            slot = shape;
            return 0;
        }
    Report("refused: more built head shapes than 44");
    return 1;
}

// Works in passes over the whole team so that each archive is opened once. The head archive isn't
// opened here, so base shapes and uncached parts depend on the caller having done it. The first
// key in the array is not read: head i uses keys[1 + i].
void HeadLoad_BuildTeamHeads(TeamHeads *out, const int32_t *keys, int32_t)
{
    if (!out || !keys) return;
    HeadWorkItem *items = s.items;
    CustomSquad_OpenHeadArchive();
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i) {
        ClearItem(items[i], i);
        // A key of -1 leaves the head's record exactly as it was, whereas a key the database lacks
        // resets it to the defaults.
        if (keys[1 + i] == -1) continue;
        PrepareHead(items[i], out->heads[i], keys[1 + i], 1);
    }
    CustomSquad_CloseHeadArchive();
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i)
        if (items[i].used) GiveShape(out->heads[items[i].slot]);
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i)
        if (items[i].used) HeadLoad_CreateHeadTargets(&items[i]);
    // From here on the items are sorted, by hair and then by skin, so heads are reached through
    // item.slot and not through i.
    HeadLoad_LoadHair();
    HeadLoad_LoadFaceSkins();
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i)
        if (items[i].used) FinishHead(items[i], out->heads[items[i].slot]);
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i)
        if (items[i].used) HeadLoad_FreeWorkItem(&items[i]);
    // Still sees the items as used, because HeadLoad_FreeWorkItem doesn't clear that flag.
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i)
        if (items[i].used) UploadBuilt(items[i]);
}

// Builds one head from start to finish in its own work item, beyond those of the team. It closes
// the head archive at the end even if the caller had opened it before.
void HeadLoad_BuildHead(ManAppearance *out, int32_t key, int slot)
{
    if (!out || slot < 0 || slot >= HEADLOAD_RANDOM_HEADS) return;
    HeadWorkItem &item = s.items[HEADLOAD_TEAM_HEADS + slot];
    ClearItem(item, slot);
    HeadLoad_OpenArchive();
    if (PrepareHead(item, *out, key, 0)) {
        GiveShape(*out);
        HeadLoad_CreateHeadTargets(&item);
        // With only one item there is nothing to sort, so the indices are set directly instead of
        // by HeadLoad_LoadHair and HeadLoad_LoadFaceSkins.
        item.hairIndex = HairIndex(item.params);
        item.faceSkinEntry = SkinIndex(item.params);
        if (OpenOther(kHairArchive) == 0) {
            ReadHairModel(item);
            ReadHairPictures(item);
            // The hair archive is closed before the face skins are opened, since the FileTable
            // calls name no archive and act on the one that is open.
            FileTable_CloseArchive();
        }
        if (OpenOther(kFaceSkinArchive) == 0) {
            item.faceSkinPicture = ReadEntryHigh(item.faceSkinEntry, &item.faceSkinSize);
            HeadLoad_MakeFaceSkin(&item);
            FileTable_CloseArchive();
        }
        FinishHead(item, *out);
        HeadLoad_FreeWorkItem(&item);
        UploadBuilt(item);
    }
    // Freed on both paths: a head for a key the database lacks would
    // otherwise keep the whole archive.
    HeadLoad_CloseArchive();
}

void HeadLoad_BuildRandomHeads(TeamHeads *out, const int32_t *count)
{
    if (!out || !count) return;
    // The count is held to 0 to HEADLOAD_RANDOM_HEADS, and the held value is what ends up in
    // out->count.
    const int n = Held(*count, 0, HEADLOAD_RANDOM_HEADS);
    if (n != *count) Report("refused: more random heads than 10");
    ColourReduce_Begin();
    for (int i = 0; i < n; ++i) {
        ManAppearance &r = out->heads[i];
        r.hairTexture = nullptr;
        r.thirdTexture = nullptr;
        const int32_t key = HeadLoad_DrawRandomKey(100);
        // When no usable key was drawn, the head gets a blank record but still counts towards
        // out->count.
        if (key == -1) {
            ClearRecord(r);
            continue;
        }
        HeadLoad_BuildHead(&r, key, i);
    }
    ColourReduce_End();
    out->extraHead = 0;
    out->count = n;
}

void HeadLoad_LoadFaceSkins()
{
    HeadWorkItem *items = s.items;
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i) {
        items[i].faceSkinEntry = items[i].used ? SkinIndex(items[i].params) : -1;
        // SkinIndex reads the words at bytes 0 and 4, so clearing the one at byte 2 doesn't affect
        // the entry just chosen.
        if (items[i].used) LittleEndian_Put16(items[i].params + 2, 0);
    }
    HeadLoad_SortItems(items, HEADLOAD_TEAM_HEADS, 0);
    // Without the archive the heads go on without a skin layer, and HeadLoad_ComposeFace uses
    // whatever other layers there are.
    if (OpenOther(kFaceSkinArchive) != 0) return;
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i) {
        if (!items[i].used || items[i].faceSkinEntry == -1) continue;
        items[i].faceSkinPicture = ReadEntryHigh(items[i].faceSkinEntry, &items[i].faceSkinSize);
        HeadLoad_MakeFaceSkin(&items[i]);
    }
    FileTable_CloseArchive();
}

void HeadLoad_MakeFaceSkin(HeadWorkItem *item)
{
    if (!item) return;
    item->faceSkin = PictureTexture(item->faceSkinPicture, item->faceSkinSize, "GF_%d", item->player);
    // The skin is the bottom layer of the face, so every palette colour is made opaque.
    if (item->faceSkin) Util_SetPaletteAlpha(item->faceSkin, 255);
}

void HeadLoad_LoadHair()
{
    HeadWorkItem *items = s.items;
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i) items[i].hairIndex = items[i].used ? HairIndex(items[i].params) : -1;
    HeadLoad_SortItems(items, HEADLOAD_TEAM_HEADS, 1);
    if (OpenOther(kHairArchive) != 0) return;
    // All models come before all pictures. With the items sorted by style, and models in entries 0
    // to 93 ahead of the pictures, the reads only move forwards through the archive.
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i)
        if (items[i].used && items[i].hairIndex >= 0) ReadHairModel(items[i]);
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; ++i)
        if (items[i].used && items[i].hairIndex >= 0) ReadHairPictures(items[i]);
    FileTable_CloseArchive();
}

// Needs both parts; if one is missing no model is made, but the other part is freed all the same.
void HeadLoad_MakeHairModel(HeadWorkItem *item)
{
    if (!item) return;
    if (item->hairModelPart && item->hairVertexPart)
        item->hairModel = Model_LoadPair(item->hairModelPart, item->hairModelSize, 0, item->hairVertexPart,
                                         item->hairVertexSize);
    // Freed in reverse: both came from the top of the heap.
    Heap_FreeIfNotNull(item->hairVertexPart);
    Heap_FreeIfNotNull(item->hairModelPart);
    item->hairModelPart = item->hairVertexPart = nullptr;
    item->hairModelSize = item->hairVertexSize = 0;
}

// Back, colour, base: the reverse of the order in which ReadHairPictures took the blocks from the
// top of the heap.
void HeadLoad_MakeHairTextures(HeadWorkItem *item)
{
    if (!item) return;
    item->hairBack = PictureTexture(item->hairBackPicture, item->hairBackSize, "GH_%d_HB", item->player);
    item->hairColour = PictureTexture(item->hairColourPicture, item->hairColourSize, "GH_%d", item->player);
    item->hairBase = PictureTexture(item->hairBasePicture, item->hairBaseSize, "GH_%d_B", item->player);
}

// Stacks the skin, up to four optional layers and the hair base, in that order, into the target.
// Returns 0 on success; with no layer at all it reports COLOURREDUCE_BAD_LAYERS.
int HeadLoad_ComposeFace(HeadWorkItem *item, const uint8_t *p, TextureRecord *target)
{
    if (!item || !p || !target) return COLOURREDUCE_BAD_LAYERS;
    static const struct {
        // Byte of the variant word, kind of part, and the value meaning no layer, which equals
        // that kind's count in kParts. The layer's four tint words follow the variant word.
        int byte, kind, none;
    } kLayers[4] = {{28, 3, 12}, {38, 5, 6}, {60, 6, 4}, {70, 7, 9}};
    // Up to six layers are written without a check, so COLOURREDUCE_MAX_LAYERS must be at least 6.
    TextureRecord *layers[COLOURREDUCE_MAX_LAYERS];
    int n = 0, used[4];
    if (item->faceSkin) layers[n++] = item->faceSkin;
    for (int l = 0; l < 4; ++l) {
        used[l] = -1;
        const int v = Word(p, kLayers[l].byte);
        // The "none" value and anything past the variants draw no layer.
        if (v < 0 || v >= kLayers[l].none) continue;
        TextureRecord *t = HeadLoad_GetPart(kLayers[l].kind, v);
        if (!t) continue;
        const int tint = kLayers[l].byte + 2;
        // Tints the palette of the shared part itself, which is why the variants used are
        // remembered and freed after composing.
        HeadTint_Layer(Texture_GetPalette(t), Tint(p, tint, 0), Tint(p, tint, 1), Tint(p, tint, 2), Tint(p, tint, 3),
                       -1.0f);
        layers[n++] = t;
        used[l] = v;
    }
    if (item->hairBase) {
        HeadTint_Hair(Texture_GetPalette(item->hairBase), Tint(p, 12, 0), Tint(p, 12, 1), Tint(p, 12, 2),
                      Tint(p, 12, 3), -1.0f);
        layers[n++] = item->hairBase;
    }
    const int result = n > 0 ? ColourReduce_Compose(target, layers, n) : COLOURREDUCE_BAD_LAYERS;
    // The next head using a variant loads it afresh, untinted.
    for (int l = 0; l < 4; ++l)
        if (used[l] >= 0) HeadLoad_FreePart(kLayers[l].kind, used[l]);
    return result;
}

// Leaves builtFace and builtHair alone, since they belong to the registries or were already
// destroyed. Pointers are nulled, so a second call is harmless.
void HeadLoad_FreeWorkItem(HeadWorkItem *item)
{
    if (!item) return;
    DestroyTexture(item->faceSkin);
    DestroyTexture(item->hairBase);
    DestroyTexture(item->hairBack);
    DestroyTexture(item->hairColour);
    for (void **block : {&item->hairModelPart, &item->hairVertexPart, &item->faceSkinPicture, &item->hairBasePicture,
                         &item->hairBackPicture, &item->hairColourPicture}) {
        Heap_FreeIfNotNull(*block);
        *block = nullptr;
    }
    // A hair model never handed on is destroyed with its item.
    if (item->hairModel) Smodel_Destroy(item->hairModel);
    item->hairModel = nullptr;
}

void HeadLoad_DrawEyeballAt(NodeModelRecord *model, const Matrix *matrix)
{
    if (!model || !matrix) return;
    ModelNode *root = NodeModel_GetRootNode(model);
    if (!root) return;
    NodeModel_SetNodeMatrix(root, matrix);
    // The new root matrix has to be carried down to the child nodes before rendering, or they
    // would be drawn at the previous place.
    NodeModel_UpdateMatrices(model);
    NodeModel_Render(model);
}

/*
 * Loads models, textures and attachment tables from one archive into a static state, then draws
 * the objects that go with each footballer's current animation. The variant has to be settled
 * before the load, because the load skips the entries of the other variants. Drawing goes from the
 * Man's bank slot to a table, from each open window to a bone matrix, and from the object type to
 * a model. A model is shared by all who show it, so its root matrix is set anew for each draw.
 * Absent entries stay null, and the drawing path passes over them.
 */
#include "game/characters/AnimObjects.h"

#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Smodel.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/characters/Model.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileTable.h"
#include "game/common/MemCheck.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr FileId kArchive = 42;
constexpr uint32_t kEntrySize = 16;
constexpr int32_t kTerminator = -1;

constexpr int kVariantModel[ANIMOBJECTS_VARIANTS] = {7, 8, 9, 10, 11};
constexpr int kVariantTexture[ANIMOBJECTS_VARIANTS] = {19, 20, 21, 22, 23};

// Pairs a bank slot with the archive entry of its table, not with an index into the loaded tables:
// slot 654 has entry 29, which is tables[5] once the first table entry, 24, is taken off.
struct SlotTable {
    int slot;
    int entry;
};
constexpr SlotTable kSlotTables[] = {
    {654, 29}, {657, 36}, {658, 41}, {666, 42}, {667, 30}, {668, 31}, {670, 32},
    {672, 33}, {674, 37}, {677, 34}, {683, 35}, {685, 44}, {686, 46}, {690, 24},
    {691, 25}, {692, 26}, {693, 27}, {694, 28}, {695, 47}, {701, 49}, {704, 50},
};

// Everything the load made, with null for an entry that is absent. The variant is used as an array
// index without a further check, so it must stay within 0..4; Init is the one place that changes
// it.
struct State {
    NodeModelRecord *models[ANIMOBJECTS_MODELS];
    TextureRecord *textures[ANIMOBJECTS_TEXTURES];
    AnimObjectTable *tables[ANIMOBJECTS_TABLES];
    int32_t variant;
    int32_t loaded;
    int32_t state;
    MemCheckSection initSection, deinitSection;
};

State s = {{}, {}, {}, ANIMOBJECTS_DEFAULT_VARIANT, 0, 0, {}, {}};

void Report(const char *text)
{
    char line[200];
    snprintf(line, sizeof line, "animated objects: \"%s\" %s", FileTable_GetName(kArchive), text);
    fprintf(stderr, "%s\n", line);
    if (FileLog_IsInitialised()) FileLog_Write(line);
}

// True just for an entry that belongs to a variant other than the current one. With variant 4,
// texture entry 19 is skipped and 23 is kept; entry 12 is in no variant list, so it loads for
// every variant.
bool IsOtherVariant(int entry, const int (&entries)[ANIMOBJECTS_VARIANTS])
{
    for (int v = 0; v < ANIMOBJECTS_VARIANTS; ++v)
        if (entries[v] == entry && v != s.variant) return true;
    return false;
}

// Null can mean no bytes, a name already taken or a failed creation; the caller stores it as an
// absent texture either way.
TextureRecord *EntryTexture(uint8_t *image, uint32_t size, int index)
{
    const uint32_t bytes = BigFile_MemGetSize(image, size, index);
    void *data = BigFile_MemGetData(image, size, index);
    if (!data || !bytes) return nullptr;
    // The spare zeroed byte keeps the name terminated even when it fills the whole name field of
    // the archive.
    char name[BIGFILE_NAME_SIZE + 1] = {};
    if (const char *n = BigFile_MemGetName(image, size, index)) memcpy(name, n, strnlen(n, BIGFILE_NAME_SIZE));
    // A texture of that name already there (another owner's, or an earlier
    // entry of the same name) is left to its owner: the models still find it
    // by name, and the unload destroys only what this load made.
    if (Texture_Find(name)) return nullptr;
    return BigFileWrapper_CreateTexture(data, bytes, 0, nullptr, name, 0, 0);
}

NodeModelRecord *EntryModel(uint8_t *image, uint32_t size, int index)
{
    NodeModelRecord *model =
        Model_LoadNodeBlob(BigFile_MemGetData(image, size, index), BigFile_MemGetSize(image, size, index));
    if (!model) return nullptr;
    // Placed each time it is drawn: the root starts at rest and every node
    // is marked for the next matrix update.
    Matrix identity;
    MathFunctions_MatrixIdentity(&identity);
    ModelNode *root = NodeModel_GetRootNode(model);
    if (root) NodeModel_SetNodeMatrix(root, &identity);
    for (ModelNode *n = root; n; n = NodeModel_GetNextNode(n)) n->changed = 1;
    return model;
}

// A checked table converted into one block: the record, then its entries.
AnimObjectTable *EntryTable(uint8_t *image, uint32_t size, int index)
{
    const uint8_t *data = (const uint8_t *)BigFile_MemGetData(image, size, index);
    const uint32_t bytes = BigFile_MemGetSize(image, size, index);
    // The check comes first because the loop below reads without bounds tests of its own. A table
    // holding just a terminator gives count 0 and still gets a record, which differs from the null
    // of a refused one.
    const int32_t count = AnimObjects_CheckTable(data, bytes);
    if (count < 0) return nullptr;
    // The entries sit directly behind the record, so freeing the table pointer releases both, and
    // the entries pointer must not be freed by itself.
    AnimObjectTable *table =
        (AnimObjectTable *)Heap_Alloc((uint32_t)(sizeof(AnimObjectTable) + (uint32_t)count * sizeof(AnimObjectEntry)));
    if (!table) return nullptr;
    AnimObjectEntry *entries = (AnimObjectEntry *)(table + 1);
    for (int32_t i = 0; i < count; ++i) {
        // Skips the leading word, then 16 bytes per entry: entry 2 starts at byte 4 + 2 * 16 = 36.
        const uint8_t *p = data + 4 + (uint32_t)i * kEntrySize;
        entries[i] = {LittleEndian_S32(p), LittleEndian_S32(p + 4), LittleEndian_F32(p + 8), LittleEndian_F32(p + 12)};
    }
    table->count = count;
    table->entries = entries;
    return table;
}

// Each pointer is cleared after its release, since the load fills only null places; a stale
// pointer would be taken for a loaded entry and never replaced.
void Free()
{
    for (NodeModelRecord *&m : s.models) {
        if (m) NodeModel_Destroy(m);
        m = nullptr;
    }
    for (TextureRecord *&t : s.textures) {
        if (t) Texture_Destroy(t);
        t = nullptr;
    }
    for (AnimObjectTable *&t : s.tables) {
        Heap_FreeIfNotNull(t);
        t = nullptr;
    }
}

} // namespace

void AnimObjects_DefaultParams(AnimObjectsParams *out)
{
    if (out) out->variant = ANIMOBJECTS_DEFAULT_VARIANT;
}

void AnimObjects_Init(const AnimObjectsParams *params)
{
    MemCheck_BeginSection(&s.initSection, "AnimObjects_Init");
    s.state = 2;
    AnimObjectsParams p;
    AnimObjects_DefaultParams(&p);
    if (params) p = *params;
    // Any value outside 0..4, such as -1 or 5, becomes the default 4, which keeps the later
    // variant lookups inside their arrays.
    s.variant = p.variant >= 0 && p.variant < ANIMOBJECTS_VARIANTS ? p.variant : ANIMOBJECTS_DEFAULT_VARIANT;
    AnimObjects_Load();
    // Set whatever the load returned. It says that the load has run, not that any object is there,
    // so drawing still tests each table and model for null.
    s.loaded = 1;
    MemCheck_EndSection(&s.initSection);
}

// Compares the two sections by adding their block deltas: if Init gained 40 blocks and this
// section lost 40, the sum is 0 and the result is 1. The two calls therefore belong together as a
// pair.
int AnimObjects_DeInit()
{
    MemCheck_BeginSection(&s.deinitSection, "AnimObjects_DeInit");
    Free();
    s.loaded = 0;
    MemCheck_EndSection(&s.deinitSection);
    // Bytes in use also count the headers of free fragments, which move with
    // whatever else was freed in between: the blocks are what must cancel.
    return MemCheck_GetBlocksDelta(&s.initSection) + MemCheck_GetBlocksDelta(&s.deinitSection) == 0;
}

int AnimObjects_Load()
{
    if (!FileTable_Exists(kArchive)) {
        Report("missing");
        return ANIMOBJECTS_LOAD_MISSING;
    }
    uint32_t size = 0;
    uint8_t *image = (uint8_t *)FileTable_LoadFileHigh(kArchive, &size);
    const int result = image ? AnimObjects_LoadImage(image, size) : ANIMOBJECTS_LOAD_REFUSED;
    if (result != ANIMOBJECTS_LOAD_OK) Report("refused: not an archive of 51 entries");
    // The image is released on success and refusal alike. The tables kept in the state are
    // converted copies, so they don't point into it.
    Heap_FreeIfNotNull(image);
    return result;
}

// Fills only the places that are still null, so another call without a free between retries the
// gaps and keeps what is loaded. Unreadable single entries are reported but don't change the OK
// result; only a missing image or too few entries refuse the load.
int AnimObjects_LoadImage(uint8_t *image, uint32_t size)
{
    if (!image || BigFile_MemGetCount(image, size) < (uint32_t)ANIMOBJECTS_ENTRIES) return ANIMOBJECTS_LOAD_REFUSED;
    // Textures first: the models find theirs by name as they are made.
    for (int i = 0; i < ANIMOBJECTS_TEXTURES; ++i) {
        const int entry = ANIMOBJECTS_FIRST_TEXTURE + i;
        if (s.textures[i] || IsOtherVariant(entry, kVariantTexture)) continue;
        s.textures[i] = EntryTexture(image, size, entry);
        // Stays zeroed when no texture was made, so the comparison below fails and the colour
        // operation is never set on a null texture.
        char name[BIGFILE_NAME_SIZE + 8] = {};
        if (s.textures[i]) Texture_GetName(s.textures[i], name);
        if (!strcmp(name, "tr_refl"))
            Texture_SetColourOp(s.textures[i], GPU_TA_TEXTURE, GPU_TA_DIFFUSE, GPU_TOP_MULTIPLYADD, GPU_TA_CURRENT);
    }
    for (int i = 0; i < ANIMOBJECTS_MODELS; ++i)
        if (!s.models[i] && !IsOtherVariant(i, kVariantModel)) s.models[i] = EntryModel(image, size, i);
    for (int i = 0; i < ANIMOBJECTS_TABLES; ++i)
        if (!s.tables[i]) s.tables[i] = EntryTable(image, size, ANIMOBJECTS_FIRST_TABLE + i);
    // A short or damaged archive loads what it can; the rest is named.
    bool missing = false;
    // Entries left out for belonging to another variant are expected gaps and don't count as
    // missing.
    for (int i = 0; i < ANIMOBJECTS_TEXTURES; ++i)
        if (!s.textures[i] && !IsOtherVariant(ANIMOBJECTS_FIRST_TEXTURE + i, kVariantTexture)) missing = true;
    for (int i = 0; i < ANIMOBJECTS_MODELS; ++i)
        if (!s.models[i] && !IsOtherVariant(i, kVariantModel)) missing = true;
    for (int i = 0; i < ANIMOBJECTS_TABLES; ++i)
        if (!s.tables[i]) missing = true;
    if (missing) Report("holds entries that cannot be read; those objects are left out");
    return ANIMOBJECTS_LOAD_OK;
}

int AnimObjects_IsLoaded() { return s.loaded; }
int AnimObjects_GetState() { return s.state; }
int AnimObjects_GetVariant() { return s.variant; }

int AnimObjects_GetVariantModelEntry(int variant)
{
    return variant >= 0 && variant < ANIMOBJECTS_VARIANTS ? kVariantModel[variant] : -1;
}

int AnimObjects_GetVariantTextureEntry(int variant)
{
    return variant >= 0 && variant < ANIMOBJECTS_VARIANTS ? kVariantTexture[variant] : -1;
}

NodeModelRecord *AnimObjects_GetModel(int entry)
{
    return entry >= 0 && entry < ANIMOBJECTS_MODELS ? s.models[entry] : nullptr;
}

TextureRecord *AnimObjects_GetTexture(int entry)
{
    const int i = entry - ANIMOBJECTS_FIRST_TEXTURE;
    return i >= 0 && i < ANIMOBJECTS_TEXTURES ? s.textures[i] : nullptr;
}

// Object types are numbered apart from archive entries: type 4 draws entry 1, and type 9 draws
// entry 11 when the variant is 4. Types without a case, such as 3 and 7, give null and so draw
// nothing.
NodeModelRecord *AnimObjects_GetTypeModel(int type)
{
    switch (type) {
    case 0: return s.models[6];
    case 1: return s.models[4];
    case 2: return s.models[5];
    case 4: return s.models[1];
    case 5: return s.models[2];
    case 6: return s.models[3];
    case 8: return s.models[0];
    case ANIMOBJECTS_VARIANT_TYPE: return s.models[kVariantModel[s.variant]];
    default: return nullptr;
    }
}

// Stops at the first fault, going through models, then textures, then tables, so a reported entry
// says nothing about the ones after it. It leaves the loaded state alone.
int AnimObjects_CheckArchive(const void *image, uint32_t size, int *outEntry)
{
    if (outEntry) *outEntry = -1;
    const uint32_t count = BigFile_MemGetCount(image, size);
    if (!count) return ANIMOBJECTS_ARCHIVE_NOT_BIGF;
    if (count < (uint32_t)ANIMOBJECTS_ENTRIES) return ANIMOBJECTS_ARCHIVE_TOO_FEW;
    void *in = (void *)image;
    auto fault = [&](int entry, int result) {
        if (outEntry) *outEntry = entry;
        return result;
    };
    for (int i = 0; i < ANIMOBJECTS_MODELS; ++i) {
        const uint8_t *data = (const uint8_t *)BigFile_MemGetData(in, size, i);
        const uint32_t bytes = BigFile_MemGetSize(image, size, i);
        // Relocation writes into the blob: a copy keeps the image as it is.
        std::vector<uint8_t> copy(data, data + (data ? bytes : 0));
        PreProcImage relocated;
        if (!data || PreProc_Relocate(copy.data(), bytes, &relocated) != PREPROC_OK)
            return fault(i, ANIMOBJECTS_ARCHIVE_BAD_MODEL);
        // Only the outcome of the relocation matters here, so its result is released at once.
        PreProc_Release(&relocated);
    }
    for (int i = 0; i < ANIMOBJECTS_TEXTURES; ++i)
        if (!BigFile_MemGetSize(image, size, ANIMOBJECTS_FIRST_TEXTURE + i))
            return fault(ANIMOBJECTS_FIRST_TEXTURE + i, ANIMOBJECTS_ARCHIVE_EMPTY_TEXTURE);
    for (int i = 0; i < ANIMOBJECTS_TABLES; ++i) {
        const int entry = ANIMOBJECTS_FIRST_TABLE + i;
        if (AnimObjects_CheckTable(BigFile_MemGetData(in, size, entry), BigFile_MemGetSize(image, size, entry)) < 0)
            return fault(entry, ANIMOBJECTS_ARCHIVE_BAD_TABLE);
    }
    return ANIMOBJECTS_ARCHIVE_OK;
}

int32_t AnimObjects_CheckTable(const void *data, uint32_t size)
{
    if (!data || size < 4) return -1;
    const uint8_t *p = (const uint8_t *)data;
    // Every word read lies inside the table: a window needs its 16 bytes,
    // the terminator its type word.
    int32_t count = 0;
    // The subtraction can't wrap: a step of 16 is taken only after 16 bytes were seen to remain,
    // so `at` never passes `size`. With 24 bytes, a window at 4 and a terminator at 20 give count
    // 1; with 20 bytes the same window leaves no room for a terminator and the result is -1.
    for (uint32_t at = 4; size - at >= 4; at += kEntrySize, ++count) {
        if (LittleEndian_S32(p + at) == kTerminator) return count;
        if (size - at < kEntrySize) return -1;
    }
    return -1;
}

const AnimObjectTable *AnimObjects_GetTable(int slot)
{
    for (const SlotTable &t : kSlotTables)
        if (t.slot == slot) return s.tables[t.entry - ANIMOBJECTS_FIRST_TABLE];
    return nullptr;
}

void AnimObjects_RenderAll()
{
    if (!s.loaded) return;
    for (Man *man = Man_GetFirst(); man; man = man->next) {
        // A negative slot means no current animation, so there is no table to look up.
        if (!man->visible || !man->inView || man->current.slot < 0) continue;
        const AnimObjectTable *table = AnimObjects_GetTable(man->current.slot);
        if (table) AnimObjects_RenderForTable(table, man, ManAnim_GetFrame(man));
    }
}

void AnimObjects_RenderForTable(const AnimObjectTable *table, Man *man, float time)
{
    if (!s.loaded || !table || !man) return;
    for (int32_t i = 0; i < table->count; ++i) {
        const AnimObjectEntry &e = table->entries[i];
        // Both ends belong to the window: 10 to 20 still draws at exactly 20. Windows are tested
        // independently, so overlapping ones draw several objects in the same call.
        if (e.start <= time && time <= e.end) AnimObjects_DrawObject(man, &e);
    }
}

int AnimObjects_GetBoneMatrix(Matrix *out, Man *man, const AnimObjectEntry *entry)
{
    // The bone number comes straight from the archive, and the table check doesn't test it, so its
    // range is tested here before the skeleton is asked.
    if (!out || !man || !entry || entry->bone < 0 || entry->bone >= MAN_BONES) return 0;
    SmodelRecord *body = (SmodelRecord *)man->bodies[0];
    Bone *bone = body ? Skeleton_GetBone(Smodel_GetSkeleton(body), (uint32_t)entry->bone) : nullptr;
    if (!bone) return 0;
    VectaDLL_MatrixMultiply(out, Skeleton_GetBoneMatrix(bone), Smodel_GetMatrix(body));
    // Objects held on the far side hang from a bone mirrored in y.
    const bool firstGroup = entry->type == 0 || entry->type == 1 || entry->type == 6;
    // Which bone counts as the far side depends on the type: 25 for types 0, 1 and 6, and 11 for
    // the rest. A type 0 object on bone 25 has m[4] to m[7] negated, while on bone 11 it keeps the
    // matrix as it is.
    if (entry->bone == (firstGroup ? 25 : 11))
        for (int c = 4; c < 8; ++c) out->m[c] = -out->m[c];
    return 1;
}

int AnimObjects_DrawObject(Man *man, const AnimObjectEntry *entry)
{
    Matrix w;
    if (!AnimObjects_GetBoneMatrix(&w, man, entry)) return 0;
    NodeModelRecord *model = AnimObjects_GetTypeModel(entry->type);
    ModelNode *root = model ? NodeModel_GetRootNode(model) : nullptr;
    if (!root) return 0;
    NodeModel_SetNodeMatrix(root, &w);
    // Has to come between setting the root and rendering, as the child nodes take their new places
    // from the root here.
    NodeModel_UpdateMatrices(model);
    const bool blended = entry->type == ANIMOBJECTS_VARIANT_TYPE;
    // The earlier blend setting is kept and put back after the draw, so that whatever is rendered
    // next isn't affected.
    const uint32_t was = blended ? RenderState_SetAlphaBlendEnable(1) : 0;
    NodeModel_Render(model);
    if (blended) RenderState_SetAlphaBlendEnable(was);
    return 1;
}

/*
 * Loads the players' body data out of one archive image held in memory and keeps the resulting
 * objects in a single module state. BodyLoad_OpenArchive has to succeed first: the shared,
 * per-type and body loaders do nothing without an image and fetch entries by fixed index. The
 * loaders that keep their results fill only empty slots, so a repeated call does not replace what
 * is there, and the getters lend those slots without giving up ownership. Closing the archive
 * releases just the image; the loaded objects stay until a free function runs.
 */
#include "game/characters/BodyLoad.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/characters/ArchiveImage.h"
#include "game/characters/ArchiveReport.h"
#include "game/characters/Model.h"
#include "game/characters/Shape.h"
#include "game/common/FileTable.h"
#include "game/common/MemCheck.h"
#include "game/characters/ShadowBlob.h"
#include "game/characters/ShadowBody.h"

#include <cstring>

namespace {

constexpr FileId kBodyArchive = 107;
constexpr int kSlots = BODYLOAD_TYPES * BODYLOAD_LEVELS;
constexpr int kTargets = kSlots * BODYLOAD_MORPHS;
// Entries 0-17 are body models, 18-35 their vertices, 36-53 base shapes, 54-71 remap lists and
// 72-233 morph targets (18 x 9 = 162). Three entries per skin follow, so skin 14 ends at 234 + 42
// + 2 = 278, right before the shared texture.
constexpr int kSkinEntry = 234, kSharedEntry = 279, kShadowEntry = 280, kBlobEntry = 284;

struct State {
    int32_t initialised;
    uint8_t *archive;
    uint32_t archiveSize;
    void *baseShapes[kSlots];
    void *remaps[kSlots];
    int32_t remapCounts[kSlots];
    // The last slot, level 2, type 5, morph 8, is (12 + 5) x 9 + 8 = 161, which matches the size
    // of 162.
    void *targets[kTargets];
    // Several parts of one skin may hold the same pointer, so a slot cannot be destroyed without
    // looking at the others.
    TextureRecord *skins[BODYLOAD_SKINS][3];
    TextureRecord *shared;
    SmodelRecord *shadow[2];
    NodeModelRecord *blob;
    MemCheckSection initSection, deinitSection;
};

State s;
// Reports outlive the module's state: a missing file is named once a run
// (from the menus' start-up).
ArchiveReport s_report = {"body archive", 0, {}, {}, 0};

void Report(const char *text) { ArchiveReport_Write(&s_report, kBodyArchive, text); }

void *Entry(int index, uint32_t *size) { return ArchiveImage_Entry(s.archive, s.archiveSize, index, size); }

TextureRecord *EntryTexture(int index) { return ArchiveImage_Texture(s.archive, s.archiveSize, index); }

SmodelRecord *EntryModel(int modelEntry, int vertexEntry, int firstLevel)
{
    uint32_t modelSize = 0, vertexSize = 0;
    void *model = Entry(modelEntry, &modelSize);
    void *vertices = Entry(vertexEntry, &vertexSize);
    return Model_LoadPair(model, modelSize, firstLevel, vertices, vertexSize);
}

void LoadShape(void **slot, int entry)
{
    // A filled slot is kept; loading over it would lose the pointer needed to free the earlier
    // copy.
    if (*slot) return;
    uint32_t size = 0;
    const void *data = Entry(entry, &size);
    *slot = Shape_LoadCopy(data, size);
}

void DestroyTexture(TextureRecord *&t)
{
    if (t) Texture_Destroy(t);
    t = nullptr;
}

// Steps 1 and 2 of the frees; `once` skips later slots sharing a texture.
void FreePerType(int once)
{
    // Each pointer is cleared after its free, so a second call finds nothing to free and the
    // loaders can fill the slot again.
    for (void *&p : s.baseShapes) Heap_FreeIfNotNull(p), p = nullptr;
    for (void *&p : s.remaps) Heap_FreeIfNotNull(p), p = nullptr;
    for (int32_t &n : s.remapCounts) n = 0;
    for (void *&p : s.targets) Heap_FreeIfNotNull(p), p = nullptr;
    TextureRecord **slots = &s.skins[0][0];
    for (int i = 0; i < BODYLOAD_SKINS * 3; ++i) {
        if (!slots[i]) continue;
        // Later slots with the same pointer are emptied before the destroy, otherwise the loop
        // would reach them and destroy the texture again. With parts {A, A, A} the first slot
        // destroys A and the other two are skipped.
        if (once)
            for (int j = i + 1; j < BODYLOAD_SKINS * 3; ++j)
                if (slots[j] == slots[i]) slots[j] = nullptr;
        DestroyTexture(slots[i]);
    }
}

int NameIs(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        // Only the letters A to Z are folded: 'A' (65) + 32 gives 'a' (97).
        if (x >= 'A' && x <= 'Z') x = (char)(x + 32);
        if (y >= 'A' && y <= 'Z') y = (char)(y + 32);
        if (x != y) return 0;
    }
    // The loop ends with the shorter string, so this holds only if both end together: "abc"
    // against "abcd" compares the terminator with 'd' and fails.
    return *a == *b;
}

} // namespace

void BodyLoad_Init(int)
{
    MemCheck_BeginSection(&s.initSection, "BodyLoad_Init");
    ArchiveReport_NewRun(&s_report);
    s.archive = nullptr;
    s.archiveSize = 0;
    s.initialised = 1;
    MemCheck_EndSection(&s.initSection);
}

int BodyLoad_DeInit()
{
    MemCheck_BeginSection(&s.deinitSection, "BodyLoad_DeInit");
    s.initialised = 0;
    MemCheck_EndSection(&s.deinitSection);
    return MemCheck_IsBalanced(&s.initSection, &s.deinitSection);
}

int BodyLoad_IsInitialised() { return s.initialised; }

int BodyLoad_CheckLayout(const void *image, uint32_t size)
{
    const uint32_t count = BigFile_MemGetCount(image, size);
    if (!count) return BODYLOAD_LAYOUT_NOT_BIGF;
    // Extra entries are accepted; only the first 285 are then checked for content.
    if (count < BODYLOAD_ENTRIES) return BODYLOAD_LAYOUT_TOO_FEW;
    for (uint32_t i = 0; i < BODYLOAD_ENTRIES; ++i)
        if (BigFile_MemGetSize(image, size, (int32_t)i) == 0) return BODYLOAD_LAYOUT_EMPTY_ENTRY;
    return BODYLOAD_LAYOUT_OK;
}

int BodyLoad_OpenArchive()
{
    if (s.archive) return 0;
    if (!FileTable_Exists(kBodyArchive)) {
        ArchiveReport_Missing(&s_report, kBodyArchive);
        return 1;
    }
    uint32_t size = 0;
    uint8_t *image = (uint8_t *)FileTable_LoadFileHigh(kBodyArchive, &size);
    if (!image) {
        Report("not loaded");
        return 1;
    }
    // The image is checked before it enters the state, so the loaders work only on one that
    // passed. A refused image is freed here because nothing else holds it.
    const int layout = BodyLoad_CheckLayout(image, size);
    if (layout != BODYLOAD_LAYOUT_OK) {
        Report(layout == BODYLOAD_LAYOUT_NOT_BIGF ? "refused: not an archive"
                                                   : "refused: entries missing or empty");
        Heap_Free(image);
        return 1;
    }
    s.archive = image;
    s.archiveSize = size;
    return 0;
}

void BodyLoad_CloseArchive()
{
    if (s.archive) Heap_Free(s.archive);
    s.archive = nullptr;
    s.archiveSize = 0;
}

const void *BodyLoad_GetArchive() { return s.archive; }
int BodyLoad_IsArchiveOpen() { return s.archive != nullptr; }

void BodyLoad_LoadShared()
{
    if (!s.archive) return;
    if (!s.shared) s.shared = EntryTexture(kSharedEntry);
    for (int b = 0; b < 2; ++b) {
        if (s.shadow[b]) continue;
        // Model 280 goes with vertices 282, and model 281 with vertices 283.
        s.shadow[b] = EntryModel(kShadowEntry + b, kShadowEntry + 2 + b, 0);
        ShadowBody_PrepareBlend(s.shadow[b]);
    }
    if (!s.blob) {
        uint32_t size = 0;
        const void *data = Entry(kBlobEntry, &size);
        s.blob = Model_LoadNodeBlob(data, size);
        ShadowBlob_Prepare(s.blob);
    }
}

void BodyLoad_LoadBodyType(int t)
{
    if (!s.archive || t < 0 || t >= BODYLOAD_TYPES) return;
    for (int level = 0; level < BODYLOAD_LEVELS; ++level) {
        // Level 1 of type 2 gives i = 8: base shape entry 44 and remap entry 62. Its first morph
        // target goes from entry 72 + 54 + 18 = 144 into slot 72.
        const int i = 6 * level + t;
        LoadShape(&s.baseShapes[i], 36 + i);
        if (!s.remaps[i]) {
            uint32_t size = 0;
            const void *data = Entry(54 + i, &size);
            s.remaps[i] = Shape_LoadRemap(data, size);
            // A list that did not load gets the count 0, so list and count always agree.
            s.remapCounts[i] = s.remaps[i] ? Shape_RemapCount(s.remaps[i], size) : 0;
        }
    }
    for (int level = 0; level < BODYLOAD_LEVELS; ++level)
        for (int k = 0; k < BODYLOAD_MORPHS; ++k)
            LoadShape(&s.targets[(6 * level + t) * 9 + k], 72 + 54 * level + 9 * t + k);
}

int BodyLoad_LoadSkinTextures(int skin, int lowerLeg)
{
    if (skin < 0 || skin >= BODYLOAD_SKINS) return skin;
    for (int p = 0; p < 3; ++p) {
        // Part 0 has to come first because the other parts copy its pointer. If that slot was
        // already filled, its present texture is the one shared, whichever entry it came from.
        if (s.skins[skin][p] || (p == 2 && !lowerLeg)) continue;
        // One picture (the lower-leg entry) dresses every part.
        s.skins[skin][p] = p == 0 ? EntryTexture(kSkinEntry + 3 * skin + 2) : s.skins[skin][0];
    }
    return skin;
}

void BodyLoad_LoadSkinTextureSet(int skin, int lowerLeg)
{
    // Filled slots are left alone, so parts that already share one picture keep it until they are
    // freed. Skin 1 reads entries 237, 238 and, with the flag, 239.
    if (skin < 0 || skin >= BODYLOAD_SKINS) return;
    for (int p = 0; p < 3; ++p)
        if (!s.skins[skin][p] && (p != 2 || lowerLeg)) s.skins[skin][p] = EntryTexture(kSkinEntry + 3 * skin + p);
}

SmodelRecord *BodyLoad_CreateBody(int t, int level)
{
    if (!s.archive || t < 0 || t >= BODYLOAD_TYPES || level < 0 || level >= BODYLOAD_LEVELS) return nullptr;
    const int i = 6 * level + t;
    // Each call builds a new record that is not stored in the module state, so the free functions
    // here never touch it.
    return EntryModel(i, 18 + i, level == 0 ? 1 : 0);
}

Bone *BodyLoad_FindBone(SmodelRecord *model, const char *name, int *outIndex)
{
    static const struct {
        const char *name;
        int bone;
    } kBones[3] = {{"Plyr_Bip Head", 5}, {"Plyr_Bip Neck", 4}, {"Plyr_Bip Spine1", 3}};
    int index = -1;
    for (const auto &b : kBones)
        if (name && NameIs(name, b.name)) index = b.bone;
    // The index is written before the model is checked, so a caller can pass a null model to learn
    // the number alone.
    if (outIndex) *outIndex = index;
    if (index < 0 || !model) return nullptr;
    return Skeleton_GetBone(Smodel_GetSkeleton(model), (uint32_t)index);
}

void BodyLoad_FreeMatchBodies()
{
    FreePerType(1);
    // The shared pointers are cleared as well, which lets BodyLoad_LoadShared load them anew while
    // the archive is open.
    for (SmodelRecord *&m : s.shadow) Model_Destroy(m), m = nullptr;
    if (s.blob) NodeModel_Destroy(s.blob);
    s.blob = nullptr;
    DestroyTexture(s.shared);
}

void BodyLoad_FreeLoaded() { FreePerType(1); }

void *const *BodyLoad_GetBaseShapes() { return s.baseShapes; }
void *const *BodyLoad_GetRemapLists() { return s.remaps; }
const int32_t *BodyLoad_GetRemapCounts() { return s.remapCounts; }
void *const *BodyLoad_GetMorphTargets() { return s.targets; }

TextureRecord *BodyLoad_GetSkinTexture(int skin, int part)
{
    return skin >= 0 && skin < BODYLOAD_SKINS && part >= 0 && part < 3 ? s.skins[skin][part] : nullptr;
}

SmodelRecord *BodyLoad_GetShadowBody() { return s.shadow[0]; }
SmodelRecord *BodyLoad_GetAltShadowBody() { return s.shadow[1]; }
NodeModelRecord *BodyLoad_GetShadowBlob() { return s.blob; }
TextureRecord *BodyLoad_GetSharedTexture() { return s.shared; }

int BodyLoad_GetReportCount() { return s_report.count; }
const char *BodyLoad_GetLastReport() { return s_report.last; }

/*
 * Loads, builds, hands out and frees the match's non-player characters, all held in one static
 * state. The side choices and the black-kit flag must be set before the models load, because they
 * pick textures there. The models load first, then the Men are created and given copies of them as
 * bodies. Filled model and texture slots are skipped on loading, so new choices take effect only
 * after an unload. The unload destroys everything and checks that the memory blocks taken by both
 * loads came back.
 */
#include "game/characters/NonPlayer.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/characters/ArchiveImage.h"
#include "game/characters/ArchiveReport.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Man.h"
#include "game/characters/Model.h"
#include "game/characters/Shape.h"
#include "game/common/FileTable.h"
#include "game/common/MemCheck.h"
#include "game/common/Tweak.h"
#include "game/common/Util.h"

#include <cstring>

namespace {

constexpr FileId kArchive = 106;
constexpr int kShapeEntry = 9, kSetEntry = 33, kDressEntry = 65, kBlackDressEntry = 74;
// Kinds 5 and 6 wear the outfield footballer body.
constexpr int kFootballerBodyType = 3;
// Runs of the same kind take consecutive indices.
constexpr int kRoster[NONPLAYER_COUNT] = {6, 5, 5, 2, 2, 3, 0, 4, 7};

struct State {
    Man *men[NONPLAYER_COUNT];
    SmodelRecord *models[NONPLAYER_COUNT][NONPLAYER_LEVELS];
    TextureRecord *sets[NONPLAYER_SETS][4];
    TextureRecord *dress[NONPLAYER_DRESS];
    int32_t choice[2];
    int32_t blackKit;
    int32_t loaded;
    TeamHeads heads;
    // Blocks the load sections of this match took.
    int32_t loadBlocks;
    MemCheckSection modelsSection, loadSection, unloadSection;
};

State s;
// Kept outside the state: neither the reset nor the unload touches it.
int s_flag;
// Reports outlive the module's state: a missing file is named once a run.
ArchiveReport s_report = {"non-player archive", 0, {}, {}, 0};

void Report(const char *text) { ArchiveReport_Write(&s_report, kArchive, text); }

// An empty entry makes no texture.
TextureRecord *EntryTexture(uint8_t *image, uint32_t size, int index)
{
    return BigFile_MemGetSize(image, size, index) ? ArchiveImage_Texture(image, size, index) : nullptr;
}

// Takes the pointer by reference and nulls it, so a repeated unload finds nothing left to destroy.
void DestroyTexture(TextureRecord *&t)
{
    if (t) Texture_Destroy(t);
    t = nullptr;
}

// Writes a shape into the model's first mesh through the level's vertex map.
void WriteShape(SmodelRecord *model, const void *shape, const int32_t *remap, int32_t remapCount)
{
    // Static, so it keeps what the last call left in it. The map, its count and the base shape are
    // set anew on each call, and two calls must not overlap.
    static MorphRequest request;
    request.remap = remap;
    request.remapCount = remapCount;
    request.base = shape;
    Morph_Clear(&request);
    Morph_ApplyFirstMesh(model, &request);
}

} // namespace

// ---- the archive ------------------------------------------------------------------

int NonPlayer_CheckLayout(const void *image, uint32_t size)
{
    const uint32_t count = BigFile_MemGetCount(image, size);
    if (!count) return NONPLAYER_LAYOUT_NOT_BIGF;
    if (count < NONPLAYER_ENTRIES) return NONPLAYER_LAYOUT_TOO_FEW;
    // Entries 0 to 8 are the parts that models are built from. Shapes and textures, from entry 9
    // on, may be empty without the archive being refused.
    for (int i = 0; i < 9; ++i)
        if (BigFile_MemGetSize(image, size, i) == 0) return NONPLAYER_LAYOUT_EMPTY_ENTRY;
    for (int k = 0; k < NONPLAYER_LEVELS; ++k) {
        const int entry = 6 + k;
        const void *map = BigFile_MemGetData((void *)image, size, entry);
        // A negative count means that no end mark was found within the entry's bytes.
        if (Shape_RemapCount(map, BigFile_MemGetSize(image, size, entry)) < 0) return NONPLAYER_LAYOUT_BAD_MAP;
    }
    return NONPLAYER_LAYOUT_OK;
}

uint32_t NonPlayer_ConvertShapes(uint8_t *image, uint32_t size)
{
    uint32_t refused = 0;
    for (int i = 0; i < NONPLAYER_SETS * NONPLAYER_LEVELS; ++i) {
        const int entry = kShapeEntry + i;
        uint8_t *shape = (uint8_t *)BigFile_MemGetData(image, size, entry);
        const uint32_t bytes = BigFile_MemGetSize(image, size, entry);
        // The morph buffer bounds every shape the mesh writer reads.
        const int ok = shape && bytes >= SHAPE_HEADER && Shape_GetCount(shape) <= SHAPE_MAX_POINTS &&
                       Shape_ConvertInPlace(shape, bytes);
        // Set 2 at level 1 is i = 2 + 8 * 1 = 10, which is bit 10 here and entry 19 in the
        // archive.
        if (!ok) refused |= 1u << i;
    }
    // Entries may overlap in a damaged directory: a shape another one's
    // conversion wrote over must still lie inside its entry.
    for (int i = 0; i < NONPLAYER_SETS * NONPLAYER_LEVELS; ++i) {
        const uint8_t *shape = (const uint8_t *)BigFile_MemGetData(image, size, kShapeEntry + i);
        const uint32_t bytes = BigFile_MemGetSize(image, size, kShapeEntry + i);
        // An entry too short for its count word is refused before reading it.
        if (!shape || bytes < SHAPE_HEADER) {
            refused |= 1u << i;
            continue;
        }
        const uint64_t n = Shape_GetCount(shape);
        // Each point takes 8 bytes after the header. This pass only adds refusals and never clears
        // a bit set by the first.
        if (n > SHAPE_MAX_POINTS || SHAPE_HEADER + 8 * n > bytes) refused |= 1u << i;
    }
    return refused;
}

// ---- match build and unload -----------------------------------------------------

void NonPlayer_Reset()
{
    // Whatever is still held would leak, so an unload must come before a reset. The choices and
    // the black-kit flag are left as they are.
    memset(s.men, 0, sizeof s.men);
    memset(s.models, 0, sizeof s.models);
    memset(s.sets, 0, sizeof s.sets);
    memset(s.dress, 0, sizeof s.dress);
    s.loadBlocks = 0;
    // Raised before anything is loaded, so it does not tell whether the loads succeeded.
    s.loaded = 1;
}

void NonPlayer_SetSideChoice(int, int weather, int side)
{
    // A choice of 1 gives that side's figure of kind 2 texture set 1; another value, such as the 3
    // stored here, gives set 6.
    if (side >= 0 && side < 2) s.choice[side] = weather ? 1 : 3;
}

void NonPlayer_SetChoice(int value, int index)
{
    if (index >= 0 && index < 2) s.choice[index] = value;
}

int NonPlayer_GetChoice(int index) { return index >= 0 && index < 2 ? s.choice[index] : 0; }
void NonPlayer_SetBlackKit(int flag) { s.blackKit = flag ? 1 : 0; }
int NonPlayer_GetBlackKit() { return s.blackKit; }

int NonPlayer_GetKind(int index) { return index >= 0 && index < NONPLAYER_COUNT ? kRoster[index] : -1; }

int NonPlayer_GetTextureSet(int index)
{
    // A bad index and the kinds in footballer bodies both give -1, which the loaders read as
    // having no texture set.
    switch (NonPlayer_GetKind(index)) {
    case -1:
    case 5:
    case 6: return -1;
    case 0: return 3;
    case 1: return 4;
    case 2: {
        // The first of the pair follows the home side, the second the away side.
        const int side = index > 0 && kRoster[index - 1] == 2 ? 1 : 0;
        // Index 3 comes after a 5, so its side is 0; index 4 comes after a 2, so its side is 1.
        return s.choice[side] == 1 ? 1 : 6;
    }
    case 3: return 5;
    case 4: return 0;
    case 7: return 6;
    default: return 0;
    }
}

namespace {

// Set textures, the dress group, and the own models with their set's shape
// and textures, from a checked image.
void LoadFromImage(uint8_t *image, uint32_t size)
{
    for (int set = 0; set < NONPLAYER_SETS; ++set)
        for (int j = 0; j < 4; ++j) {
            if (s.sets[set][j]) continue;
            s.sets[set][j] = EntryTexture(image, size, kSetEntry + 4 * set + j);
            Util_SetPaletteAlpha(s.sets[set][j], 255);
        }
    // The group is settled here: a later change of the flag does not replace dress textures
    // already held.
    const int dressEntry = s.blackKit ? kBlackDressEntry : kDressEntry;
    for (int i = 0; i < NONPLAYER_DRESS; ++i)
        if (!s.dress[i]) s.dress[i] = EntryTexture(image, size, dressEntry + i);
    // Converts the image's own bytes, so it has to run before the loop below writes shapes into
    // models.
    const uint32_t refused = NonPlayer_ConvertShapes(image, size);
    if (refused) Report("has shapes that do not convert: those models keep their own vertices");
    // The vertex maps are read as int32: copies keep them aligned.
    int32_t *maps[NONPLAYER_LEVELS] = {};
    int32_t mapCounts[NONPLAYER_LEVELS] = {};
    for (int k = 0; k < NONPLAYER_LEVELS; ++k) {
        const uint32_t bytes = BigFile_MemGetSize(image, size, 6 + k);
        maps[k] = (int32_t *)Shape_LoadRemap(BigFile_MemGetData(image, size, 6 + k), bytes);
        // A map that could not be copied counts as 0, and models of that level then keep their own
        // vertices.
        mapCounts[k] = maps[k] ? Shape_RemapCount(maps[k], bytes) : 0;
    }
    for (int i = 0; i < NONPLAYER_COUNT; ++i) {
        // The figures in footballer bodies have a negative set and are skipped here;
        // NonPlayer_LoadModels fills their slots afterwards.
        const int set = NonPlayer_GetTextureSet(i);
        for (int k = 0; set >= 0 && k < NONPLAYER_LEVELS; ++k) {
            if (s.models[i][k]) continue;
            // A level's two parts lie three entries apart: level 1 is built from entries 1 and 4.
            SmodelRecord *model =
                Model_LoadPair(BigFile_MemGetData(image, size, k), BigFile_MemGetSize(image, size, k), 0,
                               BigFile_MemGetData(image, size, 3 + k), BigFile_MemGetSize(image, size, 3 + k));
            s.models[i][k] = model;
            if (!model) continue;
            Smodel_SetLighting(model, 255);
            Smodel_SetClipMode(model, 1);
            // One number serves as both refusal bit and shape offset: set 6 at level 2 is 6 + 8 *
            // 2 = 22, so bit 22 and entry 9 + 22 = 31.
            const int shape = set + 8 * k;
            if (!(refused & (1u << shape)) && maps[k])
                WriteShape(model, BigFile_MemGetData(image, size, kShapeEntry + shape), maps[k], mapCounts[k]);
            // The shape goes into the first mesh only, but the textures go to every skin of the
            // model.
            for (uint32_t m = 0; m < Smodel_GetSkinCount(model); ++m)
                NonPlayer_ApplyTextureSet(Smodel_GetSkin(model, m), s.sets[set]);
        }
    }
    // The static request in WriteShape still points at the last map after this, so it must be
    // filled again before it is applied.
    for (int32_t *map : maps) Heap_FreeIfNotNull(map);
}

} // namespace

int NonPlayer_LoadModels()
{
    MemCheck_BeginSection(&s.modelsSection, "NonPlayer_LoadModels");
    // Stays 1 unless the archive is read and accepted. The footballer bodies below are built
    // either way.
    int result = 1;
    if (!FileTable_Exists(kArchive)) {
        ArchiveReport_Missing(&s_report, kArchive);
    } else {
        uint32_t size = 0;
        uint8_t *image = (uint8_t *)FileTable_LoadFileHigh(kArchive, &size);
        // An image that did not load gets -1, which no layout result uses, so it can have its own
        // message below.
        const int layout = image ? NonPlayer_CheckLayout(image, size) : -1;
        if (layout == NONPLAYER_LAYOUT_OK) {
            LoadFromImage(image, size);
            result = 0;
        } else {
            Report(layout < 0                            ? "not loaded"
                   : layout == NONPLAYER_LAYOUT_NOT_BIGF ? "refused: not an archive"
                   : layout == NONPLAYER_LAYOUT_BAD_MAP  ? "refused: a vertex map has no end"
                                                         : "refused: entries missing or empty");
        }
        // Freed after a refusal too, and inside the memory section, so the image does not count
        // among the blocks kept.
        if (image) Heap_Free(image);
    }
    // The footballer bodies need only the body archive.
    for (int i = 0; i < NONPLAYER_COUNT; ++i)
        for (int k = 0; NonPlayer_GetTextureSet(i) < 0 && k < NONPLAYER_LEVELS; ++k)
            if (!s.models[i][k]) s.models[i][k] = BodyLoad_CreateBody(kFootballerBodyType, k);
    MemCheck_EndSection(&s.modelsSection);
    // Added rather than assigned, so that repeated loads and NonPlayer_Load all count towards the
    // total the unload must cancel.
    s.loadBlocks += MemCheck_GetBlocksDelta(&s.modelsSection);
    return result;
}

void NonPlayer_ApplyTextureSet(SkinRecord *mesh, TextureRecord *const textures[4])
{
    static const char *const kPrefixes[4] = {"5a", "5b", "5c", "5d"};
    if (!mesh || !textures) return;
    for (uint32_t t = 0; t < Skin_GetTextureCount(mesh); ++t) {
        const char *name = Skin_GetTextureName(mesh, t);
        if (!name) continue;
        // Bounded by the field size, because a name that fills its field may have no terminator.
        const size_t length = strnlen(name, SKIN_NAME_FIELD);
        // A slot "5b" compares two characters and takes texture 1. A slot "5b_x" compares four,
        // meets the prefix's end at the third and takes none.
        for (int j = 0; j < 4; ++j)
            // Over the slot name's own length: the prefix's end counts as a character.
            if (strncmp(name, kPrefixes[j], length) == 0) Skin_SetTexture(mesh, t, textures[j]);
    }
}

void NonPlayer_DressMesh(SkinRecord *mesh, TextureRecord *const *textures, int count)
{
    if (!mesh || !textures) return;
    for (int i = 0; i < count; ++i) {
        if (!textures[i]) continue;
        char texName[BIGFILE_NAME_SIZE + 8] = {};
        Texture_GetName(textures[i], texName);
        for (uint32_t t = 0; t < Skin_GetTextureCount(mesh); ++t) {
            const char *name = Skin_GetTextureName(mesh, t);
            if (!name) continue;
            const size_t length = strnlen(name, SKIN_NAME_FIELD);
            // The first two characters are not compared: slot "00abc" takes texture "zzABCd",
            // while texture "zzab" fails where it ends.
            int match = 1;
            // The texture name may run on past the slot name; a shorter one
            // ends in its terminator, which no slot character equals.
            for (size_t c = 2; c < length && match; ++c)
                match = c < sizeof texName && Util_ToLowerAscii(name[c]) == Util_ToLowerAscii(texName[c]);
            if (match) Skin_SetTexture(mesh, t, textures[i]);
        }
    }
}

void NonPlayer_AttachModels(Man *man, int index)
{
    if (!man || index < 0 || index >= NONPLAYER_COUNT) return;
    // The order of steps matters: the bones are looked up in the body of level 0, and the eyes are
    // placed from the head bone found there. A level without a model gets a null body.
    for (int k = 0; k < NONPLAYER_LEVELS; ++k)
        man->bodies[k] = s.models[index][k] ? Smodel_Copy(s.models[index][k], 1) : nullptr;
    static const char *const kBones[3] = {"Plyr_Bip Head", "Plyr_Bip Neck", "Plyr_Bip Spine1"};
    for (int b = 0; b < 3; ++b)
        man->bones[b] = BodyLoad_FindBone((SmodelRecord *)man->bodies[0], kBones[b], &man->boneIndex[b]);
    Man_PlaceEyes(man->headShape, (const Bone *)man->bones[0], &man->eyes[0], &man->eyes[1]);
    for (int k = 0; k < NONPLAYER_LEVELS; ++k) Man_ApplySkinTextures(man, k, man->skin);
}

void NonPlayer_DressBodies(Man *man)
{
    if (!man) return;
    for (void *body : man->bodies) {
        SmodelRecord *model = (SmodelRecord *)body;
        // The loop test skips a null body, which a level without a model leaves behind.
        for (uint32_t m = 0; model && m < Smodel_GetSkinCount(model); ++m)
            NonPlayer_DressMesh(Smodel_GetSkin(model, m), s.dress, NONPLAYER_DRESS);
    }
}

void NonPlayer_Load()
{
    MemCheck_BeginSection(&s.loadSection, "NonPlayer_Load");
    // One head is built for each figure, and the Man at index i takes head i. The count is passed
    // by address, hence the local copy.
    const int32_t count = NONPLAYER_COUNT;
    memset(&s.heads, 0, sizeof s.heads);
    HeadLoad_BuildRandomHeads(&s.heads, &count);
    for (int i = 0; i < NONPLAYER_COUNT; ++i) {
        // A Man still held is forgotten here, not destroyed, so a second load needs an unload
        // before it.
        s.men[i] = nullptr;
        const int kind = kRoster[i];
        ManDesc desc;
        Man_InitDesc(&desc);
        strncpy(desc.name, "NonPlayerChar", sizeof desc.name - 1);
        desc.height = 1.85f;
        desc.shirtNumber = 0;
        Morph_ClearWeights(desc.bodyMorphs);
        desc.kind = 0;
        desc.noModels = 1;
        // Receives the kind itself, so it is 0 for the figure of kind 0 at index 6 and nonzero for
        // the others.
        desc.hasHead = kind;
        desc.hairTextures = 0;
        Man *man = Man_Create(&desc, &s.heads.heads[i]);
        // A failed creation leaves the slot null, and the loop goes on with the next figure; users
        // of NonPlayer_GetMan must expect null.
        if (!man) continue;
        s.men[i] = man;
        // The bodies must be attached before NonPlayer_DressBodies, which works on the skins of
        // the Man's bodies.
        NonPlayer_AttachModels(man, i);
        Man_AttachHeadAndHair(man);
        if (kind == 5 || kind == 6) NonPlayer_DressBodies(man);
        man->headSize = g_tweak.headSize;
        Man_SetVisible(man, 0);
    }
    MemCheck_EndSection(&s.loadSection);
    s.loadBlocks += MemCheck_GetBlocksDelta(&s.loadSection);
}

int NonPlayer_Unload()
{
    MemCheck_BeginSection(&s.unloadSection, "NonPlayer_Unload");
    for (auto &levels : s.models)
        for (SmodelRecord *&m : levels) Model_Destroy(m), m = nullptr;
    for (Man *&man : s.men) Man_Destroy(man), man = nullptr;
    // Textures go last, after the models and Men whose skins were given them.
    for (auto &set : s.sets)
        for (TextureRecord *&t : set) DestroyTexture(t);
    for (TextureRecord *&t : s.dress) DestroyTexture(t);
    MemCheck_EndSection(&s.unloadSection);
    // The load comes in two sections (models before the footballers, Men
    // after): the unload gives back the blocks of both. Bytes in use also
    // count the headers of free fragments, which move with whatever else was
    // freed in between, so the blocks are what must cancel.
    const int32_t blocks = s.loadBlocks + MemCheck_GetBlocksDelta(&s.unloadSection);
    s.loadBlocks = 0;
    // If the loads took 40 and 60 blocks, an unload that changes the count by -100 brings the sum
    // to 0 and returns 1.
    return blocks == 0;
}

// The unload does not lower the mark itself, so this needs a call of its own.
void NonPlayer_ClearLoaded() { s.loaded = 0; }
int NonPlayer_IsLoaded() { return s.loaded; }

Man *NonPlayer_GetMan(int index) { return index >= 0 && index < NONPLAYER_COUNT ? s.men[index] : nullptr; }

bool NonPlayer_FindMan(int *outIndex, const Man *man)
{
    // Without the test for null, a null Man would match the first empty slot and be reported as
    // found.
    for (int i = 0; man && i < NONPLAYER_COUNT; ++i)
        if (s.men[i] == man) {
            if (outIndex) *outIndex = i;
            return true;
        }
    return false;
}

void NonPlayer_HideAll()
{
    for (Man *man : s.men)
        if (man) Man_SetVisible(man, 0);
}

int NonPlayer_GetCount() { return NONPLAYER_COUNT; }

SmodelRecord *NonPlayer_GetModel(int index, int level)
{
    return index >= 0 && index < NONPLAYER_COUNT && level >= 0 && level < NONPLAYER_LEVELS ? s.models[index][level]
                                                                                           : nullptr;
}

TextureRecord *NonPlayer_GetSetTexture(int set, int j)
{
    return set >= 0 && set < NONPLAYER_SETS && j >= 0 && j < 4 ? s.sets[set][j] : nullptr;
}

TextureRecord *NonPlayer_GetDressTexture(int i) { return i >= 0 && i < NONPLAYER_DRESS ? s.dress[i] : nullptr; }

int NonPlayer_GetReportCount() { return s_report.count; }
const char *NonPlayer_GetLastReport() { return s_report.last; }

void NonPlayer_SetFlag(int flag) { s_flag = flag; }
void NonPlayer_ClearFlag() { s_flag = 0; }
int NonPlayer_GetFlag() { return s_flag; }

// ---- shared body helpers ------------------------------------------------------------

/*
 * Fills the appearance records of footballers' heads from prepared head sets, each with an INI
 * text, shapes, models and textures. A set comes either from loose files under
 * "players\toon\head\" or from an image in the head set archive; both routes resolve names to
 * heads through the INI, read textures before the model that wears them, and end in Keep, which
 * hands shape and model to the head loader's registries. HeadSet_BuildList scans the archive,
 * sorts the sets and cuts them into groups held in `s`, so it must run before HeadSet_LoadGroup or
 * the group getters give anything. Reading one club or one loose set needs no list.
 */
#include "game/characters/HeadSet.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/characters/ArchiveImage.h"
#include "game/characters/ArchiveReport.h"
#include "game/characters/Model.h"
#include "game/characters/Shape.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/common/Tweak.h"
#include "game/common/Util.h"
#include "game/data/WorldDb.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// The position in this table is the result: ReadEar uses it both as the ear part index and as the
// skin index, so reordering changes the skins. For example "BL_EAR_1" gives 3 for both.
const char *const kHeadSetEarNames[HEADSET_EAR_NAMES] = {
    "AS_EAR_1", "AS_EAR_2", "AS_EAR_3", "BL_EAR_1", "BL_EAR_2", "BL_EAR_3", "EA_EAR_1", "EA_EAR_2",
    "EA_EAR_3", "ME_EAR_1", "ME_EAR_2", "ME_EAR_3", "WH_EAR_1", "WH_EAR_2", "WH_EAR_3"};
// The position becomes eyeIndex and the index of the head loader's eye part, so the order must
// match the loader's parts 0 to 11.
const char *const kHeadSetEyeNames[HEADSET_EYE_NAMES] = {"EYE_DBL", "EYE_BL",  "EYE_LBL",  "EYE_DGRY",
                                                         "EYE_GRY", "EYE_DBR", "EYE_BR",   "EYE_LBR",
                                                         "EYE_GRN", "EYE_BLCK", "EYE_DRK", "EYE_ORG"};
// The position is stored in homeBoots and awayBoots; "GOLD" is stored as 2.
const char *const kHeadSetBootNames[HEADSET_BOOT_NAMES] = {"BLACKGREY", "BLUE",  "GOLD",     "RED",   "SILVER",
                                                           "WHITE",     "BLACK", "BLACKRED", "NORMAL"};
// Sets of these clubs sort after the ordinary ones, and each gets a group of its own.
const int32_t kHeadSetSpecialClubs[HEADSET_SPECIAL_CLUBS] = {6037, 6126, 5800, 5816, 5910, 6144, 6252,
                                                             5841, 5864, 6067, 6075, 5780, 5771, 5826,
                                                             6266, 5902, 6217, 5851, 6206, 6176, 6399};

namespace {

constexpr int kEarKind = 0, kEyeKind = 1; // head loader part kinds
constexpr int kIniArena = 0;              // INI nodes from the arena
constexpr uint32_t kAddressWrap = 1;
constexpr uint8_t kOpaque = 255;
constexpr int kPathChars = 96;

const char kLooseFolder[] = "players\\toon\\head\\";
// A is the face texture, B the hair and D the third one; the letter ends both the texture's name
// and the model slot's name.
const char kTextureLetters[3] = {'A', 'B', 'D'};

// `heads` is the INI's head count and `club` comes from the entry's name; `special` stays 0 until
// the whole archive has been scanned.
struct SetEntry {
    int32_t heads, club, special;
};

// HeadSet_BuildList zeroes all of this before it scans, so a failed build leaves no groups. The
// group arrays cannot overflow, as each group holds at least one set. Note that groupTable is
// indexed by set and groupStart by group: if groups start at sets 0 and 3, groupStart is 0, 3 and
// the first group's size, 3, is in groupTable[0].
struct State {
    SetEntry sets[HEADSET_MAX_SETS];
    int32_t setCount;
    int32_t groupTable[HEADSET_MAX_SETS]; // at a group's first set its set count, else 0
    int32_t groupStart[HEADSET_MAX_SETS]; // first set of each group
    int32_t groupCount;
    char groupName[2 * 64 + 4];
    TextureRecord *packedThird; // the D texture of the packed head being read
};

State s;
ArchiveReport s_report = {"head sets", 0, {}, {}, 0};

void Report(const char *text) { ArchiveReport_Write(&s_report, HEADSET_ARCHIVE, text); }

void ReportHead(const char *name, const char *text)
{
    // A longer line is cut to fit, which shortens the message but never overruns.
    char line[128];
    snprintf(line, sizeof line, "head \"%s\" %s", name, text);
    ArchiveReport_WriteText(&s_report, line);
}

// Copies at most `max` characters.
void CopyCut(char *out, const char *text, int max)
{
    // `out` needs room for max + 1 characters, because the terminator is written even when the
    // text is cut.
    int n = 0;
    while (n < max && text[n]) {
        out[n] = text[n];
        n++;
    }
    out[n] = 0;
}

int FindName(const char *const *names, int count, const char *value, int fallback)
{
    // A null value means the INI has no such key, so absent and unknown names both end in the
    // fallback. Case is ignored.
    if (!value) return fallback;
    for (int i = 0; i < count; i++)
        if (strcasecmp(names[i], value) == 0) return i;
    return fallback;
}

// The value text of a head's attribute, null when absent (no report).
const char *Attribute(HeadSetIni *ini, const char *section, const char *name)
{
    // The INI has a section per attribute and a key per head name. The collected key list is
    // searched first because asking the INI reader for a missing key would trigger its error
    // callback. Keys beyond HEADSET_INI_KEYS were not collected and so count as absent; section
    // and key must match in case.
    for (int32_t i = 0; i < ini->keyCount; i++)
        if (strcmp(ini->sections[i], section) == 0 && strcmp(ini->keys[i], name) == 0) {
            const char *text = nullptr;
            return INIFile_GetString(&ini->doc, &text, section, name) ? text : nullptr;
        }
    return nullptr;
}

// Sixteen characters hold any 32-bit id, as the longest, "-2147483648", takes eleven and a
// terminator.
void HeadKey(int32_t id, char out[16]) { snprintf(out, 16, "%i", id); }

// The "eye" section doubles as the list of heads a set holds: an id without an eye key is treated
// as not in the set.
int IsEyeKey(HeadSetIni *ini, const char *name) { return Attribute(ini, "eye", name) != nullptr; }

// Defaults of a record that holds no head; the set id stays.
void ClearHead(ManAppearance &r)
{
    // Saved across the memset, so that a head which failed to load still tells which set it was
    // asked from.
    const int32_t setId = r.setId;
    memset(&r, 0, sizeof r);
    r.headId = HEADSET_NO_HEAD;
    r.skinIndex = HEADSET_DEFAULT_SKIN;
    r.eyeIndex = HEADSET_DEFAULT_EYE;
    r.homeBoots = r.awayBoots = HEADSET_DEFAULT_BOOTS;
    r.headScale = g_tweak.headSize;
    r.setId = setId;
}

// A read head's shape and model go to the head loader's registries (freed
// with the match heads); 1 when either refuses, the record then cleared.
int Keep(ManAppearance &r, void *shape)
{
    // A head needs both shape and model. Neither is registered yet at this point, so whichever one
    // exists is destroyed here directly; nobody else would free it.
    if (!shape || !r.hairModel) {
        if (shape) Heap_Free(shape);
        if (r.hairModel) Smodel_Destroy((SmodelRecord *)r.hairModel);
        ClearHead(r); // the readers have said why
        return HEADSET_HEAD_CLEARED;
    }
    if (HeadLoad_RegisterShape(shape) != 0 || HeadLoad_RegisterHair((SmodelRecord *)r.hairModel) != 0) {
        // The registries are full: nothing of the head may outlive the match.
        HeadLoad_ReleaseHair((SmodelRecord *)r.hairModel, 0);
        ClearHead(r);
        return HEADSET_HEAD_CLEARED;
    }
    // The record gets the shape only once both registries have accepted. From then on the
    // registries own shape and model, and the record merely points at them.
    r.headShape = shape;
    return HEADSET_OK;
}

void ReadEar(ManAppearance &r, HeadSetIni *ini, const char *name)
{
    // -1 is used as the fallback, not the default skin, so that an unknown ear can be told from a
    // real index 0.
    const int ear = FindName(kHeadSetEarNames, HEADSET_EAR_NAMES, Attribute(ini, "ear", name), -1);
    if (ear >= 0) {
        r.skinIndex = ear;
        r.earTexture = HeadLoad_GetPart(kEarKind, ear);
    } else {
        // Without a known ear name the skin is the default and the texture named "Boot", if one
        // exists, stands in for the ear.
        r.skinIndex = HEADSET_DEFAULT_SKIN;
        r.earTexture = Texture_Find("Boot");
    }
}

void ReadEye(ManAppearance &r, HeadSetIni *ini, const char *name)
{
    r.eyeIndex = FindName(kHeadSetEyeNames, HEADSET_EYE_NAMES, Attribute(ini, "eye", name), HEADSET_DEFAULT_EYE);
    // The result is dropped on purpose: the call makes the head loader load the eye texture on
    // first use, while the record keeps only the index.
    HeadLoad_GetPart(kEyeKind, r.eyeIndex);
}

int32_t Boots(HeadSetIni *ini, const char *section, const char *name, int32_t fallback)
{
    return FindName(kHeadSetBootNames, HEADSET_BOOT_NAMES, Attribute(ini, section, name), fallback);
}

// A loose file read whole into a heap block; null when it does not open.
void *LoadLoose(const char *format, const char *name, uint32_t *size)
{
    char path[kPathChars];
    // `format` must hold exactly one %s, which takes the name.
    snprintf(path, sizeof path, format, name);
    *size = 0;
    // The size is already 0 here, so a caller that gets null also sees an empty size.
    if (!File_Exists(path)) return nullptr;
    return FileWrapper_LoadFile(path, size, 0);
}

int NameIsHead(const char *entry, const char *name, const char *extension)
{
    // The dot must follow the name at once, so "12" matches "12.hed" but not "123.hed". Case is
    // ignored in both name and extension.
    const size_t n = strlen(name);
    return strncasecmp(entry, name, n) == 0 && entry[n] == '.' && strcasecmp(entry + n + 1, extension) == 0;
}

int32_t FindEntry(HeadSetImage *image, const char *name, const char *extension, int32_t first)
{
    // Searches forward from `first`, with a negative start treated as 0; entries before it are not
    // looked at, so a start that is too high makes a present entry count as missing.
    const int32_t count = (int32_t)BigFile_MemGetCount(image->data, image->size);
    char entry[BIGFILE_NAME_SIZE + 1];
    for (int32_t i = first < 0 ? 0 : first; i < count; i++) {
        ArchiveImage_EntryName(image->data, image->size, i, entry);
        if (NameIsHead(entry, name, extension)) return i;
    }
    return -1;
}

// The texture named `name`, else one made from the picture and put in the
// head loader's file-texture registry; null when neither can be had.
TextureRecord *FileTexture(const char *name, const void *picture, uint32_t size, const char *path)
{
    // Reusing a texture by name lets several heads, or a second load, share one; the picture is
    // then not looked at.
    if (TextureRecord *t = Texture_Find(name)) return t;
    if (!picture || size == 0) return nullptr;
    TextureRecord *t = BigFileWrapper_CreateTexture(picture, size, 0, path, name, 0, 0);
    // A full registry leaves the texture with the caller, so it is destroyed here; otherwise it
    // would not be freed with the match heads.
    if (t && HeadLoad_RegisterFileTexture(t) != 0) {
        Texture_Destroy(t);
        t = nullptr;
    }
    return t;
}

int LoadIni(HeadSetIni *ini, const char *text, uint32_t length)
{
    // Zeroing first leaves doc.buckets null when there is no text, which FreeIni takes as nothing
    // to free.
    memset(ini, 0, sizeof *ini);
    if (!text || length == 0 || !INIFile_Load(&ini->doc, text, length, kIniArena)) return 0;
    int32_t count = 0;
    // A missing, zero or negative count becomes 0, and archive readers treat a 0 count as a set
    // that cannot be used.
    ini->headCount = INIFile_GetInt(&ini->doc, &count, "stats", "numhedfiles") && count > 0 ? count : 0;
    const int32_t keys = INIFile_GetKeyCount(&ini->doc);
    for (int32_t i = 0; i < keys && ini->keyCount < HEADSET_INI_KEYS; i++) {
        // keyCount rises only after the key was fetched, so the entries below it are always
        // filled.
        const int32_t k = ini->keyCount;
        if (!INIFile_GetKeyByIndex(&ini->doc, i, nullptr, nullptr, &ini->sections[k], &ini->keys[k])) break;
        ini->keyCount++;
    }
    if (keys > HEADSET_INI_KEYS) ArchiveReport_WriteText(&s_report, "a set's INI has more than 1024 keys: the rest are left out");
    return 1;
}

void FreeIni(HeadSetIni *ini)
{
    if (ini->doc.buckets) INIFile_Free(&ini->doc);
}

// Resets only these four fields in the 17 head records; the others keep what the caller put there,
// and out->extra is not touched. HeadSet_LoadFromIni depends on the cleared hair and third
// textures, because the loose texture reader nulls the face alone.
void ClearTeam(TeamHeads *out, int32_t setId)
{
    for (ManAppearance &r : out->heads) {
        r.hairTexture = nullptr;
        r.thirdTexture = nullptr;
        r.headId = HEADSET_NO_HEAD;
        r.setId = setId;
    }
}

// The club a set entry's name belongs to.
int32_t EntryClub(const char *name)
{
    // "6037.big" gives 6037, since reading stops at the first character that is no digit; a name
    // that starts with neither "npc" nor a digit gives 0. The length limit bounds the number that
    // can build up.
    if (strncasecmp(name, "npc", 3) == 0) return HEADSET_NPC_CLUB;
    int32_t club = 0;
    for (int i = 0; i < HEADSET_CLUB_CHARS && name[i] >= '0' && name[i] <= '9'; i++) club = club * 10 + (name[i] - '0');
    return club;
}

// Reads an entry of the open archive whole into a block at the top of the
// heap; null when empty or unreadable.
uint8_t *ReadArchiveEntry(int32_t index, uint32_t *size)
{
    *size = 0;
    // The archive must be open. The block returned belongs to the caller, who frees it with
    // Heap_Free.
    uint32_t bytes = 0;
    if (FileTable_GetEntrySize(index, &bytes) != 0 || bytes == 0) return nullptr;
    uint8_t *block = (uint8_t *)Heap_AllocHigh(bytes);
    if (!block) return nullptr;
    if (FileTable_ReadEntry(index, block, bytes) != 0) {
        Heap_Free(block);
        return nullptr;
    }
    *size = bytes;
    return block;
}

// On HEADSET_OK the archive is left open and the caller must close it with FileTable_CloseArchive;
// on failure there is nothing to close.
int OpenArchive(uint32_t *count)
{
    *count = 0;
    if (!FileTable_Exists(HEADSET_ARCHIVE)) {
        ArchiveReport_Missing(&s_report, HEADSET_ARCHIVE);
        return HEADSET_NO_ARCHIVE;
    }
    if (BigFileWrapper_OpenOptional(FileTable_GetName(HEADSET_ARCHIVE), count, 0, "no head sets are read") != 0)
        return HEADSET_NO_ARCHIVE;
    return HEADSET_OK;
}

// The club's set image from the archive; null when the archive or the set
// is missing (`result` says which).
uint8_t *ReadSetImage(int32_t club, uint32_t *size, int *result)
{
    uint32_t count = 0;
    *size = 0;
    *result = OpenArchive(&count);
    if (*result != HEADSET_OK) return nullptr;
    // From here on the archive is open, so the loop leaves by break and not by return, to reach
    // the close below. The result starts as "no set" and changes only at the first entry of that
    // club, to OK or to "bad set"; later entries of the same club are not tried.
    uint8_t *image = nullptr;
    *result = HEADSET_NO_SET;
    for (uint32_t i = 0; i < count; i++) {
        const BigFileEntry *e = FileTable_GetEntry((int32_t)i);
        if (!e) break;
        char name[BIGFILE_NAME_SIZE + 1];
        CopyCut(name, e->name, BIGFILE_NAME_SIZE);
        if (EntryClub(name) != club) continue;
        image = ReadArchiveEntry((int32_t)i, size);
        *result = image ? HEADSET_OK : HEADSET_BAD_SET;
        break;
    }
    FileTable_CloseArchive();
    return image;
}

// The INI of a set image (its entry 0); 0 when refused.
int LoadSetIni(HeadSetIni *ini, HeadSetImage *image)
{
    uint32_t size = 0;
    const char *text = (const char *)ArchiveImage_Entry(image->data, image->size, 0, &size);
    return LoadIni(ini, text, size);
}

// The model's first skin: slots whose name ends in A, B or D (any case)
// take face, hair and third; null ones are not put.
void PlaceTextures(SmodelRecord *model, TextureRecord *face, TextureRecord *hair, TextureRecord *third)
{
    SkinRecord *skin = model && Smodel_GetSkinCount(model) > 0 ? Smodel_GetSkin(model, 0) : nullptr;
    // A slot name may fill its whole field without a terminator, hence strnlen. A slot whose
    // texture is null keeps what it has. For example a slot "headB" takes the hair texture.
    for (uint32_t t = 0; skin && t < Skin_GetTextureCount(skin); ++t) {
        const char *slot = Skin_GetTextureName(skin, t);
        const size_t n = slot ? strnlen(slot, SKIN_NAME_FIELD) : 0;
        if (n == 0) continue;
        TextureRecord *put = nullptr;
        switch (slot[n - 1]) {
        case 'A': case 'a': put = face; break;
        case 'B': case 'b': put = hair; break;
        case 'D': case 'd': put = third; break;
        default: break;
        }
        if (put) Skin_SetTexture(skin, t, put);
    }
}

// The club's display name in the list.
const char *ClubName(int32_t club)
{
    if (club == HEADSET_NPC_CLUB) return "Turfworks Dev";
    // Null is turned into an empty text because the result goes straight into strcmp and a %s
    // format.
    const char *name = WorldDb_GetClubName(club);
    return name ? name : "";
}

} // namespace

// ---- attribute readers -----------------------------------------------------------

int HeadSet_ReadLooseHead(ManAppearance *record, HeadSetIni *ini, const char *name)
{
    if (!record || !ini || !name) return HEADSET_BAD_ARGUMENT;
    ManAppearance &r = *record;
    // The order matters twice below: textures come before the model, whose slots are filled from
    // the record, and Keep comes last, because on failure it resets the whole record and later
    // writes would undo that.
    r.skinIndex = HEADSET_DEFAULT_SKIN;
    ReadEar(r, ini, name);
    HeadSet_LoadTextureFiles(&r, name);
    HeadSet_LoadModelFiles(name, &r);
    void *shape = HeadSet_LoadShapeFile(name);
    r.headMorphFlag = 0;
    r.headScale = g_tweak.headSize;
    r.homeBoots = r.awayBoots = HEADSET_DEFAULT_BOOTS;
    ReadEye(r, ini, name);
    r.homeBoots = Boots(ini, "homeboots", name, HEADSET_DEFAULT_BOOTS);
    r.awayBoots = Boots(ini, "awayboots", name, HEADSET_DEFAULT_BOOTS);
    return Keep(r, shape);
}

// The head count sets where each search starts: with 20 heads, shapes are searched from entry 0,
// models from 20 and textures from 40. Textures must be found first, because HeadSet_FindModel
// puts them, and the D texture kept in `s`, into the model.
int HeadSet_ReadPackedHead(HeadSetIni *ini, HeadSetImage *image, const char *name, ManAppearance *record)
{
    if (!record || !ini || !image || !name) return HEADSET_BAD_ARGUMENT;
    ManAppearance &r = *record;
    const int32_t n = ini->headCount;
    HeadSet_FindTextures(2 * n, &r, image, name);
    HeadSet_FindModel(image, &r, name, n);
    void *shape = HeadSet_FindShape(image, name, 0);
    r.headMorphFlag = 0;
    r.headScale = HEADSET_PACKED_HEAD_SCALE;
    r.eyeIndex = HEADSET_DEFAULT_EYE;
    r.skinIndex = HEADSET_DEFAULT_SKIN;
    r.homeBoots = r.awayBoots = HEADSET_DEFAULT_BOOTS;
    ReadEye(r, ini, name);
    ReadEar(r, ini, name);
    // Preset so that a set without a "headscale" key for this head keeps the packed scale.
    float scale = HEADSET_PACKED_HEAD_SCALE;
    // A missing key goes to the INI reader's error callback.
    if (INIFile_GetFloat(&ini->doc, &scale, "headscale", name)) r.headScale = scale;
    r.homeBoots = Boots(ini, "homeboots", name, HEADSET_DEFAULT_BOOTS);
    // Away boots fall back to the home boots here: with only "GOLD" given for home, both are 2.
    // The loose reader falls back to the default boots instead.
    r.awayBoots = Boots(ini, "awayboots", name, r.homeBoots);
    return Keep(r, shape);
}

// ---- loose head files --------------------------------------------------------------

void HeadSet_LoadTextureFiles(ManAppearance *record, const char *name)
{
    if (!record || !name) return;
    // Only the face is reset; hair and third keep their old values when their files are missing,
    // so the caller must have cleared them.
    record->faceTexture = nullptr;
    for (char letter : kTextureLetters) {
        char texName[32], path[kPathChars];
        snprintf(texName, sizeof texName, "%s%c", name, letter);
        // Looked up before any file is opened, so a head already loaded costs no file read. Head
        // "6037" asks for "6037A", "6037B" and "6037D".
        TextureRecord *t = Texture_Find(texName);
        if (!t) {
            uint32_t size = 0;
            void *picture = LoadLoose("players\\toon\\head\\%s.DDS", texName, &size);
            if (!picture) continue; // a texture file that does not open is skipped
            snprintf(path, sizeof path, "%s%s.DDS", kLooseFolder, texName);
            t = FileTexture(texName, picture, size, path);
            // The picture is only needed to make the texture and is freed whether or not that
            // worked.
            Heap_Free(picture);
            if (!t) {
                ReportHead(name, "has a texture that cannot be read");
                continue;
            }
        }
        if (letter == 'A') record->faceTexture = t;
        else if (letter == 'B') record->hairTexture = t;
        else record->thirdTexture = t;
    }
}

// Returns 0 with the model in record->hairModel, or 1 with it null. The vertex file is not read
// when the model file is missing, as neither is of use alone.
int HeadSet_LoadModelFiles(const char *name, ManAppearance *record)
{
    if (!record || !name) return 1;
    record->hairModel = nullptr;
    uint32_t modelSize = 0, vertexSize = 0;
    void *model = LoadLoose("players\\toon\\head\\%s.p3s", name, &modelSize);
    void *vertices = model ? LoadLoose("players\\toon\\head\\%s.p3v", name, &vertexSize) : nullptr;
    SmodelRecord *m = nullptr;
    if (model && vertices) m = Model_LoadPair(model, modelSize, 0, vertices, vertexSize);
    Heap_FreeIfNotNull(vertices);
    Heap_FreeIfNotNull(model);
    if (!m) {
        ReportHead(name, model && vertices ? "model (.p3s, .p3v) refused: the head is left out" : "model file (.p3s or .p3v) missing: the head is left out");
        return 1;
    }
    PlaceTextures(m, (TextureRecord *)record->faceTexture, (TextureRecord *)record->hairTexture,
                          (TextureRecord *)record->thirdTexture);
    record->hairModel = m;
    return 0;
}

// Returns the shape as a heap block that the caller owns until Keep registers or frees it.
void *HeadSet_LoadShapeFile(const char *name)
{
    if (!name) return nullptr;
    uint32_t size = 0;
    void *block = LoadLoose("players\\toon\\head\\%s.hed", name, &size);
    if (!block) {
        ReportHead(name, "shape file (.hed) missing: the head is left out");
        return nullptr;
    }
    void *shape = Shape_Convert(block, size);
    if (!shape) ReportHead(name, "shape file (.hed) refused: the head is left out");
    return shape;
}

// ---- packed head files -------------------------------------------------------------

void *HeadSet_FindShape(HeadSetImage *image, const char *name, int32_t first)
{
    if (!image || !name) return nullptr;
    const int32_t i = FindEntry(image, name, "hed", first);
    if (i < 0) {
        ReportHead(name, "has no shape entry (.hed) in its set: the head is left out");
        return nullptr;
    }
    uint32_t size = 0;
    const void *entry = ArchiveImage_Entry(image->data, image->size, i, &size);
    // The shape must be a heap block of its own and not point into the image: it is registered and
    // freed with the match heads, while the image goes as soon as the set is read.
    void *shape = entry ? Shape_LoadCopy(entry, size) : nullptr;
    if (!shape) ReportHead(name, "shape entry (.hed) refused: the head is left out");
    return shape;
}

int HeadSet_FindModel(HeadSetImage *image, ManAppearance *record, const char *name, int32_t first)
{
    if (!image || !record || !name) return 1;
    record->hairModel = nullptr;
    // Both halves are searched from the same start and both must be found before a model is built.
    const int32_t mi = FindEntry(image, name, "p3s", first), vi = FindEntry(image, name, "p3v", first);
    uint32_t modelSize = 0, vertexSize = 0;
    const void *model = mi >= 0 ? ArchiveImage_Entry(image->data, image->size, mi, &modelSize) : nullptr;
    const void *vertices = vi >= 0 ? ArchiveImage_Entry(image->data, image->size, vi, &vertexSize) : nullptr;
    SmodelRecord *m = model && vertices ? Model_LoadPair(model, modelSize, 0, vertices, vertexSize) : nullptr;
    if (!m) {
        ReportHead(name, model && vertices ? "model entries (.p3s, .p3v) refused: the head is left out"
                                           : "lacks a model entry (.p3s or .p3v) in its set: the head is left out");
        return 1;
    }
    PlaceTextures(m, (TextureRecord *)record->faceTexture, (TextureRecord *)record->hairTexture,
                          s.packedThird);
    record->hairModel = m;
    return 0;
}

void HeadSet_FindTextures(int32_t first, ManAppearance *record, HeadSetImage *image, const char *name)
{
    // Reset before the argument check, so that no early return can leave the previous head's D
    // texture to be put on this head's model.
    s.packedThird = nullptr;
    if (!image || !record || !name) return;
    record->faceTexture = record->hairTexture = record->thirdTexture = nullptr;
    const int32_t count = (int32_t)BigFile_MemGetCount(image->data, image->size);
    const size_t n = strlen(name);
    for (int32_t i = first < 0 ? 0 : first; i < count; i++) {
        char entry[BIGFILE_NAME_SIZE + 1];
        ArchiveImage_EntryName(image->data, image->size, i, entry);
        // The last dot is cut, so the texture is registered under the entry's name without its
        // extension, and the last character left is the A, B or D letter.
        char *dot = strrchr(entry, '.');
        if (!dot || strcasecmp(dot + 1, "dds") != 0 || strncasecmp(entry, name, n) != 0) continue;
        *dot = 0;
        const size_t len = strlen(entry);
        // Guards entry[len - 1] below against an entry whose name is nothing but an extension.
        if (len == 0) continue;
        uint32_t size = 0;
        const void *picture = ArchiveImage_Entry(image->data, image->size, i, &size);
        TextureRecord *t = FileTexture(entry, picture, size, nullptr);
        if (!t) {
            ReportHead(name, "has a texture entry that cannot be read");
            continue;
        }
        switch (entry[len - 1]) {
        case 'A': case 'a':
            // Only face textures are set to wrap and given a fully opaque palette; this is
            // repeated when the texture was found by name and not newly made.
            Texture_SetAddressMode(t, kAddressWrap, kAddressWrap);
            Util_SetPaletteAlpha(t, kOpaque);
            record->faceTexture = t;
            break;
        case 'B': case 'b': record->hairTexture = t; break;
        case 'D': case 'd': s.packedThird = t; break; // the model's slots only
        default: break;
        }
    }
}

// ---- INI keys ----------------------------------------------------------------------

int HeadSet_FirstKey(HeadSetIni *ini, char *out)
{
    // Gives the name of the set's first head, used in place of heads the set lacks. `out` needs
    // HEADSET_NAME_CHARS + 1 characters and is left empty when there is no "eye" key, which
    // callers test for.
    if (!ini || !out) return 0;
    out[0] = 0;
    for (int32_t i = 0; i < ini->keyCount; i++) {
        const char *sec = ini->sections[i], *key = ini->keys[i];
        if (strcmp(sec, "eye") != 0) continue;
        CopyCut(out, key, HEADSET_NAME_CHARS);
        return 1;
    }
    return 0;
}

// Prefers the first eye key that starts with "m_" in either case, and otherwise gives what
// HeadSet_FirstKey gives. Returns 0 only when the set lists no head at all.
int HeadSet_FirstExtraKey(HeadSetIni *ini, char *out)
{
    if (!ini || !out) return 0;
    out[0] = 0;
    for (int32_t i = 0; i < ini->keyCount; i++) {
        const char *sec = ini->sections[i], *key = ini->keys[i];
        if (strcmp(sec, "eye") != 0 || strncasecmp(key, "m_", 2) != 0) continue;
        CopyCut(out, key, HEADSET_EXTRA_NAME_CHARS);
        return 1;
    }
    return HeadSet_FirstKey(ini, out);
}

// ---- whole sets ----------------------------------------------------------------------

int HeadSet_LoadFromIni(TeamHeads *out, const int32_t *list)
{
    if (!out || !list) return HEADSET_BAD_ARGUMENT;
    // The first word is the set id, which also names the INI file; the 17 head ids follow it, so
    // record i belongs to list[1 + i].
    const int32_t set = list[0];
    ClearTeam(out, set);
    char path[kPathChars];
    snprintf(path, sizeof path, "players\\toon\\head\\%d.ini", set);
    uint32_t size = 0;
    char *text = File_Exists(path) ? (char *)FileWrapper_LoadFile(path, &size, 1) : nullptr;
    HeadSetIni ini;
    const int loaded = LoadIni(&ini, text, size);
    Heap_FreeIfNotNull(text);
    if (!loaded) {
        ArchiveReport_WritePath(&s_report, path, text ? "refused: not an INI text" : "missing");
        return HEADSET_NO_INI;
    }
    char fallback[HEADSET_NAME_CHARS + 1];
    HeadSet_FirstKey(&ini, fallback);
    int result = HEADSET_OK;
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; i++) {
        const int32_t id = list[1 + i];
        if (id == HEADSET_NO_HEAD) continue;
        char key[16];
        HeadKey(id, key);
        // An id the set does not list always takes the set's first head here, with no flag to ask
        // for it. The name is empty only when the set lists no heads, and the record is then left
        // as cleared.
        const char *name = IsEyeKey(&ini, key) ? key : fallback;
        if (!name[0]) continue;
        // One bad head does not stop the others; it only shows in the final result.
        if (HeadSet_ReadLooseHead(&out->heads[i], &ini, name) != HEADSET_OK) result = HEADSET_HEAD_CLEARED;
        out->heads[i].setId = set;
    }
    FreeIni(&ini);
    return result;
}

// Reads the club's set once and picks the requested heads out of that one image. From the moment
// the image is held, every way out must free it, and the INI as well once that has loaded.
int HeadSet_LoadFromArchive(TeamHeads *out, const HeadSetRequest *request)
{
    if (!out || !request) return HEADSET_BAD_ARGUMENT;
    const int32_t club = request->setId;
    ClearTeam(out, club);
    // Set before anything can fail, so that the extra record is not taken as valid after an early
    // return.
    out->extraHead = 0;
    int result = HEADSET_OK;
    HeadSetImage image = {};
    image.data = ReadSetImage(club, &image.size, &result);
    if (!image.data) {
        // With or without the substitute flag there is nothing to read.
        if (result == HEADSET_NO_SET) {
            char line[96];
            snprintf(line, sizeof line, "no set of club %d in the archive: its heads stay cleared", club);
            ArchiveReport_WriteText(&s_report, line);
        }
        return result;
    }
    HeadSetIni ini;
    if (BigFile_MemGetCount(image.data, image.size) == 0 || !LoadSetIni(&ini, &image)) {
        Report("refused: a set image or its INI cannot be read");
        Heap_Free(image.data);
        return HEADSET_BAD_SET;
    }
    // The count is needed to find anything: the model and texture searches start at multiples of
    // it.
    if (ini.headCount == 0) {
        // Without "stats"/"numhedfiles" the set is skipped, as the list does.
        Report("refused: a set's INI has no head count");
        FreeIni(&ini);
        Heap_Free(image.data);
        return HEADSET_NO_COUNT;
    }
    char fallback[HEADSET_NAME_CHARS + 1];
    HeadSet_FirstKey(&ini, fallback);
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; i++) {
        const int32_t id = request->heads[i];
        if (id == HEADSET_NO_HEAD) continue;
        char key[16];
        HeadKey(id, key);
        const char *name = key;
        if (!IsEyeKey(&ini, key)) {
            // A head the set lacks is replaced by the first listed one only when the request
            // allows it; otherwise its record stays cleared.
            if (!request->substitute || !fallback[0]) continue;
            name = fallback;
        }
        // The record gets the id that was asked for even when the substitute's files were read, so
        // the caller still finds the head under its own id.
        if (HeadSet_ReadPackedHead(&ini, &image, name, &out->heads[i]) != HEADSET_OK) result = HEADSET_HEAD_CLEARED;
        else out->heads[i].headId = id;
        out->heads[i].setId = club;
    }
    if (request->extraHead) {
        char extra[HEADSET_NAME_CHARS + 1];
        // A failure here leaves extraHead at 0 and does not change the result, which speaks for
        // the team's heads only.
        if (HeadSet_FirstExtraKey(&ini, extra) &&
            HeadSet_ReadPackedHead(&ini, &image, extra, &out->extra) == HEADSET_OK) {
            out->extra.setId = club;
            out->extraHead = 1;
        }
    }
    FreeIni(&ini);
    Heap_Free(image.data);
    return result;
}

// Fills the records set by set and returns how many were used. A set that cannot be read is
// skipped and takes no records, whereas a single head that fails keeps its place.
int HeadSet_LoadGroup(ManAppearance *records, int32_t, int group, int capacity)
{
    if (!records || group < 0 || group >= s.groupCount) return 0;
    int read = 0;
    const int first = s.groupStart[group];
    for (int k = 0; k < s.groupTable[first]; k++) {
        const int32_t club = s.sets[first + k].club;
        int result = HEADSET_OK;
        HeadSetImage image = {};
        image.data = ReadSetImage(club, &image.size, &result);
        if (!image.data) continue;
        HeadSetIni ini;
        if (BigFile_MemGetCount(image.data, image.size) == 0 || !LoadSetIni(&ini, &image)) {
            Report("refused: a set image or its INI cannot be read");
            Heap_Free(image.data);
            continue;
        }
        // Entry 0 is the INI, so the heads' names are taken from entries 1 to headCount, each cut
        // at its first dot.
        for (int32_t h = 1; h <= ini.headCount && read < capacity; h++) {
            char entry[BIGFILE_NAME_SIZE + 1];
            ArchiveImage_EntryName(image.data, image.size, h, entry);
            if (char *dot = strchr(entry, '.')) *dot = 0;
            char name[HEADSET_NAME_CHARS + 1];
            CopyCut(name, entry, HEADSET_NAME_CHARS);
            if (!name[0]) continue;
            ManAppearance &r = records[read];
            // The caller's records may hold anything, and the packed reader does not write every
            // field.
            memset(&r, 0, sizeof r);
            r.setId = club;
            // A head whose files cannot be read keeps its place, cleared.
            if (HeadSet_ReadPackedHead(&ini, &image, name, &r) != HEADSET_OK) {
                read++;
                continue;
            }
            // A name that does not start with a number, such as "m_x", gives 0 and is stored as
            // having no head id; "123" gives 123.
            const int32_t id = (int32_t)strtol(name, nullptr, 10);
            r.headId = id == 0 ? HEADSET_NO_HEAD : id;
            r.setId = club;
            read++;
        }
        if (read >= capacity && k + 1 < s.groupTable[first]) Report("more heads in a group than the caller holds");
        FreeIni(&ini);
        Heap_Free(image.data);
        // Checked after the INI and the image are freed, so that stopping early leaks neither.
        if (read >= capacity) break;
    }
    return read;
}

// ---- the list ---------------------------------------------------------------------

int HeadSet_BuildList()
{
    // Drops the earlier list first, so group numbers from before this call no longer hold.
    memset(&s, 0, sizeof s);
    uint32_t count = 0;
    if (OpenArchive(&count) != HEADSET_OK) return HEADSET_NO_ARCHIVE;
    for (uint32_t i = 0; i < count; i++) {
        const BigFileEntry *e = FileTable_GetEntry((int32_t)i);
        if (!e) break;
        char name[BIGFILE_NAME_SIZE + 1];
        CopyCut(name, e->name, BIGFILE_NAME_SIZE);
        const int32_t club = EntryClub(name);
        HeadSetImage image = {};
        image.data = ReadArchiveEntry((int32_t)i, &image.size);
        // An unreadable entry, or below a set without a usable INI or head count, is left out and
        // the scan goes on.
        if (!image.data) continue;
        HeadSetIni ini;
        if (LoadSetIni(&ini, &image)) {
            if (ini.headCount > 0) {
                if (s.setCount < HEADSET_MAX_SETS) s.sets[s.setCount++] = {ini.headCount, club, 0};
                else Report("more sets than the list holds: the rest are left out");
            }
            FreeIni(&ini);
        }
        Heap_Free(image.data);
    }
    FileTable_CloseArchive();

    for (int i = 0; i < s.setCount; i++) {
        SetEntry &e = s.sets[i];
        // Flagged in a second pass, before sorting, because the order and the grouping both depend
        // on it.
        e.special = e.club == HEADSET_NPC_CLUB;
        for (int32_t c : kHeadSetSpecialClubs)
            if (e.club == c) e.special = 1;
    }
    // Bubble sort that ends after a pass without a swap. Ordinary sets come first and special ones
    // last, by club name within each part; a club without a name compares as empty and leads its
    // part. Only a strictly greater neighbour is swapped, so equal names cannot swap for ever.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < s.setCount; i++) {
            SetEntry &a = s.sets[i], &b = s.sets[i + 1];
            const bool after = a.special != b.special
                                   ? a.special > b.special
                                   : strcmp(ClubName(a.club), ClubName(b.club)) > 0;
            if (after) {
                const SetEntry t = a;
                a = b;
                b = t;
                swapped = true;
            }
        }
    }
    int32_t total = 0, start = -1;
    for (int i = 0; i < s.setCount; i++) {
        const SetEntry &e = s.sets[i];
        // A new group opens for the first set, when the heads would exceed the limit, and around
        // every special set. With a limit of 30, say, sets of 12, 10 and 11 heads give one group
        // of 22, and the third opens another as 33 is too many. A single set above the limit still
        // gets its group. At i = 0 the first test is true, so sets[i - 1] is not read.
        const bool fresh = start < 0 || total + e.heads > HEADSET_GROUP_HEADS || e.special || s.sets[i - 1].special;
        if (fresh) {
            start = i;
            total = 0;
            s.groupStart[s.groupCount++] = i;
        }
        total += e.heads;
        // Counted at the group's first set, not at the group's number; readers go through
        // groupStart to find it.
        s.groupTable[start]++;
    }
    return HEADSET_OK;
}

// Names a group by its first and last club, or by the one club it holds. The text lives in a
// shared buffer that the next valid call overwrites, so copy it to keep it.
const char *HeadSet_GetGroupName(int group)
{
    if (group < 0 || group >= s.groupCount) return "Invalid Index";
    const int first = s.groupStart[group], n = s.groupTable[first];
    if (n > 1)
        snprintf(s.groupName, sizeof s.groupName, "%s - %s", ClubName(s.sets[first].club),
                 ClubName(s.sets[first + n - 1].club));
    else
        snprintf(s.groupName, sizeof s.groupName, "%s", ClubName(s.sets[first].club));
    return s.groupName;
}

int HeadSet_GetGroupSize(int group)
{
    return group >= 0 && group < s.groupCount ? s.groupTable[s.groupStart[group]] : 0;
}

int32_t HeadSet_GetGroupClub(int group, int k)
{
    // A bad group has size 0, so this one test also rejects it and groupStart is not read out of
    // range.
    if (k < 0 || k >= HeadSet_GetGroupSize(group)) return -1;
    return s.sets[s.groupStart[group] + k].club;
}

// Gives -1 when no list has been built or it came out empty.
int HeadSet_GetLastGroup() { return s.groupCount - 1; }
int HeadSet_GetSetCount() { return s.setCount; }
int32_t HeadSet_GetSetHeads(int i) { return i >= 0 && i < s.setCount ? s.sets[i].heads : 0; }
int32_t HeadSet_GetSetClub(int i) { return i >= 0 && i < s.setCount ? s.sets[i].club : -1; }
int32_t HeadSet_IsSetSpecial(int i) { return i >= 0 && i < s.setCount ? s.sets[i].special : 0; }

int HeadSet_GetReportCount() { return s_report.count; }
const char *HeadSet_GetLastReport() { return s_report.last; }

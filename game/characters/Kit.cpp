/*
 * Makes the kits players wear and puts them on their models. Start-up loads the fonts, the boot
 * and glove pictures and the team table; a kit then takes its designs and colour indices from the
 * team's record, loads part pictures from the kit archive and writes its colours into their
 * palettes, and model slots are matched to parts by name. Shirt backs also carry a name and
 * number, drawn into one shared render target or composed by a queued job into a man's own
 * texture. Kits draw their numbers with one font, whose palette is rewritten before each use.
 */
#include "game/characters/Kit.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/LittleEndian.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "Core/text/Font.h"
#include "game/characters/ArchiveImage.h"
#include "game/characters/ArchiveReport.h"
#include "game/characters/Man.h"
#include "game/characters/TextTexture.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileTable.h"
#include "game/common/FileWrapper.h"
#include "game/common/Platform.h"
#include "game/common/Util.h"
#include "game/data/CustomSquad.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/common/DeviceAccess.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr FileId kFontArchive = 43, kCommonArchive = 47, kTrainingArchive = 48;
constexpr const char *kKitArchive = "kits\\kits.big";
constexpr const char *kKitTable = "worlddat\\KITS.DAT";
constexpr int kCommonCapacity = 32;
// What the colour cache of a new kit holds before real colours are written.
constexpr uint32_t kPatternColours[3] = {0xffb4b4b4u, 0xff5a5a5au, 0xff2d2d2du};
// A custom team carries its KITS.DAT-form record at this byte of its record.
constexpr uint32_t kCustomKitOffset = 3160;
constexpr int kCustomTeams = 10; // ids -2..-11
// The custom player's appearance bytes start here; byte 5 boots, 6 gloves.
constexpr uint32_t kAppearanceOffset = 148;

// The position is the part number that Kit_PartEntry, Kit_StyleLoadsPart and the colour setters
// count on: 0 glove, 1-2 socks, 3-4 shorts, 5-7 collar, front and back, 8-9 the short styles'
// sleeves, 10-13 the long styles'. Reordering the names means changing all of those.
const char *const kPartNames[KIT_PARTS] = {"__GLOVE",  "__SOCK_L", "__SOCK_R", "__SHOR_L", "__SHOR_R",
                                           "__COLLAR", "__SHIR_F", "__SHIR_B", "__SLEV_L", "__SLEV_R",
                                           "__SLV_LB", "__SLV_LT", "__SLV_RB", "__SLV_RT"};
// The position is the boot colour number; 10, one past the end, means "leave the boots" in
// Kit_ApplyBootsAndGloves.
const char *const kBootNames[10] = {"B_BLK",   "B_JET", "B_BLKRED", "B_BLUE",  "B_GREEN",
                                    "B_GOLD",  "B_RED", "B_SILVER", "B_WHITE", "B_ORANGE"};
// The position is the glove colour number, with 6 as "leave the gloves".
const char *const kGloveNames[6] = {"GLOVBLAK", "GLOVBLUE", "GLOVGREN", "GLOVORAN", "GLOVRED", "GLOVWITE"};

// Colours as alpha, red, green, blue from the top byte down, picked by the values
// WorldDb_GetClubKitValue returns.
const uint32_t kTextColours[36] = {
    0xff0000ff, 0xfff0f0f0, 0xffff0000, 0xff00ff00, 0xff980020, 0xffa02058, 0xffc83030, 0xff000000, 0xff686868,
    0xff480888, 0xffa058d8, 0xff081890, 0xff1838b8, 0xff6088e8, 0xffa0c0e8, 0xff084020, 0xff086028, 0xff6090b0,
    0xff88d0e8, 0xff7840a0, 0xfff0f0f0, 0xffd86820, 0xffd89020, 0xffd8b820, 0xffe0e040, 0xfff0f0c0, 0xff085850,
    0xff488080, 0xff108010, 0xff48a030, 0xff604820, 0xff807048, 0xffd0d888, 0xffc9ced6, 0xff2d2d5e, 0xffff91ff};

// Everything the module holds, in one static instance that starts zeroed. Null pointers and zero
// counts therefore mean "not loaded", and the freeing code tests for them.
struct State {
    int32_t initialised;
    KitRecord table[KIT_RECORDS];
    // Team -2 uses slot 0 and team -11 slot 9; each lookup fills its slot again.
    KitRecord custom[kCustomTeams];
    TextureRecord *shirtBackTarget;
    ViewportRecord *viewport;
    FontRecord *fonts[KIT_FONTS];
    TextureRecord *fontTextures[KIT_FONTS];
    char *commonData;
    uint32_t commonSize;
    TextureRecord *common[kCommonCapacity];
    int32_t commonCount;
    PaletteRecord *basePalette;
    // A copy, because drawing a kit's number overwrites the font's own palette.
    uint32_t baseColours[256];
    int32_t hasBaseColours;
    // Loaded by the first shared kit and freed with the last one; ApplyShared picks some of them
    // by fixed index.
    TextureRecord *shared[KIT_SHARED_TEXTURES];
    int32_t sharedRefs;
    int32_t keeperMode;
    uint8_t *archive;
    uint32_t archiveSize;
    int32_t liveCount;
};

State s;
// Reports outlive the module's state: a missing archive is named once in
// the program's life.
ArchiveReport s_report = {"kits", 0, {}, {}, 0};

void Report(const char *text) { ArchiveReport_WriteText(&s_report, text); }

// Compares without regard to case; a null name matches nothing.
int SameName(const char *a, const char *b)
{
    if (!a || !b) return 0;
    for (; *a && *b; ++a, ++b)
        if (Util_ToLowerAscii(*a) != Util_ToLowerAscii(*b)) return 0;
    // Both must end together: "BOOT" does not match "BOOTS".
    return *a == *b;
}

// A part name without its two underscores ("SHIR_B").
const char *PartSuffix(int part) { return kPartNames[part] + 2; }

// The part whose name matches a slot name from its third character; -1.
int PartOfSlot(const char *slotName)
{
    // The first two characters are a free prefix, so "abSHIR_B" is part 7; a shorter name has
    // nothing left to compare.
    if (!slotName || strnlen(slotName, SKIN_NAME_FIELD) < 3) return -1;
    for (int p = 0; p < KIT_PARTS; ++p)
        if (SameName(slotName + 2, PartSuffix(p))) return p;
    return -1;
}

// Byte 0 is the lowest, so in a colour 2 is red and 3 is alpha: SetByte(0xff112233, 2, 0xaa) gives
// 0xffaa2233.
uint32_t SetByte(uint32_t word, int byte, uint32_t value)
{
    const int shift = 8 * byte;
    return (word & ~(0xffu << shift)) | ((value & 0xffu) << shift);
}
uint32_t GetByte(uint32_t word, int byte) { return (word >> (8 * byte)) & 0xffu; }

// A strip is nine little-endian 32-bit values, 36 bytes: shirt design, three shirt colours, shorts
// design, two shorts colours, two sock colours. The colours are indices for WorldDb_GetKitColour.
void ReadStrip(const uint8_t *p, KitStrip *out)
{
    out->shirtDesign = (int32_t)LittleEndian_U32(p);
    for (int i = 0; i < 3; ++i) out->shirt[i] = (int32_t)LittleEndian_U32(p + 4 + 4 * i);
    out->shortsDesign = (int32_t)LittleEndian_U32(p + 16);
    for (int i = 0; i < 2; ++i) out->shorts[i] = (int32_t)LittleEndian_U32(p + 20 + 4 * i);
    for (int i = 0; i < 2; ++i) out->socks[i] = (int32_t)LittleEndian_U32(p + 28 + 4 * i);
}

// The id and two strips make 4 + 36 + 36 = 76 bytes. Nothing is checked here, so the caller must
// have that many.
void ReadRecord(const uint8_t *p, KitRecord *out)
{
    out->teamId = (int32_t)LittleEndian_U32(p);
    ReadStrip(p + 4, &out->strips[0]);
    ReadStrip(p + 40, &out->strips[1]);
}

// A whole BIGF file in an arena block (top of the arena); null when it is
// missing or not an archive.
uint8_t *LoadArchive(const char *path, uint32_t *size)
{
    *size = 0;
    if (!path || !File_Exists(path)) return nullptr;
    uint8_t *image = (uint8_t *)FileWrapper_LoadFile(path, size, 1);
    // An image in which no entries are found counts as no archive and is freed here; the caller
    // frees what it is handed.
    if (image && BigFile_MemGetCount(image, *size) == 0) {
        Heap_Free(image);
        image = nullptr;
        *size = 0;
    }
    return image;
}

// A texture named by its entry; an empty entry makes none. Kits are made
// again under names already held, so the names may repeat.
TextureRecord *EntryTexture(uint8_t *image, uint32_t size, int index)
{
    uint32_t bytes = 0;
    const void *data = ArchiveImage_Entry(image, size, index, &bytes);
    if (!data || bytes == 0) return nullptr;
    char name[BIGFILE_NAME_SIZE + 1];
    ArchiveImage_EntryName(image, size, index, name);
    return BigFileWrapper_CreateTexture(data, bytes, 0, nullptr, name, 0, TEXTURE_ALLOW_DUPLICATE);
}

// The image is needed just while the fonts are made and is freed straight after.
void LoadFonts()
{
    uint32_t size = 0;
    uint8_t *image = LoadArchive(FileTable_GetName(kFontArchive), &size);
    if (!image) {
        if (ArchiveReport_IsFirst(&s_report, FileTable_GetName(kFontArchive)))
            ArchiveReport_Write(&s_report, kFontArchive, "missing; shirts carry no lettering");
        return;
    }
    Kit_LoadFonts(image, size);
    Heap_Free(image);
}

// Entry 0 is a text list, kept for Kit_GetClubList; the entries after it are pictures that become
// the boot and glove textures.
void LoadCommon()
{
    uint32_t size = 0;
    uint8_t *image = LoadArchive(FileTable_GetName(kCommonArchive), &size);
    // The archive is reported once, missing or with a bad picture.
    const char *path = FileTable_GetName(kCommonArchive);
    if (!image) {
        if (ArchiveReport_IsFirst(&s_report, path))
            ArchiveReport_Write(&s_report, kCommonArchive, "missing; boots and gloves stay as modelled");
        return;
    }
    const uint32_t count = BigFile_MemGetCount(image, size);
    uint32_t listSize = 0;
    const void *list = ArchiveImage_Entry(image, size, 0, &listSize);
    if (list && listSize) {
        // The extra byte takes a terminator, so the list reads as a string whatever its last byte
        // is.
        s.commonData = (char *)Heap_Alloc(listSize + 1);
        if (s.commonData) {
            memcpy(s.commonData, list, listSize);
            s.commonData[listSize] = '\0';
            s.commonSize = listSize;
        }
    }
    // Stops when 32 textures are held, even if the archive has more entries.
    for (uint32_t i = 1; i < count && s.commonCount < kCommonCapacity; ++i) {
        TextureRecord *t = EntryTexture(image, size, (int)i);
        if (t) s.common[s.commonCount++] = t;
        else if (ArchiveReport_IsFirst(&s_report, path)) Report("a picture in \"kits\\common.big\" is unreadable");
    }
    Heap_Free(image);
}

void LoadTable()
{
    // Emptied first, so a missing file does not leave the teams of an earlier load in place.
    memset(s.table, 0, sizeof s.table);
    if (!File_Exists(kKitTable)) {
        ArchiveReport_WritePath(&s_report, kKitTable, "missing; every team wears the plain kit");
        return;
    }
    uint32_t size = 0;
    void *data = FileWrapper_LoadFile(kKitTable, &size, 1);
    // A failed load needs no test of its own: null data is refused like a wrong size.
    if (Kit_LoadTable(data, size) != 0)
        ArchiveReport_WritePath(&s_report, kKitTable, "refused: not 370 records of 76 bytes");
    Heap_FreeIfNotNull(data);
}

// Entry 1 of "kits\common.big" is the boot, entry 2 the default glove.
TextureRecord *CommonAt(int i) { return i >= 0 && i < s.commonCount ? s.common[i] : nullptr; }
TextureRecord *DefaultBoot() { return CommonAt(0); }
TextureRecord *DefaultGlove() { return CommonAt(1); }

const KitRecord *CustomRecord(int32_t teamId)
{
    // The limit is -1 - 10 = -11, so ids -2 to -11 pass and the slot -teamId - 2 below stays
    // within 0 to 9.
    if (teamId > -2 || teamId < -1 - kCustomTeams) return nullptr;
    const uint8_t *team = CustomSquad_GetTeam(teamId);
    if (!team) return nullptr;
    KitRecord *r = &s.custom[-teamId - 2];
    // Read again at each call, so a change to the custom team shows at once. The pointer returned
    // stays valid, but its contents follow the next lookup of the same team.
    ReadRecord(team + kCustomKitOffset, r);
    return r;
}

// Choice 1 is the second strip and any other value the first; null when the team has no record.
const KitStrip *ChosenStrip(int32_t teamId, int kitChoice)
{
    const KitRecord *r = Kit_GetRecord(teamId);
    return r ? &r->strips[kitChoice == 1 ? 1 : 0] : nullptr;
}

// Moves a colour index on by two for keepers, so 5 becomes 7 and 33 becomes 35. The exceptions are
// 2 and 4, which go to 16 and 18, and 34 and 35, which wrap to 2 and 3; from 36 on the index is
// kept.
int32_t KeeperColourIndex(int32_t v)
{
    if (v < 34) return v == 2 ? 16 : v == 4 ? 18 : v + 2;
    if (v == 34) return 2;
    if (v == 35) return 3;
    return v;
}

// Several slots may hold one texture, so the later copies of the pointer are cleared before it is
// destroyed, or it would be destroyed twice. It looks just at slots after i, so callers must walk
// the array upwards from 0.
void DestroyTextureOnce(TextureRecord **slots, int count, int i)
{
    if (!slots[i]) return;
    for (int j = i + 1; j < count; ++j)
        if (slots[j] == slots[i]) slots[j] = nullptr;
    Texture_Destroy(slots[i]);
    slots[i] = nullptr;
}

// Dresses a model from the shared textures by the names stored in its slots. A shared texture of
// the same name is the first candidate; the glove, boot and "kit_" rules after it override that.
void ApplyShared(Kit *kit, SmodelRecord *model)
{
    for (uint32_t k = 0; k < Smodel_GetSkinCount(model); ++k) {
        SkinRecord *mesh = Smodel_GetSkin(model, k);
        for (uint32_t t = 0; mesh && t < Skin_GetTextureCount(mesh); ++t) {
            const char *name = Skin_GetTextureName(mesh, t);
            if (!name) continue;
            // Bare arms and legs keep the texture the model came with.
            if (SameName(name, "arm_template") || SameName(name, "lowr_leg") || SameName(name, "uppr_leg")) continue;
            TextureRecord *tex = nullptr;
            int found = 0;
            for (TextureRecord *shared : s.shared) {
                char own[TEXTURE_NAME_LENGTH + 1];
                if (shared && Texture_GetName(shared, own) && SameName(own, name)) tex = shared, found = 1;
            }
            // `found` is kept apart from `tex`: a known name whose texture did not load still sets
            // its slot, to null, while an unknown name leaves the slot alone.
            if (SameName(name, "hgglove")) tex = s.shared[1], found = 1;
            else if (SameName(name, "boot")) tex = DefaultBoot(), found = 1;
            else if (strnlen(name, SKIN_NAME_FIELD) >= 4 && Util_ToLowerAscii(name[0]) == 'k' &&
                     Util_ToLowerAscii(name[1]) == 'i' && Util_ToLowerAscii(name[2]) == 't' && name[3] == '_') {
                // Characters 6 and 7 tell the front from the rest: "kit_01fr" is a front. The
                // length test comes first, so a short name is not read past its end.
                const int front = strnlen(name, SKIN_NAME_FIELD) >= 8 && Util_ToLowerAscii(name[6]) == 'f' &&
                                  Util_ToLowerAscii(name[7]) == 'r';
                // Front and other pictures are 9 and 8 for the training style, 7 and 6 for the
                // other styles.
                const int index = kit->style == KIT_STYLE_TRAINING ? (front ? 9 : 8) : (front ? 7 : 6);
                tex = s.shared[index];
                found = 1;
            }
            if (found) Skin_SetTexture(mesh, t, tex);
        }
    }
}

// The first slot whose stored or current texture name is one of `names`
// (or `plain`) gets `texture`.
int ApplyNamed(SmodelRecord *model, const char *const *names, int count, const char *plainA, const char *plainB,
               TextureRecord *texture)
{
    for (uint32_t k = 0; k < Smodel_GetSkinCount(model); ++k) {
        SkinRecord *mesh = Smodel_GetSkin(model, k);
        for (uint32_t t = 0; mesh && t < Skin_GetTextureCount(mesh); ++t) {
            char current[TEXTURE_NAME_LENGTH + 1] = {};
            TextureRecord *held = Skin_GetTexture(mesh, t);
            if (held) Texture_GetName(held, current);
            const char *stored = Skin_GetTextureName(mesh, t);
            int match = 0;
            // Both names are tried because they drift apart: a slot stored as "BOOT" may by now
            // hold "B_RED", and some models store a coloured name from the start.
            for (const char *n : {stored, (const char *)current}) {
                if (!n || !*n) continue;
                if (SameName(n, plainA) || (plainB && SameName(n, plainB))) match = 1;
                for (int i = 0; i < count; ++i) match |= SameName(n, names[i]);
            }
            if (!match) continue;
            // Returns 1 for a matching slot even when there is no texture to give it; the slot
            // then keeps what it has.
            if (texture) Skin_SetTexture(mesh, t, texture);
            return 1;
        }
    }
    return 0;
}

} // namespace

// ---- start-up ------------------------------------------------------------------

void Kit_Init()
{
    // A second start lets go of the first one's fonts, textures and viewport, which would
    // otherwise leak.
    if (s.initialised) Kit_Shutdown();
    DeviceAccess_Begin();
    // The depth buffer and viewport rectangle below use the same 256 x 256, and
    // Kit_LayoutShirtText centres on 128, half of it. Change them together.
    s.shirtBackTarget = Texture_Create("SHIRTBACK", 256, 256, GPU_FMT_X8R8G8B8, 1, TEXTURE_RENDER_TARGET);
    DeviceAccess_End();
    Platform_SetTextureFilter(s.shirtBackTarget, 2, 1, 1);
    s.viewport = Viewport_Create();
    if (s.viewport) {
        Viewport_SetRenderTarget(s.viewport, s.shirtBackTarget);
        DeviceAccess_Begin();
        Viewport_CreateDepthBuffer(s.viewport, 256, 256, 75, 0);
        DeviceAccess_End();
        Viewport_SetRect(s.viewport, 0, 0, 256, 256);
    }
    LoadFonts();
    LoadCommon();
    memset(s.shared, 0, sizeof s.shared);
    s.sharedRefs = 0;
    LoadTable();
    s.initialised = 1;
}

// Frees what Kit_Init loaded, plus the kit archive if it is open. Living kits are not touched, nor
// are the shared textures, which go with the last shared kit.
void Kit_Shutdown()
{
    Kit_FreeFonts();
    for (int i = 0; i < s.commonCount; ++i) DestroyTextureOnce(s.common, s.commonCount, i);
    s.commonCount = 0;
    Heap_FreeIfNotNull(s.commonData);
    s.commonData = nullptr;
    s.commonSize = 0;
    // The viewport goes before the texture it renders to.
    if (s.viewport) Viewport_Destroy(s.viewport);
    s.viewport = nullptr;
    if (s.shirtBackTarget) Texture_Destroy(s.shirtBackTarget);
    s.shirtBackTarget = nullptr;
    Kit_CloseArchive();
    s.initialised = 0;
}

int Kit_IsInitialised() { return s.initialised; }

// Loads the fonts from an archive image of entry pairs: entry 2k is font k's data and 2k + 1 its
// texture, so font 1 uses entries 2 and 3. Returns how many fonts were made; one that fails is
// reported and the rest still load.
int Kit_LoadFonts(const void *data, uint32_t size)
{
    Kit_FreeFonts();
    if (!data) return 0;
    uint8_t *image = (uint8_t *)const_cast<void *>(data);
    int loaded = 0;
    for (int k = 0; k < KIT_FONTS; ++k) {
        s.fontTextures[k] = EntryTexture(image, size, 2 * k + 1);
        uint32_t bytes = 0;
        const void *pcf = ArchiveImage_Entry(image, size, 2 * k, &bytes);
        if (s.fontTextures[k] && pcf && bytes) s.fonts[k] = Font_Create(pcf, bytes, s.fontTextures[k]);
        if (s.fonts[k]) {
            ++loaded;
            continue;
        }
        char why[80];
        snprintf(why, sizeof why, "shirt font %d of \"kits\\fonts\\KitFonts.big\" is unreadable", k);
        Report(why);
        // Without its font the texture is of no use; dropping it keeps both arrays null at the
        // same index.
        if (s.fontTextures[k]) Texture_Destroy(s.fontTextures[k]);
        s.fontTextures[k] = nullptr;
    }
    // The number font's palette as loaded: every kit recolours from it.
    s.basePalette = Texture_GetPalette(s.fontTextures[1]);
    if (s.basePalette) {
        // A reference of its own, given back in Kit_FreeFonts, keeps the palette valid after the
        // font's texture is destroyed.
        Palette_AddRef(s.basePalette);
        memcpy(s.baseColours, Palette_GetColours(s.basePalette), sizeof s.baseColours);
        s.hasBaseColours = 1;
    }
    for (int k : {2, 0, 1})
        if (s.fonts[k]) Font_SetStyle(s.fonts[k], 0, 0.0f, 1.0f, 1.0f);
    return loaded;
}

// Each font goes before its texture, because it was created on that texture. May be called with
// nothing loaded. Clearing the base colours flag stops later kits from recolouring.
void Kit_FreeFonts()
{
    for (int k = 0; k < KIT_FONTS; ++k) {
        if (s.fonts[k]) Font_Destroy(&s.fonts[k]);
        if (s.fontTextures[k]) Texture_Destroy(s.fontTextures[k]);
        s.fontTextures[k] = nullptr;
    }
    if (s.basePalette) Palette_Release(s.basePalette);
    s.basePalette = nullptr;
    s.hasBaseColours = 0;
}

// ---- the table -------------------------------------------------------------------

int Kit_ReadTable(const void *data, uint32_t size, KitRecord out[KIT_RECORDS])
{
    // The size must match exactly; on a refusal `out` is left as it was.
    if (!data || !out || size != KIT_FILE_BYTES) return 1;
    const uint8_t *p = (const uint8_t *)data;
    for (int i = 0; i < KIT_RECORDS; ++i) ReadRecord(p + (size_t)i * KIT_RECORD_BYTES, &out[i]);
    return 0;
}

int Kit_LoadTable(const void *data, uint32_t size)
{
    // Cleared before reading, so refused data leaves an empty table and not the previous one.
    memset(s.table, 0, sizeof s.table);
    return Kit_ReadTable(data, size, s.table);
}

const KitRecord *Kit_GetRecord(int32_t teamId)
{
    // Ids from -2 down belong to custom teams; -1 and up are searched for in the table, where the
    // first record with the id wins.
    if (teamId < -1) return CustomRecord(teamId);
    // The full id: a large id must not find the club its low 16 bits name.
    for (const KitRecord &r : s.table)
        if (r.teamId == teamId) return &r;
    return nullptr;
}

// ---- making kits ---------------------------------------------------------------

int Kit_Create(Kit **out, int32_t teamId, int32_t, int32_t strip, int32_t style, const char *name)
{
    // `*out` stays null until the kit is finished, so a caller that gets 1 back holds no half-made
    // kit.
    if (!out) return 1;
    *out = nullptr;
    Kit *kit = (Kit *)Heap_Alloc(sizeof(Kit));
    if (!kit) return 1;
    memset(kit, 0, sizeof *kit);
    s.liveCount++;
    kit->numberPalette = nullptr;
    kit->shared = 0;
    kit->style = style;
    kit->strip = strip;
    kit->archedName = 1;
    // Both heights are pixels from the top of the 256-pixel shirt back, the same values
    // Kit_LayoutShirtText falls back on without a kit.
    kit->nameHeight = 26;
    kit->numberHeight = 82;
    // Also creates the kit's number palette, which Kit_Destroy releases.
    Kit_SetTextColours(kit, teamId, strip, style);
    for (int p = 0; p < KIT_PARTS; ++p)
        for (int c = 0; c < 3; ++c) kit->colourCache[c][p] = kPatternColours[c];
    // The parts are all null at this point, so textures are created; building the same kit again
    // later writes into those textures instead.
    Kit_Build(kit, teamId, name, style);
    // Below every level, so the first distance palette asked for is taken.
    kit->distanceLevel = -1;
    *out = kit;
    return 0;
}

// Makes a kit with no part textures, number palette or text colours of its own. The first one
// alive loads the shared textures and later ones just count themselves in.
int Kit_CreateShared(Kit **out, int32_t strip, int32_t style)
{
    if (!out) return 1;
    *out = nullptr;
    Kit *kit = (Kit *)Heap_Alloc(sizeof(Kit));
    if (!kit) return 1;
    memset(kit, 0, sizeof *kit);
    s.liveCount++;
    kit->shared = 1;
    kit->style = style;
    kit->strip = strip;
    kit->distanceLevel = -1;
    if (s.sharedRefs == 0) {
        uint32_t size = 0;
        uint8_t *image = LoadArchive(FileTable_GetName(kTrainingArchive), &size);
        if (image) {
            for (int i = 0; i < KIT_SHARED_TEXTURES; ++i) s.shared[i] = EntryTexture(image, size, i);
            Heap_Free(image);
        } else {
            ArchiveReport_Write(&s_report, kTrainingArchive, "missing");
        }
    }
    // Counted even when the archive was missing, so each Kit_Destroy has its match. Loading is
    // tried again once the count has gone back to 0.
    s.sharedRefs++;
    *out = kit;
    return 0;
}

// Fills a kit from its team's record: chooses the strip, loads the parts, then colours them. It
// works on a fresh kit and on one already worn, where the models keep their texture pointers.
void Kit_Build(Kit *kit, int32_t teamId, const char *name, int32_t style)
{
    if (!kit) return;
    // Must be set before the parts load, since Kit_LoadPart asks the kit's style which parts it
    // has.
    kit->style = style;
    const int keeper = (style >= 0 && style <= 2) || s.keeperMode;
    const KitRecord *record = Kit_GetRecord(teamId);
    // Keepers, and kits whose strip is 1, take the first block; the others take the second.
    const KitStrip *block = record ? &record->strips[keeper || kit->strip == 1 ? 0 : 1] : nullptr;
    int32_t shirtDesign = 1, shortsDesign = 1;
    int32_t index[7];
    if (block) {
        shirtDesign = block->shirtDesign;
        shortsDesign = block->shortsDesign;
        // Shirt colours land in 0 to 2, shorts in 3 and 4, socks in 5 and 6; the colour arrays
        // further down rely on that order.
        const int32_t raw[7] = {block->shirt[0],  block->shirt[1], block->shirt[2], block->shorts[0],
                                block->shorts[1], block->socks[0], block->socks[1]};
        for (int i = 0; i < 7; ++i) index[i] = keeper ? KeeperColourIndex(raw[i]) : raw[i];
    } else {
        // A team without a record gets design 1 and a single colour all over, index 35 for keepers
        // and 7 for the rest.
        for (int32_t &v : index) v = keeper ? 35 : 7;
    }
    uint32_t colour[7];
    for (int i = 0; i < 7; ++i) colour[i] = WorldDb_GetKitColour(index[i]);

    // Held open across all the parts; otherwise each Kit_LoadPart would load and free the whole
    // archive again. An archive the caller opened stays open.
    const int opened = !Kit_IsArchiveOpen() && Kit_OpenArchive() == 0;
    // The design does not matter for the glove: part 0 is entry 0 for any design.
    Kit_LoadPart(kit, 0, 1, name);
    Kit_LoadShirt(kit, shirtDesign, name);
    Kit_LoadShorts(kit, shortsDesign, name);
    Kit_LoadSocks(kit, 1, name);
    if (opened) Kit_CloseArchive();

    // Colours follow the loading, because loading a part replaces its palette and would undo them.
    const uint32_t shirt[3] = {colour[0], colour[1], colour[2]};
    const uint32_t shorts[3] = {colour[3], colour[4], 0xffffffffu};
    const uint32_t socks[2] = {colour[5], colour[6]};
    Kit_SetShirtColours(kit, shirt);
    Kit_SetShortsColours(kit, shorts);
    Kit_SetSockColours(kit, socks);
    // Another pointer to part 7, not a second owner: the texture is destroyed through `parts`.
    kit->shirtBack = kit->parts[7];
    Platform_SetTextureFilter(kit->shirtBack, 1, 1, 1);
}

// Frees the kit with all it owns and clears the caller's pointer. Nothing else that points to the
// kit is told, so models and queued shirt backs must be done with it first.
void Kit_Destroy(Kit **pointer)
{
    if (!pointer || !*pointer) return;
    Kit *kit = *pointer;
    for (int i = 0; i < 2; ++i) {
        if (kit->distanceTextures[i]) Texture_Destroy(kit->distanceTextures[i]);
        for (PaletteRecord *&p : kit->distanceBasePalettes[i])
            if (p) Palette_Release(p), p = nullptr;
        for (PaletteRecord *&p : kit->distancePalettes[i])
            if (p) Palette_Release(p), p = nullptr;
    }
    // Takes care of parts that share one texture.
    for (int p = 0; p < KIT_PARTS; ++p) DestroyTextureOnce(kit->parts, KIT_PARTS, p);
    // Before the memory is overwritten, as it still reads the kit's palette pointer.
    Kit_ReleaseNumberPalette(kit);
    if (kit->shared && s.sharedRefs > 0 && --s.sharedRefs == 0)
        for (int i = 0; i < KIT_SHARED_TEXTURES; ++i) DestroyTextureOnce(s.shared, KIT_SHARED_TEXTURES, i);
    // Overwritten so that a stale pointer finds 0xAF bytes and not a believable kit.
    memset(kit, 0xAF, sizeof *kit);
    Heap_Free(kit);
    s.liveCount--;
    *pointer = nullptr;
}

int Kit_GetLiveCount() { return s.liveCount; }

// ---- parts -------------------------------------------------------------------------

int Kit_StyleLoadsPart(int style, int part)
{
    if (part < 0 || part >= KIT_PARTS) return 0;
    // Gloves belong to the keeper styles; an outfield kit's glove slot falls back to the default
    // glove in Kit_ApplyToModel.
    if (part == 0) return style == KIT_STYLE_KEEPER_LONG || style == KIT_STYLE_KEEPER_SHORT;
    if (part <= 7) return 1;
    // Parts 8 and 9 go with the short styles and 10 to 13 with the long ones, so a kit has one set
    // of sleeves.
    if (part <= 9) return style == KIT_STYLE_KEEPER_SHORT || style == KIT_STYLE_SHORT;
    return style == KIT_STYLE_KEEPER_LONG || style == KIT_STYLE_LONG;
}

// Finds a part's entry in the kit archive. Entry 0 is the glove. Socks and shorts take two entries
// a design: part 3 of design 2 is 3 + 4 - 2 = 5. Collar, shirt and sleeves take nine: part 5 is
// entry 33 in design 1 and 42 in design 2. Shorts design 15 ends at entry 32, just below the first
// shirt.
int Kit_PartEntry(int part, int32_t design)
{
    // 64 bits, so that a huge design from the table cannot overflow before the range test turns it
    // into -1.
    int64_t e;
    if (part == 0) e = 0;
    else if (part >= 1 && part <= 4) e = part + 2 * (int64_t)design - 2;
    else if (part >= 5 && part < KIT_PARTS) e = part + 9 * (int64_t)design + 19;
    else return -1;
    return e < 0 || e > INT32_MAX ? -1 : (int)e;
}

// Loads the whole archive into memory. Returns 0 when it is open, also if it was before, and 1
// when it cannot be opened.
int Kit_OpenArchive()
{
    if (s.archive) return 0;
    s.archive = LoadArchive(kKitArchive, &s.archiveSize);
    if (!s.archive) {
        if (ArchiveReport_IsFirst(&s_report, kKitArchive))
            ArchiveReport_WritePath(&s_report, kKitArchive, "missing or not an archive; kits have no textures");
        return 1;
    }
    return 0;
}

// Does nothing harmful when the archive is not open, so Kit_Shutdown calls it without asking.
void Kit_CloseArchive()
{
    Heap_FreeIfNotNull(s.archive);
    s.archive = nullptr;
    s.archiveSize = 0;
}

int Kit_IsArchiveOpen() { return s.archive != nullptr; }

// Loads one part's picture for a design, opening the archive for itself if nobody has. A part the
// style lacks is skipped; a missing entry is reported and the part keeps the texture it had.
void Kit_LoadPart(Kit *kit, int part, int32_t design, const char *name)
{
    if (!kit || !Kit_StyleLoadsPart(kit->style, part)) return;
    const int opened = !Kit_IsArchiveOpen() && Kit_OpenArchive() == 0;
    if (!s.archive) return;
    const int entry = Kit_PartEntry(part, design);
    uint32_t bytes = 0;
    const void *data = entry >= 0 ? ArchiveImage_Entry(s.archive, s.archiveSize, entry, &bytes) : nullptr;
    if (!data || bytes == 0) {
        char text[120];
        snprintf(text, sizeof text, "design %d has no \"%s\" in \"kits\\kits.big\"", (int)design, PartSuffix(part));
        Report(text);
    } else if (kit->parts[part]) {
        // A rebuild: new pixels and palette into the texture the models hold.
        TextureRecord *temp = BigFileWrapper_CreateTexture(data, bytes, 0, nullptr, "__mpTex", 0,
                                                           TEXTURE_ALLOW_DUPLICATE);
        TextureRecord *held = kit->parts[part];
        if (temp) {
            // Copies just the levels both textures have, and below skips a level whose size
            // differs, so nothing is written past the held texture.
            const uint32_t levels = Texture_GetLevelCount(temp) < Texture_GetLevelCount(held)
                                        ? Texture_GetLevelCount(temp)
                                        : Texture_GetLevelCount(held);
            for (uint32_t i = 0; i < levels; ++i) {
                const uint32_t w = Texture_GetWidth(held) >> i, h = Texture_GetHeight(held) >> i;
                if (w != Texture_GetWidth(temp) >> i || h != Texture_GetHeight(temp) >> i) continue;
                // The shifts reach 0 on the smallest levels, which still hold one row or column.
                const uint32_t pw = w ? w : 1, ph = h ? h : 1;
                void *di = Texture_GetIndexData(held, (int)i), *si = Texture_GetIndexData(temp, (int)i);
                // One byte a pixel: these are palette indices.
                if (di && si) memcpy(di, si, (size_t)pw * ph);
                void *dl = Texture_GetLevelData(held, (int)i), *sl = Texture_GetLevelData(temp, (int)i);
                // Raw level data can be copied only between equal formats, as the byte size is
                // worked out from the held one.
                if (dl && sl && Texture_GetFormat(held) == Texture_GetFormat(temp))
                    memcpy(dl, sl, Texture_LevelSize(Texture_GetFormat(held), Texture_GetWidth(held),
                                                     Texture_GetHeight(held), i));
            }
            // Has to come before the temporary texture, which brought this palette, is destroyed.
            if (Texture_GetPalette(temp)) Texture_SetPalette(held, Texture_GetPalette(temp));
            Texture_SetDirty(held);
            Texture_Destroy(temp);
        }
    } else {
        char texName[TEXTURE_NAME_LENGTH + 1];
        // Two characters of the kit's name, then the part: "ab" and part 7 give "abSHIR_B", the
        // form PartOfSlot reads.
        snprintf(texName, sizeof texName, "%.2s%s", name ? name : "", PartSuffix(part));
        kit->parts[part] = BigFileWrapper_CreateTexture(data, bytes, 0, nullptr, texName, 0, TEXTURE_ALLOW_DUPLICATE);
        if (!kit->parts[part]) {
            char text[120];
            snprintf(text, sizeof text, "design %d: \"%s\" in \"kits\\kits.big\" is not a picture", (int)design,
                     PartSuffix(part));
            Report(text);
        }
    }
    // Closes just what this call opened, so Kit_Build's archive stays open between parts.
    if (opened) Kit_CloseArchive();
    // The next colour write must reach the palette.
    kit->colourCache[0][part] = kPatternColours[0];
    kit->colourCache[1][part] = kPatternColours[1];
    // After the adjustment in Kit_SetPartColours the third colour is never 0, so its cache test
    // fails and the new palette gets its colours even if they are the same as before.
    kit->colourCache[2][part] = 0;
}

// Goes through both sleeve sets; Kit_LoadPart drops the one that the style does not use.
void Kit_LoadShirt(Kit *kit, int32_t design, const char *name)
{
    for (int p = 5; p < KIT_PARTS; ++p) Kit_LoadPart(kit, p, design, name);
}
void Kit_LoadShorts(Kit *kit, int32_t design, const char *name)
{
    Kit_LoadPart(kit, 3, design, name);
    Kit_LoadPart(kit, 4, design, name);
}
void Kit_LoadSocks(Kit *kit, int32_t design, const char *name)
{
    Kit_LoadPart(kit, 1, design, name);
    Kit_LoadPart(kit, 2, design, name);
}

// ---- colours -------------------------------------------------------------------------

void Kit_SetPartColours(Kit *kit, int part, uint32_t c0, uint32_t c1, uint32_t c2)
{
    // A part the style did not load has no texture and is passed over, so the group setters can
    // name all their parts.
    if (!kit || part < 0 || part >= KIT_PARTS || !kit->parts[part]) return;
    // The three entries must stay distinct colours for the pattern to show.
    const uint32_t red1 = GetByte(c1, 2);
    // Moves red by one step: 0x20 becomes 0x21, and 0xff goes down to 0xfe so that it does not
    // wrap to 0.
    c1 = SetByte(c1, 2, red1 == 0xff ? red1 - 1 : red1 + 1);
    const uint32_t red2 = GetByte(c2, 2);
    c2 = SetByte(c2, 1, red2 == 0xff ? red2 - 1 : red2 + 1);
    // The cache holds adjusted colours, so the test has to follow the adjustment. When nothing
    // changed, the palette is not marked dirty.
    if (kit->colourCache[0][part] == c0 && kit->colourCache[1][part] == c1 && kit->colourCache[2][part] == c2) return;
    PaletteRecord *palette = Texture_GetPalette(kit->parts[part]);
    if (palette) {
        Palette_SetEntry(palette, 0, c0);
        Palette_SetEntry(palette, 1, c1);
        Palette_SetEntry(palette, 2, c2);
        Palette_SetDirty(palette);
    }
    kit->colourCache[0][part] = c0;
    kit->colourCache[1][part] = c1;
    kit->colourCache[2][part] = c2;
}

// Orders the colours so that the first two entries differ whenever any two of the three do. Red,
// red, white becomes red, white, white; white, red, red becomes red, white, red.
void Kit_SetPartColoursDistinct(Kit *kit, int part, uint32_t a, uint32_t b, uint32_t c)
{
    if (a == b) Kit_SetPartColours(kit, part, a, c, c);
    else if (b == c) Kit_SetPartColours(kit, part, b, a, c);
    else Kit_SetPartColours(kit, part, a, b, c);
}

void Kit_SetShirtColours(Kit *kit, const uint32_t colours[3])
{
    if (!colours) return;
    for (int p : {6, 7, 5, 8, 9, 10, 11, 12, 13}) Kit_SetPartColours(kit, p, colours[0], colours[1], colours[2]);
}

void Kit_SetShortsColours(Kit *kit, const uint32_t colours[3])
{
    if (!colours) return;
    for (int p : {3, 4}) Kit_SetPartColours(kit, p, colours[0], colours[1], colours[2]);
}

void Kit_SetSockColours(Kit *kit, const uint32_t colours[2])
{
    if (!colours) return;
    // Socks have two colours, so the second also fills the third entry.
    for (int p : {1, 2}) Kit_SetPartColours(kit, p, colours[0], colours[1], colours[1]);
}

// An index outside the table gives opaque black.
uint32_t Kit_GetTextColour(int index) { return index >= 0 && index < 36 ? kTextColours[index] : 0xff000000u; }

// Picks the kit's number and name colours and builds its number palette. Four club values in a row
// give number colours 1 and 2, then name colours 1 and 2.
void Kit_SetTextColours(Kit *kit, int32_t teamId, int32_t strip, int32_t style)
{
    if (!kit) return;
    const int outfield = style >= 2 && style <= 4;
    // First of the four values: 5 or 9 for styles 2 to 4, 13 or 17 for the others, the lower one
    // when strip is 1.
    const int base = outfield ? (strip == 1 ? 5 : 9) : (strip == 1 ? 13 : 17);
    int32_t v[4];
    int unknown = 0;
    for (int j = 0; j < 4; ++j) {
        v[j] = WorldDb_GetClubKitValue(teamId, base + j);
        unknown |= v[j] == -1;
    }
    // One unknown value replaces all four, giving near-white (1) with black (7), so known and
    // fallback colours are not mixed.
    if (unknown) v[0] = 1, v[1] = 7, v[2] = 1, v[3] = 7;
    kit->numberColour1 = Kit_GetTextColour(v[0]);
    kit->numberColour2 = Kit_GetTextColour(v[1]);
    kit->nameColour1 = Kit_GetTextColour(v[2]);
    kit->nameColour2 = Kit_GetTextColour(v[3]);
    // Two clubs have colours fixed in the code for one strip each, in the long and short outfield
    // styles; they override the values read above.
    const int fixedStyle = style == KIT_STYLE_LONG || style == KIT_STYLE_SHORT;
    if (teamId == 6075 && strip == 0 && fixedStyle) {
        kit->numberColour1 = kit->numberColour2 = kit->nameColour1 = kit->nameColour2 = 0xffeeccc9u;
    } else if (teamId == 6206 && strip == 1 && fixedStyle) {
        kit->numberColour1 = kit->nameColour1 = 0xff2b91c4u;
        kit->numberColour2 = kit->nameColour2 = 0xff1b1d34u;
    }
    const int single = kit->numberColour1 == kit->numberColour2;
    // With equal colours the second is made fully transparent, so the gradient below runs from
    // clear to solid in one hue.
    if (single) kit->numberColour2 = SetByte(kit->numberColour2, 3, 0);
    if (kit->nameColour1 == kit->nameColour2) kit->nameColour2 = SetByte(kit->nameColour2, 3, 0);

    // Created once and refilled when the colours are set again.
    if (!kit->numberPalette) kit->numberPalette = Palette_Create(1);
    // Without the number font there are no base colours to recolour from, and the palette is left
    // unfilled.
    if (!kit->numberPalette || !s.hasBaseColours) return;
    uint32_t gradient[256];
    for (int i = 0; i < 256; ++i) {
        uint32_t g = 0;
        for (int b = 0; b < 4; ++b) {
            const int from = (int)GetByte(kit->numberColour2, b), to = (int)GetByte(kit->numberColour1, b);
            // Runs from colour 2 at 0 towards colour 1, stopping just short: from 0 to 240, step
            // 128 gives 120 and step 255 gives 239.
            g = SetByte(g, b, (uint32_t)(from + (to - from) * i / 256));
        }
        gradient[i] = g;
    }
    const int entries = s.basePalette && Palette_GetSize(s.basePalette) == 1 ? 256 : 16;
    for (int j = 0; j < entries; ++j) {
        const uint32_t a = s.baseColours[j];
        // The base entry's red, 0 to 255, is its place on the gradient, so the font's shading
        // becomes a blend of the kit's two colours.
        const uint32_t g = gradient[GetByte(a, 2)];
        // Two-colour numbers keep the font's own alpha; single-colour ones take the gradient's,
        // which fades out towards colour 2.
        const uint32_t alpha = single ? (g & 0xff000000u) : (a & 0xff000000u);
        Palette_SetEntry(kit->numberPalette, j, alpha | (g & 0x00ffffffu));
    }
}

void Kit_ReleaseNumberPalette(Kit *kit)
{
    if (!kit || !kit->numberPalette) return;
    // The number font may still show this kit's colours.
    PaletteRecord *font = Texture_GetPalette(s.fontTextures[1]);
    // Compares first, so an untouched font is not written. If the font was showing another living
    // kit, PutNumberColours writes that kit's colours again before its next number.
    if (font && s.hasBaseColours && memcmp(Palette_GetColours(font), s.baseColours, sizeof s.baseColours) != 0)
        Palette_SetEntries(font, 0, 256, s.baseColours);
    Palette_Release(kit->numberPalette);
    kit->numberPalette = nullptr;
}

// ---- models ------------------------------------------------------------------------

void Kit_ApplyToModel(Kit *kit, SmodelRecord *model)
{
    // Sets a texture in each slot whose name matches a part. A part this kit does not have sets
    // null, except for the glove, so the sleeves of the other length lose their texture.
    if (!kit || !model) return;
    if (kit->shared) {
        ApplyShared(kit, model);
        return;
    }
    for (uint32_t k = 0; k < Smodel_GetSkinCount(model); ++k) {
        SkinRecord *mesh = Smodel_GetSkin(model, k);
        for (uint32_t t = 0; mesh && t < Skin_GetTextureCount(mesh); ++t) {
            const int part = PartOfSlot(Skin_GetTextureName(mesh, t));
            if (part < 0) continue;
            // The back slot gets the shared render target and not the kit's picture, since the
            // name and number are drawn there; Kit_SetShirtBackTexture puts in a man's own texture
            // afterwards.
            TextureRecord *tex = part == 7 ? s.shirtBackTarget : kit->parts[part];
            if (!tex && part == 0) tex = DefaultGlove();
            Skin_SetTexture(mesh, t, tex);
        }
    }
}

// Matches on the slot's stored name and not on the texture in it, so it can be called repeatedly
// with different textures.
void Kit_SetShirtBackTexture(SmodelRecord *model, TextureRecord *texture)
{
    if (!model) return;
    for (uint32_t k = 0; k < Smodel_GetSkinCount(model); ++k) {
        SkinRecord *mesh = Smodel_GetSkin(model, k);
        for (uint32_t t = 0; mesh && t < Skin_GetTextureCount(mesh); ++t)
            if (PartOfSlot(Skin_GetTextureName(mesh, t)) == 7) Skin_SetTexture(mesh, t, texture);
    }
}

TextureRecord *Kit_FindCommonTexture(const char *name)
{
    for (int i = 0; i < s.commonCount; ++i) {
        char own[TEXTURE_NAME_LENGTH + 1];
        if (Texture_GetName(s.common[i], own) && SameName(own, name)) return s.common[i];
    }
    return nullptr;
}

// Returns 1 when the model has a boot slot, even if that colour's picture was not loaded and the
// slot stayed as it was.
int Kit_ApplyBootTexture(SmodelRecord *model, int colour)
{
    if (!model || colour < 0 || colour >= 10) return 0;
    return ApplyNamed(model, kBootNames, 10, "BOOT", nullptr, Kit_FindCommonTexture(kBootNames[colour]));
}

int Kit_ApplyGloveTexture(SmodelRecord *model, int colour)
{
    if (!model || colour < 0 || colour >= 6) return 0;
    return ApplyNamed(model, kGloveNames, 6, "HGGLOVE", "AGGLOVE", Kit_FindCommonTexture(kGloveNames[colour]));
}

void Kit_ApplyBootsAndGloves(Man *man, int32_t, int32_t playerId)
{
    if (!man) return;
    int boots, gloves;
    if (WorldDb_IsCustomPlayer(playerId)) {
        const uint8_t *record = CustomSquad_GetPlayerRecord(playerId);
        if (!record) return;
        // Custom players carry both choices in their record; other players have a boot colour on
        // the man and keep the gloves they have.
        boots = record[kAppearanceOffset + 5];
        gloves = record[kAppearanceOffset + 6];
    } else {
        boots = man->bootColour;
        gloves = 6;
    }
    // Body slots without a model and colours out of range are turned away by the two apply
    // functions.
    for (void *body : man->bodies) {
        if (boots != 10) Kit_ApplyBootTexture((SmodelRecord *)body, boots);
        if (gloves != 6) Kit_ApplyGloveTexture((SmodelRecord *)body, gloves);
    }
}

// ---- the teams' choices ------------------------------------------------------------

int Kit_HasStyle(int32_t teamId, int32_t kitChoice, int32_t, int32_t style)
{
    // Each number from 0 to 22 occurs once, so the result is a valid index into both 23-entry
    // tables.
    static const int8_t kSleeveIndex[23] = {5, 1, 4, 2, 6, 7, 0, 8, 3, 12, 10, 9, 13, 14, 11, 15, 19, 20, 21, 18, 22, 16, 17};
    // Sleeve tables by that index: every finished kit has both outfield
    // sleeves and only long keeper sleeves.
    static const int8_t kOutfieldSleeves[23] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    static const int8_t kKeeperSleeves[23] = {};
    // -1 asks for the club's own kit. A club outside the edition has no finished kits and is
    // answered yes for every style but the short keeper one.
    if (kitChoice == -1) {
        if (!WorldDb_IsEditionClub(teamId)) return style != KIT_STYLE_KEEPER_SHORT;
        kitChoice = WorldDb_GetEditionClubIndex(teamId);
    }
    // A choice the table does not hold answers as a club without finished kits.
    if (kitChoice < 0 || kitChoice >= 23) return style != KIT_STYLE_KEEPER_SHORT;
    const int outfield = kOutfieldSleeves[kSleeveIndex[kitChoice]], keeper = kKeeperSleeves[kSleeveIndex[kitChoice]];
    switch (style) {
    case KIT_STYLE_KEEPER_LONG: return keeper == KIT_SLEEVES_LONG || keeper == KIT_SLEEVES_BOTH;
    case KIT_STYLE_KEEPER_SHORT: return keeper == KIT_SLEEVES_SHORT || keeper == KIT_SLEEVES_BOTH;
    case KIT_STYLE_LONG: return outfield == KIT_SLEEVES_LONG || outfield == KIT_SLEEVES_BOTH;
    case KIT_STYLE_SHORT: return outfield == KIT_SLEEVES_SHORT || outfield == KIT_SLEEVES_BOTH;
    default: return 0;
    }
}

const KitStrip *Kit_GetTeamAColours() { return ChosenStrip(MatchInfo_GetHomeClub(), MatchInfo_GetHomeKit()); }
const KitStrip *Kit_GetTeamBColours() { return ChosenStrip(MatchInfo_GetAwayClub(), MatchInfo_GetAwayKit()); }

// Gives each side's first shirt colour in the strip chosen for the match, or 0 for a side without
// a record.
void Kit_GetTeamShirtColours(uint32_t *home, uint32_t *away)
{
    const KitStrip *a = Kit_GetTeamAColours(), *b = Kit_GetTeamBColours();
    if (home) *home = a ? WorldDb_GetKitColour(a->shirt[0]) : 0;
    if (away) *away = b ? WorldDb_GetKitColour(b->shirt[0]) : 0;
}

// Asks whether two strips look alike. Bit 1 of `kase` picks the home strip and bit 0 the away
// strip: 0 is first against first, 1 first against second, 2 second against first, 3 second
// against second.
int Kit_Clash(int kase)
{
    const int32_t homeId = MatchInfo_GetHomeClub(), awayId = MatchInfo_GetAwayClub();
    const KitRecord *home = Kit_GetRecord(homeId), *away = Kit_GetRecord(awayId);
    if (!home || !away || kase < 0 || kase > 3) return 0;
    if (kase == 1 && homeId == awayId) return 0;
    const KitStrip &h = home->strips[kase >= 2 ? 1 : 0];
    const KitStrip &a = away->strips[kase == 1 || kase == 3 ? 1 : 0];
    // Any of the first two shirt colours matching any of the other side's counts. Indices are
    // compared, not the colours behind them, and the third shirt colour plays no part.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (h.shirt[i] == a.shirt[j]) return 1;
    return 0;
}

// Looks at colour index 7 as the first shirt colour of either side's chosen strip.
int Kit_TeamWearsBlack()
{
    const KitStrip *a = Kit_GetTeamAColours(), *b = Kit_GetTeamBColours();
    return (a && a->shirt[0] == 7) || (b && b->shirt[0] == 7);
}

// Just notes the strip and tells whether it changed; the textures and colours stay until Kit_Build
// runs again.
int Kit_SetStrip(Kit *kit, int32_t strip)
{
    if (!kit || kit->strip == strip) return 0;
    kit->strip = strip;
    return 1;
}

// While set, Kit_Build treats every style as a keeper's. Kits already built keep their look.
void Kit_SetKeeperColourMode(int32_t, int32_t flag) { s.keeperMode = flag; }
int32_t Kit_GetKeeperColourMode() { return s.keeperMode; }

TextureRecord *Kit_GetShirtBackTexture(const Kit *kit) { return kit ? kit->shirtBack : nullptr; }

void Kit_SelectDistancePalette(Kit *kit, int index, float factor)
{
    if (!kit || index < 0 || index > 1) return;
    // A factor of 0.5 gives level 2, and 1.0 or more gives level 4, the last of the five palettes.
    int level = (int)(factor * 4.0f);
    level = level < 0 ? 0 : level > 4 ? 4 : level;
    // The level only climbs: a factor that gives the level already reached, or a lower one,
    // changes nothing.
    if (level <= kit->distanceLevel) return;
    if (kit->distanceTextures[index] && kit->distancePalettes[index][level])
        Texture_SetPalette(kit->distanceTextures[index], kit->distancePalettes[index][level]);
    kit->distanceLevel = level;
}

// ---- for the shirt lettering -----------------------------------------------------

TextureRecord *Kit_GetShirtBackTarget() { return s.shirtBackTarget; }
ViewportRecord *Kit_GetShirtBackViewport() { return s.viewport; }
FontRecord *Kit_GetFont(int index) { return index >= 0 && index < KIT_FONTS ? s.fonts[index] : nullptr; }
const uint32_t *Kit_GetBaseNumberPalette() { return s.hasBaseColours ? s.baseColours : nullptr; }

// The text stays the module's and is freed by Kit_Shutdown. The size leaves out the added
// terminator and is 0, with a null return, when no list was loaded.
const char *Kit_GetClubList(uint32_t *size)
{
    if (size) *size = s.commonSize;
    return s.commonData;
}

int Kit_GetReportCount() { return s_report.count; }
const char *Kit_GetLastReport() { return s_report.last; }

// ---- names and numbers on shirt backs -----------------------------------------

namespace {

constexpr float kSize = (float)SHIRTTEXT_TARGET_SIZE;
constexpr float kCentre = kSize * 0.5f;
// In pixels; wider names switch to the narrow font.
constexpr float kNameWidthLimit = 150.0f;
constexpr float kArcRadius = 175.0f;
constexpr uint32_t kPrintTopLeft = FONT_LEFT | FONT_TOP;       // 17
constexpr uint32_t kPrintTopCentre = FONT_HCENTRE | FONT_TOP;  // 18

// Shirt numbers 0..99 as text; 100 (and anything else) prints nothing.
struct NumberTexts {
    // Two digits and a terminator.
    char text[100][3];
    NumberTexts()
    {
        for (int n = 0; n < 100; ++n) snprintf(text[n], sizeof text[n], "%d", n);
    }
};
const NumberTexts kNumbers;

// One triangle three times the target's size covers it, the texture repeating three times along it.
Blitter2DTexturedTriangle CoverTriangle()
{
    Blitter2DTexturedTriangle t{};
    for (uint32_t &c : t.colour) c = 0xFFFFFFFFu;
    // The target's far corner lies inside the triangle, as kSize + kSize is less than 3 x kSize.
    // At x = kSize u is exactly 1, so the target shows the picture once.
    const float far = 3.0f * kSize;
    t.x[1] = far, t.u[1] = 3.0f;
    t.y[2] = far, t.v[2] = 3.0f;
    return t;
}
const Blitter2DTexturedTriangle kCover = CoverTriangle();

// Shirt backs made so far; their names count on from it.
uint32_t s_counter;

// The number font's glyph texture takes the kit's number colours unless it shows them already.
void PutNumberColours(const Kit *kit)
{
    const FontRecord *numbers = Kit_GetFont(SHIRTTEXT_FONT_NUMBER);
    PaletteRecord *own = numbers && numbers->texture ? Texture_GetPalette(numbers->texture) : nullptr;
    if (!own || !kit->numberPalette) return;
    const uint32_t *want = Palette_GetColours(kit->numberPalette);
    if (memcmp(Palette_GetColours(own), want, 256 * sizeof(uint32_t)) != 0) Palette_SetEntries(own, 0, 256, want);
}

const char *NameOf(const Man *man) { return man->desc.name; }

} // namespace

const char *Kit_GetNumberText(int number) { return number >= 0 && number < 100 ? kNumbers.text[number] : ""; }

// ---- layout and drawing ---------------------------------------------------------

void Kit_LayoutShirtText(Man *man)
{
    if (!man) return;
    const Kit *kit = Man_GetKit(man);
    ManShirtText &l = man->shirtText;
    float nameY = kit ? (float)kit->nameHeight : 26.0f;
    l.nameFont = Kit_GetFont(SHIRTTEXT_FONT_NAME);
    l.nameFontId = SHIRTTEXT_FONT_NAME;
    float w = Font_GetStringWidth(l.nameFont, NameOf(man), nullptr);
    // The narrow font's name is measured again, since its width sets the centring, and moved 12
    // pixels down.
    if (w > kNameWidthLimit) {
        l.nameFont = Kit_GetFont(SHIRTTEXT_FONT_NARROW);
        l.nameFontId = SHIRTTEXT_FONT_NARROW;
        w = Font_GetStringWidth(l.nameFont, NameOf(man), nullptr);
        nameY += 12.0f;
    }
    // Centred on the 256-pixel target: a width of 100 starts at 128 - 50 = 78.
    l.nameX = (float)(128 - (int32_t)w / 2);
    l.nameY = (float)(int32_t)nameY;
    const uint32_t barColour = kit ? kit->nameColour1 : 0xFFFFFFFFu;
    for (uint32_t &c : l.nameBar.colour) c = barColour;
    // A bar 8 pixels high, as wide as the name, that stands in for the letters at a distance.
    l.nameBar.xLeft = l.nameX;
    l.nameBar.xRight = l.nameX + w;
    l.nameBar.yTop = l.nameY;
    l.nameBar.yBottom = l.nameY + 8.0f;
    l.nameBar.z = 0.0f;
    const float w2 = Font_GetStringWidth(Kit_GetFont(SHIRTTEXT_FONT_NUMBER), Kit_GetNumberText(man->desc.shirtNumber), nullptr);
    l.numberX = (float)(128 - (int32_t)w2 / 2);
    l.numberY = kit ? (float)kit->numberHeight : 82.0f;
}

// Draws the man's shirt back into the shared target: the kit's picture first, then name and number
// on top. The target holds one man at a time, so the model that uses it has to be drawn before the
// next call.
void Kit_RenderShirtBack(Man *man)
{
    Kit *kit = man ? Man_GetKit(man) : nullptr;
    ViewportRecord *viewport = Kit_GetShirtBackViewport();
    // Shared kits have no shirt back picture or text colours of their own.
    if (!kit || kit->shared || !viewport) return;
    const ManShirtText &l = man->shirtText;
    ViewportRecord *previous = Viewport_GetCurrent();
    Viewport_Select(viewport);

    Texture_Set(kit->shirtBack, 0);
    // Each draw has to land on top of the last whatever depth is in the buffer, so the depth test
    // passes everything and writes none.
    const uint32_t oldZFunc = RenderState_SetZFunc(GPU_CMP_ALWAYS);
    const uint32_t oldRef = RenderState_SetAlphaRef(0);
    RenderState_SetZWriteEnable(0);
    RenderState_SetAlphaTestEnable(0);
    Blitter2D_DrawTexturedTriangles(&kCover, 1);

    const char *name = NameOf(man);
    // Beyond level of detail 1 a single rectangle replaces up to three text passes.
    if (man->lod > 1) {
        Blitter2D_DrawRects(&l.nameBar, 1);
    } else if (l.nameFont) {
        const int outline = kit->nameColour2 != kit->nameColour1;
        // Passes 0 and 1 print in the second colour one pixel down-right and up-left; pass 2
        // prints the first colour over them. With equal colours it starts at 2.
        for (int pass = outline ? 0 : 2; pass < 3; ++pass) {
            const float d = pass == 0 ? 1.0f : pass == 1 ? -1.0f : 0.0f;
            const uint32_t colour = pass < 2 ? kit->nameColour2 : kit->nameColour1;
            // The arched print takes the target's centre, the straight one the left edge from the
            // layout.
            if (kit->archedName)
                Font_PrintFromRecord(l.nameFont, name, kCentre + d, l.nameY + d, kPrintTopCentre, colour, kArcRadius);
            else
                Font_Print(l.nameFont, name, l.nameX + d, l.nameY + d, kPrintTopLeft, colour);
        }
    }
    PutNumberColours(kit);
    if (FontRecord *numbers = Kit_GetFont(SHIRTTEXT_FONT_NUMBER))
        Font_Print(numbers, Kit_GetNumberText(man->desc.shirtNumber), l.numberX, l.numberY, kPrintTopLeft,
                   0xFFFFFFFFu);

    RenderState_SetZFunc(oldZFunc);
    RenderState_SetAlphaRef(oldRef);
    // Alpha test and depth writes are switched on here, not put back to what they were, unlike the
    // depth function and alpha reference.
    RenderState_SetAlphaTestEnable(1);
    RenderState_SetZWriteEnable(1);
    Viewport_Select(previous);
}

namespace {

// Queued composings wait in slots of their own, one a man at most: taking
// them from the arena would let the loading screen's other work see blocks
// come and go that it never took.
ShirtBackJob s_jobs[MAN_POOL_SIZE];
// True from TakeJob until the job has been composed.
bool s_jobUsed[MAN_POOL_SIZE];

ShirtBackJob *TakeJob()
{
    for (int i = 0; i < MAN_POOL_SIZE; ++i)
        if (!s_jobUsed[i]) {
            s_jobUsed[i] = true;
            return &s_jobs[i];
        }
    return nullptr;
}

void GiveBackJob(ShirtBackJob *job)
{
    // A job from outside the array, such as the one Kit_CreateShirtBackTexture keeps on its stack,
    // is told by its address and ignored.
    if (job >= s_jobs && job < s_jobs + MAN_POOL_SIZE) s_jobUsed[job - s_jobs] = false;
}

void ComposeTask(void *job) { Kit_ComposeShirtBack((ShirtBackJob *)job); }

} // namespace

// Starts composing a man's own shirt back, into the texture given or a new one, and returns that
// texture, usually before its pixels are filled. Null comes back when a new texture cannot be
// made.
TextureRecord *Kit_CreateShirtBackTexture(Man *man, Kit *kit, TextureRecord *texture)
{
    if (!man || !kit) return texture;
    char name[8];
    // "BS", at most three digits and the terminator need 6 of the 8 bytes.
    snprintf(name, sizeof name, "BS%u", s_counter % 1000u);
    s_counter++;
    if (!texture) {
        // Names repeat after a thousand shirt backs; that must not refuse the texture.
        texture = Texture_Create(name, SHIRTTEXT_TARGET_SIZE, SHIRTTEXT_TARGET_SIZE, GPU_FMT_A8R8G8B8,
                                 SHIRTTEXT_LEVELS, TEXTURE_NO_COPIES | TEXTURE_ALLOW_DUPLICATE);
        if (!texture) return nullptr;
    }
    ShirtBackJob *job = TakeJob();
    if (!job) {
        // Every slot waiting: compose now rather than not at all.
        ShirtBackJob now = {man, kit, texture};
        Kit_ComposeShirtBack(&now);
        return texture;
    }
    *job = {man, kit, texture};
    // The job keeps bare pointers, so man, kit and texture must live until it has run. The man's
    // layout is read at that time too, not now.
    FileWrapper_AddBackgroundTask(ComposeTask, job);
    return texture;
}

// Builds a shirt back without the render target: copies the kit's picture into level 0, draws the
// text on it, then makes the smaller levels. The name is drawn straight here, whatever the kit's
// arch setting.
void Kit_ComposeShirtBack(ShirtBackJob *job)
{
    if (!job) return;
    const Man *man = job->man;
    const Kit *kit = job->kit;
    TextureRecord *t = job->texture;
    if (man && kit && t) {
        const ManShirtText &l = man->shirtText;
        // Overwrites the whole level, which also wipes the old lettering from a reused texture.
        Kit_Downsample(t, 0, kit->shirtBack, 0);
        const char *name = NameOf(man);
        if (kit->nameColour2 != kit->nameColour1) {
            TextTexture_Draw(t, kSize, kSize, l.nameFont, name, l.nameX + 1.0f, l.nameY + 1.0f, kit->nameColour2);
            TextTexture_Draw(t, kSize, kSize, l.nameFont, name, l.nameX - 1.0f, l.nameY - 1.0f, kit->nameColour2);
        }
        TextTexture_Draw(t, kSize, kSize, l.nameFont, name, l.nameX, l.nameY, kit->nameColour1);
        PutNumberColours(kit);
        TextTexture_Draw(t, kSize, kSize, Kit_GetFont(SHIRTTEXT_FONT_NUMBER), Kit_GetNumberText(man->desc.shirtNumber),
                         l.numberX, l.numberY, 0xFFFFFFFFu);
        const int levels = (int)Texture_GetLevelCount(t);
        // After the text, so that it shows in the smaller levels; each is made from the one just
        // above it.
        for (int i = 1; i < levels && i < SHIRTTEXT_LEVELS; ++i) Kit_Downsample(t, i, t, i - 1);
    }
    // Reached also when a pointer was missing, so a slot is never lost.
    GiveBackJob(job);
}

// ---- box filter ---------------------------------------------------------------

int Kit_Downsample(TextureRecord *dest, int destLevel, TextureRecord *source, int sourceLevel)
{
    if (!dest || !source || sourceLevel < 0 || (uint32_t)sourceLevel >= Texture_GetLevelCount(source)) return 1;
    const uint32_t sw0 = Texture_GetWidth(source) >> sourceLevel, sh0 = Texture_GetHeight(source) >> sourceLevel;
    // A level is at least one pixel each way, though the shift may give 0.
    const uint32_t sw = sw0 ? sw0 : 1, sh = sh0 ? sh0 : 1;
    if (destLevel < 0 || (uint32_t)destLevel >= Texture_GetLevelCount(dest)) return 1;
    const uint32_t dw0 = Texture_GetWidth(dest) >> destLevel, dh0 = Texture_GetHeight(dest) >> destLevel;
    const uint32_t dw = dw0 ? dw0 : 1, dh = dh0 ? dh0 : 1;
    // Stretching up would read past the source's rows.
    if (dw > sw || dh > sh) return 1;

    const uint8_t *indices = nullptr;
    const uint32_t *colours = nullptr;
    // Zeroed because it is also passed to the unlock call when the source is read through its
    // palette and was not locked.
    TextTextureLevel src{};
    PaletteRecord *palette = Texture_GetPalette(source);
    if (Texture_GetSourceFormat(source) == GPU_FMT_P8 && palette && Texture_GetIndexData(source, sourceLevel)) {
        indices = (const uint8_t *)Texture_GetIndexData(source, sourceLevel);
        colours = Palette_GetColours(palette);
    } else if (TextTexture_LockLevel(source, sourceLevel, 0, &src)) {
        return 1;
    }
    TextTextureLevel dst;
    if (TextTexture_LockLevel(dest, destLevel, 1, &dst)) {
        TextTexture_UnlockLevel(&src);
        return 1;
    }
    auto read = [&](uint32_t x, uint32_t y) {
        // Index rows are packed at the level's width, while locked rows lie `pitch` pixels apart.
        return indices ? colours[indices[(size_t)y * sw + x]] : src.pixels[(size_t)y * src.pitch + x];
    };
    if (dw == sw && dh == sh) {
        // A straight copy (the base into level 0).
        for (uint32_t y = 0; y < dh; ++y) {
            uint32_t *out = dst.pixels + (size_t)y * dst.pitch;
            for (uint32_t x = 0; x < dw; ++x) out[x] = 0xFF000000u | read(x, y);
        }
    } else if (dw * 2 == sw && dh * 2 == sh) {
        // Halving (every mip level): four pixels a pixel, channels summed side by side.
        for (uint32_t y = 0; y < dh; ++y) {
            uint32_t *out = dst.pixels + (size_t)y * dst.pitch;
            for (uint32_t x = 0; x < dw; ++x) {
                const uint32_t c[4] = {read(2 * x, 2 * y), read(2 * x + 1, 2 * y), read(2 * x, 2 * y + 1),
                                       read(2 * x + 1, 2 * y + 1)};
                // Red and blue are summed in one word: four times 0xff is 0x3fc, which fits in the
                // 16 bits between them.
                uint32_t rb = 0, g = 0;
                for (uint32_t k : c) rb += k & 0x00FF00FFu, g += k & 0x0000FF00u;
                // The shift divides by four, rounding down, and the masks drop the bits that slid
                // out of the channel above. Blues of 10, 20, 30 and 41 sum to 101 and give 25.
                out[x] = 0xFF000000u | (rb >> 2 & 0x00FF00FFu) | (g >> 2 & 0x0000FF00u);
            }
        }
    } else {
        for (uint32_t y = 0; y < dh; ++y) {
            // The box's rows: from 256 to 100, row 1 covers 2 up to but not including 5.
            // Neighbouring boxes meet without gaps.
            const uint32_t y0 = y * sh / dh, y1 = (y + 1) * sh / dh;
            uint32_t *out = dst.pixels + (size_t)y * dst.pitch;
            for (uint32_t x = 0; x < dw; ++x) {
                const uint32_t x0 = x * sw / dw, x1 = (x + 1) * sw / dw;
                uint32_t r = 0, g = 0, b = 0;
                for (uint32_t yy = y0; yy < y1; ++yy) {
                    for (uint32_t xx = x0; xx < x1; ++xx) {
                        const uint32_t c = read(xx, yy);
                        r += c >> 16 & 0xFF;
                        g += c >> 8 & 0xFF;
                        b += c & 0xFF;
                    }
                }
                // Never 0: the target is no larger than the source, so each box spans at least one
                // row and one column.
                const uint32_t n = (x1 - x0) * (y1 - y0);
                out[x] = 0xFF000000u | (r / n) << 16 | (g / n) << 8 | b / n;
            }
        }
    }
    TextTexture_UnlockLevel(&dst);
    TextTexture_UnlockLevel(&src);
    return 0;
}

/*
 * Builds a stadium from up to two packs held in memory, sorts its models by the kind and flag bits
 * they carry, and draws them with their boards, scoreboards and ground shadow. Stadium_Reset and
 * Stadium_SetSources prepare the one shared state, Stadium_Load fills it, and each frame
 * Stadium_Update writes the texts and Stadium_Cull sets the visibility that the render calls read.
 * Loading links the model chains of both packs into one, which Stadium_Unload must part again
 * before freeing. Stadium_AttachShadowTexture, called after a load, finds which parts of the
 * shadow layer are worth drawing.
 */
#include "game/world/environment/Stadium.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "Core/scene/FModel.h"
#include "Core/scene/Material.h"
#include "Core/scene/TSshape.h"
#include "Core/system/CRand.h"
#include "Core/system/Clock.h"
#include "Core/system/Heap.h"
#include "Core/text/Font.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/common/MemCheck.h"
#include "game/common/RenderTarget.h"
#include "game/common/VersionInfo.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchClock.h"
#include "game/match/TeamStats.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/replay/Replay.h"
#include "Core/scene/ModelBlob.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

constexpr uint32_t FILTER_POINT = 1, FILTER_LINEAR = 2;
constexpr uint32_t ADDRESS_WRAP = 1;
constexpr uint32_t CMP_GREATER = 5, CMP_ALWAYS = 8;
constexpr const char *AD_ARCHIVE = "environ\\stadia\\ad.big";
constexpr const char *SCORE_ARCHIVE = "environ\\stadia\\scorebrd.big";
constexpr uint32_t FMT_D24S8 = 75;
constexpr uint32_t FONT_CENTRE = 34, FONT_LEFT_MIDDLE = 33;
constexpr float SCREEN_SIZE = 128.0f;
constexpr int MAX_MODELS = 4096;
constexpr int MAX_COLLISION = 256;

// The first length numbers of the sequence say which advertising texture each board slot shows,
// and textures is how many different ones the set needs. Every number in a sequence has to stay
// below textures, because LoadAdvertising uses it as an index into the pictures it picked.
struct BoardSet {
    int length, textures;
    int sequence[20];
};
const BoardSet kBoardSets[STADIUM_BOARD_SETS] = {
    {6, 6, {0, 1, 2, 3, 4, 5}},
    {8, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
    {10, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {12, 6, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}},
    {16, 8, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}},
    {20, 10, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9}},
    {18, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
};

// One model to draw. The centre is read once at load and serves the distance sort; visible is
// rewritten by each Stadium_Cull.
struct DrawRecord {
    FModelRecord *model;
    Vector4 centre;
    int group;
    int visible;
};

// Stadium_Reset overwrites the whole structure with its defaults, so a new field that has to
// outlive a reset must be saved and put back there by hand.
struct StadiumState {
    StadiumParams params;
    // Borrowed pack images: the pointers are stored as given and nothing here frees them, so the
    // memory must stay valid as long as a load may read it.
    const void *sources[2];
    uint32_t sourceSizes[2];
    int loaded;
    ModelBlob blobs[2];
    FModelRecord *chain; // the models of both packs, walked as one
    TextureRecord *mud;
    TextureRecord *shadowTexture;
    uint8_t *shadowTexels;
    uint32_t shadowPalette[256];
    uint32_t shadowPaletteCount;
    int shadowAlphaFixed; // the shadow's material fixes its alpha: its texels' alpha is not what draws
    // Where the shadow layer can darken anything: up to two world-space
    // quads (corners in order around), found when its texture is attached.
    // Without them (shadowPartsKnown 0) the layer is drawn whole.
    struct ShadowMesh {
        int usable;
        // The position of the first vertex, and how far the position moves per unit of u and of v.
        // Together they turn any texture coordinate into a point on the sheet.
        Vector4 origin, du, dv;
        float u0, v0, uMin, uMax, vMin, vMax;
    } shadowMesh;
    int shadowPartsKnown;
    int shadowPartCount;
    Vector4 shadowParts[2][4];
    TextureRecord *textures[2][STADIUM_MAX_TEXTURES];
    TextureRecord *ads[STADIUM_MAX_AD_TEXTURES];
    int adCount;
    DrawRecord *records;
    int recordCount;
    // Each group is one unbroken run in records. The runs lie in the order 2, 1, 0, and the
    // advertising boards sit at the end of group 2.
    int groupStart[3], groupCount[3];
    FModelRecord *boards[STADIUM_MAX_OVERRIDES];
    // Runs parallel to boards, as does boardMaterials: the same index means the same board, and
    // null means the board keeps its own look.
    TextureRecord *boardAds[STADIUM_MAX_OVERRIDES];
    MaterialRecord *boardMaterials[STADIUM_MAX_OVERRIDES]; // one-stage, the board's advertising texture
    int boardCount;
    // Counts replaced materials, not boards; a board with three materials uses up three.
    int overrides;
    FModelRecord *special[STADIUM_MAX_SPECIAL_SURFACES];
    int specialVisible[STADIUM_MAX_SPECIAL_SURFACES];
    int specialCount;
    FModelRecord *netParts[2][4];
    FModelRecord *depthMask, *shadowLayer, *collisionNode;
    StadiumCollisionModel collision[MAX_COLLISION];
    Vector4 *collisionVertices[MAX_COLLISION]; // the positions of each box's first mesh, in its own block
    StadiumCollisionModel outer;
    int collisionCount;
    char texts[3][STADIUM_TEXT_LENGTH + 1];
    uint32_t textColour, backgroundColour;
    // The goals last written to the texts; -1 matches no real score and so forces the next
    // Stadium_Update to write them.
    int lastGoals[2], lastAggregate[2];
    int aggregate;
    // Picks the scoreboard layout: 1 for a scrolling result line with the clock below it, 0 for
    // the club names with the goals below them. Stadium_Update and FillScreen must agree on it,
    // because text 2 is the clock in one layout and the goals in the other.
    int layoutFlag = 1;
    ViewportRecord *viewport;
    int viewportHasDepth;
    FontRecord *font;
    TextureRecord *fontTexture;
    int scoreRenders; // render-target fills since load
};

StadiumState s;

// The hand-over to the stadium collision.
const StadiumCollisionModel *s_models;
int32_t s_count;
const StadiumCollisionModel *s_outer;

int IniInt(IniDocument *ini, const char *section, const char *key, int32_t fallback)
{
    int32_t v = fallback;
    // The fallback is assigned again on failure, so a value the reader may have touched does not
    // get through. A null document simply gives the fallback.
    if (!ini || INIFile_GetInt(ini, &v, section, key) != 1) v = fallback;
    return v;
}

// Directory names can fill their 16 bytes without a terminator, so the copy is ended by hand and
// the buffer needs 17. An entry with no name gives an empty string.
void EntryName(const void *image, uint32_t size, int entry, char out[17])
{
    const char *name = BigFile_MemGetName(const_cast<void *>(image), size, entry);
    out[0] = 0;
    if (!name) return;
    memcpy(out, name, 16);
    out[16] = 0;
}

// The entry name up to its extension.
void TextureName(const char *entry, char out[17])
{
    int i = 0;
    for (; i < 16 && entry[i] && entry[i] != '.'; ++i) out[i] = entry[i];
    out[i] = 0;
}

// A palette's size class is not its length: class 0 holds 16 entries, the
// rest 256.
int32_t EntryCount(const PaletteRecord *palette) { return Palette_GetSize(palette) == 0 ? 16 : 256; }

// Makes palette entries fully transparent black. Entries past the palette's length are skipped, a
// texture without a palette is left alone, and the texture is refreshed once after all the
// changes.
void ClearPaletteEntries(TextureRecord *t, std::initializer_list<int> entries)
{
    PaletteRecord *palette = Texture_GetPalette(t);
    if (!palette) return;
    for (int e : entries)
        if (e < EntryCount(palette)) Palette_SetEntry(palette, e, 0);
    Texture_RefreshFromPalette(t);
}

// A collision box's first mesh as the stadium collision walks it: the
// vertex positions (copied) and the whole index list as one strip (the
// mesh's kept array). A mesh that keeps no arrays, or whose indices leave
// its vertices, gives the box its bounds only.
void ReadCollisionMesh(FModelRecord *model, StadiumCollisionModel *out, Vector4 **block)
{
    *block = nullptr;
    // The count and data calls below take no shape: they speak of the one opened here. Every path
    // after this line therefore has to reach TSshape_Close.
    if (TSshape_Open(FModel_GetShape(model)) != 0) return;
    const uint32_t vertexCount = TSshape_GetVertexCount(), indexCount = TSshape_GetIndexCount();
    const TSshapeSourceVertex *vertices = TSshape_GetVertexData();
    const uint16_t *indices = TSshape_GetIndexData();
    // A strip needs three indices for one triangle. Indices of 16 bits reach at most 0x10000
    // vertices, a limit that also keeps the allocation size within 32 bits, and the index count
    // must fit the signed field it is stored in.
    bool usable = vertices && indices && vertexCount && indexCount >= 3 && vertexCount <= 0x10000u &&
                  indexCount <= 0x7FFFFFFFu;
    for (uint32_t i = 0; usable && i < indexCount; ++i) usable = indices[i] < vertexCount;
    Vector4 *positions = usable ? (Vector4 *)Heap_Alloc(vertexCount * (uint32_t)sizeof(Vector4)) : nullptr;
    if (positions) {
        for (uint32_t i = 0; i < vertexCount; ++i) positions[i] = Vector4{vertices[i].x, vertices[i].y, vertices[i].z, 1.0f};
        out->vertices = positions;
        out->vertexCount = (int32_t)vertexCount;
        // The strip stays in the mesh's own memory while the positions are a separate block. A
        // collision box is thus good only as long as the model it came from, and Stadium_Unload
        // withdraws the boxes before it frees the models.
        out->strip = indices;
        out->stripCount = (int32_t)indexCount;
        *block = positions;
    }
    TSshape_Close();
}

// Material settings and the fixed palette cut-outs of four textures.
void ApplyMaterial(TextureRecord *t, IniDocument *ini, const char *name)
{
    // Settings come from the INI, or from the built-in values when there is none. The name
    // comparisons at the end look at eight characters, so a full eight-letter name matches as a
    // prefix, while the six-letter one has to match exactly, because its terminator is compared
    // too.
    StadiumMaterial m;
    Stadium_ReadMaterial(ini, name, &m);
    if (!m.alphaFix && m.alphaVal != 128) ClearPaletteEntries(t, {0});
    // Point filtering keeps one-bit alpha sharp; linear filtering would mix clear and solid texels
    // into alphas in between.
    if (m.oneBitAlpha) Texture_SetFilter(t, FILTER_POINT, FILTER_POINT, FILTER_POINT);
    else Texture_SetFilter(t, FILTER_LINEAR, FILTER_LINEAR, m.trilinear ? FILTER_LINEAR : FILTER_POINT);
    Texture_SetAddressMode(t, ADDRESS_WRAP, ADDRESS_WRAP);
    if (!strncasecmp(name, "g05_metl", 8)) ClearPaletteEntries(t, {10, 11});
    else if (!strncasecmp(name, "g05_mw", 8)) ClearPaletteEntries(t, {13, 14, 15});
    else if (!strncasecmp(name, "g07_lmp1", 8)) ClearPaletteEntries(t, {0});
    else if (!strncasecmp(name, "g07_lit1", 8)) ClearPaletteEntries(t, {9, 10, 11});
}

// Null means there is nothing to use here: no data, no name, or a name already taken. Callers skip
// such an entry and carry on. A texture that is returned belongs to the caller.
TextureRecord *MakeTexture(const void *image, uint32_t size, int entry)
{
    char name[17];
    EntryName(image, size, entry, name);
    void *data = BigFile_MemGetData(const_cast<void *>(image), size, entry);
    const uint32_t length = BigFile_MemGetSize(image, size, entry);
    if (!data || !length || !name[0]) return nullptr;
    // The texture reader hands back a texture of a taken name without a new
    // reference: such an entry is left to its owner, so the unload destroys
    // only what this load made. The name asked for is the one the texture
    // gets (the entry's without its extension: "grass.dat" is "grass").
    char textureName[BIGFILE_NAME_SIZE + 1];
    BigFileWrapper_GetTextureName(name, textureName, sizeof(textureName));
    if (!textureName[0] || Texture_Find(textureName)) return nullptr;
    return BigFileWrapper_CreateTexture(data, length, 0, name, nullptr, -1, 0);
}

// Keeps the texture and its own copy of the palette and indices. The texture is recorded only if
// it has a palette, and ReadPack tells by that whether it must destroy the texture itself.
void ReadShadow(TextureRecord *t)
{
    PaletteRecord *palette = Texture_GetPalette(t);
    if (!palette) return;
    s.shadowTexture = t;
    const uint32_t n = (uint32_t)EntryCount(palette);
    const int small = n == 16;
    uint32_t *colours = Palette_GetColours(palette);
    // The small palette is a pure alpha ramp on black.
    if (small) {
        // The red channel becomes the alpha and the colour turns black: 0xFF404040 ends up as
        // 0x40000000.
        for (uint32_t i = 0; i < n; ++i) colours[i] = ((colours[i] >> 16) & 0xFF) << 24;
        Palette_SetDirty(palette);
        Texture_RefreshFromPalette(t);
    }
    s.shadowPaletteCount = n;
    memcpy(s.shadowPalette, colours, (size_t)n * sizeof(uint32_t));
    // The index copy holds one index a byte; the light pick reads a small
    // palette's texels two to a byte, low nibble first.
    const uint8_t *texels = (const uint8_t *)Texture_GetIndexData(t, 0);
    const uint32_t w = Texture_GetWidth(t), h = Texture_GetHeight(t);
    // Two small-palette texels share a byte, rounded up: five texels need three bytes.
    const uint32_t count = w * h, bytes = small ? (count + 1) / 2 : count;
    if (!texels || !bytes) return;
    s.shadowTexels = (uint8_t *)Heap_Alloc(bytes);
    if (!s.shadowTexels) return;
    if (!small) {
        memcpy(s.shadowTexels, texels, bytes);
        return;
    }
    memset(s.shadowTexels, 0, bytes);
    // Even texels go in the low half and odd ones in the high half, so indices 3 and 10 pack to
    // 0xA3. ShadowAlpha unpacks in the same order, and the two must change together. The memory
    // has to start at zero because the halves are merged with OR.
    for (uint32_t i = 0; i < count; ++i) s.shadowTexels[i / 2] |= (uint8_t)((texels[i] & 0xF) << (i & 1 ? 4 : 0));
}

// Reads one pack: INI first (scoreboard colours, then each texture's
// settings), then shadow, mud and further textures.
int ReadPack(int which)
{
    const void *image = s.sources[which];
    const uint32_t size = s.sourceSizes[which];
    // A pack that was not given is no error; a stadium may come from just one.
    if (!image) return STADIUM_OK;
    StadiumPackEntries e;
    // Walks the whole pack before anything is created, so a pack with an unreadable entry is
    // refused with nothing of its own to undo.
    if (Stadium_WalkPack(image, size, &e) != 0) return STADIUM_BAD_PACK;
    IniDocument ini;
    const int haveIni = e.ini && INIFile_Load(&ini, e.ini, e.iniSize, 0) == 1;
    if (haveIni) Stadium_ReadScoreboardColours(&ini, &s.textColour, &s.backgroundColour);
    IniDocument *doc = haveIni ? &ini : nullptr;
    char name[17], base[17];
    const uint32_t count = BigFile_MemGetCount(image, size);
    // Entries 0 to 2 were dealt with by Stadium_WalkPack. From here the position decides: 3 is the
    // shadow, 4 the mud, and everything after that a plain texture.
    for (uint32_t i = 3; i < count; ++i) {
        EntryName(image, size, (int)i, name);
        if (!strcasecmp(name, "dummy.dat")) continue;
        TextureName(name, base);
        if (i == 3) {
            TextureRecord *t = MakeTexture(image, size, (int)i);
            if (!t) continue;
            // A later pack's shadow replaces the earlier one. The old texture and index copy go
            // only once the new texture exists, so a failed entry leaves the earlier shadow in
            // place.
            if (s.shadowTexture) Texture_Destroy(s.shadowTexture);
            Heap_FreeIfNotNull(s.shadowTexels);
            s.shadowTexels = nullptr;
            s.shadowTexture = nullptr;
            ApplyMaterial(t, doc, base);
            StadiumMaterial material;
            Stadium_ReadMaterial(doc, base, &material);
            s.shadowAlphaFixed = material.alphaFix;
            ReadShadow(t);
            // ReadShadow did not take the texture because it has no palette, so nothing else would
            // ever free it.
            if (!s.shadowTexture) Texture_Destroy(t);
        } else if (i == 4) {
            TextureRecord *t = MakeTexture(image, size, (int)i);
            if (!t) continue;
            if (s.mud) Texture_Destroy(s.mud);
            s.mud = t;
            Texture_SetAddressMode(t, ADDRESS_WRAP, ADDRESS_WRAP);
            Texture_SetFilter(t, FILTER_LINEAR, FILTER_LINEAR, FILTER_LINEAR);
            Texture_SetLodBias(t, -3.5f);
        } else {
            // Each pack has its own row of slots. When the row is full, further entries are passed
            // over before a texture is made for them.
            int slot = 0;
            while (slot < STADIUM_MAX_TEXTURES && s.textures[which][slot]) ++slot;
            if (slot == STADIUM_MAX_TEXTURES) continue;
            TextureRecord *t = MakeTexture(image, size, (int)i);
            if (!t) continue;
            ApplyMaterial(t, doc, base);
            s.textures[which][slot] = t;
        }
    }
    // Freed ahead of the model load, so both returns below leave no document behind.
    if (haveIni) INIFile_Free(&ini);
    if (e.model && ModelBlob_Load(e.model, e.modelSize, &s.blobs[which]) != 0) return STADIUM_BAD_MODEL;
    return STADIUM_OK;
}

// Picks a picture for each position of the board set, loading a repeated name only once, then
// gives every board a one-layer material with its picture. It needs the board list that Classify
// collects. A set number out of range leaves all boards with their own pictures.
void LoadAdvertising()
{
    const int set = s.params.boardSet;
    if (set < 0 || set >= STADIUM_BOARD_SETS) return;
    uint32_t size = 0;
    if (!File_Exists(AD_ARCHIVE)) return;
    void *image = FileWrapper_LoadFile(AD_ARCHIVE, &size, 1);
    const uint32_t count = image ? BigFile_MemGetCount(image, size) : 0;
    // An empty or damaged archive leaves the boards as they are.
    if (count == 0) {
        DataReport_File("Stadium", AD_ARCHIVE, "refused: not an archive of pictures; the boards keep their own");
        if (image) Heap_Free(image);
        return;
    }
    // Boards take entries at random: a cut anywhere is named, not only one
    // that a board happens to draw.
    int refused = !BigFile_MemIsWhole(image, size);
    const int length = kBoardSets[set].textures;
    // Ten is the largest texture count in kBoardSets; a set with more would need a longer array
    // here.
    TextureRecord *chosen[10] = {};
    int firstTaken = 0;
    for (int position = 0; position < length; ++position) {
        // The value is not used, but the draw moves the generator on, so removing it would change
        // every pick that follows.
        CRand_Next();
        // Bounded: once the limit is reached only names already loaded can
        // be taken, and there may be none among a few draws.
        for (int attempt = 0; attempt < 64 && !chosen[position]; ++attempt) {
            int entry = 0;
            // The first try takes entry 0 until it holds about two thirds of the positions; later
            // tries and positions draw at random. With six positions the limit is 66 x 6 = 396:
            // counts 0 to 3 give at most 300 and take entry 0, and at 4 the value is 400 and
            // chance takes over. Random draws can still hit entry 0.
            if (attempt > 0 || firstTaken * 100 >= 66 * length) entry = (int)((uint32_t)CRand_Next() % count);
            char name[17], base[17];
            EntryName(image, size, entry, name);
            TextureName(name, base);
            TextureRecord *found = nullptr;
            for (int k = 0; k < s.adCount && !found; ++k) {
                char have[64];
                // Compared without case and over 16 characters, so a picture drawn twice shares
                // one texture and uses one place in the list.
                if (Texture_GetName(s.ads[k], have) == 1 && !strncasecmp(have, base, 16)) found = s.ads[k];
            }
            if (!found && s.adCount < STADIUM_MAX_AD_TEXTURES) {
                found = MakeTexture(image, size, entry);
                if (found) s.ads[s.adCount++] = found;
                else refused = 1;
            }
            if (found) {
                chosen[position] = found;
                if (entry == 0) ++firstTaken;
            }
        }
    }
    Heap_Free(image);
    if (refused) DataReport_File("Stadium", AD_ARCHIVE, "is cut short or holds a picture that cannot be read; its boards keep their own");
    for (int b = 0; b < s.boardCount; ++b) {
        // Nine bits of the model's flags, from bit 6 up, number the board's slot from 0 to 511.
        // Stadium_GetBoardTexture wraps that number into the set's sequence.
        const uint32_t slot = (FModel_GetFlags(s.boards[b]) >> 6) & 0x1FF;
        const int number = Stadium_GetBoardTexture(set, (int)slot);
        if (number < 0 || number >= length || !chosen[number]) continue;
        // Every material of the board's mesh is replaced; past the limit
        // the board keeps its own.
        TSshape *shape = FModel_GetShape(s.boards[b]);
        const int materials = shape ? (int)TSshape_GetMaterialCount(shape) : 0;
        // The limit applies to the board as a whole: either all its materials fit and are counted,
        // or the board is left as it is.
        if (materials <= 0 || s.overrides + materials > STADIUM_MAX_OVERRIDES) continue;
        MaterialRecord *m = Material_Create(1);
        if (!m) continue;
        Material_GetLayer(m, 0)->texture = chosen[number];
        s.boardMaterials[b] = m;
        s.boardAds[b] = chosen[number];
        s.overrides += materials;
    }
}

void LoadScoreFont()
{
    uint32_t size = 0;
    if (!File_Exists(SCORE_ARCHIVE)) return;
    void *image = FileWrapper_LoadFile(SCORE_ARCHIVE, &size, 1);
    if (!image || BigFile_MemGetCount(image, size) < 2) {
        DataReport_File("Stadium", SCORE_ARCHIVE, "refused: not an archive of a font and its picture; no scoreboard text");
        if (image) Heap_Free(image);
        return;
    }
    {
        // Entry 0 holds the font and entry 1 its picture, and the font is created only when both
        // are there. If it fails, a texture already made stays in the state until Stadium_Unload.
        s.fontTexture = MakeTexture(image, size, 1);
        const void *pcf = BigFile_MemGetData(image, size, 0);
        if (s.fontTexture && pcf) s.font = Font_Create(pcf, BigFile_MemGetSize(image, size, 0), s.fontTexture);
        if (s.font) {
            uint32_t flags = 0;
            float advance = 0, xs = 1, ys = 1;
            Font_GetStyle(s.font, &flags, &advance, &xs, &ys);
            // Sets the scale to 1 in both directions, since FillScreen multiplies whatever scale
            // it finds.
            Font_SetStyle(s.font, flags, advance, 1.0f, 1.0f);
            Texture_SetFilter(s.fontTexture, FILTER_LINEAR, FILTER_LINEAR, FILTER_POINT);
        } else {
            DataReport_File("Stadium", SCORE_ARCHIVE, "refused: the font or its picture cannot be read; no scoreboard text");
        }
    }
    Heap_Free(image);
}

// Prints the line text twice so it wraps around at its width.
void PrintScrolling(float scroll, float y, float width)
{
    // For a scroll of 250 and a width of 200 the offset is 50, so the copies start at -50 and 150
    // and the second follows the first without a gap. A width of zero would make fmodf return no
    // number, hence the test.
    const float offset = width > 0.0f ? fmodf(scroll, width) : 0.0f;
    Font_Print(s.font, s.texts[1], -offset, y, FONT_LEFT_MIDDLE, s.textColour);
    Font_Print(s.font, s.texts[1], width - offset, y, FONT_LEFT_MIDDLE, s.textColour);
}

// Fills the shared render target with one screen kind's texts.
void FillScreen(uint32_t kind, TextureRecord *target)
{
    // The style found here is the base for all sizes below and is put back at the end; otherwise
    // the factors would pile up with each fill.
    uint32_t flags = 0;
    float advance = 0, xs = 1, ys = 1;
    Font_GetStyle(s.font, &flags, &advance, &xs, &ys);
    Font_SetStyle(s.font, flags, advance, xs * 0.7f, ys * 1.6f);
    ViewportRecord *previous = Viewport_GetCurrent();
    Viewport_SetRenderTarget(s.viewport, target);
    // Created once, in the size of the first target, and then kept with the viewport. The flag is
    // carried through Stadium_Reset for the same reason.
    if (!s.viewportHasDepth) {
        Viewport_CreateDepthBuffer(s.viewport, Texture_GetWidth(target), Texture_GetHeight(target), FMT_D24S8, 0);
        s.viewportHasDepth = 1;
    }
    RenderState_SetZWriteEnable(0);
    Viewport_Select(s.viewport);
    Viewport_Clear(1, s.backgroundColour);
    if (kind == STADIUM_KIND_SCORE_STATIC) {
        Font_Print(s.font, s.texts[0], 64, 64, FONT_CENTRE, s.textColour);
    } else if (s.layoutFlag) {
        float scroll = 1.5f;
        // The text moves 0.0375 units a millisecond, or 37.5 a second, so a screen width of 128
        // passes in about 3.4 seconds. The remainder keeps the clock value small enough for a
        // float to hold exactly.
        if (Cutscene_IsPlaying()) scroll += 0.0375f * (float)(Clock_GetMilliseconds() % 1000000u);
        else scroll += 0.0375f * (float)MatchClock_GetTickMs();
        const float width = Font_GetStringWidth(s.font, s.texts[1], nullptr);
        PrintScrolling(scroll, 25.6f, width);
        // The lower row is one screen width further along, so text leaving the upper row on the
        // left comes in on the right of the lower one.
        PrintScrolling(scroll + SCREEN_SIZE, 76.8f, width);
        Font_SetStyle(s.font, flags, advance, xs * 2.1f, ys * 0.84f);
        Font_Print(s.font, s.texts[2], 64, 115.2f, FONT_CENTRE, s.textColour);
    } else {
        Font_Print(s.font, s.texts[1], 64, 32, FONT_LEFT_MIDDLE, s.textColour);
        Font_Print(s.font, s.texts[2], 64, 96, FONT_CENTRE, s.textColour);
    }
    // The previous viewport must be selected again before anything else is drawn, or the scene
    // would go on into the scoreboard's target.
    Viewport_Select(previous);
    RenderState_SetZWriteEnable(1);
    Font_SetStyle(s.font, flags, advance, xs, ys);
    ++s.scoreRenders;
}

void ReadShadowMesh();

// Goes through the joined chain twice. The first walk counts what can be drawn and sets aside
// boards, special surfaces, net parts and collision models; after that the records are allocated
// and filled group by group. The special surfaces are put in drawing order last.
void Classify()
{
    int total = 0;
    for (FModelRecord *m = s.chain; m && total < MAX_MODELS; m = FModel_GetNext(m)) {
        const uint32_t flags = FModel_GetFlags(m);
        const uint32_t kind = flags & STADIUM_KIND_MASK;
        FModel_SetClipMode(m, 3);
        switch (kind) {
        case STADIUM_KIND_PART:
        case STADIUM_KIND_PART_B:
        case STADIUM_KIND_SORTED_PART:
            ++total;
            break;
        case STADIUM_KIND_BOARD:
            ++total;
            // Boards past the limit still count as models and are drawn; they just cannot get an
            // advertising picture.
            if (s.boardCount < STADIUM_MAX_OVERRIDES) s.boards[s.boardCount++] = m;
            break;
        case STADIUM_KIND_DEPTH_MASK:
            if (!s.depthMask) s.depthMask = m;
            break;
        case STADIUM_KIND_SHADOW:
            if (!s.shadowLayer) s.shadowLayer = m;
            break;
        case STADIUM_KIND_MUD:
        case STADIUM_KIND_SCORE_STATIC:
        case STADIUM_KIND_SCORE_SCROLL:
        case STADIUM_KIND_HIDDEN_SURFACE:
            // More than eight are refused.
            if (s.specialCount < STADIUM_MAX_SPECIAL_SURFACES) s.special[s.specialCount++] = m;
            break;
        case STADIUM_KIND_COLLISION_BOX:
            if (s.collisionCount < MAX_COLLISION) {
                StadiumCollisionModel &c = s.collision[s.collisionCount];
                // Clearing first means that a box whose mesh cannot be used has null arrays and
                // zero counts, leaving only its bounds.
                memset(&c, 0, sizeof(c));
                FModel_GetBounds(m, &c.minimum, &c.maximum);
                ReadCollisionMesh(m, &c, &s.collisionVertices[s.collisionCount]);
                ++s.collisionCount;
            }
            break;
        case STADIUM_KIND_COLLISION_NODE:
            // The last such model in the chain wins, whereas the depth mask and the shadow layer
            // keep the first.
            s.collisionNode = m;
            break;
        default:
            if (kind >= STADIUM_KIND_NET_FIRST && kind <= STADIUM_KIND_NET_LAST) {
                ++total;
                Vector4 lo, hi;
                FModel_GetBounds(m, &lo, &hi);
                // The sign of the smallest x tells the ends apart: a net beginning at x = -54
                // belongs to end 0, one beginning at 52 to end 1.
                s.netParts[lo.x < 0.0f ? 0 : 1][kind - STADIUM_KIND_NET_FIRST] = m;
            }
            break;
        }
    }
    if (s.shadowLayer) FModel_SetClipMode(s.shadowLayer, 1);
    ReadShadowMesh();
    if (s.depthMask) FModel_SetClipMode(s.depthMask, 1);
    // The total is an upper bound. A net part without the sorted flag is counted but fits none of
    // the passes below, and is reached through Stadium_GetNetPart instead.
    s.records = total ? (DrawRecord *)Heap_Alloc((uint32_t)(total * sizeof(DrawRecord))) : nullptr;
    s.recordCount = 0;
    if (!s.records) return;
    // Group order: opaque parts, boards, sorted, backdrop (2, 2, 1, 0).
    for (int pass = 0; pass < 4; ++pass) {
        const int group = pass < 2 ? 2 : pass == 2 ? 1 : 0;
        // Pass 1 adds the boards to the run that pass 0 began, so the start of group 2 must not
        // move. For the same reason the count further down is added to and not set.
        if (pass != 1) s.groupStart[group] = s.recordCount;
        int n = 0;
        for (FModelRecord *m = s.chain; m && s.recordCount < total; m = FModel_GetNext(m)) {
            const uint32_t flags = FModel_GetFlags(m);
            const uint32_t kind = flags & STADIUM_KIND_MASK;
            const int ordinary = kind == 0 || kind == 4;
            const int net = kind >= STADIUM_KIND_NET_FIRST && kind <= STADIUM_KIND_NET_LAST;
            int take = 0;
            if (pass == 0) take = ordinary && !(flags & (STADIUM_FLAG_SORTED | STADIUM_FLAG_BACKDROP));
            else if (pass == 1) take = kind == STADIUM_KIND_BOARD;
            else if (pass == 2)
                take = ((ordinary || net) && (flags & STADIUM_FLAG_SORTED) && !(flags & STADIUM_FLAG_BACKDROP)) ||
                       kind == STADIUM_KIND_SORTED_PART;
            else take = ordinary && (flags & STADIUM_FLAG_BACKDROP);
            if (!take) continue;
            DrawRecord &r = s.records[s.recordCount++];
            r.model = m;
            FModel_GetCentre(m, &r.centre);
            r.group = group;
            r.visible = 1;
            ++n;
        }
        s.groupCount[group] += n;
    }
    // Special surfaces in the order 19, 20, 18, 21.
    static const int order[4] = {STADIUM_KIND_SCORE_STATIC, STADIUM_KIND_SCORE_SCROLL, STADIUM_KIND_MUD,
                                 STADIUM_KIND_HIDDEN_SURFACE};
    FModelRecord *sorted[STADIUM_MAX_SPECIAL_SURFACES];
    int n = 0;
    // One scan for each kind keeps surfaces of the same kind in chain order. All static screens
    // come before all scrolling ones, which Stadium_RenderSpecialSurfaces needs because both kinds
    // share a single render target.
    for (int kind : order)
        for (int i = 0; i < s.specialCount; ++i)
            if ((int)(FModel_GetFlags(s.special[i]) & STADIUM_KIND_MASK) == kind) sorted[n++] = s.special[i];
    memcpy(s.special, sorted, sizeof(FModelRecord *) * (size_t)n);
    for (int i = 0; i < n; ++i) s.specialVisible[i] = 1;
}

// Besides answering, this sets the model's clip mode for the coming draw: none when the box lies
// wholly in view, clipping when it crosses the edge. Models flagged as hidden in play pass only
// when the full stadium is asked for.
int Visible(FModelRecord *m, int fullStadium)
{
    if (!fullStadium && (FModel_GetFlags(m) & STADIUM_FLAG_HIDDEN_IN_PLAY)) return 0;
    Vector4 lo, hi;
    FModel_GetBounds(m, &lo, &hi);
    const int test = Camera_TestBox(&lo, &hi);
    if (test == CAMERA_OUTSIDE) return 0;
    FModel_SetClipMode(m, test == CAMERA_INSIDE ? 0 : 1);
    return 1;
}

// Null stands both for a model that is not a board and for a board without an advertising picture;
// DrawGroup treats the two alike.
MaterialRecord *BoardMaterial(FModelRecord *m)
{
    for (int b = 0; b < s.boardCount; ++b)
        if (s.boards[b] == m) return s.boardMaterials[b];
    return nullptr;
}

void DrawGroup(int group)
{
    // Static because of its size, so the function must not be entered again while it runs.
    // Classify stops counting at MAX_MODELS, and records therefore cannot overrun it.
    static FModelRecord *list[MAX_MODELS];
    uint32_t n = 0;
    for (int i = 0; i < s.groupCount[group]; ++i) {
        const DrawRecord &r = s.records[s.groupStart[group] + i];
        if (!r.visible || !FModel_GetShape(r.model)) continue;
        MaterialRecord *board = group == 2 ? BoardMaterial(r.model) : nullptr;
        if (!board) {
            list[n++] = r.model;
            continue;
        }
        // The override holds for every shape drawn while it is set, so it covers this one draw and
        // is cleared at once. Boards with a picture are therefore drawn ahead of the rest of their
        // group, which goes out as one list at the end.
        TSshape_SetOverrideMaterial(board);
        FModel_Draw(r.model);
        TSshape_SetOverrideMaterial(nullptr);
    }
    if (n) FModel_DrawList(list, n);
}

} // namespace

// Notes where the pieces of a pack lie, without copying: the pointers lead into the image and last
// no longer than it does. The output is cleared first, so null means an absent, empty or dummy
// entry. After a failure it may be partly filled and should not be used.
int Stadium_WalkPack(const void *image, uint32_t size, StadiumPackEntries *out)
{
    memset(out, 0, sizeof(*out));
    const uint32_t count = BigFile_MemGetCount(image, size);
    if (!image || count == 0) return STADIUM_BAD_PACK;
    for (uint32_t i = 0; i < count; ++i) {
        char name[17];
        EntryName(image, size, (int)i, name);
        if (!strcasecmp(name, "dummy.dat")) continue;
        const uint8_t *data = (const uint8_t *)BigFile_MemGetData(const_cast<void *>(image), size, (int)i);
        const uint32_t length = BigFile_MemGetSize(image, size, (int)i);
        // An entry whose bytes lie outside the image: the pack was cut short
        // or its directory is damaged, so none of it is trusted.
        if (!data) return STADIUM_BAD_PACK;
        if (!length) continue;
        // The position, not the name, gives an entry its meaning. For further textures only the
        // entry number is kept, and those over the limit are left out.
        switch (i) {
        case 0: out->model = data, out->modelSize = length; break;
        case 1: break;
        case 2: out->ini = (const char *)data, out->iniSize = length; break;
        case 3: out->shadow = data, out->shadowSize = length; break;
        case 4: out->mud = data, out->mudSize = length; break;
        default:
            if (out->textureCount < STADIUM_MAX_TEXTURES) out->textures[out->textureCount++] = (int32_t)i;
            break;
        }
    }
    return STADIUM_OK;
}

// Each setting is looked up in three steps: the built-in value, then the default section, then the
// texture's own section, each falling back to the one before. If the default section sets
// alpha_val to 100 and the texture's section does not name it, the result is 100 and not 128.
void Stadium_ReadMaterial(IniDocument *ini, const char *textureName, StadiumMaterial *out)
{
    static const char *const keys[7] = {"alpha_blend", "alpha_fix", "alpha_add", "alpha_val",
                                        "mipmap_distance", "trilinear", "one_bit_alpha"};
    // In the order of the keys above and of the fields of StadiumMaterial, which are filled by
    // position below; a change to one list has to be made in all three.
    int32_t values[7] = {0, 0, 0, 128, -40, 0, 0};
    for (int k = 0; k < 7; ++k) {
        values[k] = IniInt(ini, "default", keys[k], values[k]);
        if (textureName && textureName[0]) values[k] = IniInt(ini, textureName, keys[k], values[k]);
    }
    *out = {values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
}

// Replaces single channels and leaves the alpha alone. A key that is absent or outside 0 to 255
// keeps the present channel: 0xFFFFFF00 with a text_blue of 128 becomes 0xFFFFFF80.
void Stadium_ReadScoreboardColours(IniDocument *ini, uint32_t *text, uint32_t *background)
{
    static const char *const keys[2][3] = {{"text_red", "text_green", "text_blue"},
                                           {"background_red", "background_green", "background_blue"}};
    uint32_t *colours[2] = {text, background};
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 3; ++k) {
            const int32_t v = IniInt(ini, "scoreboard", keys[c][k], -1);
            if (v < 0 || v > 255) continue;
            const int shift = 16 - 8 * k;
            *colours[c] = (*colours[c] & ~(0xFFu << shift)) | (uint32_t)v << shift;
        }
}

// Slots beyond the sequence start over: set 0 has six entries, so slot 7 shows texture 7 % 6 = 1.
// An unknown set or a negative slot gives -1, which LoadAdvertising takes as no picture.
int Stadium_GetBoardTexture(int set, int slot)
{
    if (set < 0 || set >= STADIUM_BOARD_SETS || slot < 0) return -1;
    return kBoardSets[set].sequence[slot % kBoardSets[set].length];
}

int Stadium_GetBoardTextureCount(int set)
{
    return set >= 0 && set < STADIUM_BOARD_SETS ? kBoardSets[set].textures : 0;
}

// Returns the state to its defaults but carries over the layout flag, the viewport with its depth
// buffer mark, and the pack sources. Stadium_SetSources may therefore be called before or after
// it.
int Stadium_Reset(const StadiumParams *params)
{
    const int layout = s.layoutFlag;
    ViewportRecord *viewport = s.viewport;
    const int viewportHasDepth = s.viewportHasDepth;
    const void *sources[2] = {s.sources[0], s.sources[1]};
    const uint32_t sizes[2] = {s.sourceSizes[0], s.sourceSizes[1]};
    // A loaded stadium has to be freed first, because the assignment below wipes the only pointers
    // to what it owns.
    if (s.loaded) Stadium_Unload();
    s = StadiumState{};
    s.layoutFlag = layout;
    s.viewport = viewport ? viewport : Viewport_Create();
    s.viewportHasDepth = viewport ? viewportHasDepth : 0;
    memcpy(s.sources, sources, sizeof(sources));
    memcpy(s.sourceSizes, sizes, sizeof(sizes));
    if (params) s.params = *params;
    else s.params.boardSet = -1;
    for (auto &t : s.texts) snprintf(t, sizeof(t), "%s", "Turfwise Soccer ");
    s.textColour = 0xFFFFFF00u;
    s.backgroundColour = 0xFF404040u;
    s.lastGoals[0] = s.lastGoals[1] = -1;
    return 0;
}

// Only notes the packs; nothing is read until Stadium_Load. A null pack gets size zero whatever
// size was passed.
void Stadium_SetSources(const void *resident, uint32_t residentSize, const void *setup, uint32_t setupSize)
{
    s.sources[0] = resident;
    s.sourceSizes[0] = resident ? residentSize : 0;
    s.sources[1] = setup;
    s.sourceSizes[1] = setup ? setupSize : 0;
}

namespace {
MemCheckSection s_loadSection, s_unloadSection;
} // namespace

// The stadium number plays no part: what gets loaded depends on the sources set earlier. A stadium
// still loaded is freed first. With no source at all it returns before anything is created.
int Stadium_Load(int stadium)
{
    (void)stadium;
    if (s.loaded) Stadium_Unload();
    MemCheck_BeginSection(&s_loadSection, "Stadium_Load");
    if (!s.sources[0] && !s.sources[1]) {
        MemCheck_EndSection(&s_loadSection);
        return STADIUM_NO_SOURCE;
    }
    int result = STADIUM_OK;
    // After a failure in the first pack the second is not read, but the steps after the loop still
    // run.
    for (int which = 0; which < 2 && result == STADIUM_OK; ++which) result = ReadPack(which);
    // Both packs' chains are walked as one: resident first.
    FModelRecord *tail = nullptr;
    for (ModelBlob &b : s.blobs) {
        if (!b.chain) continue;
        // The second pack's chain is hung behind the last model of the first, so every later walk
        // sees one list. Stadium_Unload looks for exactly this link to undo it.
        if (tail) FModel_SetNext(tail, b.chain, nullptr);
        else s.chain = b.chain;
        tail = b.chain;
        while (FModel_GetNext(tail)) tail = FModel_GetNext(tail);
    }
    LoadScoreFont();
    // Needs the joined chain from above and must come before LoadAdvertising, which works on the
    // boards found here.
    Classify();
    LoadAdvertising();
    // Hands over addresses inside the state, not copies, so the outer model filled in just below
    // is seen through the same pointer.
    Stadium_SetCollisionModels(s.collisionCount ? s.collision : nullptr, s.collisionCount,
                               s.collisionNode ? &s.outer : nullptr);
    if (s.collisionNode) {
        memset(&s.outer, 0, sizeof(s.outer));
        FModel_GetBounds(s.collisionNode, &s.outer.minimum, &s.outer.maximum);
    }
    s.lastGoals[0] = s.lastGoals[1] = -1;
    s.loaded = 1;
    MemCheck_EndSection(&s_loadSection);
    if (result != STADIUM_OK) {
        // A damaged pack leaves the whole stadium out: everything the load
        // took is given back at once, and nothing half-built is drawn. The
        // load still went through every step first, so the match draws the
        // same random numbers (the boards' picks) with or without it.
        Stadium_Unload();
    }
    return result;
}

void Stadium_PrepareNodes() {}

namespace {

// A texel's alpha in the shadow texture's index copy.
uint32_t ShadowAlpha(uint32_t i)
{
    const uint32_t index = s.shadowPaletteCount == 16 ? (s.shadowTexels[i / 2] >> (i & 1 ? 4 : 0)) & 0xF
                                                       : s.shadowTexels[i];
    // An index past the palette counts as clear, so it adds nothing to the area found by
    // FindShadowParts.
    return index < s.shadowPaletteCount ? s.shadowPalette[index] >> 24 : 0;
}

// The shadow layer's mesh as a flat sheet whose texture coordinates run
// linearly over it (position = origin + (u - u0) du + (v - v0) dv at every
// vertex), read while its vertices are still at hand.
void ReadShadowMesh()
{
    // Starts out unusable and is marked usable only at the very end, so any check that fails
    // leaves the layer to be drawn whole.
    s.shadowMesh = StadiumState::ShadowMesh{};
    if (!s.shadowLayer || TSshape_LockVertices(FModel_GetShape(s.shadowLayer)) != 0) return;
    // A sheet is a handful of vertices; a bigger mesh is left drawn whole.
    const uint32_t count = std::min<uint32_t>(TSshape_GetVertexCount(), 1025);
    std::vector<TSshapeSourceVertex> v(count);
    bool usable = count >= 3 && count <= 1024;
    for (uint32_t i = 0; usable && i < count; ++i) usable = TSshape_GetVertex(&v[i], i) == 0;
    TSshape_UnlockVertices();
    // du and dv from the first three vertices, checked at every vertex.
    Vector4 du{}, dv{};
    float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
    if (usable) {
        // Two edges from the first vertex, in texture and in space, give two equations for du and
        // dv. With texture edges (1, 0) and (0, 1) the determinant is 1, and du and dv are simply
        // the two edges in space. A determinant near zero means the three vertices lie on one line
        // in the texture, and there is no answer.
        const float a1 = v[1].u - v[0].u, b1 = v[1].v - v[0].v, a2 = v[2].u - v[0].u, b2 = v[2].v - v[0].v;
        const float det = a1 * b2 - a2 * b1;
        usable = std::fabs(det) > 1e-6f;
        if (usable) {
            const float p1[3] = {v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
            const float p2[3] = {v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z};
            du = Vector4{(p1[0] * b2 - p2[0] * b1) / det, (p1[1] * b2 - p2[1] * b1) / det, (p1[2] * b2 - p2[2] * b1) / det, 0};
            dv = Vector4{(p2[0] * a1 - p1[0] * a2) / det, (p2[1] * a1 - p1[1] * a2) / det, (p2[2] * a1 - p1[2] * a2) / det, 0};
        }
        uMin = uMax = v[0].u;
        vMin = vMax = v[0].v;
        for (uint32_t i = 0; usable && i < count; ++i) {
            const float a = v[i].u - v[0].u, b = v[i].v - v[0].v;
            const float ex = v[0].x + a * du.x + b * dv.x - v[i].x, ey = v[0].y + a * du.y + b * dv.y - v[i].y,
                        ez = v[0].z + a * du.z + b * dv.z - v[i].z;
            // The allowed error grows with the coordinates, as float rounding does: a vertex at
            // (50, 0, 30) may be off by 81 x 0.0001, or 0.0081.
            const float size = std::fabs(v[i].x) + std::fabs(v[i].y) + std::fabs(v[i].z) + 1.0f;
            usable = std::fabs(ex) + std::fabs(ey) + std::fabs(ez) <= 1e-4f * size;
            uMin = std::min(uMin, v[i].u), uMax = std::max(uMax, v[i].u);
            vMin = std::min(vMin, v[i].v), vMax = std::max(vMax, v[i].v);
        }
    }
    if (usable) {
        StadiumState::ShadowMesh &m = s.shadowMesh;
        m.origin = Vector4{v[0].x, v[0].y, v[0].z, 1.0f};
        m.u0 = v[0].u, m.v0 = v[0].v;
        m.du = du, m.dv = dv;
        m.uMin = uMin, m.uMax = uMax, m.vMin = vMin, m.vMax = vMax;
        m.usable = 1;
    }
}

// Finds where the shadow layer can show. Its alpha is its texture's, so
// texels of alpha 0 blend to nothing; much of a stand's shadow texture is
// such, and the layer spans the whole pitch, so drawing only where some
// texel can be read saves a good part of a screen of blended pixels a frame. Needs a layer whose
// texture coordinates run linearly over a flat mesh and a texture of one
// level (a smaller level mixes texels from everywhere); otherwise the layer
// stays drawn whole.
void FindShadowParts()
{
    // Cleared before the checks, so each early return below means the whole layer is drawn.
    s.shadowPartsKnown = 0;
    s.shadowPartCount = 0;
    if (!s.shadowLayer || !s.shadowTexture || !s.shadowTexels || s.shadowAlphaFixed) return;
    if (Texture_GetLevelCount(s.shadowTexture) != 1) return;
    const uint32_t w = Texture_GetWidth(s.shadowTexture), h = Texture_GetHeight(s.shadowTexture);
    if (w == 0 || h == 0 || w > 4096 || h > 4096) return;
    // A texel that shows marks its column and its row. The rectangles made from these marks may
    // take in clear texels, but they cannot miss one that shows.
    std::vector<uint8_t> columns(w, 0), rows(h, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            if (ShadowAlpha(y * w + x)) columns[x] = rows[y] = 1;
    if (!s.shadowMesh.usable) return;
    const StadiumState::ShadowMesh &m = s.shadowMesh;
    float uSpans[2][2], vSpans[2][2];
    // One span of columns and up to two of rows give the two quads that shadowParts has room for.
    const int uCount = Stadium_LiveSpans(columns.data(), w, m.uMin, m.uMax, uSpans, 1);
    const int vCount = Stadium_LiveSpans(rows.data(), h, m.vMin, m.vMax, vSpans, 2);
    // Known with a count of zero is a result of its own: Stadium_RenderShadow then draws nothing,
    // whereas unknown makes it draw everything.
    s.shadowPartsKnown = 1;
    if (!uCount || !vCount) return; // nothing the layer draws shows
    for (int k = 0; k < vCount; ++k) {
        // The two arrays pair up to walk around the rectangle. ShadowPartOutline joins each corner
        // to the next, so this order has to stay.
        const float us[4] = {uSpans[0][0], uSpans[0][1], uSpans[0][1], uSpans[0][0]};
        const float vs[4] = {vSpans[k][0], vSpans[k][0], vSpans[k][1], vSpans[k][1]};
        for (int c = 0; c < 4; ++c) {
            const float a = us[c] - m.u0, b = vs[c] - m.v0;
            s.shadowParts[k][c] = Vector4{m.origin.x + a * m.du.x + b * m.dv.x, m.origin.y + a * m.du.y + b * m.dv.y,
                                          m.origin.z + a * m.du.z + b * m.dv.z, 1.0f};
        }
    }
    s.shadowPartCount = vCount;
}

// A shadow part's outline on the screen (target pixels) under the current
// camera, cut first by the near plane (depth 0 in clip space, a hair behind
// it to be sure): nothing before it is drawn. Returns the outline's corner
// count, 0 when none of the part lies beyond the near plane, -1 when the
// outline is not known (a corner at or behind the eye).
int ShadowPartOutline(const Vector4 corners[4], const Matrix *viewProjection, const int32_t view[4], float out[8][2])
{
    Vector4 clip[4];
    float side[4];
    for (int c = 0; c < 4; ++c) {
        Camera_TransformPoint(&clip[c], &corners[c], viewProjection);
        // Zero or more means the corner is kept. The small share of w moves the cut slightly
        // behind the near plane, so rounding cannot trim anything visible.
        side[c] = clip[c].z + 1e-3f * std::fabs(clip[c].w);
    }
    int n = 0;
    auto put = [&](const Vector4 &p) {
        // Dividing by a w near or below zero would throw the point to a wrong place on the screen;
        // the caller draws the layer whole instead.
        if (!(p.w > 1e-6f)) return false;
        // Clip space runs from -1 to 1 with y upwards, pixels run downwards: at x / w = 0 in a
        // view 640 wide the column is 320, and y / w = 1 is the top row.
        out[n][0] = (float)view[0] + (p.x / p.w * 0.5f + 0.5f) * (float)view[2];
        out[n][1] = (float)view[1] + (0.5f - p.y / p.w * 0.5f) * (float)view[3];
        ++n;
        return true;
    };
    for (int c = 0; c < 4; ++c) {
        const Vector4 &a = clip[c], &b = clip[(c + 1) & 3];
        const float sa = side[c], sb = side[(c + 1) & 3];
        // Goes round the edges, keeping each corner on the near side of the cut and adding a point
        // where an edge crosses it. An edge adds two points at most, so eight places are enough
        // for four edges.
        if (sa >= 0.0f && !put(a)) return -1;
        if ((sa >= 0.0f) != (sb >= 0.0f)) {
            // The share of the edge up to the crossing: sides of 1 and -3 give 0.25. The signs
            // differ here, so the divisor cannot be zero.
            const float t = sa / (sa - sb);
            if (!put(Vector4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}))
                return -1;
        }
    }
    return n;
}

// Widens [*left, *right] to the x the outline's edges reach between rows y0
// and y1 (a convex outline meets a band of rows only along its edges).
void OutlineSpan(const float (*p)[2], int n, float y0, float y1, float *left, float *right)
{
    // Each edge is turned to run downwards, skipped when it misses the band, and cut to the band's
    // rows. An edge from (0, 0) to (100, 100) in rows 20 to 40 covers x from 20 to 40. If no edge
    // meets the band, the limits stay as the caller set them.
    for (int i = 0; i < n; ++i) {
        float ax = p[i][0], ay = p[i][1], bx = p[(i + 1) % n][0], by = p[(i + 1) % n][1];
        if (ay > by) std::swap(ax, bx), std::swap(ay, by);
        if (by < y0 || ay > y1) continue;
        auto at = [&](float y) { return by > ay ? ax + (bx - ax) * (y - ay) / (by - ay) : ax; };
        const float xa = ay >= y0 ? ax : at(y0), xb = by <= y1 ? bx : at(y1);
        if (by <= ay) {
            *left = std::min({*left, ax, bx}), *right = std::max({*right, ax, bx});
        } else {
            *left = std::min({*left, xa, xb}), *right = std::max({*right, xa, xb});
        }
    }
}

} // namespace

// Turns marks for single texels into at most maxSpans ranges of texture coordinates between from
// and to, in rising order, and returns their number. Zero means nothing is live or the input is
// unusable; the test is written so that a range that is not a number also ends there.
int Stadium_LiveSpans(const uint8_t *live, uint32_t count, float from, float to, float (*spans)[2], int maxSpans)
{
    if (!live || !count || !spans || maxSpans < 1 || !(to >= from)) return 0;
    // Texel r is read (point or bilinear, wrapped) for coordinates in
    // ((r - 0.5) / n, (r + 1.5) / n) and their whole-number repeats; a
    // quarter texel more either side for rounding. A live edge texel also
    // covers everything beyond it, as a clamped texture would read it.
    const float n = (float)count;
    const float first = std::floor(from), last = std::floor(to);
    // With more than 64 repeats the whole range is returned as one span, which bounds the work and
    // at worst covers too much.
    if (last - first > 64.0f) {
        spans[0][0] = from, spans[0][1] = to;
        return 1;
    }
    std::vector<std::pair<float, float>> read;
    // One repeat more on each side, because the widened edge of a texel can reach into its
    // neighbour.
    for (float k = first - 1.0f; k <= last + 1.0f; k += 1.0f)
        for (uint32_t r = 0; r < count; ++r) {
            if (!live[r]) continue;
            // With four texels, texel 1 covers 0.25 / 4 = 0.0625 to 2.75 / 4 = 0.6875 in repeat 0.
            float a = k + ((float)r - 0.75f) / n, b = k + ((float)r + 1.75f) / n;
            if (k == 0.0f && r == 0) a = std::min(a, from);
            if (k == 0.0f && r == count - 1) b = std::max(b, to);
            a = std::max(a, from), b = std::min(b, to);
            if (b > a) read.emplace_back(a, b);
        }
    std::sort(read.begin(), read.end());
    int found = 0;
    for (const auto &[a, b] : read) {
        // The ranges are sorted by their start, so comparing with the last span is enough. Once
        // the limit is reached the last span grows over the gap: with one span allowed, 0.1 to 0.2
        // and 0.7 to 0.8 become 0.1 to 0.8. Clear texels may be included, but no live one is lost.
        if (found && (a <= spans[found - 1][1] || found == maxSpans)) {
            spans[found - 1][1] = std::max(spans[found - 1][1], b);
            continue;
        }
        spans[found][0] = a, spans[found][1] = b;
        ++found;
    }
    return found;
}

// Puts the shadow texture on the first layer of the shadow model's first material, then works out
// the parts. It needs a loaded stadium; until it has run, the layer is drawn whole.
void Stadium_AttachShadowTexture()
{
    TSshape *shape = s.shadowLayer ? FModel_GetShape(s.shadowLayer) : nullptr;
    MaterialRecord *m = shape && s.shadowTexture ? TSshape_GetMaterial(shape, 0) : nullptr;
    MaterialLayer *layer = m && m->layerCount ? Material_GetLayer(m, 0) : nullptr;
    if (layer) layer->texture = s.shadowTexture;
    if (layer) FindShadowParts();
    else s.shadowPartsKnown = 0;
}

void Stadium_Update()
{
    if (!s.loaded) return;
    // During a replay the board shows the replayed frame's score and clock.
    const bool replay = Replay_IsActive() != 0;
    const int g0 = replay ? Replay_GetGoals(0) : TeamStats_GetGoals(0);
    const int g1 = replay ? Replay_GetGoals(1) : TeamStats_GetGoals(1);
    const int a0 = replay ? Replay_GetAggregateGoals(0) : TeamStats_GetAggregateGoals(0);
    const int a1 = replay ? Replay_GetAggregateGoals(1) : TeamStats_GetAggregateGoals(1);
    // The score texts are written again only when a goal count differs from the last one written;
    // the clock below is written on every call.
    if (g0 != s.lastGoals[0] || g1 != s.lastGoals[1]) {
        const char *h = WorldDb_GetClubName(TeamSheet_GetClubId(0));
        const char *a = WorldDb_GetClubName(TeamSheet_GetClubId(1));
        // Passing null to a %s format is undefined, so a missing club name is replaced before
        // printing.
        h = h ? h : "";
        a = a ? a : "";
        s.lastGoals[0] = g0, s.lastGoals[1] = g1, s.lastAggregate[0] = a0, s.lastAggregate[1] = a1;
        char(&t)[3][STADIUM_TEXT_LENGTH + 1] = s.texts;
        if (s.aggregate) snprintf(t[0], sizeof(t[0]), "%s\n%s\n\n%i (%i) - %i (%i)\n", h, a, g0, a0, g1, a1);
        else snprintf(t[0], sizeof(t[0]), "%s\n%s\n\n%i - %i\n", h, a, g0, g1);
        if (s.layoutFlag) {
            // The spaces at the end keep the result apart from its own repeat when PrintScrolling
            // sets two copies side by side.
            if (s.aggregate) snprintf(t[1], sizeof(t[1]), "%s %i (%i) : %i (%i) %s        ", h, g0, a0, g1, a1, a);
            else snprintf(t[1], sizeof(t[1]), "%s %i : %i %s        ", h, g0, g1, a);
        } else {
            snprintf(t[1], sizeof(t[1]), "%s\n%s", h, a);
            snprintf(t[2], sizeof(t[2]), "%i\n%i", g0, g1);
        }
        for (auto &text : t) WorldDb_FoldAccents(text);
    }
    if (s.layoutFlag) {
        const int32_t seconds = MatchClock_GetSeconds();
        if (replay) snprintf(s.texts[2], sizeof(s.texts[2]), "%02d:%02d", Replay_GetClockMinutes(), Replay_GetClockSeconds());
        else snprintf(s.texts[2], sizeof(s.texts[2]), "%02d:%02d", (int)(seconds / 60), (int)(seconds % 60));
        WorldDb_FoldAccents(s.texts[2]);
    }
}

// Must run before the render calls of a frame, since they draw by the visibility set here. It also
// sorts group 1 for the present camera.
void Stadium_Cull(int fullStadium)
{
    if (!s.loaded) return;
    for (int i = 0; i < s.specialCount; ++i) s.specialVisible[i] = Visible(s.special[i], fullStadium);
    if (!s.records) return;
    CameraRecord *camera = Camera_GetCurrent();
    Vector4 eye{0, 0, 0, 1};
    if (camera) Camera_GetPosition(camera, &eye);
    DrawRecord *sorted = s.records + s.groupStart[1];
    // Furthest first, so that see-through models blend over what lies behind them. Squared
    // distances give the same order without a root, and the stable sort stops models at equal
    // distance from swapping between frames. The records themselves move, so an index into group 1
    // does not stay with one model.
    std::stable_sort(sorted, sorted + s.groupCount[1], [&eye](const DrawRecord &a, const DrawRecord &b) {
        auto d = [&eye](const Vector4 &c) {
            const float x = c.x - eye.x, y = c.y - eye.y, z = c.z - eye.z;
            return x * x + y * y + z * z;
        };
        return d(a.centre) > d(b.centre);
    });
    for (int i = 0; i < s.recordCount; ++i) s.records[i].visible = Visible(s.records[i].model, fullStadium);
}

void Stadium_RenderGroup(int group)
{
    if (!s.loaded || !s.records || group < 0 || group > 2) return;
    if (group == 0) {
        // Each setter returns the former value, which is put back after the draw. The backdrop
        // passes the depth test whatever has been drawn before it.
        const uint32_t z = RenderState_SetZFunc(CMP_ALWAYS);
        const uint32_t test = RenderState_SetAlphaTestEnable(1);
        DrawGroup(0);
        RenderState_SetAlphaTestEnable(test);
        RenderState_SetZFunc(z);
    } else if (group == 1) {
        const uint32_t test = RenderState_SetAlphaTestEnable(1);
        const uint32_t ref = RenderState_SetAlphaRef(0);
        // Greater than zero drops pixels that are fully clear and keeps all others for blending.
        const uint32_t func = RenderState_SetAlphaFunc(CMP_GREATER);
        DrawGroup(1);
        RenderState_SetAlphaFunc(func);
        RenderState_SetAlphaRef(ref);
        RenderState_SetAlphaTestEnable(test);
    } else {
        DrawGroup(2);
    }
}

void Stadium_RenderDepthMask()
{
    if (!s.depthMask) return;
    // With colour writes off the model changes no visible pixel and leaves only its depth, which
    // hides what is drawn behind it later.
    const uint32_t mask = RenderState_SetColorWriteEnable(0);
    FModel_Draw(s.depthMask);
    RenderState_SetColorWriteEnable(mask);
}

// Draws the layer once for each rectangle, limited by the scissor to where a shadow part can
// reach. It falls back to one plain draw when the parts or an outline are unknown or there is no
// camera.
void Stadium_RenderShadow()
{
    if (!s.shadowLayer) return;
    CameraRecord *camera = Camera_GetCurrent();
    if (!s.shadowPartsKnown || !camera) {
        FModel_Draw(s.shadowLayer);
        return;
    }
    // The screen in bands of rows; each band is drawn cut to the columns
    // the shadow's parts reach in it, so the layer fills little more than
    // where it darkens.
    constexpr int kBands = 8;
    int32_t view[4] = {0, 0, 0, 0};
    Viewport_GetRect(nullptr, &view[0], &view[1], &view[2], &view[3]);
    if (view[2] <= 0 || view[3] <= 0) return;
    float outline[2][8][2];
    int corners[2] = {0, 0};
    for (int k = 0; k < s.shadowPartCount; ++k) {
        corners[k] = ShadowPartOutline(s.shadowParts[k], Camera_GetViewProjectionMatrix(camera), view, outline[k]);
        // One unknown outline is enough to give up on the rectangles. This happens before the
        // scissor test is switched on, so there is nothing to restore.
        if (corners[k] < 0) {
            FModel_Draw(s.shadowLayer);
            return;
        }
    }
    const uint32_t scissor = RenderState_SetScissorTestEnable(1);
    GpuRect last{0, 0, 0, 0};
    int pending = 0;
    auto draw = [](const GpuRect &r) {
        Viewport_SetScissorRect(r.left, r.top, r.right, r.bottom);
        FModel_Draw(s.shadowLayer);
    };
    for (int band = 0; band < kBands; ++band) {
        // A band's bottom uses the same formula as the next band's top, so they meet with neither
        // gap nor overlap for any height. In a view 1080 high, band 1 covers rows 135 to 270. The
        // product is 64 bits wide to avoid overflow.
        const int32_t top = view[1] + (int32_t)((int64_t)view[3] * band / kBands);
        const int32_t bottom = view[1] + (int32_t)((int64_t)view[3] * (band + 1) / kBands);
        // Each part's columns in the band, two pixels wider either side for
        // the rasteriser's pixel centres and rounding; parts that meet are
        // joined, so no pixel is drawn twice.
        GpuRect r[2];
        int count = 0;
        for (int k = 0; k < s.shadowPartCount; ++k) {
            // The limits start crossed over; if they still are after OutlineSpan, the part does
            // not reach this band.
            float left = 1e30f, right = -1e30f;
            OutlineSpan(outline[k], corners[k], (float)top - 2.0f, (float)bottom + 2.0f, &left, &right);
            if (!(right >= left)) continue;
            GpuRect one{(int32_t)std::max(std::floor(left - 2.0f), (float)view[0]), top,
                        (int32_t)std::min(std::ceil(right + 3.0f), (float)(view[0] + view[2])), bottom};
            if (one.right <= one.left) continue;
            if (count && one.left <= r[0].right && r[0].left <= one.right) {
                r[0].left = std::min(r[0].left, one.left), r[0].right = std::max(r[0].right, one.right);
                continue;
            }
            r[count++] = one;
        }
        // Bands that reach the same columns are drawn as one.
        if (count == 1 && pending && r[0].left == last.left && r[0].right == last.right) {
            last.bottom = r[0].bottom;
            continue;
        }
        if (pending) draw(last);
        // A band with no rectangle or with two ends the run, so a pending rectangle only ever
        // grows into the band directly below it.
        pending = 0;
        if (count == 1) {
            last = r[0];
            pending = 1;
        } else if (count == 2) {
            draw(r[0]);
            draw(r[1]);
        }
    }
    // The last run has no band after it to trigger its draw.
    if (pending) draw(last);
    RenderState_SetScissorTestEnable(scissor);
}

void Stadium_RenderSpecialSurfaces()
{
    TextureRecord *target = RenderTarget_Get();
    // One mark for static screens and one for scrolling ones. The kinds use the same target in
    // turn, so all screens of the first must be drawn before the second overwrites it, and
    // Classify sorts them that way.
    int filled[2] = {0, 0};
    for (int i = 0; i < s.specialCount; ++i) {
        if (!s.specialVisible[i]) continue;
        const uint32_t kind = FModel_GetFlags(s.special[i]) & STADIUM_KIND_MASK;
        if (kind == STADIUM_KIND_HIDDEN_SURFACE) continue;
        if (kind == STADIUM_KIND_MUD) {
            if (!s.mud) continue;
            const uint32_t test = RenderState_SetAlphaTestEnable(0);
            Texture_Set(s.mud, 0);
            FModel_Draw(s.special[i]);
            RenderState_SetAlphaTestEnable(test);
            continue;
        }
        // Each screen kind fills the shared target once a frame; later
        // screens of that kind show it as it is.
        if (target && s.font && s.viewport) {
            const int k = kind == STADIUM_KIND_SCORE_STATIC ? 0 : 1;
            if (!filled[k]) FillScreen(kind, target);
            filled[k] = 1;
            Texture_Set(target, 0);
        }
        FModel_Draw(s.special[i]);
    }
}

int Stadium_GetScoreboardRenderCount() { return s.scoreRenders; }

// Frees what a load created and leaves sources, viewport and texts alone, so Stadium_Load can run
// again straight away. Pointers are tested and counts go back to zero, which is why it also works
// for a load that failed halfway.
void Stadium_Unload()
{
    MemCheck_BeginSection(&s_unloadSection, "Stadium_Unload");
    // Comes first, so the stadium collision holds no pointer to boxes whose memory is about to go.
    Stadium_SetCollisionModels(nullptr, 0, nullptr);
    // The chains were joined; split them back so each blob frees its own.
    for (ModelBlob &b : s.blobs) {
        FModelRecord *m = b.chain;
        while (m && FModel_GetNext(m)) {
            FModelRecord *next = FModel_GetNext(m);
            // Only the first pack's chain can run on into the second's. Left joined, freeing the
            // first pack would also walk into models that belong to the second.
            if (&b == &s.blobs[0] && next == s.blobs[1].chain) {
                FModel_SetNext(m, nullptr, nullptr);
                break;
            }
            m = next;
        }
    }
    for (ModelBlob &b : s.blobs) ModelBlob_Free(&b);
    s.chain = nullptr;
    if (s.mud) Texture_Destroy(s.mud);
    if (s.shadowTexture) Texture_Destroy(s.shadowTexture);
    Heap_FreeIfNotNull(s.shadowTexels);
    s.mud = s.shadowTexture = nullptr;
    s.shadowTexels = nullptr;
    for (auto &list : s.textures)
        for (TextureRecord *&t : list) {
            if (t) Texture_Destroy(t);
            t = nullptr;
        }
    for (int i = 0; i < s.adCount; ++i) Texture_Destroy(s.ads[i]);
    if (s.font) Font_Destroy(&s.font);
    if (s.fontTexture) Texture_Destroy(s.fontTexture);
    s.font = nullptr;
    s.fontTexture = nullptr;
    s.scoreRenders = 0;
    s.adCount = 0;
    Heap_FreeIfNotNull(s.records);
    s.records = nullptr;
    s.recordCount = 0;
    memset(s.groupStart, 0, sizeof(s.groupStart));
    memset(s.groupCount, 0, sizeof(s.groupCount));
    memset(s.boardAds, 0, sizeof(s.boardAds));
    for (MaterialRecord *&m : s.boardMaterials) {
        if (m) Material_Destroy(m);
        m = nullptr;
    }
    memset(s.netParts, 0, sizeof(s.netParts));
    for (int i = 0; i < s.collisionCount; ++i) {
        Heap_FreeIfNotNull(s.collisionVertices[i]);
        s.collisionVertices[i] = nullptr;
    }
    s.boardCount = s.overrides = s.specialCount = s.collisionCount = 0;
    s.depthMask = s.shadowLayer = s.collisionNode = nullptr;
    s.shadowPartsKnown = 0;
    s.loaded = 0;
    MemCheck_EndSection(&s_unloadSection);
}

// Lets go of what Stadium_Unload keeps: the viewport is destroyed and the sources are forgotten,
// not freed. Stadium_Load then returns STADIUM_NO_SOURCE until new sources are set, and
// Stadium_Reset creates a new viewport.
void Stadium_FreeViews()
{
    if (s.viewport) Viewport_Destroy(s.viewport);
    s.viewport = nullptr;
    s.viewportHasDepth = 0;
    s.sources[0] = s.sources[1] = nullptr;
    s.sourceSizes[0] = s.sourceSizes[1] = 0;
}

int Stadium_IsLoaded() { return s.loaded; }

// Lends out pointers to the shadow's indices and palette, good until the next unload. With fourBit
// set there are two texels to a byte, the low half first. On 0 the output is not touched.
int Stadium_GetShadow(StadiumShadowMap *out)
{
    if (!s.loaded || !s.shadowLayer || !s.shadowTexture || !s.shadowTexels) return 0;
    FModel_GetBounds(s.shadowLayer, &out->minimum, &out->maximum);
    out->width = Texture_GetWidth(s.shadowTexture);
    out->height = Texture_GetHeight(s.shadowTexture);
    out->texels = s.shadowTexels;
    out->palette = s.shadowPalette;
    out->paletteCount = s.shadowPaletteCount;
    out->fourBit = s.shadowPaletteCount == 16;
    return 1;
}

// End 0 is the side of negative x. Null is returned for numbers out of range and for a part the
// stadium does not have.
FModelRecord *Stadium_GetNetPart(int end, int part)
{
    return end >= 0 && end < 2 && part >= 0 && part < 4 ? s.netParts[end][part] : nullptr;
}

TextureRecord *Stadium_GetMudTexture() { return s.mud; }
void Stadium_SetAggregate(int flag) { s.aggregate = flag; }

int Stadium_GetGroupCount(int group) { return group >= 0 && group < 3 ? s.groupCount[group] : 0; }

// Group 1 is sorted again by each Stadium_Cull, so the same index may name another model in the
// next frame; groups 0 and 2 keep their load order.
FModelRecord *Stadium_GetGroupModel(int group, int index)
{
    if (group < 0 || group > 2 || index < 0 || index >= s.groupCount[group]) return nullptr;
    return s.records[s.groupStart[group] + index].model;
}

int Stadium_IsGroupModelVisible(int group, int index)
{
    if (group < 0 || group > 2 || index < 0 || index >= s.groupCount[group]) return 0;
    return s.records[s.groupStart[group] + index].visible;
}

int Stadium_GetSpecialSurfaceCount() { return s.specialCount; }
FModelRecord *Stadium_GetSpecialSurface(int i) { return i >= 0 && i < s.specialCount ? s.special[i] : nullptr; }
int Stadium_IsSpecialSurfaceVisible(int i) { return i >= 0 && i < s.specialCount ? s.specialVisible[i] : 0; }
int Stadium_GetOverrideCount() { return s.overrides; }
// Null also for a board that kept its own picture.
TextureRecord *Stadium_GetBoardAdTexture(int i) { return i >= 0 && i < s.boardCount ? s.boardAds[i] : nullptr; }
int Stadium_GetBoardCount() { return s.boardCount; }
int Stadium_GetAdTextureCount() { return s.adCount; }

// Points to the live text, which Stadium_Update rewrites in place; copy it if it has to last.
const char *Stadium_GetScoreText(int which) { return which >= 0 && which < 3 ? s.texts[which] : ""; }
uint32_t Stadium_GetTextColour() { return s.textColour; }
uint32_t Stadium_GetBackgroundColour() { return s.backgroundColour; }

int Stadium_IsTraining(int32_t) { return 0; }

// Finds the id in either row and returns the number at the same place in the row for the present
// edition. The rows differ in three places: 15 becomes 16 for a UK edition and 16 becomes 15 for
// the others, as with 17 and 18, and 29 and 30. Ids up to 10 and ids in neither row come back
// unchanged.
int Stadium_MapEditionStadium(int32_t id)
{
    static const int32_t rowA[21] = {21, 15, 20, 12, 17, 14, 13, 26, 11, 27, 25, 22, 23, 28, 19, 29, 31, 32, 33, 34, 35};
    static const int32_t rowB[21] = {21, 16, 20, 12, 18, 14, 13, 26, 11, 27, 25, 22, 23, 28, 19, 30, 31, 32, 33, 34, 35};
    if (id <= 10) return id;
    int32_t sku = 0;
    VersionInfo_GetSku(&sku);
    const int32_t *to = VersionInfo_IsUkSku(sku) ? rowB : rowA;
    for (int i = 0; i < 21; ++i)
        if (rowA[i] == id || rowB[i] == id) return to[i];
    return id;
}

int Stadium_IsExcluded(int32_t) { return 0; }
int Stadium_IsVenue19(int32_t id) { return id == 19; }
int Stadium_IsVenue19InRain(int32_t id, int32_t weather) { return id == 19 && weather != 0; }

// Keeps the pointers and copies nothing, so the arrays must outlive their use or be withdrawn by a
// call with null. A null list or a count of zero or less both mean no models, while the outer
// model is stored on its own.
void Stadium_SetCollisionModels(const StadiumCollisionModel *models, int32_t count,
                                const StadiumCollisionModel *outer)
{
    s_models = count > 0 ? models : nullptr;
    s_count = s_models ? count : 0;
    s_outer = outer;
}

int32_t Stadium_GetCollisionModelCount() { return s_count; }

const StadiumCollisionModel *Stadium_GetCollisionModel(int32_t index)
{
    return index >= 0 && index < s_count ? &s_models[index] : nullptr;
}

const StadiumCollisionModel *Stadium_GetOuterModel() { return s_outer; }

/*
 * Loads the grass textures, palettes and models for one mowing pattern and time of day, fades the
 * wear in as the match goes on, and draws the pitch one layer at a time. Pitch2_Reset sets the
 * switches that loading leaves alone, so it has to run before Pitch2_Init. Init fills a single
 * static state from two archives, and Pitch2_Update then blends stored fresh and worn alphas into
 * the live colours, which Commit writes to the textures' palettes. Rendering uses the loaded
 * chains, and Pitch2_DeInit frees them with the textures but keeps the pattern and the switches.
 */
#include "game/world/environment/Pitch2.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/FModel.h"
#include "Core/scene/Material.h"
#include "Core/scene/TSshape.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/world/environment/Environment.h"
#include "Core/scene/ModelBlob.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

namespace {

// Direct3D numbers the device layer takes.
constexpr uint32_t FILTER_POINT = 1, FILTER_LINEAR = 2;
constexpr uint32_t ADDRESS_WRAP = 1;
constexpr uint32_t BLEND_ZERO = 1, BLEND_ONE = 2, BLEND_SRCALPHA = 5, BLEND_DESTALPHA = 7, BLEND_INVDESTALPHA = 8;
constexpr uint32_t BLENDOP_ADD = 1;

constexpr const char *MOW_ARCHIVE = "environ\\pitch\\new\\mow.big";
constexpr const char *GRASS_ARCHIVE = "environ\\pitch\\new\\grass.big";

// The order is that of the archive: LoadGrass puts entry c + i into slot i.
enum { TEX_A, TEX_B, TEX_P, TEX_Q, TEX_COUNT };
enum { PAL_FRESH_P, PAL_WORN_P, PAL_FRESH_Q, PAL_WORN_Q, PAL_COUNT };

struct PitchState {
    ModelBlob layers[PITCH2_LAYERS];
    TextureRecord *textures[TEX_COUNT];
    TextureRecord *masks[4];
    uint32_t wear[PAL_COUNT][256]; // fresh P, worn P, fresh Q, worn Q
    uint32_t live[2][256];         // what P and Q show
    int layerOn[PITCH2_LAYERS];
    int wearSwitch;
    int pattern;
    int loadedPattern;
    int timeOfDay;
    // Blend weight, 0 for fresh and 1 for worn; Pitch2_Init parks it at 100 to force a full
    // rebuild.
    float currentWear;
    // Next palette index to blend, 0..255; it carries on across updates, so small steps work their
    // way round the whole palette.
    int cursor;
    int fullWear;
    int overrideOn;
    int overridePercent;
};

PitchState s;
int s_lastMinute = -2; // survives from match to match

void Report(const char *text)
{
    if (FileLog_IsInitialised()) FileLog_Write(text);
    else fprintf(stderr, "%s\n", text);
}

// A texture from an archive entry, named by the entry; null when refused.
TextureRecord *EntryTexture(void *image, uint32_t size, int entry)
{
    void *data = BigFile_MemGetData(image, size, entry);
    const uint32_t length = BigFile_MemGetSize(image, size, entry);
    const char *name = BigFile_MemGetName(image, size, entry);
    if (!data || !length || !name) return nullptr;
    char path[17];
    memcpy(path, name, 16);
    path[16] = 0;
    // A name already in use is another texture's (the loader hands that one
    // back): taking it would free it at the pitch's unload.
    char texture[17];
    if (Texture_Find(BigFileWrapper_GetTextureName(path, texture, sizeof texture))) return nullptr;
    return BigFileWrapper_CreateTexture(data, length, 0, path, nullptr, -1, 0);
}

// A palette's size class is not its length: class 0 holds 16 entries, the
// rest 256.
int32_t EntryCount(const PaletteRecord *palette) { return Palette_GetSize(palette) == 0 ? 16 : 256; }

// The texture's 256 palette colours (missing entries black); 0 without a palette.
int CopyPalette(TextureRecord *texture, uint32_t out[256])
{
    memset(out, 0, 256 * sizeof(uint32_t));
    PaletteRecord *palette = texture ? Texture_GetPalette(texture) : nullptr;
    if (!palette) return 0;
    const int32_t n = EntryCount(palette);
    const uint32_t *colours = Palette_GetColours(palette);
    for (int32_t i = 0; i < n && colours; ++i) out[i] = colours[i];
    return 1;
}

// Alpha taken from the red byte, RGB kept.
void AlphaFromRed(uint32_t colours[256])
{
    // 0x00804020 becomes 0x80804020: red 0x80 is copied into the alpha byte.
    for (int i = 0; i < 256; ++i) colours[i] = (colours[i] & 0x00FFFFFFu) | ((colours[i] >> 16 & 0xFF) << 24);
}

void SetGrassTexture(TextureRecord *t, uint32_t src, uint32_t dest, int wrap)
{
    if (!t) return;
    Texture_SetFilter(t, FILTER_LINEAR, FILTER_LINEAR, FILTER_POINT);
    if (wrap) Texture_SetAddressMode(t, ADDRESS_WRAP, ADDRESS_WRAP);
    Texture_SetBlend(t, src, dest, BLENDOP_ADD);
}

// Puts the live colours into P's and Q's palettes and marks them for upload.
void Commit()
{
    for (int k = 0; k < 2; ++k) {
        TextureRecord *t = s.textures[k == 0 ? TEX_P : TEX_Q];
        PaletteRecord *palette = t ? Texture_GetPalette(t) : nullptr;
        if (!palette) continue;
        const int32_t n = EntryCount(palette);
        Palette_SetEntries(palette, 0, n, s.live[k]);
        Palette_SetDirty(palette);
        Texture_RefreshFromPalette(t);
    }
}

int LoadMasks(int timeOfDay)
{
    uint32_t size = 0;
    void *image = File_Exists(MOW_ARCHIVE) ? FileWrapper_LoadFile(MOW_ARCHIVE, &size, 1) : nullptr;
    if (!image) return PITCH2_NO_ARCHIVE;
    int result = PITCH2_OK;
    // Four masks for each time of day: 0 reads entries 0..3 and needs 4 in the archive, 1 reads
    // 4..7 and needs 8.
    if (BigFile_MemGetCount(image, size) < (uint32_t)(4 * timeOfDay + 4)) result = PITCH2_NO_ARCHIVE;
    for (int i = 0; i < 4 && result == PITCH2_OK; ++i) {
        TextureRecord *t = EntryTexture(image, size, 4 * timeOfDay + i);
        // Stored before the palette check, so that Pitch2_DeInit frees the texture even when it
        // has no palette.
        s.masks[i] = t;
        PaletteRecord *palette = t ? Texture_GetPalette(t) : nullptr;
        if (!palette) {
            result = PITCH2_BAD_ENTRY;
            continue;
        }
        // Each mask entry becomes black with its red byte as alpha.
        uint32_t colours[256];
        CopyPalette(t, colours);
        for (uint32_t &c : colours) c = (c >> 16 & 0xFF) << 24;
        const int32_t n = EntryCount(palette);
        Palette_SetEntries(palette, 0, n, colours);
        Texture_RefreshFromPalette(t);
    }
    Heap_Free(image);
    return result;
}

int LoadGrass(int timeOfDay)
{
    uint32_t size = 0;
    void *image = File_Exists(GRASS_ARCHIVE) ? FileWrapper_LoadFile(GRASS_ARCHIVE, &size, 1) : nullptr;
    if (!image) return PITCH2_NO_ARCHIVE;
    const uint32_t count = BigFile_MemGetCount(image, size);
    if (count < (uint32_t)PITCH2_ENTRIES_PER_PATTERN) {
        Heap_Free(image);
        return PITCH2_NO_ARCHIVE;
    }
    // Only one pattern's entries are read: a cut elsewhere is named too.
    if (!BigFile_MemIsWhole(image, size)) DataReport_File("Pitch2", GRASS_ARCHIVE, "is cut short or damaged");
    int result = PITCH2_OK;
    int pattern = s.pattern;
    // Pattern 3 needs entries up to 79, so a count of at least 80; pattern 0 is covered by the
    // count check above.
    if (pattern < 0 || pattern >= PITCH2_PATTERNS || count < (uint32_t)(PITCH2_ENTRIES_PER_PATTERN * (pattern + 1))) {
        char text[128];
        snprintf(text, sizeof(text), "Pitch2: \"%s\" lacks mowing pattern %d; pattern 0 used", GRASS_ARCHIVE, pattern);
        Report(text);
        result = PITCH2_PATTERN_MISSING;
        pattern = 0;
    }
    s.loadedPattern = pattern;
    const int c = Pitch2_GetGrassEntry(pattern, timeOfDay);
    for (int i = 0; i < TEX_COUNT; ++i) {
        s.textures[i] = EntryTexture(image, size, c + i);
        if (!s.textures[i]) result = PITCH2_BAD_ENTRY;
    }
    SetGrassTexture(s.textures[TEX_A], BLEND_ONE, BLEND_ZERO, 1);
    // Weighted by the alpha already in the target: at full destination alpha B replaces what is
    // there, at zero it leaves it unchanged.
    SetGrassTexture(s.textures[TEX_B], BLEND_DESTALPHA, BLEND_INVDESTALPHA, 1);
    SetGrassTexture(s.textures[TEX_P], BLEND_SRCALPHA, BLEND_INVDESTALPHA, 0);
    SetGrassTexture(s.textures[TEX_Q], BLEND_SRCALPHA, BLEND_INVDESTALPHA, 0);
    // The fresh palettes come from two source textures freed after the copy.
    for (int k = 0; k < 2; ++k) {
        TextureRecord *source = EntryTexture(image, size, c + 4 + k);
        if (!CopyPalette(source, s.wear[k == 0 ? PAL_FRESH_P : PAL_FRESH_Q])) result = PITCH2_BAD_ENTRY;
        if (source) Texture_Destroy(source);
    }
    // P and Q arrive with their worn colours. These must be copied before the first Commit, which
    // overwrites the same palettes with the live ones.
    if (!CopyPalette(s.textures[TEX_P], s.wear[PAL_WORN_P])) result = PITCH2_BAD_ENTRY;
    if (!CopyPalette(s.textures[TEX_Q], s.wear[PAL_WORN_Q])) result = PITCH2_BAD_ENTRY;
    for (auto &p : s.wear) AlphaFromRed(p);
    memcpy(s.live[0], s.wear[PAL_FRESH_P], sizeof(s.live[0]));
    memcpy(s.live[1], s.wear[PAL_FRESH_Q], sizeof(s.live[1]));
    for (int i = 0; i < PITCH2_LAYERS; ++i) {
        const int e = c + 6 + i;
        if (ModelBlob_Load(BigFile_MemGetData(image, size, e), BigFile_MemGetSize(image, size, e), &s.layers[i])) {
            result = result ? result : PITCH2_BAD_ENTRY;
            continue;
        }
        for (FModelRecord *m = s.layers[i].chain; m; m = FModel_GetNext(m)) FModel_SetClipMode(m, 1);
    }
    Heap_Free(image);
    return result;
}

} // namespace

void Pitch2_Reset()
{
    // Until they are set the switches are zero: no layer draws and Pitch2_Update returns at once.
    // Pitch2_Init makes the first wear update itself, which is why the wear switch has to be set
    // by then.
    for (int &on : s.layerOn) on = 1;
    s.wearSwitch = Environment_IsPitchWearOn();
}

int Pitch2_GetGrassEntry(int pattern, int timeOfDay)
{
    // Pattern 3 with time of day 1 gives 20 * 3 + 10 = 70, so its textures are 70..73, its fresh
    // palette sources 74 and 75, and its layer models 76..79.
    return PITCH2_ENTRIES_PER_PATTERN * pattern + (timeOfDay == 1 ? 10 : 0);
}

uint32_t Pitch2_GetColourMask(int layer)
{
    static const uint32_t masks[PITCH2_LAYERS] = {0xF, 0x7, 0x8, 0xF};
    return layer >= 0 && layer < PITCH2_LAYERS ? masks[layer] : 0;
}

int Pitch2_Init(int weather, int timeOfDay, int stadium)
{
    (void)weather;
    (void)stadium;
    // Frees the last match's models and textures first, since the loaders overwrite the pointers.
    Pitch2_DeInit();
    s.timeOfDay = timeOfDay == 1 ? 1 : 0;
    const int masks = LoadMasks(s.timeOfDay);
    const int grass = LoadGrass(s.timeOfDay);
    if (masks) DataReport_File("Pitch2", MOW_ARCHIVE, "refused: mowing masks not loaded");
    if (grass == PITCH2_NO_ARCHIVE || grass == PITCH2_BAD_ENTRY) DataReport_File("Pitch2", GRASS_ARCHIVE, "refused");
    // The first update of a match rebuilds every palette entry, even when the
    // last match ended on the minute this update asks for.
    s.currentWear = 100.0f;
    s_lastMinute = -2;
    // -1 differs from the -2 just stored, so the same-minute test lets it through; it counts as
    // minute 0 unless full wear is on.
    Pitch2_Update(-1);
    return grass ? grass : masks;
}

int Pitch2_Update(int minute)
{
    if (!s.wearSwitch) return 0;
    for (int k : {TEX_P, TEX_Q})
        if (s.textures[k]) Texture_SetBlend(s.textures[k], BLEND_SRCALPHA, BLEND_INVDESTALPHA, BLENDOP_ADD);
    if (s.fullWear || minute > 90) minute = 90;
    float w;
    int entries;
    if (s.overrideOn) {
        w = (float)s.overridePercent * 0.01f;
        entries = 256;
    } else {
        // Called every frame, but without an override only the first call with a new minute does
        // any blending.
        if (minute == s_lastMinute) return 0;
        s_lastMinute = minute;
        // 90 minutes give 0.7, the most wear that play alone reaches; 45 give 0.35. Negative
        // minutes count as 0.
        w = (float)(minute > 0 ? minute : 0) * 0.0077777775f;
        // One minute moves the weight by about 0.0078 and refreshes three entries, so a full round
        // takes 86 such steps and entries can lag behind the weight. A jump of seven minutes is
        // about 0.054 and rebuilds all 256 at once; six, about 0.047, do not.
        entries = fabsf(w - s.currentWear) > 0.05f ? 256 : 3;
    }
    s.currentWear = w;
    for (int n = 0; n < entries; ++n) {
        const int i = s.cursor;
        for (int k = 0; k < 2; ++k) {
            const uint32_t fresh = s.wear[k == 0 ? PAL_FRESH_P : PAL_FRESH_Q][i];
            const uint32_t worn = s.wear[k == 0 ? PAL_WORN_P : PAL_WORN_Q][i];
            const float af = (float)(fresh >> 24), aw = (float)(worn >> 24);
            // Only alpha is blended; the colour stays the fresh one. Fresh alpha 40 and worn 201
            // at weight 0.35 give 96.35, cut to 96.
            const int a = (int)(af + (aw - af) * w);
            const uint32_t alpha = (uint32_t)(a < 0 ? 0 : a > 255 ? 255 : a);
            s.live[k][i] = (fresh & 0x00FFFFFFu) | alpha << 24;
        }
        s.cursor = (s.cursor + 1) & 255;
    }
    Commit();
    return 0;
}

int Pitch2_RenderLayer(int layer)
{
    if (layer < 0 || layer >= PITCH2_LAYERS) return 0;
    // Layers 2 and 3 show the wear, so they go with the wear switch; leaving here also keeps the
    // colour writes untouched.
    if (layer >= 2 && !s.wearSwitch) return 0;
    RenderState_SetColorWriteEnable(Pitch2_GetColourMask(layer));
    if (s.layerOn[layer] && s.layers[layer].chain) FModel_DrawList(&s.layers[layer].chain, 1);
    return 0;
}

void Pitch2_DeInit()
{
    // Models go before the textures, because their material layers hold texture pointers.
    for (ModelBlob &b : s.layers) ModelBlob_Free(&b);
    for (TextureRecord *&t : s.textures) {
        if (t) Texture_Destroy(t);
        t = nullptr;
    }
    for (TextureRecord *&t : s.masks) {
        if (t) Texture_Destroy(t);
        t = nullptr;
    }
    memset(s.wear, 0, sizeof(s.wear));
    memset(s.live, 0, sizeof(s.live));
}

void Pitch2_SetPattern(int pattern) { s.pattern = pattern; }
int Pitch2_GetPattern() { return s.pattern; }
int Pitch2_GetLoadedPattern() { return s.loadedPattern; }

void Pitch2_SetLayerOn(int layer, int on)
{
    if (layer >= 0 && layer < PITCH2_LAYERS) s.layerOn[layer] = on;
}

int Pitch2_IsLayerOn(int layer) { return layer >= 0 && layer < PITCH2_LAYERS ? s.layerOn[layer] : 0; }
int Pitch2_HasLayerModel(int layer) { return layer >= 0 && layer < PITCH2_LAYERS && s.layers[layer].chain; }

int Pitch2_IsLayerOpaque(int layer)
{
    if (layer < 0 || layer >= PITCH2_LAYERS || !s.layers[layer].chain) return 0;
    for (FModelRecord *m = s.layers[layer].chain; m; m = FModel_GetNext(m)) {
        TSshape *shape = FModel_GetShape(m);
        const uint32_t count = shape ? TSshape_GetMaterialCount(shape) : 0;
        if (!count) return 0;
        for (uint32_t i = 0; i < count; ++i) {
            MaterialRecord *material = TSshape_GetMaterial(shape, i);
            if (!material || !material->layerCount) return 0;
            for (uint32_t k = 0; k < material->layerCount; ++k) {
                const MaterialLayer *l = Material_GetLayer(material, k);
                if (!l || !l->texture) return 0;
                uint32_t src = 0, dest = 0, op = 0;
                Texture_GetBlend(l->texture, &src, &dest, &op);
                // One, zero, add writes the source unchanged; a single texture that blends
                // otherwise makes the whole layer count as not opaque.
                if (src != BLEND_ONE || dest != BLEND_ZERO || op != BLENDOP_ADD) return 0;
            }
        }
    }
    return 1;
}

void Pitch2_SetWearOverride(int percent)
{
    // -1 ends the override and 150 counts as 100; the new value takes effect at the next
    // Pitch2_Update.
    s.overrideOn = percent >= 0;
    s.overridePercent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

int Pitch2_ToggleWear()
{
    s.fullWear = !s.fullWear;
    // Without an override, a flag just set makes Pitch2_Update turn this 0 into 90, weight 0.7.
    // With the flag cleared the pitch goes to weight 0 until the caller passes the real minute
    // again.
    Pitch2_Update(0);
    return s.fullWear;
}

int Pitch2_IsWearOn() { return s.fullWear; }
float Pitch2_GetWear() { return s.currentWear; }
int Pitch2_GetPaletteCursor() { return s.cursor; }
int Pitch2_GetLastMinute() { return s_lastMinute; }

const uint32_t *Pitch2_GetPalette(int which)
{
    if (which == 0 || which == 1) return s.live[which];
    // 2..5 follow the order of the PAL_ enum. The pointers lead straight into the static state, so
    // later updates and loads change what they show.
    if (which >= 2 && which < 2 + PAL_COUNT) return s.wear[which - 2];
    return nullptr;
}

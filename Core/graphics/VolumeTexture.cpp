/*
 * Manages volume textures from a fixed pool, each with a device texture, optional system-memory
 * copies of its levels, stage settings and, for P8, a palette. Callers fill the copies and mark
 * the record dirty; VolumeTexture_Set then applies the settings, selects the palette, uploads if
 * needed and binds the texture. Copies are freed after an upload unless TEXTURE_KEEP_COPIES is
 * set. VolumeTexture_Init has to run before textures can be created.
 */
#include "Core/graphics/VolumeTexture.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

struct State {
    int initialised;
    VolumeTextureParams params;
    NodePool pool;
    void *memory;
    // The palette last selected here, used to skip repeated selections. It holds no reference, so
    // it is cleared when its owner lets the palette go; a new palette at the same address could
    // otherwise pass for the old one.
    PaletteRecord *lastPalette;
};
State s;

GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

// Zero means the format has no known texel size, and such textures get no system-memory copies.
uint32_t TexelBytes(uint32_t format)
{
    switch (format) {
    case GPU_FMT_A8R8G8B8: case GPU_FMT_X8R8G8B8: return 4;
    case GPU_FMT_R5G6B5: case GPU_FMT_X1R5G5B5: case GPU_FMT_A1R5G5B5: case GPU_FMT_A4R4G4B4: return 2;
    case GPU_FMT_P8: return 1;
    default: return 0;
    }
}

// Passes a null record on as a null pointer instead of forming the address of a member of nothing.
StageSettings *Stage(VolumeTextureRecord *v) { return v ? &v->stage : nullptr; }
const StageSettings *Stage(const VolumeTextureRecord *v) { return v ? &v->stage : nullptr; }

// Size of a dimension at a mip level, never below 1: 64 at level 3 is 8, while 4 at level 3 would
// shift to 0 and gives 1.
uint32_t Dim(uint32_t v, uint32_t level) { return v >> level ? v >> level : 1; }

// Also empties the slots, so it can be called again at no harm.
void FreeCopies(VolumeTextureRecord *v)
{
    for (void *&p : v->levelData) {
        if (p) Heap_Free(p);
        p = nullptr;
    }
}

} // namespace

int32_t VolumeTexture_GetDefaults(VolumeTextureParams *params)
{
    int32_t tag = System_GetModuleTag("VolumeTexture.cpp");
    if (params) {
        params->tag = tag;
        params->count = 8;
    }
    return tag;
}

int VolumeTexture_Init(VolumeTextureParams *params)
{
    // A second call tears down the existing textures first, as the memset would lose the pool.
    if (s.initialised) VolumeTexture_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else VolumeTexture_GetDefaults(&s.params);
    if (s.params.count <= 0) s.params.count = 8;
    uint32_t count = (uint32_t)s.params.count;
    s.memory = Heap_Alloc(count * (uint32_t)sizeof(VolumeTextureRecord));
    if (!s.memory) return 1;
    memset(s.memory, 0, count * sizeof(VolumeTextureRecord));
    NodePool_Init(&s.pool, count, sizeof(VolumeTextureRecord), s.memory, 0);
    Destruct_Push(Destruct_GetMainStack(), VolumeTexture_DeInit);
    s.initialised = 1;
    return 0;
}

// Runs while the state still counts as initialised, because VolumeTexture_Destroy does nothing
// otherwise and the loop relies on it to take each node out of the pool.
void VolumeTexture_DeInit()
{
    if (!s.initialised) return;
    while (void *n = NodePool_First(&s.pool)) VolumeTexture_Destroy((VolumeTextureRecord *)n);
    Heap_Free(s.memory);
    memset(&s, 0, sizeof s);
}

int VolumeTexture_IsInitialised() { return s.initialised; }

// Asks the device whether the format works for volume textures with the current back buffer
// format; 0 without a device.
int VolumeTexture_IsFormatSupported(uint32_t format)
{
    GpuDevice *d = Dev();
    return d && d->CheckDeviceFormat(Graphics_GetAdapter(), GPU_DEVTYPE_HAL, Graphics_GetOpaqueBackBufferFormat(), 0,
                                     GPU_RTYPE_VOLUMETEXTURE, format) == GPU_OK;
}

VolumeTextureRecord *VolumeTexture_Create(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                          uint32_t format, uint32_t flags)
{
    GpuDevice *d = Dev();
    if (!s.initialised || !d || !width || !height || !depth) return nullptr;
    // Level counts are brought into range rather than refused; 0 means one level.
    if (levels > VOLUME_MAX_LEVELS) levels = VOLUME_MAX_LEVELS;
    if (levels == 0) levels = 1;
    if (!VolumeTexture_IsFormatSupported(format)) return nullptr;
    VolumeTextureRecord *v = (VolumeTextureRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!v) return nullptr;
    // The pool's link is saved around the memset, which would wipe it.
    VolumeTextureRecord *link = v->next;
    memset(v, 0, sizeof *v);
    v->next = link;
    v->width = width;
    v->height = height;
    v->depth = depth;
    v->format = format;
    v->flags = flags;
    // Dirty from the start, so the first VolumeTexture_Set uploads what was written into the
    // copies.
    v->dirty = 1;
    v->levelCount = levels;
    v->lastStage = -1;
    int failed = 0;
    uint32_t bytes = TexelBytes(format);
    if (!(flags & TEXTURE_NO_COPIES) && bytes) {
        for (uint32_t i = 0; i < levels && !failed; ++i) {
            // Computed in 64 bits: 2048 by 2048 by 1024 texels of 4 bytes are 2^34 bytes, which
            // would wrap to 0 in 32 bits. Such a size fails instead.
            uint64_t size = (uint64_t)Dim(width, i) * Dim(height, i) * Dim(depth, i) * bytes;
            if (size > 0xFFFFFFFFull) { failed = 1; break; }
            // Lasting and short-lived copies come from different heap calls. The copies are
            // zeroed, so levels the caller does not fill upload as zeros.
            v->levelData[i] = (flags & TEXTURE_KEEP_COPIES) ? Heap_Alloc((uint32_t)size) : Heap_AllocHigh((uint32_t)size);
            if (!v->levelData[i]) failed = 1;
            else memset(v->levelData[i], 0, (size_t)size);
        }
    }
    StageSettings_SetDefaults(&v->stage, GPU_TADDRESS_BORDER);
    if (!failed && format == GPU_FMT_P8) {
        v->palette = Palette_Create(1);
        if (!v->palette) failed = 1;
    }
    // Managed textures survive a Direct3D 9 device reset, so no device hooks are needed here.
    if (!failed && d->CreateVolumeTexture(width, height, depth, levels, 0, format, GPU_POOL_MANAGED, &v->texture) != GPU_OK)
        failed = 1;
    if (failed) {
        // VolumeTexture_Destroy copes with a half-built record, because it tests the texture,
        // copies and palette for null.
        VolumeTexture_Destroy(v);
        return nullptr;
    }
    return v;
}

void VolumeTexture_Destroy(VolumeTextureRecord *v)
{
    if (!v || !s.initialised) return;
    if (v->texture)
        if (GpuDevice *d = Dev()) d->Release(v->texture);
    v->texture = nullptr;
    FreeCopies(v);
    if (v->palette) Palette_Release(v->palette);
    if (s.lastPalette == v->palette) s.lastPalette = nullptr;
    v->palette = nullptr;
    NodePool_Free(&s.pool, v);
}

// Copies each level that has a system-memory copy into the device texture. Levels without one are
// skipped and keep their contents.
void VolumeTexture_Upload(VolumeTextureRecord *v)
{
    GpuDevice *d = Dev();
    if (!v) return;
    uint32_t bytes = TexelBytes(v->format);
    for (uint32_t i = 0; i < v->levelCount && d && v->texture; ++i) {
        if (!v->levelData[i]) continue;
        GpuLockedBox box{};
        if (d->LockTexture(v->texture, 0, (int)i, nullptr, &box, 0) != GPU_OK) continue;
        uint32_t w = Dim(v->width, i), h = Dim(v->height, i), dep = Dim(v->depth, i);
        uint32_t row = w * bytes;
        // A row is never written beyond the device's row pitch.
        if ((int32_t)row > box.rowPitch) row = (uint32_t)box.rowPitch;
        // The copy is tightly packed while the device has its own row and slice pitches, so
        // offsets are computed separately. With 16 by 16 texels of 4 bytes, slice 2 and row 3 is
        // row 35, at source byte 2240.
        const uint8_t *src = (const uint8_t *)v->levelData[i];
        for (uint32_t z = 0; z < dep; ++z)
            for (uint32_t y = 0; y < h; ++y)
                memcpy((uint8_t *)box.bits + (size_t)z * box.slicePitch + (size_t)y * box.rowPitch,
                       src + ((size_t)z * h + y) * w * bytes, row);
        d->UnlockTexture(v->texture, 0, (int)i);
    }
    if (v->format == GPU_FMT_P8 && v->palette) Palette_Upload(v->palette);
    v->dirty = 0;
    // After this VolumeTexture_GetLevelData returns null, so a texture that is to be changed again
    // needs TEXTURE_KEEP_COPIES.
    if (!(v->flags & TEXTURE_KEEP_COPIES)) FreeCopies(v);
}

// Stages 0 to 7 are accepted; others are ignored.
void VolumeTexture_Set(VolumeTextureRecord *v, int stage)
{
    if (!v || stage < 0 || stage >= 8) return;
    v->lastStage = stage;
    StageSettings_Apply(&v->stage, stage);
    // Selects again if the palette's contents changed or another one was selected last.
    if (v->palette && (v->palette->changed || v->palette != s.lastPalette)) {
        Palette_Select(v->palette, stage);
        s.lastPalette = v->palette;
    }
    if (v->dirty) VolumeTexture_Upload(v);
    if (GpuDevice *d = Dev()) d->SetTexture(stage, v->texture);
    // The stage was bound without the Texture functions, so they are told that it changed.
    Texture_InvalidateStage(stage);
}

// Needed after writing to the level data; the upload itself waits for the next VolumeTexture_Set.
void VolumeTexture_SetDirty(VolumeTextureRecord *v)
{
    if (v) v->dirty = 1;
}

// The device texture stays usable; later uploads find no copies and skip those levels.
void VolumeTexture_FreeLevelData(VolumeTextureRecord *v)
{
    if (v) FreeCopies(v);
}

PaletteRecord *VolumeTexture_SetPalette(VolumeTextureRecord *v, PaletteRecord *palette)
{
    if (!v) return nullptr;
    PaletteRecord *old = v->palette;
    if (old) Palette_Release(old);
    if (s.lastPalette == old) s.lastPalette = nullptr;
    v->palette = palette;
    if (palette) {
        // The record holds its own reference, given back when the palette is replaced or the
        // texture destroyed.
        Palette_AddRef(palette);
        if (palette->changed || palette != s.lastPalette) {
            v->currentPalette = palette;
            Palette_Select(palette, v->lastStage);
            s.lastPalette = palette;
        }
    }
    return old;
}

// This and the setters below work on the record's stage settings, which VolumeTexture_Set applies
// to a stage.
void VolumeTexture_SetLodBias(VolumeTextureRecord *v, float bias) { StageSettings_SetLodBias(Stage(v), bias); }
float VolumeTexture_GetLodBias(const VolumeTextureRecord *v) { return StageSettings_GetLodBias(Stage(v)); }
void VolumeTexture_SetFilter(VolumeTextureRecord *v, uint32_t mag, uint32_t min, uint32_t mip)
{
    StageSettings_SetFilter(Stage(v), mag, min, mip);
}
void VolumeTexture_GetFilter(const VolumeTextureRecord *v, uint32_t *mag, uint32_t *min, uint32_t *mip)
{
    StageSettings_GetFilter(Stage(v), mag, min, mip);
}
void VolumeTexture_SetColourOp(VolumeTextureRecord *v, uint32_t a1, uint32_t a2, uint32_t op)
{
    StageSettings_SetColourOp(Stage(v), a1, a2, op);
}
void VolumeTexture_GetColourOp(const VolumeTextureRecord *v, uint32_t *a1, uint32_t *a2, uint32_t *op)
{
    StageSettings_GetColourOp(Stage(v), a1, a2, op);
}
void VolumeTexture_SetAlphaOp(VolumeTextureRecord *v, uint32_t a1, uint32_t a2, uint32_t op)
{
    StageSettings_SetAlphaOp(Stage(v), a1, a2, op);
}
void VolumeTexture_GetAlphaOp(const VolumeTextureRecord *v, uint32_t *a1, uint32_t *a2, uint32_t *op)
{
    StageSettings_GetAlphaOp(Stage(v), a1, a2, op);
}
void VolumeTexture_SetAddressMode(VolumeTextureRecord *v, uint32_t u, uint32_t vv, uint32_t w)
{
    StageSettings_SetAddressMode(Stage(v), u, vv, w);
}
void VolumeTexture_GetAddressMode(const VolumeTextureRecord *v, uint32_t *u, uint32_t *vv, uint32_t *w)
{
    StageSettings_GetAddressMode(Stage(v), u, vv, w);
}
void VolumeTexture_SetBorderColour(VolumeTextureRecord *v, uint32_t colour)
{
    StageSettings_SetBorderColour(Stage(v), colour);
}
uint32_t VolumeTexture_GetBorderColour(const VolumeTextureRecord *v) { return StageSettings_GetBorderColour(Stage(v)); }
uint32_t VolumeTexture_GetWidth(const VolumeTextureRecord *v) { return v ? v->width : 0; }
uint32_t VolumeTexture_GetHeight(const VolumeTextureRecord *v) { return v ? v->height : 0; }
uint32_t VolumeTexture_GetLevelCount(const VolumeTextureRecord *v) { return v ? v->levelCount : 0; }
uint32_t VolumeTexture_GetFlags(const VolumeTextureRecord *v) { return v ? v->flags : 0; }
// Null for a level out of range, and also if its copy was never made or has been freed.
void *VolumeTexture_GetLevelData(VolumeTextureRecord *v, int level)
{
    return v && level >= 0 && level < VOLUME_MAX_LEVELS ? v->levelData[level] : nullptr;
}
GpuTexture *VolumeTexture_GetDeviceTexture(VolumeTextureRecord *v) { return v ? v->texture : nullptr; }
PaletteRecord *VolumeTexture_GetPalette(VolumeTextureRecord *v) { return v ? v->palette : nullptr; }

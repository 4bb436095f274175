/*
 * Creates, loads, uploads and binds textures held as records of one pool and found by name. A
 * record may carry system-memory pixels, palette indices and a device texture: creation fills the
 * copies, Texture_Upload moves them to the device, and Texture_Set binds the result to one of
 * eight stages together with its filter and blend settings. Texture_Set also catches up on pending
 * work, such as a dirty upload or a changed palette. Shared state mirrors what each stage holds so
 * that repeated bindings are skipped. Texture_Init must run first; its hooks drop and remake
 * default-pool textures around a device reset.
 */
#include "Core/graphics/Texture.h"

#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/gpu/GpuFormat.h"
#include "platform/os/LittleEndian.h"

#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// A marker for a stage whose contents are not known. It equals no real record, so the next binding
// there reaches the device, and it must not be dereferenced.
TextureRecord *const kUnknown = (TextureRecord *)-1;

// State::substitute runs parallel to this table, so the order and the length of both must agree.
const uint32_t kSubstituted[12] = {
    GPU_FMT_A8R8G8B8, GPU_FMT_X8R8G8B8, GPU_FMT_R5G6B5, GPU_FMT_X1R5G5B5, GPU_FMT_A1R5G5B5, GPU_FMT_A4R4G4B4,
    GPU_FMT_P8,       GPU_FMT_DXT1,     GPU_FMT_DXT2,   GPU_FMT_DXT3,     GPU_FMT_DXT4,     GPU_FMT_DXT5,
};

// Pairs a file reader with the first four bytes of the images it handles; Texture_Load chooses by
// them.
struct Reader {
    TextureReader reader;
    uint32_t magic;
};

// bound mirrors the device's texture stages, and lastPalette is the palette selected last. Bit n
// of stageMask lets Texture_Set touch stage n. grab is a plain pointer to a caller's record that
// receives a copy of a multisampled screen target.
struct State {
    int initialised;
    TextureParams params;
    NodePool pool;
    void *memory;
    int32_t live;
    TextureRecord *bound[8];
    PaletteRecord *lastPalette;
    uint32_t stageMask;
    Reader readers[TEXTURE_MAX_READERS];
    int readerCount;
    uint32_t substitute[12];
    TextureRecord *grab;
    TexturePoolStats stats;
};
State s;

GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

int IsDxt(uint32_t f)
{
    return f == GPU_FMT_DXT1 || f == GPU_FMT_DXT2 || f == GPU_FMT_DXT3 || f == GPU_FMT_DXT4 || f == GPU_FMT_DXT5;
}
// A power of two has a single bit set: 64 & 63 is 0, while 96 & 95 leaves 64. Zero does not count
// as one.
int IsPow2(uint32_t v) { return v && !(v & (v - 1)); }
// Size of a mip level, halved per level but at least 1: a width of 20 gives 2 at level 3 and 1 at
// level 5. The test against 32 comes first because shifting a 32-bit value that far is undefined.
uint32_t Dim(uint32_t v, uint32_t level) { return level >= 32 || !(v >> level) ? 1u : v >> level; }
// A level count of 0 stands for a chain the device generates itself; then only level 0 has a copy.
uint32_t CopyLevels(const TextureRecord *t) { return t->levelCount ? t->levelCount : 1u; }

// Gives the bytes of one pixel; the callers multiply by the width themselves.
uint32_t RowBytesOf(uint32_t format)
{
    switch (format) {
    case GPU_FMT_A8R8G8B8: case GPU_FMT_X8R8G8B8: return 4;
    case GPU_FMT_P8: return 1;
    case GPU_FMT_A16B16G16R16F: return 8;
    case GPU_FMT_A32B32G32R32F: return 16;
    default: return 2;
    }
}

// Clears every stage that holds t, on the device and in the mirror, so that a following release
// leaves no stage pointing at a dead texture. One texture can sit on several stages, so the loop
// does not stop at the first.
void Unbind(TextureRecord *t)
{
    for (int i = 0; i < 8; ++i) {
        if (s.bound[i] != t) continue;
        if (GpuDevice *d = Dev()) d->SetTexture(i, nullptr);
        s.bound[i] = nullptr;
    }
}

// These are the flags for which Texture_Create picks the default pool. Managed textures fail this
// test and keep their device texture through loss and reset.
int IsDefaultPool(const TextureRecord *t)
{
    return (t->flags & (TEXTURE_RENDER_TARGET | TEXTURE_DEPTH_STENCIL | TEXTURE_DYNAMIC)) != 0;
}

void OnDeviceLost()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        TextureRecord *t = (TextureRecord *)n;
        if (!IsDefaultPool(t)) continue;
        // Unbinding has to come before the release, while the device may still refer to the
        // texture.
        Unbind(t);
        if (t->deviceTexture) {
            if (GpuDevice *d = Dev()) d->Release(t->deviceTexture);
            t->deviceTexture = nullptr;
        }
    }
}

void OnDeviceReset()
{
    GpuDevice *d = Dev();
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        TextureRecord *t = (TextureRecord *)n;
        // A record that still has its texture is passed over, so a reset without a loss before it
        // makes nothing twice.
        if (!IsDefaultPool(t) || t->deviceTexture || !d) continue;
        // A multisampled screen target stands in with a surface and has no texture.
        if (t->surface && (t->flags & TEXTURE_RENDER_TARGET) && Graphics_IsMultisampled()) continue;
        d->CreateTexture(t->width, t->height, 1, t->usage, t->format, t->pool, &t->deviceTexture);
    }
    // Starts the mirror empty, so the next binding of each texture reaches the device again.
    // Forgetting the palette likewise makes the next palettised binding select its own.
    memset(s.bound, 0, sizeof s.bound);
    s.lastPalette = nullptr;
}

void ApplyBlend(const TextureRecord *t)
{
    RenderState_SetSrcBlend(t->srcBlend);
    RenderState_SetDestBlend(t->destBlend);
    RenderState_SetBlendOp(t->blendOp);
}

void FreeCopies(void **copies)
{
    // Goes through all possible levels instead of the level count, so a half-finished allocation
    // is covered. The null left behind makes a second call harmless.
    for (int i = 0; i < TEXTURE_MAX_LEVELS; ++i) {
        if (copies[i]) Heap_Free(copies[i]);
        copies[i] = nullptr;
    }
}

void *AllocCopy(const TextureRecord *t, uint32_t size)
{
    // Texture_LevelSize answers 0 for a size that does not fit; it becomes null here, which the
    // callers treat as a failed allocation.
    if (!size) return nullptr;
    return (t->flags & TEXTURE_KEEP_COPIES) ? Heap_Alloc(size) : Heap_AllocHigh(size);
}

// Converts a float to a 16-bit half by moving its bit fields. The exponent bias changes from 127
// to 15 and the mantissa is cut from 23 to 10 bits without rounding. For 1.0 the exponent field
// 127 becomes 15, which gives 0x3C00. Values too small for a normal half turn into a signed zero,
// and too large ones, infinities and NaN into infinity.
uint16_t ToHalf(float f)
{
    uint32_t x;
    // Copying the bytes reads the bit pattern without breaking the aliasing rules.
    memcpy(&x, &f, 4);
    uint32_t sign = x >> 16 & 0x8000;
    int32_t e = (int32_t)(x >> 23 & 0xFF) - 127 + 15;
    uint32_t m = x & 0x7FFFFF;
    if (e <= 0) return (uint16_t)sign;
    if (e >= 31) return (uint16_t)(sign | 0x7C00);
    return (uint16_t)(sign | (uint32_t)e << 10 | m >> 13);
}

// The way back from ToHalf: 0x3800 has exponent 14, which becomes 14 - 15 + 127 = 126 and so 0.5.
// Exponent 31 keeps its meaning of infinity or NaN.
float FromHalf(uint16_t h)
{
    uint32_t sign = (uint32_t)(h & 0x8000) << 16;
    uint32_t e = h >> 10 & 0x1F, m = h & 0x3FF;
    uint32_t x;
    if (e == 0) x = sign; // tiny values read as zero
    else if (e == 31) x = sign | 0x7F800000 | m << 13;
    else x = sign | (e - 15 + 127) << 23 | m << 13;
    float f;
    memcpy(&f, &x, 4);
    return f;
}

// Level 0 from a height map into a normal map, in place.
void MakeNormalMap(TextureRecord *t)
{
    uint32_t w = t->width, h = t->height;
    uint8_t *data = (uint8_t *)t->levelData[0];
    if (!data || !w || !h) return;
    uint32_t bpp = t->format == GPU_FMT_A16B16G16R16F ? 8 : t->format == GPU_FMT_A32B32G32R32F ? 16 : 4;
    // The heights are copied out first because the normals overwrite the same pixels, and each
    // normal still needs neighbours that would already be replaced. Without this memory the map is
    // left unchanged.
    float *heights = (float *)Heap_AllocHigh(w * h * 4);
    if (!heights) return;
    for (uint32_t i = 0; i < w * h; ++i) {
        const uint8_t *p = data + (size_t)i * bpp;
        // The height sits in the alpha channel of the float formats, at byte 6 or 12 of the pixel,
        // and in the red byte of the 32-bit format, scaled there to 0..1.
        if (bpp == 8) {
            uint16_t v;
            memcpy(&v, p + 6, 2);
            heights[i] = FromHalf(v);
        } else if (bpp == 16) {
            memcpy(&heights[i], p + 12, 4);
        } else {
            heights[i] = (float)p[2] / 255.0f;
        }
    }
    // Coordinates are clamped to the image, so a border pixel meets its own row or column again in
    // place of a neighbour outside.
    auto H = [&](int32_t x, int32_t y) {
        if (x < 0) x = 0;
        if (y < 0) y = 0;
        if (x >= (int32_t)w) x = (int32_t)w - 1;
        if (y >= (int32_t)h) y = (int32_t)h - 1;
        return heights[(uint32_t)y * w + (uint32_t)x];
    };
    for (int32_t y = 0; y < (int32_t)h; ++y)
        for (int32_t x = 0; x < (int32_t)w; ++x) {
            float ul = H(x - 1, y - 1), u = H(x, y - 1), ur = H(x + 1, y - 1);
            float l = H(x - 1, y), r = H(x + 1, y);
            float dl = H(x - 1, y + 1), dn = H(x, y + 1), dr = H(x + 1, y + 1);
            // The three right neighbours minus the three left ones, divided by 6, give the mean
            // slope per pixel, since the columns lie two pixels apart. If the height rises by 0.3
            // per pixel to the right, the difference is 1.8 and nx is -0.3, leaning away from the
            // rise.
            float nx = -((ur + r + dr) - (ul + l + dl)) / 6.0f;
            // Rows count downwards while the normal's y axis points up, so a height growing
            // towards the bottom gives a positive ny.
            float ny = -((ul + u + ur) - (dl + dn + dr)) / 6.0f;
            // With a fixed z of 1 the length is at least 1, so the division below cannot meet a
            // zero.
            float nz = 1.0f;
            float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= len, ny /= len, nz /= len;
            uint8_t *p = data + ((size_t)y * w + (size_t)x) * bpp;
            if (bpp == 8) {
                uint16_t v[4] = {ToHalf(nx), ToHalf(ny), ToHalf(nz), ToHalf(1.0f)};
                memcpy(p, v, 8);
            } else if (bpp == 16) {
                float v[4] = {nx, ny, nz, 1.0f};
                memcpy(p, v, 16);
            } else {
                // Maps -1..1 to 0..255 per component. A flat area has the normal (0, 0, 1), which
                // becomes 127, 127, 255 and is stored as 0xFF7F7FFF.
                uint32_t c = 0xFF000000u | (uint32_t)(uint8_t)(int)((nx + 1.0f) * 127.5f) << 16 |
                             (uint32_t)(uint8_t)(int)((ny + 1.0f) * 127.5f) << 8 |
                             (uint32_t)(uint8_t)(int)((nz + 1.0f) * 127.5f);
                memcpy(p, &c, 4);
            }
        }
    Heap_Free(heights);
}

} // namespace

int32_t Texture_GetDefaults(TextureParams *params)
{
    int32_t tag = System_GetModuleTag("Texture.cpp");
    if (params) {
        params->tag = tag;
        params->count = 256;
    }
    return tag;
}

int Texture_Init(TextureParams *params)
{
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Texture_GetDefaults(&s.params);
    // A count of zero or less falls back to 256, so the allocation below is not empty.
    if (s.params.count <= 0) s.params.count = 256;
    s.memory = Heap_Alloc((uint32_t)(sizeof(TextureRecord) * (uint32_t)s.params.count));
    if (!s.memory) return 1;
    memset(s.memory, 0, sizeof(TextureRecord) * (size_t)s.params.count);
    NodePool_Init(&s.pool, (uint32_t)s.params.count, sizeof(TextureRecord), s.memory, 0);
    s.initialised = 1;
    Destruct_Push(Destruct_GetMainStack(), Texture_DeInit);
    System_AddDeviceHooks(OnDeviceLost, OnDeviceReset);
    for (int i = 0; i < 12; ++i) {
        uint32_t f = kSubstituted[i];
        // A format stays itself when supported; otherwise 32-bit colour is tried, then 4 bits per
        // channel. If none is supported, as happens while there is no device, it also stays
        // itself, so the device should exist before this runs.
        s.substitute[i] = Texture_IsFormatSupported(f, 0)                  ? f
                          : Texture_IsFormatSupported(GPU_FMT_A8R8G8B8, 0) ? (uint32_t)GPU_FMT_A8R8G8B8
                          : Texture_IsFormatSupported(GPU_FMT_A4R4G4B4, 0) ? (uint32_t)GPU_FMT_A4R4G4B4
                                                                           : f;
    }
    s.grab = nullptr;
    s.stageMask = 0xFFFFFFFFu;
    return 0;
}

void Texture_DeInit()
{
    if (!s.initialised) return;
    // The hooks are removed before the records go, so a device event cannot meet a half-emptied
    // pool. The loop takes the first record each time, because destroying it frees the node.
    System_RemoveDeviceHooks(OnDeviceLost, OnDeviceReset);
    while (void *n = NodePool_First(&s.pool)) Texture_Destroy((TextureRecord *)n);
    Heap_Free(s.memory);
    memset(&s, 0, sizeof s);
}

int Texture_IsInitialised() { return s.initialised; }

const TexturePoolStats *Texture_GetPoolStats()
{
    if (!s.initialised) return nullptr;
    // The numbers are copied at each call, so the returned pointer shows a snapshot that the next
    // call overwrites.
    s.stats.nodeCount = s.pool.nodeCount;
    s.stats.usedCount = s.pool.usedCount;
    s.stats.highWater = s.pool.highWater;
    return &s.stats;
}

int Texture_IsFormatSupported(uint32_t format, uint32_t flags)
{
    GpuDevice *d = Dev();
    if (!d) return 0;
    // Support depends on the intended use, so the flags become a usage for the query; the
    // render-target flag wins when both are set.
    uint32_t usage = (flags & TEXTURE_RENDER_TARGET) ? (uint32_t)GPU_USAGE_RENDERTARGET
                     : (flags & TEXTURE_DEPTH_STENCIL) ? (uint32_t)GPU_USAGE_DEPTHSTENCIL : 0u;
    return d->CheckDeviceFormat(Graphics_GetAdapter(), GPU_DEVTYPE_HAL, Graphics_GetOpaqueBackBufferFormat(), usage,
                                GPU_RTYPE_TEXTURE, format) == GPU_OK;
}

uint32_t Texture_GetSubstituteFormat(uint32_t format)
{
    for (int i = 0; i < 12; ++i)
        if (kSubstituted[i] == format) return s.substitute[i];
    // 0 means that the table has no entry for the format.
    return 0;
}

void Texture_SetSubstituteFormat(uint32_t format, uint32_t substitute)
{
    // A format outside the table is ignored without a report.
    for (int i = 0; i < 12; ++i)
        if (kSubstituted[i] == format) s.substitute[i] = substitute;
}

uint32_t Texture_BytesPerPixel(uint32_t f)
{
    switch (f) {
    case GPU_FMT_A8R8G8B8: case GPU_FMT_X8R8G8B8: case GPU_FMT_V16U16: case GPU_FMT_D32:
    case GPU_FMT_D24S8: case GPU_FMT_D24X8: case GPU_FMT_G16R16F: case GPU_FMT_R32F:
        return 4;
    case GPU_FMT_R5G6B5: case GPU_FMT_X1R5G5B5: case GPU_FMT_A1R5G5B5: case GPU_FMT_A4R4G4B4:
    case GPU_FMT_V8U8: case GPU_FMT_D16_LOCKABLE: case GPU_FMT_D16: case GPU_FMT_L16: case GPU_FMT_R16F:
        return 2;
    case GPU_FMT_A16B16G16R16F: case GPU_FMT_G32R32F: return 8;
    case GPU_FMT_A32B32G32R32F: return 16;
    default: return 1;
    }
}

// Bytes of one mip level. Level 1 of a 64 x 32 DXT1 texture is 32 x 16, which is 8 x 4 blocks of 8
// bytes, or 256.
uint32_t Texture_LevelSize(uint32_t format, uint32_t width, uint32_t height, uint32_t level)
{
    // The size is worked out in 64 bits so that one beyond 32 bits shows up at the end and is
    // answered with 0 instead of a small wrong number.
    uint64_t w = Dim(width, level), h = Dim(height, level), size;
    if (IsDxt(format)) {
        // Compressed data comes in blocks of 4 x 4 pixels, and a level smaller than a block still
        // takes a whole one.
        uint64_t bw = w / 4 ? w / 4 : 1, bh = h / 4 ? h / 4 : 1;
        size = bw * bh * (format == GPU_FMT_DXT1 ? 8u : 16u);
    } else if (format == TEXTURE_FMT_YUY2 || format == TEXTURE_FMT_UYVY) {
        size = w * h / 2;
    } else {
        size = w * h * Texture_BytesPerPixel(format);
    }
    return size > 0xFFFFFFFFull ? 0 : (uint32_t)size;
}

// Packs 0xAARRGGBB pixels into a device format by dropping the low bits of each channel. In R5G6B5
// the pixel 0xFF8040C0 has red 16, green 16 and blue 24, which gives 0x8218.
void Texture_StoreArgb(void *dst, const uint32_t *argb, uint32_t count, uint32_t format)
{
    uint8_t *out = (uint8_t *)dst;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t c = argb[i];
        uint32_t a = c >> 24, r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        uint16_t v;
        switch (format) {
        case GPU_FMT_A8R8G8B8:
        case GPU_FMT_X8R8G8B8: memcpy(out + i * 4, &c, 4); continue;
        case GPU_FMT_R5G6B5: v = (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); break;
        // One bit is left for alpha, so 128 and above count as opaque and anything less as
        // transparent.
        case GPU_FMT_A1R5G5B5: v = (uint16_t)((a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3); break;
        case GPU_FMT_X1R5G5B5: v = (uint16_t)(1u << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3); break;
        case GPU_FMT_A4R4G4B4: v = (uint16_t)((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4); break;
        // For any other format nothing is written, so the destination keeps its old contents.
        default: return;
        }
        memcpy(out + i * 2, &v, 2);
    }
}

// Fills in the record first and then checks it against the device's abilities. Every objection
// ends up in refuse, so that one block near the end can undo whatever was made by then.
TextureRecord *Texture_Create(const char *name, uint32_t width, uint32_t height, uint32_t format, uint32_t levels,
                              uint32_t flags)
{
    // An overlong name is refused here rather than cut, since a cut name could clash with another
    // one.
    if (!s.initialised || !name || strlen(name) > TEXTURE_NAME_LENGTH) return nullptr;
    if (!(flags & TEXTURE_ALLOW_DUPLICATE) && Texture_Find(name)) return nullptr;
    GpuDevice *d = Dev();
    if (!d || !width || !height) return nullptr;
    const GpuCaps *caps = Graphics_GetCaps();
    if (levels > TEXTURE_MAX_LEVELS) levels = TEXTURE_MAX_LEVELS;
    TextureRecord *t = (TextureRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!t) return nullptr;
    // The link belongs to the pool and has to survive the clearing of the record.
    TextureRecord *link = t->next;
    memset(t, 0, sizeof *t);
    t->next = link;
    strncpy(t->name, name, TEXTURE_NAME_LENGTH);
    t->format = t->sourceFormat = format;
    t->flags = flags;
    t->width = width;
    t->height = height;
    if (flags & TEXTURE_RENDER_TARGET) {
        // Targets get a single level whatever the caller asked for. They also stay clean, since
        // their pixels come from drawing and not from a copy.
        t->usage = GPU_USAGE_RENDERTARGET; t->pool = GPU_POOL_DEFAULT; t->levelCount = 1;
    } else if (flags & TEXTURE_DEPTH_STENCIL) {
        t->usage = GPU_USAGE_DEPTHSTENCIL; t->pool = GPU_POOL_DEFAULT; t->levelCount = 1;
    } else if (flags & TEXTURE_DYNAMIC) {
        t->usage = GPU_USAGE_DYNAMIC; t->pool = GPU_POOL_DEFAULT; t->levelCount = levels; t->dirty = 1;
    } else {
        t->usage = 0; t->pool = GPU_POOL_MANAGED; t->levelCount = levels; t->dirty = 1;
    }
    // On a device that cannot generate mip levels the flag has no effect, and the requested level
    // count stays.
    if ((flags & TEXTURE_AUTO_MIPMAP) && (caps->caps2 & GPU_CAPS2_CANAUTOGENMIPMAP)) {
        t->usage |= GPU_USAGE_AUTOGENMIPMAP;
        t->levelCount = 0;
    }
    // -1 means that the texture has not been on a stage yet; Texture_Set stores the real stage.
    t->lastStage = -1;
    t->magFilter = GPU_TEXF_LINEAR;
    t->minFilter = t->mipFilter = GPU_TEXF_LINEAR;
    // Where sizes other than powers of two are supported only conditionally, such a texture falls
    // back to point filtering for minifying and mip levels. Magnifying stays linear.
    if ((caps->textureCaps & GPU_PTEXCAPS_NONPOW2CONDITIONAL) && (!IsPow2(width) || !IsPow2(height)))
        t->minFilter = t->mipFilter = GPU_TEXF_POINT;
    t->srcBlend = GPU_BLEND_SRCALPHA;
    t->destBlend = GPU_BLEND_INVSRCALPHA;
    t->blendOp = GPU_BLENDOP_ADD;
    t->colorArg1 = GPU_TA_TEXTURE; t->colorArg2 = GPU_TA_CURRENT; t->colorOp = GPU_TOP_MODULATE;
    t->alphaArg1 = GPU_TA_TEXTURE; t->alphaArg2 = GPU_TA_CURRENT;
    t->colorArg0 = GPU_TA_CURRENT; t->alphaOp = GPU_TOP_MODULATE;
    t->addressU = t->addressV = GPU_TADDRESS_CLAMP;

    int palettised = 0;
    // Palettised content lives as indices beside a 32-bit device texture. format names what the
    // device holds, while the P8 in sourceFormat is what later makes Texture_Set look for palette
    // changes.
    if (format == GPU_FMT_P8 || !Texture_IsFormatSupported(format, flags)) {
        t->format = GPU_FMT_A8R8G8B8;
        t->sourceFormat = GPU_FMT_P8;
        palettised = 1;
    }
    uint32_t f = t->format;
    int refuse = !Texture_IsFormatSupported(f, flags);
    // A reported maximum of 0 is taken as no limit.
    if (caps->maxTextureWidth && (width > caps->maxTextureWidth || height > caps->maxTextureHeight)) refuse = 1;
    if ((caps->textureCaps & GPU_PTEXCAPS_POW2) && !(caps->textureCaps & GPU_PTEXCAPS_NONPOW2CONDITIONAL) &&
        (!IsPow2(width) || !IsPow2(height)))
        refuse = 1;
    if (!(caps->textureCaps & GPU_PTEXCAPS_MIPMAP) && levels > 1) refuse = 1;
    if ((caps->textureCaps & GPU_PTEXCAPS_SQUAREONLY) && width != height) refuse = 1;
    if (!(caps->textureCaps & GPU_PTEXCAPS_ALPHA) && (f == 21 || f == 25 || f == 26)) refuse = 1;
    // The device is asked only when nothing has objected so far; its own refusal joins the others.
    if (!refuse && d->CreateTexture(width, height, t->levelCount, t->usage, f, t->pool, &t->deviceTexture) != GPU_OK)
        refuse = 1;
    if (!refuse && t->levelCount == 0 && !(t->usage & GPU_USAGE_AUTOGENMIPMAP)) {
        // Levels 0 asks the device for the whole chain; the copies cover what fits.
        int n = d->GetLevelCount(t->deviceTexture);
        t->levelCount = n < 1 ? 1u : n > TEXTURE_MAX_LEVELS ? (uint32_t)TEXTURE_MAX_LEVELS : (uint32_t)n;
    }
    if (!refuse) {
        // These kinds hold no system-memory pixels, so there is nothing to upload and the dirty
        // mark is taken back.
        if (flags & (TEXTURE_RENDER_TARGET | TEXTURE_DEPTH_STENCIL | TEXTURE_NO_COPIES | TEXTURE_DYNAMIC)) {
            t->dirty = 0;
        } else {
            // The loop stops at the first failed allocation; the levels made before it are freed
            // below.
            for (uint32_t i = 0; i < CopyLevels(t) && !refuse; ++i) {
                uint32_t size = Texture_LevelSize(f, width, height, i);
                t->levelData[i] = AllocCopy(t, size);
                if (!t->levelData[i]) refuse = 1;
                else memset(t->levelData[i], 0, size); // never upload stale arena bytes
                if (palettised && !refuse) {
                    t->indexData[i] = AllocCopy(t, Dim(width, i) * Dim(height, i));
                    if (!t->indexData[i]) refuse = 1;
                    else memset(t->indexData[i], 0, Dim(width, i) * Dim(height, i));
                }
            }
        }
    }
    if (!refuse && palettised) {
        // The palette comes last, so the undo block has none to release.
        t->palette = Palette_Create(1);
        if (!t->palette) refuse = 1;
    }
    // The undo block can run after any of the steps above, because FreeCopies skips null entries
    // and the live count has not been raised yet.
    if (refuse) {
        FreeCopies(t->levelData);
        FreeCopies(t->indexData);
        if (t->deviceTexture) d->Release(t->deviceTexture);
        NodePool_Free(&s.pool, t);
        return nullptr;
    }
    t->currentPalette = nullptr;
    s.live++;
    return t;
}

// Gives a texture index memory for each level. Levels that already have some are kept, so a second
// call is harmless. After a failure the levels made so far stay with the record until it is
// destroyed.
int Texture_AllocIndexData(TextureRecord *t, uint32_t sourceFormat)
{
    if (!t) return 1;
    t->sourceFormat = sourceFormat;
    for (uint32_t i = 0; i < CopyLevels(t); ++i) {
        if (t->indexData[i]) continue;
        t->indexData[i] = AllocCopy(t, Dim(t->width, i) * Dim(t->height, i));
        if (!t->indexData[i]) return 1;
        memset(t->indexData[i], 0, Dim(t->width, i) * Dim(t->height, i));
    }
    return 0;
}

void Texture_FreeLevelData(TextureRecord *t)
{
    // Without a first level Texture_Upload returns at once, so the device texture then keeps its
    // pixels.
    if (t) FreeCopies(t->levelData);
}

void Texture_FreeIndexData(TextureRecord *t)
{
    if (!t) return;
    FreeCopies(t->indexData);
    for (int i = 0; i < TEXTURE_MAX_LEVELS; ++i) t->levelData[i] = nullptr;
}

// Builds a texture from an image in memory. After offset bytes come, for P8, 256 palette entries
// of 4 bytes, and then the levels, largest first and without gaps. The image is checked, a device
// format chosen, the record made and the pixels converted and uploaded, in that order.
TextureRecord *Texture_CreateFromImage(const char *name, uint32_t width, uint32_t height, uint32_t format,
                                       uint32_t levels, uint32_t flags, const void *data, uint32_t size,
                                       uint32_t offset)
{
    if (!s.initialised || (!data && !(flags & TEXTURE_NO_PIXELS))) return nullptr;
    if (levels > TEXTURE_MAX_LEVELS) levels = TEXTURE_MAX_LEVELS;
    // Asking for 0 levels still reads level 0 from the image.
    uint32_t copyLevels = levels ? levels : 1;
    // Everything the image must hold, checked before anything is made.
    uint64_t need = (uint64_t)offset + (format == GPU_FMT_P8 ? 1024u : 0u);
    if (!(flags & TEXTURE_NO_PIXELS)) {
        for (uint32_t i = 0; i < copyLevels; ++i) {
            uint32_t n = Texture_LevelSize(format == GPU_FMT_P8 ? GPU_FMT_P8 : format, width, height, i);
            // A size of 0 means that the level is too large to express, and the whole image is
            // refused.
            if (!n) return nullptr;
            need += n;
        }
    }
    // An 8 x 8 P8 image with two levels at offset 16 needs 16 + 1024 + 64 + 16 = 1120 bytes; a
    // shorter one is refused, so the reads below stay inside it.
    if (data && need > size) return nullptr;

    uint32_t device;
    PaletteRecord *palette = nullptr;
    if (format == GPU_FMT_P8) {
        // Palettised images are given a true-colour device format before the record is made; their
        // palette and indices are attached afterwards.
        device = Texture_IsFormatSupported(GPU_FMT_A8R8G8B8, 0) ? GPU_FMT_A8R8G8B8 : GPU_FMT_A4R4G4B4;
    } else if (IsDxt(format)) {
        device = Texture_IsFormatSupported(format, 0)                ? format
                 : Texture_IsFormatSupported(GPU_FMT_A8R8G8B8, 0) ? (uint32_t)GPU_FMT_A8R8G8B8
                                                                  : (uint32_t)GPU_FMT_A4R4G4B4;
    } else {
        device = Texture_IsFormatSupported(format, 0) ? format : (uint32_t)GPU_FMT_A4R4G4B4;
    }
    // Compressed images less than 5 pixels wide or high are decoded to 32-bit colour instead, a 4
    // x 64 one for example.
    if (IsDxt(device) && (width < 5 || height < 5)) device = GPU_FMT_A8R8G8B8;
    TextureRecord *t = Texture_Create(name, width, height, device, levels, flags);
    if (!t) return nullptr;
    if (format == GPU_FMT_P8) {
        palette = Palette_Create(1);
        // Either failure gives back all that exists by now: the palette reference if there is one,
        // and the texture with its copies.
        if (!palette || Texture_AllocIndexData(t, GPU_FMT_P8)) {
            if (palette) Palette_Release(palette);
            Texture_Destroy(t);
            return nullptr;
        }
    }
    const uint8_t *image = data ? (const uint8_t *)data + offset : nullptr;
    if (palette && image) {
        for (int i = 0; i < 256; ++i) {
            const uint8_t *q = image + i * 4;
            // Entry 0 of the palette is made fully transparent, whatever alpha the image gives it.
            uint32_t a = i == 0 ? 0u : q[3];
            palette->colours[i] = a << 24 | (uint32_t)q[0] << 16 | (uint32_t)q[1] << 8 | q[2];
        }
    }
    if (palette) {
        // Texture_SetPalette either takes a reference of its own or copies the colours, so the
        // creating reference can be given back in both cases.
        Texture_SetPalette(t, palette);
        Palette_Release(palette);
    }
    if (!(flags & TEXTURE_NO_PIXELS) && image) {
        const uint8_t *level = image + (format == GPU_FMT_P8 ? 1024 : 0);
        for (uint32_t i = 0; i < copyLevels; ++i) {
            uint32_t w = Dim(width, i), h = Dim(height, i);
            uint32_t srcSize = Texture_LevelSize(format, width, height, i);
            uint8_t *dst = (uint8_t *)t->levelData[i];
            // A texture without copies has no destination; the level is then skipped, but the
            // source pointer still moves on.
            if (dst) {
                // Pixels already in the device's format are copied as they are. Taking the smaller
                // of the two sizes keeps the copy inside both buffers.
                if (IsDxt(t->format) || t->format == format) {
                    memcpy(dst, level, Texture_LevelSize(t->format, width, height, i) < srcSize
                                           ? Texture_LevelSize(t->format, width, height, i)
                                           : srcSize);
                } else {
                    // Other images go through a temporary 32-bit picture: a decoder fills it, and
                    // Texture_StoreArgb packs it into the device's format.
                    uint32_t *argb = (uint32_t *)Heap_AllocHigh(w * h * 4);
                    if (argb) {
                        memset(argb, 0, (size_t)w * h * 4);
                        if (format == GPU_FMT_P8) {
                            // The indices are kept beside the converted pixels so that
                            // Texture_RefreshFromPalette can colour them again after a palette
                            // change.
                            uint8_t *idx = (uint8_t *)t->indexData[i];
                            for (uint32_t p = 0; p < w * h; ++p) {
                                const uint8_t *q = image + level[p] * 4;
                                // The palette's bytes are red, green, blue, alpha.
                                argb[p] = (uint32_t)q[3] << 24 | (uint32_t)q[0] << 16 | (uint32_t)q[1] << 8 | q[2];
                                if (idx) idx[p] = level[p];
                            }
                        } else if (format == GPU_FMT_DXT1) {
                            DDS_Parser_DecodeDxt1(level, argb, w, h);
                        } else if (format == GPU_FMT_DXT2 || format == GPU_FMT_DXT3) {
                            DDS_Parser_DecodeDxt3(level, argb, w, h);
                        } else if (format == GPU_FMT_DXT4 || format == GPU_FMT_DXT5) {
                            DDS_Parser_DecodeDxt5(level, argb, w, h);
                        } else if (format == GPU_FMT_A8R8G8B8 || format == GPU_FMT_X8R8G8B8) {
                            memcpy(argb, level, (size_t)w * h * 4);
                        }
                        Texture_StoreArgb(dst, argb, w * h, t->format);
                        Heap_Free(argb);
                    }
                }
            }
            // Steps by the size in the image, which may differ from the size in the device's
            // format.
            level += srcSize;
        }
    }
    Texture_Upload(t);
    return t;
}

void Texture_RegisterReader(TextureReader reader, uint32_t magic)
{
    // When the table is full the reader is dropped without a report. Texture_Load asks in the
    // order of registration, so for one magic number the first reader wins.
    if (!reader || s.readerCount >= TEXTURE_MAX_READERS) return;
    s.readers[s.readerCount].reader = reader;
    s.readers[s.readerCount].magic = magic;
    s.readerCount++;
}

// Returns the texture of that name if there is one, without looking at the image, the format or
// the remaining flags. The record has no count of its users, so one Texture_Destroy ends it for
// everyone who loaded it.
TextureRecord *Texture_Load(const void *image, uint32_t size, const char *name, uint32_t format, uint32_t flags,
                            int32_t extra)
{
    if (!s.initialised) return nullptr;
    if (!(flags & TEXTURE_ALLOW_DUPLICATE))
        if (TextureRecord *t = Texture_Find(name)) return t;
    if (!image || size < 4) return nullptr;
    // Assembled byte by byte order rather than machine order: the bytes 1, 2, 3, 4 give
    // 0x04030201.
    uint32_t magic = LittleEndian_U32((const uint8_t *)image);
    for (int i = 0; i < s.readerCount; ++i) {
        if (s.readers[i].magic != magic) continue;
        TextureRecord *t = s.readers[i].reader(image, size, name, format, flags, extra);
        if (t) t->currentPalette = nullptr;
        // The first matching reader decides; if it fails, no other one is tried.
        return t;
    }
    return nullptr;
}

// Copies a part of the back buffer into a new dynamic texture, by way of a system-memory surface
// that can be locked for reading.
TextureRecord *Texture_CreateFromBackBuffer(const char *name, GpuSurface *backBuffer, uint32_t width,
                                            uint32_t height, const GpuRect *rect)
{
    GpuDevice *d = Dev();
    if (!d || !backBuffer) return nullptr;
    GpuSurfaceDesc desc{};
    if (d->GetSurfaceDesc(backBuffer, &desc) != GPU_OK) return nullptr;
    GpuRect r = rect ? *rect : GpuRect{0, 0, (int32_t)desc.width, (int32_t)desc.height};
    // The rectangle must be non-empty and lie inside the surface, because the row copy below does
    // no checks of its own.
    if (r.left < 0 || r.top < 0 || r.right > (int32_t)desc.width || r.bottom > (int32_t)desc.height ||
        r.right <= r.left || r.bottom <= r.top)
        return nullptr;
    uint32_t bpp = Texture_BytesPerPixel(desc.format);
    TextureRecord *t = Texture_Create(name, width, height, desc.format, 1, TEXTURE_DYNAMIC);
    if (!t) return nullptr;
    GpuSurface *sys = nullptr;
    // The whole back buffer is fetched, so the surface takes its size and format; the rectangle is
    // cut out afterwards. From here on a failure skips the copy, but the texture is still
    // returned.
    if (d->CreateOffscreenPlainSurface(desc.width, desc.height, desc.format, GPU_POOL_SYSTEMMEM, &sys) == GPU_OK &&
        d->GetRenderTargetData(backBuffer, sys) == GPU_OK) {
        GpuLockedBox src{}, dst{};
        if (d->LockSurface(sys, nullptr, &src, GPU_LOCK_READONLY) == GPU_OK) {
            if (d->LockTexture(t->deviceTexture, 0, 0, nullptr, &dst, 0) == GPU_OK) {
                uint32_t cw = (uint32_t)(r.right - r.left), ch = (uint32_t)(r.bottom - r.top);
                // A rectangle larger than the texture is cut, not scaled: 800 columns into a width
                // of 512 keep the left 512.
                if (cw > width) cw = width;
                if (ch > height) ch = height;
                // Rows go one at a time, since the two surfaces may have different pitches.
                for (uint32_t y = 0; y < ch; ++y)
                    memcpy((uint8_t *)dst.bits + (size_t)y * dst.rowPitch,
                           (const uint8_t *)src.bits + (size_t)(r.top + y) * src.rowPitch + (size_t)r.left * bpp,
                           (size_t)cw * bpp);
                d->UnlockTexture(t->deviceTexture, 0, 0);
            }
            d->UnlockSurface(sys);
        }
    }
    if (sys) d->Release(sys);
    return t;
}

void Texture_Destroy(TextureRecord *t)
{
    if (!t || !s.initialised) return;
    // The stages have to let go of the texture before it is released below.
    Unbind(t);
    if (s.grab == t) s.grab = nullptr;
    FreeCopies(t->levelData);
    FreeCopies(t->indexData);
    if (t->palette) Palette_Release(t->palette);
    // lastPalette is compared but not read, so clearing it after the release is fine. If it
    // stayed, a new palette at the same address would pass for the selected one.
    if (s.lastPalette == t->palette) s.lastPalette = nullptr;
    t->palette = nullptr;
    GpuDevice *d = Dev();
    if (t->deviceTexture && d) d->Release(t->deviceTexture);
    if (t->surface && d) d->Release(t->surface);
    t->deviceTexture = nullptr;
    t->surface = nullptr;
    NodePool_Free(&s.pool, t);
    s.live--;
}

int Texture_MakeScreenshotBmp(uint8_t **outBuffer, uint32_t *outSize)
{
    GpuDevice *d = Dev();
    if (!d || !outBuffer || !outSize) return 1;
    GraphicsParams gp;
    Graphics_GetParams(&gp);
    // The front buffer is the whole screen, so in windowed mode the desktop's size applies and not
    // the window's.
    uint32_t w = gp.windowed ? Graphics_GetDesktopMode()->width : Graphics_GetWidth();
    uint32_t h = gp.windowed ? Graphics_GetDesktopMode()->height : Graphics_GetHeight();
    GpuSurface *sys = nullptr;
    if (d->CreateOffscreenPlainSurface(w, h, GPU_FMT_A8R8G8B8, GPU_POOL_SCRATCH, &sys) != GPU_OK) return 1;
    d->GetFrontBufferData(0, sys);
    // BMP rows are padded to whole 32-bit words.
    const uint32_t rowBytes = (w * 3 + 3) & ~3u;
    // A width of 101 gives rows of 303 bytes, padded to 304.
    uint32_t size = rowBytes * h + TEXTURE_BMP_HEADER_BYTES;
    uint8_t *bmp = (uint8_t *)Heap_Alloc(size);
    GpuLockedBox box{};
    // The lock is tried only when the buffer exists, so this branch has nothing to unlock.
    if (!bmp || d->LockSurface(sys, nullptr, &box, GPU_LOCK_READONLY) != GPU_OK) {
        Heap_FreeIfNotNull(bmp);
        d->Release(sys);
        return 1;
    }
    Texture_PutBmpHeader(bmp, w, h, rowBytes * h);
    for (uint32_t y = 0; y < h; ++y) {
        // BMP stores the bottom row first, so the source is read from its last row upwards.
        const uint8_t *row = (const uint8_t *)box.bits + (size_t)(h - 1 - y) * box.rowPitch;
        uint8_t *out = bmp + TEXTURE_BMP_HEADER_BYTES + (size_t)y * rowBytes;
        // Each pixel lies in memory as blue, green, red, alpha. The first three already have the
        // order BMP wants, and the fourth is left out.
        for (uint32_t x = 0; x < w; ++x) {
            *out++ = row[x * 4 + 0];
            *out++ = row[x * 4 + 1];
            *out++ = row[x * 4 + 2];
        }
        for (uint32_t pad = w * 3; pad < rowBytes; ++pad) *out++ = 0;
    }
    d->UnlockSurface(sys);
    d->Release(sys);
    *outBuffer = bmp;
    *outSize = size;
    // The buffer now belongs to the caller, who has to give it back to the heap. On a failure the
    // outputs are not touched.
    return 0;
}

// Writes the file header and the information header of a 24-bit BMP. Fields not set below stay 0,
// which for the compression field means plain pixels.
void Texture_PutBmpHeader(uint8_t *header, uint32_t width, uint32_t height, uint32_t pixelBytes)
{
    memset(header, 0, TEXTURE_BMP_HEADER_BYTES);
    header[0] = 'B';
    header[1] = 'M';
    LittleEndian_Put32(header + 2, TEXTURE_BMP_HEADER_BYTES + pixelBytes);
    // The pixels start right behind the headers.
    LittleEndian_Put32(header + 10, TEXTURE_BMP_HEADER_BYTES);
    // The size of the information header, which begins at byte 14.
    LittleEndian_Put32(header + 14, 40);
    LittleEndian_Put32(header + 18, width);
    // A positive height declares rows from bottom to top, which is how Texture_MakeScreenshotBmp
    // writes them.
    LittleEndian_Put32(header + 22, height);
    LittleEndian_Put16(header + 26, 1);  // planes
    LittleEndian_Put16(header + 28, 24); // bits per pixel
    LittleEndian_Put32(header + 34, pixelBytes);
}

// Copies the system-memory levels into the device texture, clears the dirty marks and drops the
// copies unless they are to be kept. Without a first level it returns at once and leaves the marks
// alone.
void Texture_Upload(TextureRecord *t)
{
    GpuDevice *d = Dev();
    if (!t || !t->levelData[0]) return;
    if (d && t->deviceTexture) {
        // The conversion happens in system memory before any lock, so the loop below already sends
        // normals.
        if (t->flags & TEXTURE_NORMAL_MAP) MakeNormalMap(t);
        for (uint32_t i = 0; i < CopyLevels(t); ++i) {
            if (!t->levelData[i]) continue;
            GpuLockedBox box{};
            // A level that cannot be locked is passed over, and the others are still sent.
            if (d->LockTexture(t->deviceTexture, 0, (int)i, nullptr, &box, 0) != GPU_OK) continue;
            uint32_t w = Dim(t->width, i), h = Dim(t->height, i);
            if (IsDxt(t->format)) {
                uint32_t bytes = Texture_LevelSize(t->format, t->width, t->height, i);
                // For compressed formats the pitch covers a row of blocks, so the room is the
                // pitch times the number of block rows. The copy takes the smaller of level size
                // and room.
                uint32_t room = (uint32_t)box.rowPitch * GpuFormat_RowCount(t->format, h);
                memcpy(box.bits, t->levelData[i], bytes < room ? bytes : room);
            } else {
                uint32_t row = w * RowBytesOf(t->format);
                // A row longer than the pitch is cut, so it cannot run into the next one. The
                // source still advances by its full width.
                if ((int32_t)row > box.rowPitch) row = (uint32_t)box.rowPitch;
                for (uint32_t y = 0; y < h; ++y)
                    memcpy((uint8_t *)box.bits + (size_t)y * box.rowPitch,
                           (const uint8_t *)t->levelData[i] + (size_t)y * w * RowBytesOf(t->format), row);
            }
            d->UnlockTexture(t->deviceTexture, 0, (int)i);
        }
    }
    t->dirty = 0;
    t->dirtyAux = 0;
    if (t->format == GPU_FMT_P8 && t->palette) Palette_Upload(t->palette);
    // Unless the copies are kept, the pixels now exist in the device texture alone, and a later
    // upload needs fresh level data.
    if (!(t->flags & TEXTURE_KEEP_COPIES)) FreeCopies(t->levelData);
}

void Texture_SetDirty(TextureRecord *t)
{
    // This only leaves a mark; the upload follows when Texture_Set next binds the texture to an
    // enabled stage.
    if (t) t->dirty = 1;
}

// Looks up every index in the palette and writes the colours both to the device texture and to the
// system-memory copy, where these exist. It needs index data and a palette, and otherwise changes
// nothing.
void Texture_RefreshFromPalette(TextureRecord *t)
{
    GpuDevice *d = Dev();
    if (!t || !t->indexData[0] || !t->palette) return;
    const uint32_t *colours = t->palette->colours;
    for (uint32_t i = 0; i < CopyLevels(t); ++i) {
        const uint8_t *idx = (const uint8_t *)t->indexData[i];
        if (!idx) continue;
        uint32_t w = Dim(t->width, i), h = Dim(t->height, i);
        GpuLockedBox box{};
        // Without a device or a lock the loop still runs, so that the system-memory copy gets the
        // new colours.
        int locked = d && t->deviceTexture && d->LockTexture(t->deviceTexture, 0, (int)i, nullptr, &box, 0) == GPU_OK;
        uint32_t bpp = RowBytesOf(t->format);
        for (uint32_t y = 0; y < h; ++y) {
            uint32_t argb[64];
            // Works in runs of up to 64 pixels so that a small array on the stack is enough: a
            // width of 100 takes runs of 64 and 36.
            for (uint32_t x0 = 0; x0 < w; x0 += 64) {
                uint32_t n = w - x0 < 64 ? w - x0 : 64;
                for (uint32_t k = 0; k < n; ++k) argb[k] = colours[idx[(size_t)y * w + x0 + k]];
                // A run that would reach past the pitch is not written to the locked level.
                if (locked && (x0 + n) * bpp <= (uint32_t)box.rowPitch)
                    Texture_StoreArgb((uint8_t *)box.bits + (size_t)y * box.rowPitch + (size_t)x0 * bpp, argb, n,
                                      t->format);
                if (t->levelData[i])
                    Texture_StoreArgb((uint8_t *)t->levelData[i] + ((size_t)y * w + x0) * bpp, argb, n, t->format);
            }
        }
        if (locked) d->UnlockTexture(t->deviceTexture, 0, (int)i);
    }
    t->dirtyAux = 0;
    // Remembering the version lets Texture_Set and Texture_RefreshAllFromPalettes skip this
    // texture until its palette changes again.
    t->paletteVersion = t->palette->version;
}

void Texture_RefreshAllFromPalettes()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        TextureRecord *t = (TextureRecord *)n;
        // The same test as in Texture_Set, so a texture refreshed here is not converted again when
        // it is bound.
        if (t->sourceFormat == GPU_FMT_P8 && t->palette && t->paletteVersion != t->palette->version)
            Texture_RefreshFromPalette(t);
    }
}

void Texture_SetPalette(TextureRecord *t, PaletteRecord *palette)
{
    if (!t) return;
    if (!palette) {
        t->palette = nullptr;
        return;
    }
    // A texture that already has a palette keeps it and takes over the 256 colours. Later changes
    // to the passed palette then do not reach it.
    if (t->palette) {
        if (t->palette != palette)
            for (int i = 0; i < 256; ++i) Palette_SetEntry(t->palette, i, palette->colours[i]);
        return;
    }
    // The texture holds its own reference, which Texture_Destroy gives back.
    Palette_AddRef(palette);
    t->palette = palette;
    if (palette != t->currentPalette) {
        t->currentPalette = palette;
        t->paletteVersion = 0;
    }
    // A device palette matters only when the device texture itself holds indices; converted
    // textures get their colours through Texture_RefreshFromPalette.
    if (t->format == GPU_FMT_P8 && palette->changed) {
        Palette_Select(palette, t->lastStage);
        s.lastPalette = palette;
    }
}

PaletteRecord *Texture_GetPalette(TextureRecord *t) { return t ? t->palette : nullptr; }

uint32_t Texture_GetPaletteEntry(PaletteRecord *p, int index)
{
    // A null palette or an index outside 0..255 reads as 0, the same as a fully transparent black
    // entry.
    return p && index >= 0 && index < 256 ? p->colours[index] : 0;
}

// Binds a texture with all its settings to a stage, or clears the stage when t is null. A stage
// outside 0..7 or one masked off is left alone.
void Texture_Set(TextureRecord *t, int stage)
{
    if (stage < 0 || stage >= 8 || !(s.stageMask >> stage & 1)) return;
    GpuDevice *d = Dev();
    if (t) {
        t->lastStage = stage;
        // The settings are sent even when the texture is already on this stage, because they may
        // have changed since it was bound.
        RenderState_SetMipMapLodBias(stage, t->lodBias);
        RenderState_SetAlphaArg1(stage, t->alphaArg1);
        RenderState_SetAlphaArg2(stage, t->alphaArg2);
        RenderState_SetAlphaOp(stage, t->alphaOp);
        RenderState_SetColorArg1(stage, t->colorArg1);
        RenderState_SetColorArg2(stage, t->colorArg2);
        RenderState_SetColorArg0(stage, t->colorArg0);
        RenderState_SetColorOp(stage, t->colorOp);
        RenderState_SetMipFilter(stage, t->mipFilter);
        RenderState_SetMagFilter(stage, t->magFilter);
        RenderState_SetMinFilter(stage, t->minFilter);
        RenderState_SetAddressU(stage, t->addressU);
        RenderState_SetAddressV(stage, t->addressV);
        RenderState_SetBorderColor(stage, t->borderColor);
        // Frame-buffer blending exists once for all stages, so the texture on the last stage in
        // use decides. Binding to stage 0 while stage 1 is occupied leaves the blending alone.
        if (stage == 7 || !s.bound[stage + 1]) ApplyBlend(t);
        // The palette is selected again only when its colours changed or another palette was
        // selected in between.
        if (t->palette && t->format == GPU_FMT_P8 && (t->palette->changed || t->palette != s.lastPalette)) {
            Palette_Select(t->palette, stage);
            s.lastPalette = t->palette;
        }
        if (t->sourceFormat == GPU_FMT_P8 && t->palette && t->paletteVersion != t->palette->version)
            Texture_RefreshFromPalette(t);
        // After an upload the texture is bound anew in any case. Without one, a texture already on
        // the stage ends the call here and saves the device call.
        if (t->dirty) Texture_Upload(t);
        else if (s.bound[stage] == t) return;
    } else {
        // An empty stage needs no work, but one marked as unknown is not null and so does get
        // cleared.
        if (!s.bound[stage]) return;
        int firstFree = 0;
        while (firstFree < 8 && s.bound[firstFree]) ++firstFree;
        // Returns the blending to the last texture of the unbroken run from stage 0. With stages 0
        // and 2 in use, clearing stage 2 finds stage 1 free and applies the blending of stage 0.
        // The marker for an unknown stage has no settings to read.
        if (firstFree < stage && firstFree != 0 && s.bound[firstFree - 1] != kUnknown)
            ApplyBlend(s.bound[firstFree - 1]);
        // Switching off both operations takes the stage out of the combining.
        RenderState_SetColorOp(stage, GPU_TOP_DISABLE);
        RenderState_SetAlphaOp(stage, GPU_TOP_DISABLE);
    }
    if (d) d->SetTexture(stage, t ? t->deviceTexture : nullptr);
    s.bound[stage] = t;
}

// Masking stages off does not unbind anything; it only makes Texture_Set ignore them, for clearing
// as well as for binding.
void Texture_EnableStages(int enable) { s.stageMask = enable ? 0xFFFFFFFFu : 0u; }
// A single disabled stage, even one above 7, makes this 0.
int Texture_AllStagesEnabled() { return s.stageMask == 0xFFFFFFFFu; }
void Texture_EnableStage(int enable, int stage)
{
    // Checked against the 32 bits of the mask, since a shift beyond them would be undefined.
    if (stage < 0 || stage >= 32) return;
    if (enable) s.stageMask |= 1u << stage;
    else s.stageMask &= ~(1u << stage);
}
int Texture_IsStageEnabled(int stage) { return stage >= 0 && stage < 32 && (s.stageMask >> stage & 1); }

void Texture_InvalidateStage(int stage)
{
    // The next Texture_Set on this stage then reaches the device, whether it binds a texture or
    // clears the stage.
    if (stage >= 0 && stage < 8) s.bound[stage] = kUnknown;
}

void Texture_SetScreenTargetOnStage(int stage)
{
    TextureRecord *target = Graphics_GetScreenTarget(0);
    GpuDevice *d = Dev();
    // A multisampled screen target has a surface but no texture that could be bound. Its picture
    // is copied into the grab texture, which is bound in its place. Without a usable grab texture
    // the target itself goes to Texture_Set.
    if (target && !target->deviceTexture && target->surface && s.grab && s.grab->deviceTexture && d) {
        GpuSurface *dst = nullptr;
        if (d->GetSurfaceLevel(s.grab->deviceTexture, 0, 0, &dst) == GPU_OK) {
            // Source and destination share one rectangle of the screen's size, so nothing is
            // scaled and the grab texture must be at least that large.
            GpuRect r{0, 0, (int32_t)Graphics_GetWidth(), (int32_t)Graphics_GetHeight()};
            d->StretchRect(target->surface, &r, dst, &r, GPU_TEXF_NONE);
            // GetSurfaceLevel handed out a reference, which has to be given back after the copy.
            d->Release(dst);
        }
        Texture_Set(s.grab, 0);
        return;
    }
    Texture_Set(target, stage);
}

GpuTexture *Texture_GetDeviceTexture(TextureRecord *t) { return t ? t->deviceTexture : nullptr; }
// Keeps the pointer without taking ownership; Texture_Destroy clears it when that record goes.
void Texture_SetGrabTexture(TextureRecord *t) { s.grab = t; }
TextureRecord *Texture_GetGrabTexture() { return s.grab; }

// Like the other setters here it returns the record, so that calls can be nested. The new value
// takes effect at the next Texture_Set, which sends the settings even for a bound texture.
TextureRecord *Texture_SetLodBias(TextureRecord *t, float bias)
{
    if (t) t->lodBias = bias;
    return t;
}
float Texture_GetLodBias(const TextureRecord *t) { return t ? t->lodBias : 0.0f; }
TextureRecord *Texture_SetFilter(TextureRecord *t, uint32_t mag, uint32_t min, uint32_t mip)
{
    if (t) t->magFilter = mag, t->minFilter = min, t->mipFilter = mip;
    return t;
}
void Texture_GetFilter(const TextureRecord *t, uint32_t *mag, uint32_t *min, uint32_t *mip)
{
    if (!t) return;
    // Outputs the caller does not want may be null; with a null texture all of them stay
    // unchanged.
    if (mag) *mag = t->magFilter;
    if (min) *min = t->minFilter;
    if (mip) *mip = t->mipFilter;
}
TextureRecord *Texture_SetBlend(TextureRecord *t, uint32_t src, uint32_t dest, uint32_t op)
{
    // These values reach the device only when no texture follows on the next stage; see
    // Texture_Set.
    if (t) t->srcBlend = src, t->destBlend = dest, t->blendOp = op;
    return t;
}
void Texture_GetBlend(const TextureRecord *t, uint32_t *src, uint32_t *dest, uint32_t *op)
{
    if (!t) return;
    if (src) *src = t->srcBlend;
    if (dest) *dest = t->destBlend;
    if (op) *op = t->blendOp;
}
TextureRecord *Texture_SetColourOp(TextureRecord *t, uint32_t arg1, uint32_t arg2, uint32_t op, uint32_t arg0)
{
    // arg0 is the extra argument that three-operand operations use; Texture_Set sends it along
    // with the other two.
    if (t) t->colorArg1 = arg1, t->colorArg2 = arg2, t->colorOp = op, t->colorArg0 = arg0;
    return t;
}
void Texture_GetColourOp(const TextureRecord *t, uint32_t *arg1, uint32_t *arg2, uint32_t *op, uint32_t *arg0)
{
    if (!t) return;
    if (arg1) *arg1 = t->colorArg1;
    if (arg2) *arg2 = t->colorArg2;
    if (op) *op = t->colorOp;
    if (arg0) *arg0 = t->colorArg0;
}
TextureRecord *Texture_SetAlphaOp(TextureRecord *t, uint32_t arg1, uint32_t arg2, uint32_t op)
{
    if (t) t->alphaArg1 = arg1, t->alphaArg2 = arg2, t->alphaOp = op;
    return t;
}
void Texture_GetAlphaOp(const TextureRecord *t, uint32_t *arg1, uint32_t *arg2, uint32_t *op)
{
    if (!t) return;
    if (arg1) *arg1 = t->alphaArg1;
    if (arg2) *arg2 = t->alphaArg2;
    if (op) *op = t->alphaOp;
}
TextureRecord *Texture_SetAddressMode(TextureRecord *t, uint32_t u, uint32_t v)
{
    if (t) t->addressU = u, t->addressV = v;
    return t;
}
void Texture_GetAddressMode(const TextureRecord *t, uint32_t *u, uint32_t *v)
{
    if (!t) return;
    if (u) *u = t->addressU;
    if (v) *v = t->addressV;
}
TextureRecord *Texture_SetBorderColour(TextureRecord *t, uint32_t colour)
{
    if (t) t->borderColor = colour;
    return t;
}
uint32_t Texture_GetBorderColour(const TextureRecord *t) { return t ? t->borderColor : 0; }

// Walks the pool and ignores case, so "Wall" and "wall" are the same name. When duplicates were
// allowed, the first in pool order is returned.
TextureRecord *Texture_Find(const char *name)
{
    if (!s.initialised || !name) return nullptr;
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n))
        if (strncasecmp(((TextureRecord *)n)->name, name, TEXTURE_NAME_LENGTH) == 0) return (TextureRecord *)n;
    return nullptr;
}

int Texture_GetName(const TextureRecord *t, char *out)
{
    if (!t || !out) return 0;
    // Copies the whole name field with its closing zero, so out needs room for TEXTURE_NAME_LENGTH
    // + 1 characters however short the name is.
    memcpy(out, t->name, TEXTURE_NAME_LENGTH + 1);
    return 1;
}

void Texture_SetName(TextureRecord *t, const char *name)
{
    if (!t || !name) return;
    // Clearing the field first leaves a closing zero behind the longest name. A longer one is cut
    // here, and no check is made whether another texture has the name already.
    memset(t->name, 0, sizeof t->name);
    strncpy(t->name, name, TEXTURE_NAME_LENGTH);
}

uint32_t Texture_GetWidth(const TextureRecord *t) { return t ? t->width : 0; }
uint32_t Texture_GetHeight(const TextureRecord *t) { return t ? t->height : 0; }
uint32_t Texture_GetFormat(const TextureRecord *t) { return t ? t->format : 0; }
// The format the content came in, which differs from Texture_GetFormat for palettised images held
// in true colour.
uint32_t Texture_GetSourceFormat(const TextureRecord *t) { return t ? t->sourceFormat : 0; }
// 0 can also mean a texture whose levels the device generates.
uint32_t Texture_GetLevelCount(const TextureRecord *t) { return t ? t->levelCount : 0; }
uint32_t Texture_GetFlags(const TextureRecord *t) { return t ? t->flags : 0; }
void *Texture_GetLevelData(TextureRecord *t, int level)
{
    // Also null for a level whose copy was dropped after the upload.
    return t && level >= 0 && level < TEXTURE_MAX_LEVELS ? t->levelData[level] : nullptr;
}
void *Texture_GetIndexData(TextureRecord *t, int level)
{
    return t && level >= 0 && level < TEXTURE_MAX_LEVELS ? t->indexData[level] : nullptr;
}

void Texture_ForEach(TextureForEachCallback callback)
{
    if (!callback || !s.initialised) return;
    for (void *n = NodePool_First(&s.pool); n;) {
        // The successor is fetched before the call, so the callback may destroy the record it is
        // given, but not the one after it. A result of 0 ends the walk.
        void *next = NodePool_Next(n);
        if (!callback((TextureRecord *)n, ((TextureRecord *)n)->name)) return;
        n = next;
    }
}

uint32_t Texture_PackNormal(const float *v, float alpha)
{
    if (!v) return 0;
    return (uint32_t)(uint8_t)(int)(alpha * 255.0f) << 24 | (uint32_t)(uint8_t)(int)((v[0] + 1.0f) * 127.5f) << 16 |
           (uint32_t)(uint8_t)(int)((v[1] + 1.0f) * 127.5f) << 8 | (uint32_t)(uint8_t)(int)((v[2] + 1.0f) * 127.5f);
}

void Texture_Flush(int) {}

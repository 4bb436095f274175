/*
 * Keeps a fixed pool of render-target cube textures and steers drawing into their faces. Create
 * takes a record from the pool, builds its texture and, when the Viewport module is running, a
 * viewport with a depth buffer. A caller then begins and ends faces 0 to 5 in order, since the
 * previous viewport is saved at face 0 and restored after face 5. Device hooks walk the same pool
 * to drop and rebuild textures, so record pointers stay valid while their texture pointers change.
 * Most remaining calls read or write one record's settings.
 */
#include "Core/graphics/CubeMap.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cmath>
#include <cstring>

namespace {

// memory is the block the pool's records live in; it is freed only after every record has gone
// back.
struct State {
    int initialised;
    CubeMapParams params;
    NodePool pool;
    void *memory;
};
State s;

// Null when there is no device, so callers can skip device work instead of failing.
GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

// Turns a null cube into a null settings pointer; taking the member address directly would give a
// bogus non-null one.
StageSettings *Stage(CubeMapRecord *c) { return c ? &c->stage : nullptr; }
const StageSettings *Stage(const CubeMapRecord *c) { return c ? &c->stage : nullptr; }

// Right, up and forward axes of each face's camera.
const float kAxes[6][3][3] = {
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
};

// Elements 12 to 14 are the translation row that CubeMap_BeginFace fills in.
void Identity(float *m)
{
    memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Default-pool textures must be released before a Direct3D 9 style device can be reset. The
// records stay in the pool, and the null pointer marks a texture as gone.
void OnDeviceLost()
{
    GpuDevice *d = Dev();
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        CubeMapRecord *c = (CubeMapRecord *)n;
        if (c->texture && d) d->Release(c->texture);
        c->texture = nullptr;
    }
}

void OnDeviceReset()
{
    GpuDevice *d = Dev();
    if (!d) return;
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        CubeMapRecord *c = (CubeMapRecord *)n;
        if (!c->texture)
            d->CreateCubeTexture(c->size, 1, GPU_USAGE_RENDERTARGET, c->format, GPU_POOL_DEFAULT, &c->texture);
    }
}

// Converts a 32-bit float to a 16-bit half by moving the exponent bias from 127 to 15 and dropping
// the low 13 mantissa bits. 1.0 gives exponent 15 and so 0x3C00; -0.5 gives 0xB800. The callers
// here pass only values in -1..1, so the exponent stays within the half range.
uint16_t ToHalf(float f)
{
    uint32_t x;
    // Copying the bytes reads the bit pattern without breaking the aliasing rules.
    memcpy(&x, &f, 4);
    uint32_t sign = x >> 16 & 0x8000;
    int32_t e = (int32_t)(x >> 23 & 0xFF) - 127 + 15;
    // Magnitudes below 2^-14 become a signed zero; no subnormal halves are made.
    if (e <= 0) return (uint16_t)sign;
    return (uint16_t)(sign | (uint32_t)e << 10 | (x & 0x7FFFFF) >> 13);
}

} // namespace

// The tag is returned even when params is null.
int32_t CubeMap_GetDefaults(CubeMapParams *params)
{
    int32_t tag = System_GetModuleTag("CubeMap.cpp");
    if (params) {
        params->tag = tag;
        params->count = 8;
    }
    return tag;
}

// A second call shuts the module down first, which destroys every existing cube. Null params or a
// count of zero or less fall back to 8 records.
int CubeMap_Init(CubeMapParams *params)
{
    if (s.initialised) CubeMap_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else CubeMap_GetDefaults(&s.params);
    if (s.params.count <= 0) s.params.count = 8;
    uint32_t count = (uint32_t)s.params.count;
    s.memory = Heap_Alloc(count * (uint32_t)sizeof(CubeMapRecord));
    if (!s.memory) return 1;
    memset(s.memory, 0, count * sizeof(CubeMapRecord));
    NodePool_Init(&s.pool, count, sizeof(CubeMapRecord), s.memory, 0);
    // CubeMap_DeInit returns at once when nothing is initialised, so an explicit shutdown before
    // the stack runs does no harm.
    Destruct_Push(Destruct_GetMainStack(), CubeMap_DeInit);
    System_AddDeviceHooks(OnDeviceLost, OnDeviceReset);
    s.initialised = 1;
    return 0;
}

// The hooks go first so no device event walks a pool being emptied. initialised must stay set
// during the loop: CubeMap_Destroy does nothing without it, and the loop would never end.
void CubeMap_DeInit()
{
    if (!s.initialised) return;
    System_RemoveDeviceHooks(OnDeviceLost, OnDeviceReset);
    while (void *n = NodePool_First(&s.pool)) CubeMap_Destroy((CubeMapRecord *)n);
    Heap_Free(s.memory);
    memset(&s, 0, sizeof s);
}

int CubeMap_IsInitialised() { return s.initialised; }

CubeMapRecord *CubeMap_Create(uint32_t size, uint32_t format, uint32_t levels)
{
    GpuDevice *d = Dev();
    if (!s.initialised || !d || !size) return nullptr;
    CubeMapRecord *c = (CubeMapRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!c) return nullptr;
    // The pool's link is the record's first field, so it is kept across the clear; zeroing it
    // would cut the pool's list.
    CubeMapRecord *link = c->next;
    memset(c, 0, sizeof *c);
    c->next = link;
    if (d->CreateCubeTexture(size, levels, GPU_USAGE_RENDERTARGET, format, GPU_POOL_DEFAULT, &c->texture) != GPU_OK) {
        // Hand the record back, or each refused texture would use up a pool slot.
        NodePool_Free(&s.pool, c);
        return nullptr;
    }
    c->format = format;
    c->depthFormat = GPU_FMT_D16;
    c->size = size;
    // Ask the device for the real count, as it can differ from the request; in Direct3D, 0
    // requests a full chain.
    c->levels = (uint32_t)d->GetLevelCount(c->texture);
    Identity(c->matrix);
    Identity(c->faceMatrix);
    c->tint = 0xFFF0F0F0u;
    StageSettings_SetDefaults(&c->stage, GPU_TADDRESS_CLAMP);
    // A quarter turn in radians (90 degrees), so six square views cover every direction without
    // gaps or overlap.
    c->fieldOfView = 1.5707964f;
    c->nearClip = 0.5f;
    c->farClip = 500.0f;
    // The viewport is optional: without it the cube still works as a texture, and
    // CubeMap_BeginFace tests for null.
    if (Viewport_IsInitialised()) {
        c->viewport = Viewport_Create();
        if (c->viewport) {
            Viewport_SetRect(c->viewport, 0, 0, (int32_t)size, (int32_t)size);
            Viewport_SetProjectionScale(c->viewport, 1.0f, 1.0f);
            Viewport_CreateDepthBuffer(c->viewport, size, size, GPU_FMT_D16, 0);
        }
    }
    return c;
}

// Fills every level and face on the CPU, so a lookup by any vector returns about the same
// direction at unit length.
CubeMapRecord *CubeMap_CreateNormalisationCube(uint32_t size, uint32_t format, uint32_t levels)
{
    // Counts the halvings down to 1: size 64 gives 7 levels.
    if (levels == 0)
        for (uint32_t v = size; v; v >>= 1) ++levels;
    CubeMapRecord *c = CubeMap_Create(size, format, levels);
    GpuDevice *d = Dev();
    if (!c || !d) return c;
    for (uint32_t level = 0; level < c->levels; ++level) {
        // Shifting can reach 0 on deep levels, so the edge is held at 1 texel.
        uint32_t n = size >> level ? size >> level : 1, m = n;
        for (int face = 0; face < 6; ++face) {
            GpuLockedBox box{};
            // A face that cannot be locked is skipped and the others are still filled.
            if (d->LockTexture(c->texture, face, (int)level, nullptr, &box, 0) != GPU_OK) continue;
            // Rows and columns map onto -1..1 with the end texels exactly on the edges: for n = 4
            // the values are -1, -1/3, 1/3 and 1.
            for (uint32_t r = 0; r < n; ++r)
                for (uint32_t col = 0; col < m; ++col) {
                    // A level one texel across points at the face centre.
                    float sv = n > 1 ? (float)r / (float)(n - 1) * 2.0f - 1.0f : 0.0f;
                    float t = m > 1 ? (float)col / (float)(m - 1) * 2.0f - 1.0f : 0.0f;
                    float v[3];
                    // The face's own axis is fixed at 1 or -1 and the other two follow column and
                    // row. These signs match the right and up axes in kAxes; change both together,
                    // or lookups and rendered faces will disagree.
                    switch (face) {
                    case 0: v[0] = 1, v[1] = -sv, v[2] = -t; break;
                    case 1: v[0] = -1, v[1] = -sv, v[2] = t; break;
                    case 2: v[0] = t, v[1] = 1, v[2] = sv; break;
                    case 3: v[0] = t, v[1] = -1, v[2] = -sv; break;
                    case 4: v[0] = t, v[1] = -sv, v[2] = 1; break;
                    default: v[0] = -t, v[1] = -sv, v[2] = -1; break;
                    }
                    float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                    for (float &e : v) e /= len;
                    // Step by the locked pitch, since rows may be padded beyond n texels.
                    uint8_t *row = (uint8_t *)box.bits + (size_t)r * box.rowPitch;
                    // Packs -1..1 into 0..254, with 0 at 127: the centre of face 0 becomes
                    // 0x00FE7F7F, alpha 0. Formats not listed here leave the texels unwritten.
                    if (format == GPU_FMT_A8R8G8B8 || format == GPU_FMT_X8R8G8B8) {
                        uint32_t px = (uint32_t)(uint8_t)(int)((v[0] + 1) * 127) << 16 |
                                      (uint32_t)(uint8_t)(int)((v[1] + 1) * 127) << 8 |
                                      (uint32_t)(uint8_t)(int)((v[2] + 1) * 127);
                        memcpy(row + col * 4, &px, 4);
                    } else if (format == GPU_FMT_A16B16G16R16F) {
                        uint16_t h[4] = {ToHalf(v[0]), ToHalf(v[1]), ToHalf(v[2]), ToHalf(1.0f)};
                        memcpy(row + col * 8, h, 8);
                    } else if (format == GPU_FMT_A32B32G32R32F) {
                        float f[4] = {v[0], v[1], v[2], 1.0f};
                        memcpy(row + col * 16, f, 16);
                    }
                }
            d->UnlockTexture(c->texture, face, (int)level);
        }
    }
    return c;
}

// Releases the viewport and texture before the record returns to the pool, because the pool may
// hand it out again.
void CubeMap_Destroy(CubeMapRecord *c)
{
    if (!c || !s.initialised) return;
    // At shutdown the Viewport module may already be gone, so it is called only while running.
    if (c->viewport && Viewport_IsInitialised()) Viewport_Destroy(c->viewport);
    c->viewport = nullptr;
    if (c->texture)
        if (GpuDevice *d = Dev()) d->Release(c->texture);
    c->texture = nullptr;
    NodePool_Free(&s.pool, c);
}

// Aims the cube's viewport at one face's top level, builds that face's camera matrix and selects
// the viewport. Faces outside 0..5 are ignored.
void CubeMap_BeginFace(CubeMapRecord *c, int face)
{
    if (!c || face < 0 || face > 5) return;
    // Saved on face 0 only; on later faces the current viewport would be the cube's own.
    if (face == 0) c->savedViewport = Viewport_IsInitialised() ? Viewport_GetCurrent() : nullptr;
    GpuDevice *d = Dev();
    GpuSurface *surface = nullptr;
    if (d && c->texture && d->GetSurfaceLevel(c->texture, face, 0, &surface) == GPU_OK && c->viewport) {
        Viewport_SetColourSurface(c->viewport, surface);
    }
    // Gives back the reference from GetSurfaceLevel, whether or not a viewport took the surface. A
    // non-null surface implies d is non-null.
    if (surface) d->Release(surface);
    float *m = c->faceMatrix;
    Identity(m);
    // Rows 0 to 2 take right, up and forward from kAxes. Only the translation comes from the
    // cube's matrix, so rotating the cube does not turn its faces.
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 3; ++k) m[row * 4 + k] = kAxes[face][row][k];
    m[12] = c->matrix[12];
    m[13] = c->matrix[13];
    m[14] = c->matrix[14];
    if (c->viewport) Viewport_Select(c->viewport);
}

// Does nothing before face 5, so a pass that stops early leaves the cube's viewport selected.
void CubeMap_EndFace(CubeMapRecord *c, int face)
{
    if (!c || face != 5) return;
    if (Viewport_IsInitialised()) Viewport_Select(c->savedViewport);
}

void CubeMap_SetMatrix(CubeMapRecord *c, const float *m)
{
    if (c && m) memcpy(c->matrix, m, sizeof c->matrix);
}
const float *CubeMap_GetMatrix(const CubeMapRecord *c) { return c ? c->matrix : nullptr; }
void CubeMap_SetCameraRange(CubeMapRecord *c, float fov, float nearClip, float farClip)
{
    if (c) c->fieldOfView = fov, c->nearClip = nearClip, c->farClip = farClip;
}
// Each output pointer may be null; a null cube leaves all outputs untouched.
void CubeMap_GetCameraRange(const CubeMapRecord *c, float *fov, float *nearClip, float *farClip)
{
    if (!c) return;
    if (fov) *fov = c->fieldOfView;
    if (nearClip) *nearClip = c->nearClip;
    if (farClip) *farClip = c->farClip;
}
void CubeMap_SetTint(CubeMapRecord *c, uint32_t tint)
{
    if (c) c->tint = tint;
}
uint32_t CubeMap_GetTint(const CubeMapRecord *c) { return c ? c->tint : 0; }
void CubeMap_SetLodBias(CubeMapRecord *c, float bias) { StageSettings_SetLodBias(Stage(c), bias); }
float CubeMap_GetLodBias(const CubeMapRecord *c) { return StageSettings_GetLodBias(Stage(c)); }
void CubeMap_SetFilter(CubeMapRecord *c, uint32_t mag, uint32_t min, uint32_t mip)
{
    StageSettings_SetFilter(Stage(c), mag, min, mip);
}
void CubeMap_GetFilter(const CubeMapRecord *c, uint32_t *mag, uint32_t *min, uint32_t *mip)
{
    StageSettings_GetFilter(Stage(c), mag, min, mip);
}
void CubeMap_SetColourOp(CubeMapRecord *c, uint32_t a1, uint32_t a2, uint32_t op)
{
    StageSettings_SetColourOp(Stage(c), a1, a2, op);
}
void CubeMap_GetColourOp(const CubeMapRecord *c, uint32_t *a1, uint32_t *a2, uint32_t *op)
{
    StageSettings_GetColourOp(Stage(c), a1, a2, op);
}
void CubeMap_SetAlphaOp(CubeMapRecord *c, uint32_t a1, uint32_t a2, uint32_t op)
{
    StageSettings_SetAlphaOp(Stage(c), a1, a2, op);
}
void CubeMap_GetAlphaOp(const CubeMapRecord *c, uint32_t *a1, uint32_t *a2, uint32_t *op)
{
    StageSettings_GetAlphaOp(Stage(c), a1, a2, op);
}
// Only U and V change; the current W is passed back in. That reads the record, hence the null test
// here.
void CubeMap_SetAddressMode(CubeMapRecord *c, uint32_t u, uint32_t v)
{
    if (c) StageSettings_SetAddressMode(&c->stage, u, v, c->stage.addressW);
}
void CubeMap_GetAddressMode(const CubeMapRecord *c, uint32_t *u, uint32_t *v)
{
    StageSettings_GetAddressMode(Stage(c), u, v, nullptr);
}
void CubeMap_SetBorderColour(CubeMapRecord *c, uint32_t colour) { StageSettings_SetBorderColour(Stage(c), colour); }
uint32_t CubeMap_GetBorderColour(const CubeMapRecord *c) { return StageSettings_GetBorderColour(Stage(c)); }
ViewportRecord *CubeMap_GetViewport(CubeMapRecord *c) { return c ? c->viewport : nullptr; }
CameraRecord *CubeMap_GetCamera(CubeMapRecord *c) { return c ? c->camera : nullptr; }
GpuTexture *CubeMap_GetDeviceTexture(CubeMapRecord *c) { return c ? c->texture : nullptr; }
// Each channel is masked to 8 bits, so 256 wraps to 0. (255, 128, 0, 255) packs to 0xFFFF8000.
uint32_t CubeMap_PackColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

/*
 * Draws world-space points, lines, triangles, quads and strips, plus quads oriented by a stored
 * basis, from dynamic buffers filled like rings. World shapes take room with LockWorld, write it,
 * and end in DrawWorld, which unlocks, sets the states, draws and advances the position. Facing
 * quads have their own buffers, shader and declaration; they are sorted far to near by default,
 * written in that order and drawn in runs of equal angle. Init must come first, and a call too
 * large for its buffers draws nothing.
 */
#include "Core/graphics/Blitter3D.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/system/CRand.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <cmath>
#include <cstring>

Blitter3DParams gBlitter3DConfig;

namespace {

// One corner of a facing quad. The centre is the same on all four corners and the offset tells
// them apart. The layout must match the vertex declaration built in Init, with byte offsets 0, 12,
// 24 and 28.
struct FacingVertex {
    float centre[3];
    float offset[3];
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(FacingVertex) == 36, "facing vertex");

// Positions count vertices or indices, not bytes. Init and DeInit clear the whole struct with
// memset, so it must not gain members that need construction.
struct Blitter3DState {
    uint32_t worldSize;
    uint32_t facingSize;
    GpuVertexBuffer *worldVertices;
    GpuIndexBuffer *worldIndices;
    uint32_t worldPosition;
    uint32_t worldIndexPosition;
    GpuVertexBuffer *facingVertices;
    GpuIndexBuffer *facingIndices;
    uint32_t facingPosition;
    uint32_t facingIndexPosition;
    ShaderRecord *facingShader;
    GpuVertexDecl *facingDecl;
    Matrix basis;
    int sorting;
    int sortMode;
    Blitter3DFacingQuad **sortArray;
    Blitter3DFacingQuad **radixWork;
    int initialised;
};

Blitter3DState s;

// True for a device with hardware transform and lighting but no vertex shaders of version 1 or
// above. The facing quads need a vertex shader, so they then use software vertex processing.
int SoftwareOnly()
{
    const GpuCaps *caps = Graphics_GetCaps();
    return caps && Blitter3D_CapsHasHardwareTnL(caps) && Blitter3D_CapsVertexShaderMajor(caps) < 1;
}

void ReleaseBuffers()
{
    GpuDevice *d = Graphics_GetDevice();
    if (d) {
        if (s.worldVertices) d->Release(s.worldVertices);
        if (s.worldIndices) d->Release(s.worldIndices);
        if (s.facingVertices) d->Release(s.facingVertices);
        if (s.facingIndices) d->Release(s.facingIndices);
    }
    s.worldVertices = nullptr;
    s.worldIndices = nullptr;
    s.facingVertices = nullptr;
    s.facingIndices = nullptr;
    Graphics_ClearDeviceCaches();
}

// Overwrites the pointers without releasing them, so ReleaseBuffers must have run before or the
// state must be fresh. A failed creation leaves null, which the draw calls test. The facing
// buffers are made only when facingShader is set, so Init has to create the shader first.
void CreateBuffers()
{
    GpuDevice *d = Graphics_GetDevice();
    if (!d) return;
    const uint32_t usage = GPU_USAGE_DYNAMIC | GPU_USAGE_WRITEONLY;
    if (d->CreateVertexBuffer(s.worldSize * 24, usage, GPU_FVF_XYZ | GPU_FVF_DIFFUSE | GPU_FVF_TEX1, GPU_POOL_DEFAULT,
                              &s.worldVertices) != GPU_OK)
        s.worldVertices = nullptr;
    if (d->CreateIndexBuffer(s.worldSize * 2, usage, GPU_FMT_INDEX16, GPU_POOL_DEFAULT, &s.worldIndices) != GPU_OK)
        s.worldIndices = nullptr;
    if (s.facingShader) {
        const uint32_t facingUsage = usage | (SoftwareOnly() ? GPU_USAGE_SOFTWAREPROCESSING : 0u);
        if (d->CreateVertexBuffer(s.facingSize * 36, facingUsage, 0, GPU_POOL_DEFAULT, &s.facingVertices) != GPU_OK)
            s.facingVertices = nullptr;
        if (d->CreateIndexBuffer(s.facingSize * 2, facingUsage, GPU_FMT_INDEX16, GPU_POOL_DEFAULT, &s.facingIndices) !=
            GPU_OK)
            s.facingIndices = nullptr;
    }
    s.worldPosition = s.worldIndexPosition = s.facingPosition = s.facingIndexPosition = 0;
}

void OnLost() { ReleaseBuffers(); }
void OnReset() { CreateBuffers(); }

const Matrix &Identity()
{
    static Matrix m;
    static int made = 0;
    if (!made) MathFunctions_MatrixIdentity(&m), made = 1;
    return m;
}

// Locks room for n world vertices: the first vertex's position, or -1.
int64_t LockWorld(uint32_t n, Blitter3DWorldVertex **out)
{
    GpuDevice *d = Graphics_GetDevice();
    if (!d || !s.worldVertices || n == 0 || n > s.worldSize) return -1;
    uint32_t flags;
    // Restarts at 0 with a discard when the vertices would reach the end. With size 16384 and
    // position 16000, 383 vertices fit and 384 restart.
    if (s.worldPosition + n < s.worldSize) {
        flags = s.worldPosition == 0 ? GPU_LOCK_DISCARD : GPU_LOCK_NOOVERWRITE;
    } else {
        s.worldPosition = 0;
        flags = GPU_LOCK_DISCARD;
    }
    void *p = nullptr;
    if (d->LockVertexBuffer(s.worldVertices, s.worldPosition * 24, n * 24, &p, flags) != GPU_OK || !p) return -1;
    *out = (Blitter3DWorldVertex *)p;
    // The position is not advanced yet: DrawWorld reads it as the first vertex and then adds n. A
    // successful lock must be followed by DrawWorld or by an unlock.
    return s.worldPosition;
}

void Put(Blitter3DWorldVertex *v, const float *p, uint32_t colour, float u, float tv)
{
    v->x = p[0], v->y = p[1], v->z = p[2];
    v->colour = colour;
    v->u = u, v->v = tv;
}

// Unlocks and draws what LockWorld gave; indexed when indexCount is nonzero.
void DrawWorld(uint32_t type, uint32_t n, uint32_t primitives, int untextured, int noCull, uint32_t indexStart,
               uint32_t indexCount)
{
    GpuDevice *d = Graphics_GetDevice();
    d->UnlockVertexBuffer(s.worldVertices);
    Camera_SetWorldMatrix(&Identity(), 0);
    if (untextured) Texture_Set(nullptr, 0);
    const uint32_t oldLighting = RenderState_SetLighting(0);
    const uint32_t oldCull = noCull ? RenderState_SetCullMode(GPU_CULL_NONE) : 0;
    Shader_Select(gShaderFvfWorld, 0);
    Shader_Select(gShaderNullPixel, 0);
    Graphics_SetVertexStream(0, s.worldVertices, 24);
    RenderState_Flush();
    if (indexCount) {
        Graphics_SetIndices(s.worldIndices);
        // The base vertex is the write position, so the indices count from 0 within the call,
        // wherever its vertices landed in the buffer.
        d->DrawIndexedPrimitive(type, (int32_t)s.worldPosition, 0, n, indexStart, primitives);
    } else {
        d->DrawPrimitive(type, s.worldPosition, primitives);
    }
    RenderState_SetLighting(oldLighting);
    if (noCull) RenderState_SetCullMode(oldCull);
    s.worldPosition += n;
}

// The squared distance is enough for ordering and saves the root. It is never negative, which the
// radix keys rely on.
float Distance2(const Blitter3DFacingQuad *q, const Vector4 &c)
{
    const float dx = q->centre[0] - c.x, dy = q->centre[1] - c.y, dz = q->centre[2] - c.z;
    return dx * dx + dy * dy + dz * dz;
}

void InsertionSort(Blitter3DFacingQuad **a, uint32_t n)
{
    // Sorts far to near, and equal distances keep their order. After QuickSort a record has only a
    // few places left to move, which keeps the inner loop short.
    for (uint32_t i = 1; i < n; ++i) {
        Blitter3DFacingQuad *x = a[i];
        uint32_t j = i;
        while (j > 0 && a[j - 1]->distance < x->distance) a[j] = a[j - 1], --j;
        a[j] = x;
    }
}

// Descending quicksort on ranges above nine; the insertion sort finishes.
void QuickSort(Blitter3DFacingQuad **a, int64_t lo, int64_t hi)
{
    while (hi - lo + 1 > 9) {
        const int64_t r = lo + (int64_t)((uint32_t)CRand_Next() % (uint32_t)(hi - lo + 1));
        Blitter3DFacingQuad *c[3] = {a[lo], a[r], a[hi]};
        // Three comparisons put the median of the first, last and a random record in c[1] without
        // touching the array: distances 5, 9, 7 become 9, 7, 5 and the pivot is 7. As the pivot
        // comes from the range itself, both scans below find a place to stop.
        if (c[0]->distance < c[1]->distance) std::swap(c[0], c[1]);
        if (c[1]->distance < c[2]->distance) std::swap(c[1], c[2]);
        if (c[0]->distance < c[1]->distance) std::swap(c[0], c[1]);
        const float pivot = c[1]->distance;
        int64_t i = lo, j = hi;
        while (i <= j) {
            while (a[i]->distance > pivot) ++i;
            while (a[j]->distance < pivot) --j;
            if (i <= j) std::swap(a[i++], a[j--]);
        }
        // Recursing into the smaller part and looping on the larger keeps the recursion depth
        // logarithmic.
        if (j - lo < hi - i) {
            QuickSort(a, lo, j);
            lo = i;
        } else {
            QuickSort(a, i, hi);
            hi = j;
        }
    }
}

// For non-negative floats the bits, read as an unsigned integer, rise with the value: 1.0 is
// 0x3F800000 and 2.0 is 0x40000000. A negative distance would sort wrongly.
uint32_t Key(const Blitter3DFacingQuad *q)
{
    uint32_t k;
    memcpy(&k, &q->distance, 4);
    return k;
}

// Least significant byte first, larger bytes first in each pass.
void RadixSort(Blitter3DFacingQuad **a, uint32_t n)
{
    // The two arrays change roles after each pass. Four passes are an even number, so the final
    // order lands back in a; an odd number would leave it in radixWork.
    Blitter3DFacingQuad **from = a, **to = s.radixWork;
    for (int pass = 0; pass < 4; ++pass) {
        uint32_t counts[256] = {};
        for (uint32_t i = 0; i < n; ++i) counts[Key(from[i]) >> (8 * pass) & 0xFF]++;
        uint32_t start[256], at = 0;
        // Slots are handed out from byte 255 down. If 255 occurs twice and 254 three times, 255
        // starts at 0, 254 at 2 and 253 at 5.
        for (int b = 255; b >= 0; --b) start[b] = at, at += counts[b];
        // Walking the records in their present order keeps the pass stable, which preserves the
        // order made by the lower bytes.
        for (uint32_t i = 0; i < n; ++i) to[start[Key(from[i]) >> (8 * pass) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
}

// Combines the rotation with the basis in a local matrix, so s.basis stays as set for the next run
// of quads. Angle 0 skips the multiplication. The matrix is transposed before it goes to the
// shader constants from 17 on.
void UploadBasis(float angle)
{
    Matrix b = s.basis;
    if (angle != 0) {
        Matrix r;
        MathFunctions_MatrixRotationZ(&r, angle);
        Camera_MatrixMultiply(&b, &r, &s.basis);
    }
    Matrix t;
    Camera_MatrixTranspose(&t, &b);
    Shader_SetConstants(1, 17, t.m, 4);
}

} // namespace

int32_t Blitter3D_GetDefaults(Blitter3DParams *params)
{
    int32_t tag = System_GetModuleTag("Blitter3D.cpp");
    if (params) {
        params->tag = tag;
        params->worldBufferSize = 0x4000;
        params->facingBufferSize = 8192;
        params->pShaderData = nullptr;
        params->shaderDataSize = 0;
    }
    return tag;
}

int Blitter3D_Init(Blitter3DParams *params)
{
    if (s.initialised) Blitter3D_DeInit();
    // DeInit has to come before this, or the pointers to live buffers would be lost.
    memset(&s, 0, sizeof s);
    if (params) gBlitter3DConfig = *params;
    else Blitter3D_GetDefaults(&gBlitter3DConfig);
    int32_t world = gBlitter3DConfig.worldBufferSize, facing = gBlitter3DConfig.facingBufferSize;
    if (world <= 0) world = 0x4000;
    if (facing <= 0) facing = 8192;
    s.worldSize = (uint32_t)world > BLITTER3D_MAX_BUFFER ? BLITTER3D_MAX_BUFFER : (uint32_t)world;
    s.facingSize = (uint32_t)facing > BLITTER3D_MAX_BUFFER ? BLITTER3D_MAX_BUFFER : (uint32_t)facing;
    gBlitter3DConfig.worldBufferSize = (int32_t)s.worldSize;
    gBlitter3DConfig.facingBufferSize = (int32_t)s.facingSize;
    // One pointer per facing vertex is more than enough, since each quad takes four vertices. On
    // failure Init returns 1 before the hooks are added, with initialised still 0.
    s.sortArray = (Blitter3DFacingQuad **)Heap_Alloc(s.facingSize * (uint32_t)sizeof(void *));
    if (!s.sortArray) return 1;
    MathFunctions_MatrixIdentity(&s.basis);
    s.sorting = 1;
    // Without shader data the facing shader and its buffers stay absent and DrawFacingQuads does
    // nothing, while the world shapes still work.
    if (gBlitter3DConfig.pShaderData && gBlitter3DConfig.shaderDataSize) {
        s.facingShader = Shader_Create(1, nullptr, 0, gBlitter3DConfig.pShaderData, gBlitter3DConfig.shaderDataSize,
                                       "gBlitter3DConfig.pShaderData??");
        // The corner offset travels as the second texture set: the device
        // binds shader inputs by usage and has no second position input.
        const GpuVertexElement elements[] = {{0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0},
                                             {0, 12, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_TEXCOORD, 1},
                                             {0, 24, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
                                             {0, 28, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0},
                                             GPU_DECL_END};
        GpuDevice *d = Graphics_GetDevice();
        if (d && d->CreateVertexDeclaration(elements, &s.facingDecl) != GPU_OK) s.facingDecl = nullptr;
    }
    // The caller frees the shader code after the init.
    gBlitter3DConfig.pShaderData = nullptr;
    gBlitter3DConfig.shaderDataSize = 0;
    CreateBuffers();
    System_AddDeviceHooks(OnLost, OnReset);
    s.initialised = 1;
    Destruct_Push(Destruct_GetMainStack(), Blitter3D_DeInit);
    return 0;
}

// The hooks go first, so that no device reset rebuilds buffers during the teardown. The shader is
// destroyed only while its module is still initialised. Clearing the state at the end makes a
// second call return at once.
void Blitter3D_DeInit()
{
    if (!s.initialised) return;
    System_RemoveDeviceHooks(OnLost, OnReset);
    ReleaseBuffers();
    GpuDevice *d = Graphics_GetDevice();
    if (d && s.facingDecl) d->Release(s.facingDecl);
    if (s.facingShader && Shader_IsInitialised()) Shader_Destroy(s.facingShader);
    Heap_FreeIfNotNull(s.sortArray);
    Heap_FreeIfNotNull(s.radixWork);
    memset(&s, 0, sizeof s);
}

int Blitter3D_IsInitialised() { return s.initialised; }

void Blitter3D_DrawPoints(const Blitter3DPoint *r, uint32_t count)
{
    Blitter3DWorldVertex *v;
    if (!s.initialised || !r || LockWorld(count, &v) < 0) return;
    for (uint32_t i = 0; i < count; ++i) Put(&v[i], r[i].position, r[i].colour, 0, 0);
    DrawWorld(GPU_PT_POINTLIST, count, count, 1, 0, 0, 0);
}

void Blitter3D_DrawLines(const Blitter3DLine *r, uint32_t count)
{
    Blitter3DWorldVertex *v;
    // Above 0x7FFFFFFF, 2 * count would wrap in 32 bits: 0x80000001 would become 2 and get room
    // for two vertices only.
    if (!s.initialised || !r || count > 0x7FFFFFFF || LockWorld(2 * count, &v) < 0) return;
    for (uint32_t i = 0; i < count; ++i) {
        Put(&v[2 * i], r[i].end1, r[i].colour1, 0, 0);
        Put(&v[2 * i + 1], r[i].end2, r[i].colour2, 0, 0);
    }
    DrawWorld(GPU_PT_LINELIST, 2 * count, count, 1, 0, 0, 0);
}

void Blitter3D_DrawTriangles(const Blitter3DTriangle *r, uint32_t count)
{
    Blitter3DWorldVertex *v;
    if (!s.initialised || !r || count > 0x10000 || LockWorld(3 * count, &v) < 0) return;
    for (uint32_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) Put(&v[3 * i + k], r[i].corner[k], r[i].colour[k], 0, 0);
    DrawWorld(GPU_PT_TRIANGLELIST, 3 * count, count, 1, 1, 0, 0);
}

void Blitter3D_DrawTexturedTriangles(const Blitter3DTexturedTriangle *r, uint32_t count)
{
    Blitter3DWorldVertex *v;
    if (!s.initialised || !r || count > 0x10000 || LockWorld(3 * count, &v) < 0) return;
    for (uint32_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) Put(&v[3 * i + k], r[i].corner[k], r[i].colour[k], r[i].u[k], r[i].v[k]);
    DrawWorld(GPU_PT_TRIANGLELIST, 3 * count, count, 0, 1, 0, 0);
}

void Blitter3D_DrawQuads(const Blitter3DQuad *r, uint32_t count)
{
    GpuDevice *d = Graphics_GetDevice();
    if (!s.initialised || !r || !d || !s.worldIndices || count == 0 || count > s.worldSize / 4) return;
    const uint32_t indexCount = 6 * count - 2;
    // The index count is the tighter limit. With size 16384, 2731 quads need 16384 indices and
    // pass, while 2732 need 16390 and draw nothing.
    if (indexCount > s.worldSize) return;
    Blitter3DWorldVertex *v;
    if (LockWorld(4 * count, &v) < 0) return;
    static const int order[4] = {2, 0, 3, 1}; // corners 3, 1, 4, 2
    for (uint32_t i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k) {
            const int c = order[k];
            Put(&v[4 * i + k], r[i].corner[c], r[i].colour[c], r[i].u[c], r[i].v[c]);
        }
    uint32_t flags = GPU_LOCK_NOOVERWRITE;
    // Indices may end exactly at the buffer size here, unlike vertices in LockWorld. The two rings
    // wrap separately, as they advance by different amounts.
    if (s.worldIndexPosition + indexCount > s.worldSize) s.worldIndexPosition = 0;
    if (s.worldIndexPosition == 0) flags = GPU_LOCK_DISCARD;
    void *p = nullptr;
    if (d->LockIndexBuffer(s.worldIndices, s.worldIndexPosition * 2, indexCount * 2, &p, flags) != GPU_OK || !p) {
        d->UnlockVertexBuffer(s.worldVertices);
        return;
    }
    uint16_t *idx = (uint16_t *)p;
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Joins the quads by repeating the last index of one and the first of the next: two quads
        // give 0 1 2 3 3 4 4 5 6 7, which is 6 * 2 - 2 = 10 indices.
        if (i) idx[n++] = (uint16_t)(4 * i);
        for (uint32_t k = 0; k < 4; ++k) idx[n++] = (uint16_t)(4 * i + k);
        if (i + 1 < count) idx[n++] = (uint16_t)(4 * i + 3);
    }
    d->UnlockIndexBuffer(s.worldIndices);
    const uint32_t start = s.worldIndexPosition;
    s.worldIndexPosition += indexCount;
    DrawWorld(GPU_PT_TRIANGLESTRIP, 4 * count, 6 * count - 4, 0, 1, start, indexCount);
}

void Blitter3D_DrawStripList(const Blitter3DStripNode *first, uint32_t count)
{
    if (!s.initialised || !first || count < 3) return;
    Blitter3DWorldVertex *v;
    if (LockWorld(count, &v) < 0) return;
    uint32_t n = 0;
    for (const Blitter3DStripNode *node = first; node && n < count; node = node->next) v[n++] = node->vertex;
    // A list shorter than the count repeats its last vertex (degenerate).
    for (; n < count; ++n) v[n] = v[n - 1];
    DrawWorld(GPU_PT_TRIANGLESTRIP, count, count - 2, 0, 1, 0, 0);
}

// With sorting on, this writes distance into the caller's records but leaves their order in the
// array alone, because only pointers are sorted. The texture is left as the caller set it.
void Blitter3D_DrawFacingQuads(Blitter3DFacingQuad *r, uint32_t count)
{
    GpuDevice *d = Graphics_GetDevice();
    if (!s.initialised || !r || !d || !s.facingShader || !s.facingVertices || !s.facingIndices || count == 0) return;
    // The 6ull keeps the product in 64 bits. With 8192 vertices and indices the limit is 1365
    // quads, which need 8188 indices; one more would need 8194.
    if (count > s.facingSize / 4 || 6ull * count - 2 > s.facingSize) return;
    uint32_t vertexFlags = GPU_LOCK_NOOVERWRITE;
    if (s.facingPosition + 4 * count >= s.facingSize) s.facingPosition = 0;
    if (s.facingPosition == 0) vertexFlags = GPU_LOCK_DISCARD;
    uint32_t indexFlags = GPU_LOCK_NOOVERWRITE;
    if (s.facingIndexPosition + 6 * count >= s.facingSize) s.facingIndexPosition = 0;
    if (s.facingIndexPosition == 0) indexFlags = GPU_LOCK_DISCARD;
    const int software = SoftwareOnly();
    // Must be switched off again on each way out below, including the two failed locks, which also
    // restore lighting and culling.
    if (software) RenderState_SetSoftwareVertexProcessing(1);
    Camera_SetWorldMatrix(&Identity(), 0);

    Blitter3DFacingQuad **order = s.sortArray;
    for (uint32_t i = 0; i < count; ++i) order[i] = &r[i];
    if (s.sorting) {
        Vector4 c{0, 0, 0, 1};
        if (CameraRecord *cam = Camera_GetCurrent()) Camera_GetPosition(cam, &c);
        for (uint32_t i = 0; i < count; ++i) r[i].distance = Distance2(&r[i], c);
        if (s.sortMode == 1 && s.radixWork) {
            RadixSort(order, count);
        } else {
            QuickSort(order, 0, (int64_t)count - 1);
            // QuickSort leaves ranges of up to nine records unsorted, so the order is not complete
            // without this pass.
            InsertionSort(order, count);
        }
    }
    const uint32_t oldLighting = RenderState_SetLighting(0), oldCull = RenderState_SetCullMode(GPU_CULL_NONE);
    void *pv = nullptr, *pi = nullptr;
    if (d->LockVertexBuffer(s.facingVertices, s.facingPosition * 36, 4 * count * 36, &pv, vertexFlags) != GPU_OK || !pv) {
        RenderState_SetLighting(oldLighting);
        RenderState_SetCullMode(oldCull);
        if (software) RenderState_SetSoftwareVertexProcessing(0);
        return;
    }
    FacingVertex *fv = (FacingVertex *)pv;
    static const int corner[4] = {2, 0, 3, 1};
    for (uint32_t i = 0; i < count; ++i) {
        const Blitter3DFacingQuad *q = order[i];
        // These are already in strip order, while the offsets go through corner[]. The first strip
        // vertex is corner 2 and takes u1 and v2.
        const float us[4] = {q->u1, q->u1, q->u2, q->u2}, vs[4] = {q->v2, q->v1, q->v2, q->v1};
        for (int k = 0; k < 4; ++k) {
            FacingVertex &v = fv[4 * i + k];
            memcpy(v.centre, q->centre, 12);
            memcpy(v.offset, q->offset[corner[k]], 12);
            v.colour = q->colour;
            v.u = us[k];
            v.v = vs[k];
        }
    }
    d->UnlockVertexBuffer(s.facingVertices);
    const uint32_t maxIndices = 6 * count - 2;
    if (d->LockIndexBuffer(s.facingIndices, s.facingIndexPosition * 2, maxIndices * 2, &pi, indexFlags) != GPU_OK || !pi) {
        RenderState_SetLighting(oldLighting);
        RenderState_SetCullMode(oldCull);
        if (software) RenderState_SetSoftwareVertexProcessing(0);
        return;
    }
    // A quad joins the strip of the quads before it while their angle holds.
    uint16_t *idx = (uint16_t *)pi;
    uint32_t written = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const float angle = order[i]->angle;
        // Joining indices are written only between neighbours of equal angle. Angles 0, 0, 1 give
        // 5 + 5 + 4 = 14 indices, fewer than the 16 locked, so the position later advances by
        // written.
        if (i && order[i - 1]->angle == angle) idx[written++] = (uint16_t)(4 * i);
        for (uint32_t k = 0; k < 4; ++k) idx[written++] = (uint16_t)(4 * i + k);
        if (i + 1 < count && order[i + 1]->angle == angle) idx[written++] = (uint16_t)(4 * i + 3);
    }
    d->UnlockIndexBuffer(s.facingIndices);
    // One basis upload and one draw per run of equal angles.
    float remembered = 4000000.0f;
    uint32_t batchFirstIndex = 0, batchIndices = 0, batchFirstVertex = 0, at = 0;
    auto draw = [&]() {
        if (batchIndices < 3) return;
        Graphics_SetIndices(s.facingIndices);
        Shader_SetDeclaration(s.facingDecl);
        Shader_Select(s.facingShader, 0);
        Shader_Select(gShaderNullPixel, 0);
        Graphics_SetVertexStream(0, s.facingVertices, 36);
        RenderState_Flush();
        // A run of m quads holds 6m - 2 indices, so this gives m back: 10 indices are 2 quads.
        const uint32_t quads = (batchIndices + 2) / 6;
        d->DrawIndexedPrimitive(GPU_PT_TRIANGLESTRIP, (int32_t)s.facingPosition, batchFirstVertex, 4 * quads,
                                s.facingIndexPosition + batchFirstIndex, batchIndices - 2);
    };
    for (uint32_t i = 0; i < count; ++i) {
        const float angle = order[i]->angle;
        // Must count just as the writing loop above did, or later runs would start at the wrong
        // index.
        const uint32_t own = 4 + (i && order[i - 1]->angle == angle) + (i + 1 < count && order[i + 1]->angle == angle);
        if (angle != remembered) {
            // The finished run has to be drawn before UploadBasis replaces the constants it uses.
            // For the first quad there is no run yet, and draw returns at once.
            draw();
            UploadBasis(angle);
            remembered = angle;
            batchFirstIndex = at;
            batchIndices = 0;
            batchFirstVertex = 4 * i;
        }
        batchIndices += own;
        at += own;
    }
    draw();
    s.facingPosition += 4 * count;
    s.facingIndexPosition += written;
    RenderState_SetLighting(oldLighting);
    RenderState_SetCullMode(oldCull);
    if (software) RenderState_SetSoftwareVertexProcessing(0);
}

// Stores a copy of the current camera's matrix, or the identity without a camera, and drops its
// translation. The copy does not follow the camera, so call this again after the camera moves.
void Blitter3D_SetFacingBasis(const Vector4 *up)
{
    CameraRecord *cam = Camera_GetCurrent();
    if (cam) s.basis = *Camera_GetCameraMatrix(cam);
    else MathFunctions_MatrixIdentity(&s.basis);
    if (up) {
        s.basis.m[4] = up->x, s.basis.m[5] = up->y, s.basis.m[6] = up->z, s.basis.m[7] = 0;
        const float *u = &s.basis.m[4], *f = &s.basis.m[8];
        // up has replaced the second row as given, without being normalised. The first row becomes
        // its cross product with the third: (0, 1, 0) and (0, 0, 1) give (1, 0, 0). If the two are
        // parallel the product is zero, and the length test avoids the division.
        float x = u[1] * f[2] - u[2] * f[1], y = u[2] * f[0] - u[0] * f[2], z = u[0] * f[1] - u[1] * f[0];
        const float l = sqrtf(x * x + y * y + z * z);
        if (l > 0) x /= l, y /= l, z /= l;
        s.basis.m[0] = x, s.basis.m[1] = y, s.basis.m[2] = z, s.basis.m[3] = 0;
    }
    s.basis.m[12] = s.basis.m[13] = s.basis.m[14] = 0;
    s.basis.m[15] = 1;
}

const Matrix *Blitter3D_GetFacingBasis() { return &s.basis; }
void Blitter3D_SetSorting(int on) { s.sorting = on ? 1 : 0; }
int Blitter3D_IsSorting() { return s.sorting; }

// Ignored before Init, which would clear the mode anyway. A mode other than 1 is stored as given,
// frees the work array and sorts with QuickSort.
void Blitter3D_SetSortMode(int mode)
{
    if (!s.initialised) return;
    if (mode == 1) {
        if (!s.radixWork) s.radixWork = (Blitter3DFacingQuad **)Heap_Alloc(s.facingSize * (uint32_t)sizeof(void *));
        // Without its work array the radix sort cannot run.
        s.sortMode = s.radixWork ? 1 : 0;
    } else {
        Heap_FreeIfNotNull(s.radixWork);
        s.radixWork = nullptr;
        s.sortMode = mode;
    }
}

int Blitter3D_GetSortMode() { return s.sortMode; }
uint32_t Blitter3D_GetWorldPosition() { return s.worldPosition; }
// An out-of-range position becomes 0, which makes the next LockWorld discard. A nonzero one must
// lie past the vertices still being drawn, since that lock then uses NOOVERWRITE.
void Blitter3D_SetWorldPosition(uint32_t position) { s.worldPosition = position < s.worldSize ? position : 0; }
uint32_t Blitter3D_GetWorldBufferSize() { return s.worldSize; }
int Blitter3D_CapsHasHardwareTnL(const GpuCaps *caps) { return caps && (caps->devCaps & GPU_DEVCAPS_HWTRANSFORMANDLIGHT) ? 1 : 0; }
int Blitter3D_CapsVertexShaderMajor(const GpuCaps *caps) { return caps ? GpuCaps_ShaderMajor(caps->vertexShaderVersion) : 0; }

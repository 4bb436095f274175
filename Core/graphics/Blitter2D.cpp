/*
 * Turns arrays of layout records into screen-space vertices and streams them through a vertex and
 * an index buffer that are filled like rings. The public draw calls hand Draw a Batch and a small
 * builder; Draw takes the current transform, splits the records into parts, locks room, lets the
 * builder write the vertices, adds strip indices for quads, draws and moves the write positions
 * on. Init must run before drawing, and the device hooks drop the buffers on a lost device and
 * rebuild them on reset.
 */
#include "Core/graphics/Blitter2D.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

const uint32_t kFvf = GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE | GPU_FVF_TEX1; // 0x144
const uint32_t kStride = sizeof(Blitter2DVertex);
// With 0x10000 vertices the highest index is 65535, the largest value a uint16_t holds; more
// capacity would wrap the indices that Draw writes.
const uint32_t kMaxCapacity = 0x10000; // 16-bit indices reach every vertex

// Static storage starts zeroed, so the scale needs its explicit 1s. The positions count elements,
// not bytes. Init resets neither scale nor offset, so both outlive a DeInit.
struct State {
    int initialised;
    Blitter2DParams params;
    uint32_t capacity;
    GpuVertexBuffer *vb;
    GpuIndexBuffer *ib;
    uint32_t vertexPos;
    uint32_t indexPos;
    float scaleX = 1.0f, scaleY = 1.0f;
    float offsetX, offsetY;
};
State s;

GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

// Creates just the buffers that are absent, and none at capacity 0. The positions return to 0 so
// that the first lock of a new buffer discards.
void CreateBuffers()
{
    GpuDevice *d = Dev();
    if (!d || !s.capacity) return;
    if (!s.vb)
        d->CreateVertexBuffer(s.capacity * kStride, GPU_USAGE_DYNAMIC | GPU_USAGE_WRITEONLY, kFvf, GPU_POOL_DEFAULT,
                              &s.vb);
    if (!s.ib)
        d->CreateIndexBuffer(s.capacity * 2, GPU_USAGE_DYNAMIC | GPU_USAGE_WRITEONLY, GPU_FMT_INDEX16,
                             GPU_POOL_DEFAULT, &s.ib);
    s.vertexPos = s.indexPos = 0;
}

// Clears the pointers even without a device to release them through, so that Draw stays idle until
// CreateBuffers makes new ones.
void ReleaseBuffers()
{
    GpuDevice *d = Dev();
    if (d && s.vb) d->Release(s.vb);
    if (d && s.ib) d->Release(s.ib);
    s.vb = nullptr;
    s.ib = nullptr;
    s.vertexPos = s.indexPos = 0;
}

void OnDeviceLost() { ReleaseBuffers(); }
void OnDeviceReset() { CreateBuffers(); }

// The transform of layout coordinates to the screen for the current viewport.
struct Xform {
    float ox, oy, sx, sy, dx, dy;
    void Put(Blitter2DVertex *v, float x, float y, float z, uint32_t colour, float u, float tv) const
    {
        // The viewport origin is added before scaling and the pixel offset after it, so the offset
        // is in screen pixels. With ox 10, x 20, sx 2 and dx 0.5 the result is (10 + 20) * 2 + 0.5
        // = 60.5.
        v->x = (ox + x) * sx + dx;
        v->y = (oy + y) * sy + dy;
        v->z = z;
        v->rhw = 1.0f;
        v->colour = colour;
        v->u = u;
        v->v = tv;
    }
};

Xform CurrentXform()
{
    Xform x{0, 0, s.scaleX, s.scaleY, s.offsetX, s.offsetY};
    ViewportRecord *vp = Viewport_IsInitialised() ? Viewport_GetCurrent() : nullptr;
    if (vp) {
        x.ox = (float)vp->x;
        x.oy = (float)vp->y;
        // A viewport that does not draw to the screen loses the layout scale, but its origin and
        // the pixel offset still apply.
        if (!Viewport_DrawsToScreen(vp)) x.sx = x.sy = 1.0f;
    }
    return x;
}

enum Kind { POINTS, LINES, TRIANGLES, QUADS };

struct Batch {
    Kind kind;
    int textured;
    int noCull;
};

// Locks room for V vertices (and I indices); restarts at 0 with discard
// when the call does not fit after the write position.
int Lock(uint32_t V, uint32_t I, Blitter2DVertex **verts, uint16_t **indices, uint32_t *vStart, uint32_t *iStart)
{
    GpuDevice *d = Dev();
    uint32_t flags = GPU_LOCK_DISCARD;
    // The comparison is strict, so a call ending exactly at the capacity restarts too: at capacity
    // 16384 and position 16380, 3 vertices fit but 4 go back to 0. Position 0 takes DISCARD for
    // fresh memory; later positions take NOOVERWRITE, a promise to leave alone the vertices the
    // GPU may still be reading.
    if (s.vertexPos + V < s.capacity) {
        if (s.vertexPos != 0) flags = GPU_LOCK_NOOVERWRITE;
    } else {
        s.vertexPos = 0;
    }
    void *p = nullptr;
    if (d->LockVertexBuffer(s.vb, s.vertexPos * kStride, V * kStride, &p, flags) != GPU_OK || !p) return 0;
    *verts = (Blitter2DVertex *)p;
    *vStart = s.vertexPos;
    if (I) {
        flags = GPU_LOCK_DISCARD;
        if (I + s.indexPos < s.capacity) {
            if (s.indexPos != 0) flags = GPU_LOCK_NOOVERWRITE;
        } else {
            s.indexPos = 0;
        }
        if (d->LockIndexBuffer(s.ib, s.indexPos * 2, I * 2, &p, flags) != GPU_OK || !p) {
            d->UnlockVertexBuffer(s.vb);
            return 0;
        }
        *indices = (uint16_t *)p;
        *iStart = s.indexPos;
    }
    return 1;
}

// Records per part: V and I of one part never exceed the capacity.
int32_t PartSize(Kind kind)
{
    switch (kind) {
    case POINTS: return (int32_t)s.capacity;
    case LINES: return (int32_t)(s.capacity / 2);
    case TRIANGLES: return (int32_t)(s.capacity / 3);
    // n quads need 4n vertices and 6n - 2 indices, so the indices set the limit. Capacity 16384
    // gives 16386 / 6 = 2731 quads, which use exactly 16384 indices.
    case QUADS: return (int32_t)((s.capacity + 2) / 6);
    }
    return 0;
}

// build must fill `per` vertices for each record and should not read them back, since the buffer
// is write-only. A failed lock drops the current part and those after it, while parts already
// drawn stay.
template <class Rec, class Build> void Draw(const Batch &b, const Rec *records, int32_t count, Build build)
{
    GpuDevice *d = Dev();
    if (!s.initialised || !d || !s.vb || !records || count <= 0) return;
    if (b.kind == QUADS && !s.ib) return;
    int32_t part = PartSize(b.kind);
    if (part <= 0) return;
    Xform xf = CurrentXform();
    while (count > 0) {
        int32_t n = count < part ? count : part;
        uint32_t per = b.kind == POINTS ? 1 : b.kind == LINES ? 2 : b.kind == TRIANGLES ? 3 : 4;
        // The first quad has 4 indices and each later one 6, two of them for the join: 4 + 6(n -
        // 1) = 6n - 2.
        uint32_t V = (uint32_t)n * per, I = b.kind == QUADS ? 6u * (uint32_t)n - 2u : 0u;
        Blitter2DVertex *verts = nullptr;
        uint16_t *indices = nullptr;
        uint32_t vStart = 0, iStart = 0;
        if (!Lock(V, I, &verts, &indices, &vStart, &iStart)) return;
        for (int32_t i = 0; i < n; ++i) build(xf, records[i], verts + (size_t)i * per);
        if (I) {
            uint16_t *q = indices;
            for (int32_t i = 0; i < n; ++i) {
                // Indices count from the start of the buffer, because the draw below passes a base
                // vertex of 0. With vStart 0, two quads give 0 1 2 3, 3 4, 4 5 6 7; the repeats
                // form triangles without area that hide the join.
                uint16_t v = (uint16_t)(vStart + 4u * (uint32_t)i);
                if (i > 0) {
                    *q++ = (uint16_t)(v - 1); // the previous record's last index
                    *q++ = v;
                }
                *q++ = v;
                *q++ = (uint16_t)(v + 1);
                *q++ = (uint16_t)(v + 2);
                *q++ = (uint16_t)(v + 3);
            }
            d->UnlockIndexBuffer(s.ib);
        }
        d->UnlockVertexBuffer(s.vb);

        uint32_t zOld = RenderState_SetZEnable(1);
        uint32_t lastOld = RenderState_SetLastPixel(1);
        uint32_t cullOld = b.noCull ? RenderState_SetCullMode(GPU_CULL_NONE) : 0;
        if (!b.textured) Texture_Set(nullptr, 0);
        Shader_Select(gShaderFvfScreen, 0);
        Graphics_SetVertexStream(0, s.vb, kStride);
        if (I) Graphics_SetIndices(s.ib);
        RenderState_Flush();
        switch (b.kind) {
        case POINTS: d->DrawPrimitive(GPU_PT_POINTLIST, vStart, (uint32_t)n); break;
        case LINES: d->DrawPrimitive(GPU_PT_LINELIST, vStart, (uint32_t)n); break;
        case TRIANGLES: d->DrawPrimitive(GPU_PT_TRIANGLELIST, vStart, (uint32_t)n); break;
        // A strip has two triangles fewer than indices, hence 6n - 4. Two quads give 8, of which 4
        // are visible and 4 have no area.
        case QUADS: d->DrawIndexedPrimitive(GPU_PT_TRIANGLESTRIP, 0, vStart, V, iStart, 6u * (uint32_t)n - 4u); break;
        }
        if (b.noCull) RenderState_SetCullMode(cullOld);
        RenderState_SetLastPixel(lastOld);
        RenderState_SetZEnable(zOld);
        s.vertexPos = vStart + V;
        if (I) s.indexPos = iStart + I;
        records += n;
        count -= n;
    }
}

// Four corners in the order 2, 0, 3, 1.
void PutCorners(const Xform &xf, Blitter2DVertex *v, const float *x, const float *y, float z, const uint32_t *c,
                const float *u, const float *tv)
{
    // That is bottom-left, top-left, bottom-right, top-right, the zigzag a triangle strip needs;
    // its two triangles share the diagonal from top-left to bottom-right.
    static const int kOrder[4] = {2, 0, 3, 1};
    for (int k = 0; k < 4; ++k) {
        int i = kOrder[k];
        xf.Put(v + k, x[i], y[i], z, c[i], u ? u[i] : 0.0f, tv ? tv[i] : 0.0f);
    }
}

void PutBox(const Xform &xf, Blitter2DVertex *v, float xl, float xr, float yt, float yb, float z, const uint32_t *c,
            float ul, float ur, float vt, float vb)
{
    const float x[4] = {xl, xr, xl, xr}, y[4] = {yt, yt, yb, yb};
    const float u[4] = {ul, ur, ul, ur}, tv[4] = {vt, vt, vb, vb};
    PutCorners(xf, v, x, y, z, c, u, tv);
}

} // namespace

int32_t Blitter2D_GetDefaults(Blitter2DParams *params)
{
    int32_t tag = System_GetModuleTag("Blitter2D.cpp");
    if (params) {
        params->vertexCount = 0x4000;
        params->tag = tag;
    }
    return tag;
}

// A repeated Init releases the old buffers first, since the capacity may change. It returns 0 even
// when a buffer could not be made; draws that need it then do nothing.
int Blitter2D_Init(Blitter2DParams *params)
{
    if (s.initialised) Blitter2D_DeInit();
    if (params) s.params = *params;
    else Blitter2D_GetDefaults(&s.params);
    // The sign test must come before the cast, or -1 would turn into a huge count and end as 65536
    // instead of 0.
    uint32_t n = s.params.vertexCount < 0 ? 0u : (uint32_t)s.params.vertexCount;
    s.capacity = n >= kMaxCapacity ? kMaxCapacity : n;
    s.vertexPos = s.indexPos = 0;
    System_AddDeviceHooks(OnDeviceLost, OnDeviceReset);
    Destruct_Push(Destruct_GetMainStack(), Blitter2D_DeInit);
    s.initialised = 1;
    CreateBuffers();
    return 0;
}

void Blitter2D_DeInit()
{
    if (!s.initialised) return;
    System_RemoveDeviceHooks(OnDeviceLost, OnDeviceReset);
    ReleaseBuffers();
    s.initialised = 0;
}

int Blitter2D_IsInitialised() { return s.initialised; }

void Blitter2D_DrawPoints(const Blitter2DPoint *r, int32_t count)
{
    Draw(Batch{POINTS, 0, 0}, r, count, [](const Xform &xf, const Blitter2DPoint &p, Blitter2DVertex *v) {
        xf.Put(v, p.x, p.y, p.z, p.colour, 0, 0);
    });
}

void Blitter2D_DrawLines(const Blitter2DLine *r, int32_t count)
{
    Draw(Batch{LINES, 0, 0}, r, count, [](const Xform &xf, const Blitter2DLine &l, Blitter2DVertex *v) {
        xf.Put(v, l.x0, l.y0, l.z0, l.colour0, 0, 0);
        xf.Put(v + 1, l.x1, l.y1, l.z1, l.colour1, 0, 0);
    });
}

void Blitter2D_DrawRects(const Blitter2DRect *r, int32_t count)
{
    // Culling is off for the area shapes, so records with swapped edges or a negative scale still
    // show.
    Draw(Batch{QUADS, 0, 1}, r, count, [](const Xform &xf, const Blitter2DRect &q, Blitter2DVertex *v) {
        PutBox(xf, v, q.xLeft, q.xRight, q.yTop, q.yBottom, q.z, q.colour, 0, 0, 0, 0);
    });
}

void Blitter2D_DrawSprites(const Blitter2DSprite *r, int32_t count)
{
    Draw(Batch{QUADS, 1, 1}, r, count, [](const Xform &xf, const Blitter2DSprite &q, Blitter2DVertex *v) {
        const uint32_t c[4] = {q.colour, q.colour, q.colour, q.colour};
        PutBox(xf, v, q.xLeft, q.xRight, q.yTop, q.yBottom, q.z, c, q.uLeft, q.uRight, q.vTop, q.vBottom);
    });
}

void Blitter2D_DrawShadedSprites(const Blitter2DShadedSprite *r, int32_t count)
{
    Draw(Batch{QUADS, 1, 1}, r, count, [](const Xform &xf, const Blitter2DShadedSprite &q, Blitter2DVertex *v) {
        PutBox(xf, v, q.xLeft, q.xRight, q.yTop, q.yBottom, q.z, q.colour, q.uLeft, q.uRight, q.vTop, q.vBottom);
    });
}

void Blitter2D_DrawPlainQuads(const Blitter2DPlainQuad *r, int32_t count)
{
    Draw(Batch{QUADS, 0, 1}, r, count, [](const Xform &xf, const Blitter2DPlainQuad &q, Blitter2DVertex *v) {
        PutCorners(xf, v, q.x, q.y, q.z, q.colour, nullptr, nullptr);
    });
}

void Blitter2D_DrawQuads(const Blitter2DQuad *r, int32_t count)
{
    Draw(Batch{QUADS, 1, 1}, r, count, [](const Xform &xf, const Blitter2DQuad &q, Blitter2DVertex *v) {
        PutCorners(xf, v, q.x, q.y, q.z, q.colour, q.u, q.v);
    });
}

void Blitter2D_DrawTriangles(const Blitter2DTriangle *r, int32_t count)
{
    Draw(Batch{TRIANGLES, 0, 1}, r, count, [](const Xform &xf, const Blitter2DTriangle &t, Blitter2DVertex *v) {
        for (int i = 0; i < 3; ++i) xf.Put(v + i, t.x[i], t.y[i], t.z, t.colour[i], 0, 0);
    });
}

void Blitter2D_DrawTexturedTriangles(const Blitter2DTexturedTriangle *r, int32_t count)
{
    Draw(Batch{TRIANGLES, 1, 1}, r, count,
         [](const Xform &xf, const Blitter2DTexturedTriangle &t, Blitter2DVertex *v) {
             for (int i = 0; i < 3; ++i) xf.Put(v + i, t.x[i], t.y[i], t.z, t.colour[i], t.u[i], t.v[i]);
         });
}

void Blitter2D_SetScale(float xScale, float yScale)
{
    s.scaleX = xScale;
    s.scaleY = yScale;
}

void Blitter2D_GetScale(float *xScale, float *yScale)
{
    Xform xf = CurrentXform();
    if (xScale) *xScale = xf.sx;
    if (yScale) *yScale = xf.sy;
}

float Blitter2D_GetXScale() { return CurrentXform().sx; }
float Blitter2D_GetYScale() { return CurrentXform().sy; }

void Blitter2D_SetPixelOffset(float dx, float dy)
{
    s.offsetX = dx;
    s.offsetY = dy;
}

void Blitter2D_GetPixelOffset(float *dx, float *dy)
{
    if (dx) *dx = s.offsetX;
    if (dy) *dy = s.offsetY;
}

void Blitter2D_UseShader(ShaderRecord *shader) { Shader_Select(shader, 0); }

int Blitter2D_LockVertexBuffer(GpuVertexBuffer *buffer, uint32_t offset, uint32_t size, void **out, uint32_t flags)
{
    GpuDevice *d = Dev();
    return d ? d->LockVertexBuffer(buffer, offset, size, out, flags) : GPU_ERR_INVALID_CALL;
}

// Adds the viewport origin only, without scale or pixel offset; a null viewport leaves the
// coordinate unchanged.
float Blitter2D_ToViewportX(const ViewportRecord *viewport, float x) { return viewport ? (float)viewport->x + x : x; }
float Blitter2D_ToViewportY(const ViewportRecord *viewport, float y) { return viewport ? (float)viewport->y + y : y; }

/*
 * Turns triangle-strip mesh records, or meshes saved in a blob, into GPU vertex and index buffers
 * and draws them with their materials. A build checks the record, merges equal materials into
 * parts, renumbers the vertices for 16-bit indices, and continues on the `next` chain when a mesh
 * is full. Mesh records come from a fixed pool, while arrays and buffers sit in counted holders so
 * copies can share them. Work tables, the open mesh, the locked mesh and the active batch live in
 * one module state, so TSshape_Init must succeed first, and texture names must be loaded before a
 * build that refers to them.
 */
#include "Core/scene/TSshape.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Material.h"
#include "Core/scene/PreProc.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// A built mesh has at most one vertex per index, so this cap on its indices also keeps its vertex
// numbers within uint16_t.
const uint32_t kMaxIndices = 65535;

// `texture` is null when the lookup by name found nothing; the slot still counts, so the texture
// indices in records keep their positions.
struct TextureSlot {
    TextureRecord *texture;
    char name[TSSHAPE_NAME_LENGTH + 1];
};

// One distinct material of the record being built. The table holds its own reference for the
// length of the build, while the two counts are cleared and recounted by BuildOne for each mesh of
// the chain.
struct BuildSlot {
    MaterialRecord *material;
    uint32_t strips;
    uint32_t indices;
};

// One blob's meshes in one vertex buffer: each mesh's byte offset and size,
// in restore order; the buffer is made when the first mesh takes its slot.
struct Batch {
    int used;
    uint32_t *offsets;
    uint32_t *sizes;
    uint32_t slots;
    // The slot offered to the next restored mesh. It moves on only when a mesh takes the slot.
    uint32_t next;
    GpuVertexBuffer *buffer;
    uint32_t size;
    uint32_t users; // meshes holding the shared buffer
};

struct TSshapeState {
    TSshapeParams params;
    NodePool pool;
    void *memory;
    TSshapePoolStats stats;
    TextureSlot *textures;
    uint32_t textureCount;
    BuildSlot *build;
    GpuVertexDecl *declarations[3];
    TSshape *open;
    MaterialRecord *overrideMaterial;
    int layerKinds[12];
    TSshapeMaterialBuilder builder;
    Batch *batches;
    // -1 when no batch is open. Zero is a real index, so this has to be set by hand after each
    // memset of the state.
    int activeBatch;
    TSshape *locked;
    uint8_t *lockedVertices;
    int initialised;
};

TSshapeState s;

// 24 bytes are position 12, colour 4 and u, v 8; a normal adds 12 for 36; binormal, tangent and
// normal add 36 for 60. Fill, TSshape_GetVertex, TSshape_SetVertex and the declarations in
// TSshape_Init use offsets that follow from these sizes, so change them together. The tangent
// frame wins when both flags are set.
uint32_t VertexSize(uint32_t flags)
{
    if (flags & TSSHAPE_TANGENT_FRAME) return 60;
    if (flags & TSSHAPE_LIT) return 36;
    return 24;
}

// The tangent frame layout gets no format code; it is described by a vertex declaration instead.
uint32_t VertexFormat(uint32_t flags)
{
    if (flags & TSSHAPE_TANGENT_FRAME) return 0;
    if (flags & TSSHAPE_LIT) return GPU_FVF_XYZ | GPU_FVF_NORMAL | GPU_FVF_DIFFUSE | GPU_FVF_TEX1;
    return GPU_FVF_XYZ | GPU_FVF_DIFFUSE | GPU_FVF_TEX1;
}

// Index into s.declarations, which TSshape_Init fills in this order: plain, lit, tangent frame.
int Layout(uint32_t flags) { return flags & TSSHAPE_TANGENT_FRAME ? 2 : flags & TSSHAPE_LIT ? 1 : 0; }

void FreeBatch(Batch *b)
{
    Heap_FreeIfNotNull(b->offsets);
    Heap_FreeIfNotNull(b->sizes);
    memset(b, 0, sizeof *b);
}

// A mesh gave up its hold on a batch's shared buffer.
void ReleaseBatchBuffer(GpuVertexBuffer *buffer)
{
    GpuDevice *d = Graphics_GetDevice();
    for (int i = 0; s.batches && i < s.params.batchRecords; ++i) {
        Batch &b = s.batches[i];
        if (!b.used || b.buffer != buffer) continue;
        // `users` counts holders, and copies that share a holder count once. With three users the
        // first two releases just count down, and the third goes on to free the buffer.
        if (b.users && --b.users) return;
        if (d) d->Release(b.buffer);
        if (i == s.activeBatch) {
            // Still restoring: later meshes make a new buffer.
            b.buffer = nullptr;
        } else {
            FreeBatch(&b);
        }
        return;
    }
    // No batch record knows this buffer, so there is no count to keep and it is released outright.
    if (d && buffer) d->Release(buffer);
}

// Null in gives null out, so a caller can allocate an object, wrap it and test just the holder.
// When the holder itself cannot be allocated the object still belongs to the caller, who has to
// free it.
TSshapeHolder *NewHolder(void *object)
{
    if (!object) return nullptr;
    TSshapeHolder *h = (TSshapeHolder *)Heap_Alloc(sizeof(TSshapeHolder));
    if (!h) return nullptr;
    h->object = object;
    h->references = 1;
    h->owned = 1;
    return h;
}

// Drops one reference: the object when it reached 0 (the caller releases it).
void *ReleaseHolder(TSshapeHolder *h)
{
    if (!h || h->references == 0) return nullptr;
    if (--h->references) return nullptr;
    // The pointer is read before the holder is freed. What it points at may be a heap array or a
    // GPU buffer, so the caller picks the way to release it.
    void *object = h->object;
    if (h->owned) Heap_Free(h);
    return object;
}

// The vertex and index arrays go when their last holder lets go. The three frame arrays are not
// counted: they belong to this mesh alone and are freed directly.
void FreeArrays(TSshape *m)
{
    if (void *v = ReleaseHolder(m->vertexData)) Heap_Free(v);
    if (void *i = ReleaseHolder(m->indexData)) Heap_Free(i);
    m->vertexData = m->indexData = nullptr;
    Heap_FreeIfNotNull(m->binormals);
    Heap_FreeIfNotNull(m->tangents);
    Heap_FreeIfNotNull(m->frameNormals);
    m->binormals = m->tangents = m->frameNormals = nullptr;
}

void ReleaseBuffers(TSshape *m)
{
    GpuDevice *d = Graphics_GetDevice();
    // Without buffers the contents count as stale, so that new ones get filled.
    m->flags |= TSSHAPE_DIRTY;
    if (void *vb = ReleaseHolder(m->vertexBuffer)) {
        // The flag picks the counted release of a batch over a direct one, so it must still be set
        // here and is cleared afterwards. Releasing a shared buffer directly would take it from
        // the other meshes in the batch.
        if (m->flags & TSSHAPE_BATCHED) ReleaseBatchBuffer((GpuVertexBuffer *)vb);
        else if (d) d->Release((GpuVertexBuffer *)vb);
    }
    m->flags &= ~(uint32_t)TSSHAPE_BATCHED;
    m->baseVertex = 0;
    if (void *ib = ReleaseHolder(m->indexBuffer))
        if (d) d->Release((GpuIndexBuffer *)ib);
    m->vertexBuffer = m->indexBuffer = nullptr;
}

// Frees everything a mesh holds, keeping the record itself.
void Empty(TSshape *m)
{
    for (uint32_t p = 0; m->parts && p < m->partCount; ++p) {
        // With ownsMemory at 0 the part and strip arrays are left alone, but the material
        // reference is dropped either way.
        if (m->ownsMemory) Heap_FreeIfNotNull(m->parts[p].strips);
        Material_Release(m->parts[p].material);
    }
    if (m->ownsMemory) Heap_FreeIfNotNull(m->parts);
    m->parts = nullptr;
    m->partCount = 0;
    ReleaseBuffers(m);
    FreeArrays(m);
    m->indexCount = m->stripCount = m->vertexCount = 0;
}

// Per-vertex binormal, tangent and frame normal from the strips' triangles.
int ComputeFrame(TSshape *m, const TSshapeSourceVertex *src, const uint16_t *idx)
{
    // Three floats per vertex. Existing arrays are reused and zeroed, since the loops below add up
    // the contributions of each triangle a vertex belongs to. On a failed allocation the arrays
    // that were obtained stay with the mesh for FreeArrays.
    uint32_t bytes = m->vertexCount * 12;
    if (!m->binormals) m->binormals = (float *)Heap_Alloc(bytes);
    if (!m->tangents) m->tangents = (float *)Heap_Alloc(bytes);
    if (!m->frameNormals) m->frameNormals = (float *)Heap_Alloc(bytes);
    if (!m->binormals || !m->tangents || !m->frameNormals) return 0;
    memset(m->binormals, 0, bytes);
    memset(m->tangents, 0, bytes);
    memset(m->frameNormals, 0, bytes);
    for (uint32_t p = 0; p < m->partCount; ++p)
        for (uint32_t k = 0; k < m->parts[p].stripCount; ++k) {
            const TSshapeStrip &st = m->parts[p].strips[k];
            // A strip of n indices gives n - 2 triangles, each starting one index after the last.
            // The alternating winding needs no care: swapping two corners flips the sign of nx, ny
            // and nz together, and only their ratios are used.
            for (uint32_t t = 0; st.indexCount > 2 && t + 2 < st.indexCount; ++t) {
                uint32_t v[3] = {idx[st.firstIndex + t], idx[st.firstIndex + t + 1], idx[st.firstIndex + t + 2]};
                const TSshapeSourceVertex &a = src[v[0]], &b = src[v[1]], &c = src[v[2]];
                const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, pc[3] = {c.x, c.y, c.z};
                // Each axis is solved as a plane over (axis, u, v): the cross product of two edges
                // gives its normal, and -ny/nx and -nz/nx are the change of that axis per u and
                // per v. With corners (0,0,0), (2,0,0), (0,2,0) and u, v of (0,0), (1,0), (0,1),
                // the x axis gives nx = 1 and ny = -2, so 2 is added to the binormal's x.
                for (int axis = 0; axis < 3; ++axis) {
                    float e1[3] = {pb[axis] - pa[axis], b.u - a.u, b.v - a.v};
                    float e2[3] = {pc[axis] - pa[axis], c.u - a.u, c.v - a.v};
                    float nx = e1[1] * e2[2] - e1[2] * e2[1];
                    float ny = e1[2] * e2[0] - e1[0] * e2[2];
                    float nz = e1[0] * e2[1] - e1[1] * e2[0];
                    // nx is the triangle's area in texture space. It is zero for the degenerate
                    // triangles that join strips and for triangles with no texture extent, which
                    // give no direction and would divide by zero.
                    if (fabsf(nx) <= 1e-12f) continue;
                    for (uint32_t i : v) {
                        m->binormals[3 * i + axis] -= ny / nx;
                        m->tangents[3 * i + axis] -= nz / nx;
                    }
                }
            }
        }
    for (uint32_t i = 0; i < m->vertexCount; ++i) {
        float *bn = &m->binormals[3 * i], *tn = &m->tangents[3 * i], *fn = &m->frameNormals[3 * i];
        for (float *vec : {bn, tn}) {
            float len = sqrtf(vec[0] * vec[0] + vec[1] * vec[1] + vec[2] * vec[2]);
            // A vertex that got no contribution keeps a zero vector instead of becoming NaN.
            if (len > 0.0f) vec[0] /= len, vec[1] /= len, vec[2] /= len;
        }
        fn[0] = bn[1] * tn[2] - bn[2] * tn[1];
        fn[1] = bn[2] * tn[0] - bn[0] * tn[2];
        fn[2] = bn[0] * tn[1] - bn[1] * tn[0];
        // The cross product points either way depending on how the texture is mirrored, so it is
        // turned to the side of the source normal.
        if (fn[0] * src[i].nx + fn[1] * src[i].ny + fn[2] * src[i].nz < 0.0f) fn[0] = -fn[0], fn[1] = -fn[1], fn[2] = -fn[2];
    }
    return 1;
}

// Writes the CPU arrays into the GPU buffers in the mesh's layout and clears the dirty flag. It is
// the one place that does so, reached from CreateBuffers, TSshape_Bind, TSshape_Restore,
// TSshape_LockVertices and the copy code.
void Fill(TSshape *m)
{
    GpuDevice *d = Graphics_GetDevice();
    const TSshapeSourceVertex *src = m->vertexData ? (const TSshapeSourceVertex *)m->vertexData->object : nullptr;
    const uint16_t *idx = m->indexData ? (const uint16_t *)m->indexData->object : nullptr;
    // Without a device or without both arrays nothing changes and the mesh stays dirty. That is
    // the case for a mesh marked dirty after its arrays were dropped: its buffers keep their old
    // contents.
    if (!d || !src || !idx) return;
    uint32_t size = VertexSize(m->flags);
    int frame = size == 60 && ComputeFrame(m, src, idx);
    if (m->vertexBuffer) {
        void *p = nullptr;
        // In a batch the buffer holds other meshes too, so just this mesh's range is locked. A
        // mesh with its own buffer has baseVertex 0 and locks from the start.
        uint32_t offset = m->baseVertex * size;
        if (d->LockVertexBuffer((GpuVertexBuffer *)m->vertexBuffer->object, offset, size * m->vertexCount, &p, 0) ==
                GPU_OK && p) {
            uint8_t *out = (uint8_t *)p;
            for (uint32_t i = 0; i < m->vertexCount; ++i, out += size) {
                const TSshapeSourceVertex &v = src[i];
                float pos[3] = {v.x, v.y, v.z}, n[3] = {v.nx, v.ny, v.nz}, uv[2] = {v.u, v.v};
                memcpy(out, pos, 12);
                if (size == 24) {
                    memcpy(out + 12, &v.colour, 4);
                    memcpy(out + 16, uv, 8);
                } else if (size == 36) {
                    memcpy(out + 12, n, 12);
                    memcpy(out + 24, &v.colour, 4);
                    memcpy(out + 28, uv, 8);
                } else {
                    if (frame) {
                        memcpy(out + 12, &m->binormals[3 * i], 12);
                        memcpy(out + 24, &m->tangents[3 * i], 12);
                        memcpy(out + 36, &m->frameNormals[3 * i], 12);
                    } else {
                        // If the frame arrays could not be allocated the 36 bytes are zeroed, so
                        // the buffer holds no stray data and the positions, colours and u, v are
                        // still usable.
                        memset(out + 12, 0, 36);
                    }
                    memcpy(out + 48, &v.colour, 4);
                    memcpy(out + 52, uv, 8);
                }
            }
            d->UnlockVertexBuffer((GpuVertexBuffer *)m->vertexBuffer->object);
        }
    }
    if (m->indexBuffer) {
        void *p = nullptr;
        if (d->LockIndexBuffer((GpuIndexBuffer *)m->indexBuffer->object, 0, m->indexCount * 2, &p, 0) == GPU_OK && p) {
            memcpy(p, idx, m->indexCount * 2);
            d->UnlockIndexBuffer((GpuIndexBuffer *)m->indexBuffer->object);
        }
    }
    // From here on a mesh without KEEP_ARRAYS lives in its GPU buffers alone: it cannot be
    // refilled, adds nothing to TSshape_GetBounds, and is copied by sharing its buffers.
    if (!(m->flags & TSSHAPE_KEEP_ARRAYS)) FreeArrays(m);
    m->flags &= ~(uint32_t)TSSHAPE_DIRTY;
}

// The active batch's next slot when it was laid out for a mesh of this
// size: the shared buffer (made on first use) and the slot's byte offset.
GpuVertexBuffer *TakeBatchSlot(uint32_t bytes, uint32_t *offset)
{
    if (s.activeBatch < 0) return nullptr;
    Batch &b = s.batches[s.activeBatch];
    // Meshes must arrive in the order TSshape_BatchBegin listed them, and the byte size is the
    // check for that. On a mismatch the slot is not used up, and the caller makes a buffer of its
    // own.
    if (b.next >= b.slots || b.sizes[b.next] != bytes) return nullptr;
    GpuDevice *d = Graphics_GetDevice();
    if (!b.buffer && (!d || d->CreateVertexBuffer(b.size, GPU_USAGE_WRITEONLY, 0, GPU_POOL_MANAGED, &b.buffer) != GPU_OK))
        return b.buffer = nullptr, nullptr;
    *offset = b.offsets[b.next++];
    // Counted for the holder that CreateBuffers is about to make; ReleaseBatchBuffer takes it
    // back, also when that holder fails.
    b.users++;
    return b.buffer;
}

// Expects a mesh with no buffers, since the two holder fields are overwritten without a release.
// Layout flags and both counts must be set beforehand, because they decide the sizes. On success
// the buffers are already filled when the arrays are present.
int CreateBuffers(TSshape *m)
{
    GpuDevice *d = Graphics_GetDevice();
    if (!d) return TSSHAPE_NO_DEVICE;
    const uint32_t size = VertexSize(m->flags);
    uint32_t offset = 0;
    GpuVertexBuffer *vb = TakeBatchSlot(size * m->vertexCount, &offset);
    const bool batched = vb != nullptr;
    GpuIndexBuffer *ib = nullptr;
    if (!batched && d->CreateVertexBuffer(size * m->vertexCount, GPU_USAGE_WRITEONLY, VertexFormat(m->flags),
                                          GPU_POOL_MANAGED, &vb) != GPU_OK)
        return TSSHAPE_OUT_OF_MEMORY;
    if (batched) {
        m->flags |= TSSHAPE_BATCHED;
        // The slot is expressed in whole vertices, because drawing adds a base vertex to each
        // index. A lit mesh at byte 7200 starts at vertex 7200 / 36 = 200, and its indices can
        // still count from 0.
        m->baseVertex = offset / size;
    }
    if (d->CreateIndexBuffer(m->indexCount * 2, GPU_USAGE_WRITEONLY, GPU_FMT_INDEX16, GPU_POOL_MANAGED, &ib) != GPU_OK)
        ib = nullptr;
    m->vertexBuffer = NewHolder(vb);
    m->indexBuffer = NewHolder(ib);
    // A failed index buffer ends up here too, since NewHolder returns null for it. Holders are
    // freed by themselves and the GPU objects separately, as each object may or may not have got a
    // holder. Clearing the flag and baseVertex leaves the mesh as it was before the call.
    if (!m->vertexBuffer || !m->indexBuffer) {
        if (m->vertexBuffer) Heap_Free(m->vertexBuffer);
        if (m->indexBuffer) Heap_Free(m->indexBuffer);
        if (batched) ReleaseBatchBuffer(vb);
        else d->Release(vb);
        if (ib) d->Release(ib);
        m->vertexBuffer = m->indexBuffer = nullptr;
        m->flags &= ~(uint32_t)TSSHAPE_BATCHED;
        m->baseVertex = 0;
        return TSSHAPE_OUT_OF_MEMORY;
    }
    m->flags |= TSSHAPE_DIRTY;
    Fill(m);
    return TSSHAPE_OK;
}

// ---------------------------------------------------------------- mesh records

struct StripView {
    uint32_t offset; // of the first index word in the record
    uint32_t count;
};

// The header fields of one record, copied out after ReadRecord has checked them, together with the
// raw bytes that the strip and vertex readers index into.
struct RecordView {
    int32_t textureIndex;
    uint32_t vertexCount;
    uint32_t stripCount;
    uint32_t vertexOffset;
    const uint8_t *bytes;
    uint32_t size;
};

// Fields are little-endian words: texture index at 4, vertex count at 8, strip count at 12, vertex
// offset at 20. The texture index is checked against the table loaded at this moment, so
// TSshape_LoadTextureNames has to run before. -1 stands for no texture.
int ReadRecord(const uint8_t *record, uint32_t size, RecordView *out)
{
    if (!record || size < TSSHAPE_RECORD_HEADER) return TSSHAPE_BAD_RECORD;
    out->textureIndex = (int32_t)LittleEndian_U32(record + 4);
    out->vertexCount = LittleEndian_U32(record + 8);
    out->stripCount = LittleEndian_U32(record + 12);
    out->vertexOffset = LittleEndian_U32(record + 20);
    out->bytes = record;
    out->size = size;
    if (out->textureIndex < -1 || (out->textureIndex >= 0 && (uint32_t)out->textureIndex >= s.textureCount))
        return TSSHAPE_BAD_RECORD;
    // Computed in 64 bits, since a large vertex count times the vertex size would wrap in 32 bits
    // and pass the test.
    if ((uint64_t)out->vertexOffset + (uint64_t)out->vertexCount * TSSHAPE_SOURCE_VERTEX_SIZE > size)
        return TSSHAPE_BAD_RECORD;
    return TSSHAPE_OK;
}

// Walks the strips, checking each lies in the record and names only vertices
// the record holds.
int ReadStrips(const RecordView &r, StripView *strips)
{
    // A strip is two header words, the first being its index count, followed by that many 32-bit
    // indices. The strips follow each other directly after the record header, so one wrong count
    // would misplace those after it; hence the check of each before moving on.
    uint64_t at = TSSHAPE_RECORD_HEADER;
    for (uint32_t i = 0; i < r.stripCount; ++i) {
        if (at + 8 > r.size) return TSSHAPE_BAD_RECORD;
        uint32_t n = LittleEndian_U32(r.bytes + at);
        // Fewer than three indices make no triangle and no valid draw.
        if (n < 3 || n > kMaxIndices || at + 8 + 4ull * n > r.size) return TSSHAPE_BAD_RECORD;
        strips[i].offset = (uint32_t)(at + 8);
        strips[i].count = n;
        for (uint32_t k = 0; k < n; ++k)
            if (LittleEndian_U32(r.bytes + at + 8 + 4 * k) >= r.vertexCount) return TSSHAPE_BAD_RECORD;
        at += 8 + 4ull * n;
    }
    return TSSHAPE_OK;
}

TSshapeSourceVertex SourceVertex(const RecordView &r, uint32_t i, const Matrix *matrix)
{
    const uint8_t *p = r.bytes + r.vertexOffset + TSSHAPE_SOURCE_VERTEX_SIZE * i;
    TSshapeSourceVertex v;
    v.x = LittleEndian_F32(p), v.y = LittleEndian_F32(p + 4), v.z = LittleEndian_F32(p + 8);
    v.nx = LittleEndian_F32(p + 12), v.ny = LittleEndian_F32(p + 16), v.nz = LittleEndian_F32(p + 20);
    v.u = LittleEndian_F32(p + 24), v.v = LittleEndian_F32(p + 28);
    // The file stores red, green, blue, alpha as bytes; the GPU colour wants alpha on top. Bytes
    // 10 20 30 FF (hex) become 0xFF102030.
    v.colour = (uint32_t)p[35] << 24 | (uint32_t)p[32] << 16 | (uint32_t)p[33] << 8 | p[34];
    if (matrix) {
        // w is 1 for the position, so the matrix's translation applies, and 0 for the normal, so
        // it does not. The normal is then rescaled to length 1 because the matrix may scale; a
        // zero normal stays zero.
        Vector4 pos{v.x, v.y, v.z, 1.0f}, n{v.nx, v.ny, v.nz, 0.0f}, o;
        Camera_TransformPoint(&o, &pos, matrix);
        v.x = o.x, v.y = o.y, v.z = o.z;
        Camera_TransformPoint(&o, &n, matrix);
        float len = sqrtf(o.x * o.x + o.y * o.y + o.z * o.z);
        if (len > 0.0f) o.x /= len, o.y /= len, o.z /= len;
        v.nx = o.x, v.ny = o.y, v.nz = o.z;
    }
    return v;
}

void SetTextureLayer(MaterialLayer *layer, int32_t index)
{
    // An index of -1 leaves the layer as Material_Create made it.
    if (index < 0 || (uint32_t)index >= s.textureCount) return;
    layer->texture = s.textures[index].texture;
    layer->textureName = s.textures[index].name;
}

// Makes the material of one strip, with a reference the caller owns. Null means two things: with
// *bad set the data is inconsistent and the build ends in TSSHAPE_BAD_MATERIAL, without it memory
// ran out. A replacement set by TSshape_SetMaterialCallback has to keep to this.
MaterialRecord *DefaultBuilder(const TSshapeMaterialSource *src, uint32_t strip, int *bad)
{
    int32_t id = -1;
    const uint8_t *def = nullptr;
    uint32_t defSize = 0;
    if (src->definitions && src->ids) {
        // Each strip has one word in the id chunk after 12 bytes of header. Strip 2 reads bytes 20
        // to 23, so the chunk must be at least 24 bytes long.
        if (12 + 4ull * strip + 4 > src->idsSize) return *bad = 1, nullptr;
        id = (int32_t)LittleEndian_U32(src->ids + 12 + 4 * strip);
        if (id < -1) return *bad = 1, nullptr;
        if (id >= 0) {
            def = Material_FindDefinition(src->definitions, src->definitionsSize, (uint32_t)id, &defSize);
            if (!def) return *bad = 1, nullptr;
        }
    }
    // With no definition, or an id of -1, the strip gets a single layer with the record's own
    // texture.
    if (!def) {
        MaterialRecord *m = Material_Create(1);
        if (m) SetTextureLayer(Material_GetLayer(m, 0), src->textureIndex);
        return m;
    }
    // A definition is a count, a second word, then entries of 16 bytes from byte 8: kind at 0, a
    // switch at 4, texture index at 12. This first pass checks the indices before anything is
    // allocated, so the passes below can index s.textures directly.
    uint32_t count = LittleEndian_U32(def);
    for (uint32_t e = 0; e < count; ++e) {
        int32_t t = (int32_t)LittleEndian_U32(def + 8 + 16 * e + 12);
        if (t < -1 || (t >= 0 && (uint32_t)t >= s.textureCount)) return *bad = 1, nullptr;
    }
    // Layer 0 is the record's texture. The layers are counted first because Material_Create needs
    // the number up front. The condition here must match the one in the filling loop, or that loop
    // would leave layers unset or skip entries.
    uint32_t layers = 1;
    for (uint32_t e = 0; e < count; ++e) {
        const uint8_t *en = def + 8 + 16 * e;
        int32_t t = (int32_t)LittleEndian_U32(en + 12);
        if (LittleEndian_U32(en) == 3 && LittleEndian_U32(en + 4) && t >= 0 && s.textures[t].texture &&
            layers < MATERIAL_MAX_LAYERS)
            ++layers;
    }
    MaterialRecord *m = Material_Create(layers);
    if (!m) return nullptr;
    SetTextureLayer(Material_GetLayer(m, 0), src->textureIndex);
    uint32_t next = 1;
    for (uint32_t e = 0; e < count; ++e) {
        const uint8_t *en = def + 8 + 16 * e;
        uint32_t kind = LittleEndian_U32(en);
        int32_t t = (int32_t)LittleEndian_U32(en + 12);
        if (t < 0 || !s.textures[t].texture) continue;
        if (kind == 3 && LittleEndian_U32(en + 4) && next < layers) {
            MaterialLayer *layer = Material_GetLayer(m, (int)next++);
            layer->coordinates = MATERIAL_COORDS_REFLECTION;
            SetTextureLayer(layer, t);
            // Maps a reflection component from -1..1 to texture range 0..1, with v turned over: x
            // of -1 and 1 give u of 0 and 1, y of 1 gives v of 0 and y of -1 gives v of 1.
            layer->transform.m[0] = 0.5f;
            layer->transform.m[5] = -0.5f;
            layer->transform.m[12] = 0.5f;
            layer->transform.m[13] = 0.5f;
            // The reflection is added on top of the result of the layers before it.
            Texture_SetColourOp(layer->texture, GPU_TA_CURRENT, GPU_TA_TEXTURE, GPU_TOP_ADD, GPU_TA_CURRENT);
            Texture_SetAlphaOp(layer->texture, GPU_TA_CURRENT, GPU_TA_TEXTURE, GPU_TOP_ADD);
        } else if (kind >= 5 && kind <= 16 && s.layerKinds[kind - 5]) {
            m->extraTextures[kind - 5] = s.textures[t].texture;
            m->extraTextureNames[kind - 5] = s.textures[t].name;
        }
    }
    return m;
}

// The build table's slot of an equal material (taking over the reference),
// or a new slot; -1 when the table is full.
int BuildSlotOf(MaterialRecord *material, uint32_t *used)
{
    for (uint32_t i = 0; i < *used; ++i) {
        if (Material_Equal(s.build[i].material, material)) {
            Material_Release(material);
            return (int)i;
        }
    }
    // When the table is full the material is not taken over, so the caller still owns the
    // reference and has to release it.
    if (*used >= (uint32_t)s.params.materialSlots) return -1;
    // Looks past this build for an equal material that already exists, so that meshes built at
    // different times share one record. The reference on it is taken before the new one is
    // dropped, and the slot ends up with exactly one.
    if (MaterialRecord *same = Material_FindDuplicate(material)) {
        Material_AddRef(same);
        Material_Release(material);
        material = same;
    }
    s.build[*used] = BuildSlot{material, 0, 0};
    return (int)(*used)++;
}

// Parts took references of their own in BuildOne, so this leaves materials in use alive. After a
// failed build it drops the references the table still held.
void ReleaseBuildTable(uint32_t used)
{
    for (uint32_t i = 0; i < used; ++i) Material_Release(s.build[i].material);
}

// Builds one mesh from strips [first, first + count).
int BuildOne(TSshape *m, const RecordView &r, const StripView *strips, const int *slotOfStrip, uint32_t first,
             uint32_t count, uint32_t slotsUsed, const Matrix *matrix, Vector4 *min, Vector4 *max, uint32_t meshFlags,
             uint32_t *vertexMap)
{
    m->flags = meshFlags;
    // Parts: one per material used by these strips, in order of first use.
    int partOfSlot[256];
    uint32_t parts = 0;
    for (uint32_t i = 0; i < slotsUsed && i < 256; ++i) partOfSlot[i] = -1, s.build[i].strips = s.build[i].indices = 0;
    uint32_t indexTotal = 0;
    for (uint32_t i = first; i < first + count; ++i) {
        int slot = slotOfStrip[i];
        if (partOfSlot[slot] < 0) partOfSlot[slot] = (int)parts++;
        s.build[slot].strips++;
        s.build[slot].indices += strips[i].count;
        // The 3 covers the worst join in front of a strip: the last index twice and the next
        // strip's first once more. The vertex array uses the same total, since each index makes at
        // most one new vertex.
        indexTotal += strips[i].count + 3;
    }
    m->parts = (TSshapePart *)Heap_Alloc(parts * (uint32_t)sizeof(TSshapePart));
    uint16_t *indices = (uint16_t *)Heap_Alloc(indexTotal * 2);
    TSshapeSourceVertex *vertices = (TSshapeSourceVertex *)Heap_Alloc(indexTotal * (uint32_t)sizeof(TSshapeSourceVertex));
    if (!m->parts || !indices || !vertices) {
        Heap_FreeIfNotNull(indices);
        Heap_FreeIfNotNull(vertices);
        return TSSHAPE_OUT_OF_MEMORY;
    }
    memset(m->parts, 0, parts * sizeof(TSshapePart));
    // Set after the parts are zeroed and before they are filled, so that after a failure further
    // down Empty can walk them and finds null strip pointers where nothing was allocated.
    m->partCount = parts;
    m->vertexData = NewHolder(vertices);
    m->indexData = NewHolder(indices);
    if (!m->vertexData || !m->indexData) {
        // An array without a holder would be lost, as Empty reaches arrays through their holders.
        // One that did get its holder is left for Empty.
        if (!m->vertexData) Heap_Free(vertices);
        if (!m->indexData) Heap_Free(indices);
        return TSSHAPE_OUT_OF_MEMORY;
    }
    for (uint32_t slot = 0; slot < slotsUsed; ++slot) {
        if (partOfSlot[slot] < 0) continue;
        TSshapePart &p = m->parts[partOfSlot[slot]];
        p.material = s.build[slot].material;
        Material_AddRef(p.material);
        // With joining on, the strips of a part become one strip and one draw call; otherwise each
        // source strip keeps an entry.
        uint32_t stripEntries = s.params.joinStrips ? 1 : s.build[slot].strips;
        p.strips = (TSshapeStrip *)Heap_Alloc(stripEntries * (uint32_t)sizeof(TSshapeStrip));
        if (!p.strips) return TSSHAPE_OUT_OF_MEMORY;
    }
    // Maps a vertex number in the record to its number in this mesh. It starts afresh for each
    // mesh of the chain, because each has its own vertex buffer and must hold its own copy of the
    // vertices it uses.
    for (uint32_t i = 0; i < r.vertexCount; ++i) vertexMap[i] = 0xFFFFFFFFu;
    uint32_t vertexCount = 0, at = 0;
    // Works part by part, so the indices of one material lie together in the index buffer even
    // when its strips were scattered through the record.
    for (uint32_t part = 0; part < parts; ++part) {
        TSshapePart &p = m->parts[part];
        uint32_t joinedStart = at, joinedMin = 0xFFFFFFFFu, joinedMax = 0;
        for (uint32_t i = first; i < first + count; ++i) {
            if (partOfSlot[slotOfStrip[i]] != (int)part) continue;
            // A part's first strip has nothing before it to join to.
            int join = s.params.joinStrips && at > joinedStart;
            if (join) {
                // Degenerate joins: repeat the last index (twice after an odd
                // length, to keep the winding), then the next strip's first.
                uint32_t length = at - joinedStart;
                uint16_t last = indices[at - 1];
                indices[at++] = last;
                if (length % 2) indices[at++] = last;
            }
            uint32_t start = at, lo = 0xFFFFFFFFu, hi = 0;
            for (uint32_t k = 0; k < strips[i].count; ++k) {
                uint32_t src = LittleEndian_U32(r.bytes + strips[i].offset + 4 * k);
                // NO_SHARING makes a new vertex for each index. Otherwise a vertex used by several
                // strips or parts is stored once and found again through the map.
                uint32_t v = (meshFlags & TSSHAPE_NO_SHARING) ? 0xFFFFFFFFu : vertexMap[src];
                if (v == 0xFFFFFFFFu) {
                    v = vertexCount++;
                    vertices[v] = SourceVertex(r, src, matrix);
                    vertexMap[src] = v;
                    Vector4 &a = *min, &b = *max;
                    const TSshapeSourceVertex &sv = vertices[v];
                    a.x = fminf(a.x, sv.x), a.y = fminf(a.y, sv.y), a.z = fminf(a.z, sv.z);
                    b.x = fmaxf(b.x, sv.x), b.y = fmaxf(b.y, sv.y), b.z = fmaxf(b.z, sv.z);
                }
                // Doubles the first index of a joined strip. Strips a b c d and e f g become a b c
                // d d e e f g: the second strip starts at position 6, which is even, so its
                // winding is kept. After a b c the last index is added twice, a b c c c e e f g,
                // and e again starts at position 6.
                if (k == 0 && join) indices[at++] = (uint16_t)v;
                indices[at++] = (uint16_t)v;
                lo = v < lo ? v : lo;
                hi = v > hi ? v : hi;
            }
            if (s.params.joinStrips) {
                joinedMin = lo < joinedMin ? lo : joinedMin;
                joinedMax = hi > joinedMax ? hi : joinedMax;
            } else {
                p.strips[p.stripCount++] = TSshapeStrip{start, at - start, lo, hi};
            }
        }
        // The joined strip gets the vertex range of its source strips together. The repeated
        // indices name vertices already in that range.
        if (s.params.joinStrips) p.strips[p.stripCount++] = TSshapeStrip{joinedStart, at - joinedStart, joinedMin, joinedMax};
    }
    m->indexCount = at;
    m->vertexCount = vertexCount;
    m->stripCount = 0;
    for (uint32_t part = 0; part < parts; ++part) m->stripCount += m->parts[part].stripCount;
    m->flags |= TSSHAPE_DIRTY;
    return CreateBuffers(m);
}

} // namespace

int32_t TSshape_GetDefaults(TSshapeParams *params)
{
    int32_t tag = System_GetModuleTag("TSshape.cpp");
    if (params) {
        params->tag = tag;
        params->meshCount = 1024;
        params->materialSlots = 32;
        params->textureNameSlots = 64;
        params->joinStrips = 1;
        params->batchRecords = 2;
    }
    return tag;
}

namespace {
void DestroyBlobMesh(void *mesh) { TSshape_Destroy((TSshape *)mesh); }
} // namespace

// Starting twice is allowed: the running module is shut down first, which empties its meshes.
// Unusable parameters fall back to the defaults. Returns 0, or 1 when memory runs out, with the
// state cleared again.
int TSshape_Init(TSshapeParams *params)
{
    if (s.initialised) TSshape_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else TSshape_GetDefaults(&s.params);
    if (s.params.meshCount <= 0) s.params.meshCount = 1024;
    // 256 is the size of partOfSlot in BuildOne, which is indexed by slot.
    if (s.params.materialSlots <= 0 || s.params.materialSlots > 256) s.params.materialSlots = 32;
    if (s.params.textureNameSlots <= 0) s.params.textureNameSlots = 64;
    uint32_t count = (uint32_t)s.params.meshCount;
    if (s.params.batchRecords <= 0) s.params.batchRecords = 2;
    s.activeBatch = -1;
    s.memory = Heap_AllocAligned(count * (uint32_t)sizeof(TSshape), 16);
    s.textures = (TextureSlot *)Heap_Alloc((uint32_t)s.params.textureNameSlots * (uint32_t)sizeof(TextureSlot));
    s.build = (BuildSlot *)Heap_Alloc((uint32_t)s.params.materialSlots * (uint32_t)sizeof(BuildSlot));
    s.batches = (Batch *)Heap_Alloc((uint32_t)s.params.batchRecords * (uint32_t)sizeof(Batch));
    if (!s.memory || !s.textures || !s.build || !s.batches) {
        Heap_FreeIfNotNull(s.memory);
        Heap_FreeIfNotNull(s.textures);
        Heap_FreeIfNotNull(s.build);
        Heap_FreeIfNotNull(s.batches);
        memset(&s, 0, sizeof s);
        s.activeBatch = -1;
        return 1;
    }
    // A zeroed record has `used` at 0, which is how TSshape_BatchBegin recognises a free one.
    memset(s.batches, 0, (size_t)s.params.batchRecords * sizeof(Batch));
    memset(s.memory, 0, count * sizeof(TSshape));
    NodePool_Init(&s.pool, count, sizeof(TSshape), s.memory, 0);
    for (int i = 0; i < 12; ++i) s.layerKinds[i] = 1;
    s.builder = DefaultBuilder;
    // Declarations are created only if a device exists at this point. The byte offsets must agree
    // with what Fill writes for the same layout.
    if (GpuDevice *d = Graphics_GetDevice()) {
        const GpuVertexElement plain[] = {{0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0},
                                          {0, 12, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
                                          {0, 16, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0},
                                          GPU_DECL_END};
        const GpuVertexElement lit[] = {{0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0},
                                        {0, 12, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_NORMAL, 0},
                                        {0, 24, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
                                        {0, 28, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0},
                                        GPU_DECL_END};
        const GpuVertexElement frame[] = {{0, 0, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_POSITION, 0},
                                          {0, 12, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_BINORMAL, 0},
                                          {0, 24, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_TANGENT, 0},
                                          {0, 36, GPU_DECLTYPE_FLOAT3, 0, GPU_DECLUSAGE_NORMAL, 0},
                                          {0, 48, GPU_DECLTYPE_COLOR, 0, GPU_DECLUSAGE_COLOR, 0},
                                          {0, 52, GPU_DECLTYPE_FLOAT2, 0, GPU_DECLUSAGE_TEXCOORD, 0},
                                          GPU_DECL_END};
        d->CreateVertexDeclaration(plain, &s.declarations[0]);
        d->CreateVertexDeclaration(lit, &s.declarations[1]);
        d->CreateVertexDeclaration(frame, &s.declarations[2]);
    }
    // Hooks this module into blob loading: meshes are restored and destroyed through these
    // functions, and the batch pair lays out the shared vertex buffer around a restore.
    PreProc_SetRestoreCallback(PREPROC_MESH, TSshape_ReadBlobMesh);
    PreProc_SetDestroyCallback(PREPROC_MESH, DestroyBlobMesh);
    PreProc_SetBatchBegin(TSshape_BatchBegin);
    PreProc_SetBatchEnd(TSshape_BatchEnd);
    // Registered so that the module is also shut down with the main stack. TSshape_DeInit returns
    // at once when it has already run.
    Destruct_Push(Destruct_GetMainStack(), TSshape_DeInit);
    s.initialised = 1;
    return 0;
}

// The order matters: meshes are emptied while the batch records still exist, since giving up a
// shared buffer looks up its batch. Only then are leftover batch buffers released and the tables
// freed.
void TSshape_DeInit()
{
    if (!s.initialised) return;
    PreProc_SetDestroyCallback(PREPROC_MESH, nullptr);
    GpuDevice *d = Graphics_GetDevice();
    for (GpuVertexDecl *decl : s.declarations)
        if (decl && d) d->Release(decl);
    // Takes the first node in use until none is left. Chains need no following, because their
    // meshes are nodes in the same pool.
    while (void *n = NodePool_First(&s.pool)) {
        TSshape *m = (TSshape *)n;
        Empty(m);
        NodePool_Free(&s.pool, m);
    }
    for (int i = 0; i < s.params.batchRecords; ++i) {
        if (s.batches[i].buffer && d) d->Release(s.batches[i].buffer);
        FreeBatch(&s.batches[i]);
    }
    Heap_Free(s.batches);
    Heap_Free(s.memory);
    Heap_Free(s.textures);
    Heap_Free(s.build);
    memset(&s, 0, sizeof s);
    s.activeBatch = -1;
}

int TSshape_IsInitialised() { return s.initialised; }

const TSshapePoolStats *TSshape_GetPoolStats()
{
    if (!s.initialised) return nullptr;
    s.stats.capacity = s.pool.nodeCount;
    s.stats.used = s.pool.usedCount;
    s.stats.highWater = s.pool.highWater;
    return &s.stats;
}

// The record is zeroed except for the pool's own link, which lies inside it; wiping that would
// break the pool's list. Null when the module is not running or the pool is used up.
TSshape *TSshape_Alloc()
{
    if (!s.initialised) return nullptr;
    TSshape *m = (TSshape *)NodePool_Alloc(&s.pool, nullptr);
    if (!m) return nullptr;
    TSshape *link = m->poolLink;
    memset(m, 0, sizeof *m);
    m->poolLink = link;
    m->ownsMemory = 1;
    return m;
}

// Keeps what lies between the last slash of either kind and the first dot after it:
// "kits\home/shirt.01.dds" gives "shirt". `out` must have room for TSSHAPE_NAME_LENGTH characters
// and the terminator; longer names are cut.
void TSshape_BaseName(const char *path, char *out)
{
    const char *base = path;
    for (const char *p = path; *p; ++p)
        if (*p == '\\' || *p == '/') base = p + 1;
    uint32_t n = 0;
    while (base[n] && base[n] != '.' && n < TSSHAPE_NAME_LENGTH) ++n;
    memcpy(out, base, n);
    out[n] = 0;
}

int TSshape_LoadTextureNames(const uint8_t *chunk, uint32_t size)
{
    if (!s.initialised) return TSSHAPE_NOT_INITIALISED;
    // The table counts as empty until the whole chunk has been read, so after a failure mesh
    // records with a texture index of 0 or more are refused.
    s.textureCount = 0;
    if (!chunk || size < 4) return TSSHAPE_BAD_RECORD;
    uint32_t count = LittleEndian_U32(chunk);
    if (count > (uint32_t)s.params.textureNameSlots) return TSSHAPE_OUT_OF_MEMORY;
    uint32_t at = 4;
    for (uint32_t i = 0; i < count; ++i) {
        // The smallest entry is 8 bytes of header and an empty name's terminator.
        if (size - at < 9) return s.textureCount = 0, TSSHAPE_BAD_RECORD;
        const char *name = (const char *)chunk + at + 8;
        const void *end = memchr(name, 0, size - at - 8);
        if (!end) return s.textureCount = 0, TSSHAPE_BAD_RECORD;
        uint32_t length = (uint32_t)((const char *)end - name);
        TextureSlot &slot = s.textures[i];
        // The name is copied so it can be reduced without touching the chunk.
        char full[256];
        uint32_t keep = length < sizeof full - 1 ? length : (uint32_t)sizeof full - 1;
        memcpy(full, name, keep);
        full[keep] = 0;
        TSshape_BaseName(full, slot.name);
        slot.texture = Texture_Find(slot.name);
        uint32_t item = 8 + length + 1;
        // Entries are padded to a multiple of 4. A name of 5 characters takes 8 + 5 + 1 = 14 bytes
        // and the next entry starts 16 further on. The last entry may lack its padding, hence the
        // clamp, which also keeps size - at from wrapping.
        at += (item + 3) & ~3u;
        if (at > size) at = size;
    }
    s.textureCount = count;
    return TSSHAPE_OK;
}

uint32_t TSshape_GetTextureNameCount() { return s.textureCount; }
const char *TSshape_GetTextureName(uint32_t index) { return index < s.textureCount ? s.textures[index].name : nullptr; }
TextureRecord *TSshape_GetTableTexture(uint32_t index) { return index < s.textureCount ? s.textures[index].texture : nullptr; }

int TSshape_FindMeshRecord(const uint8_t *chunk, uint32_t size, uint32_t index, const uint8_t **record,
                           uint32_t *recordSize)
{
    if (!chunk || size < 4) return TSSHAPE_BAD_RECORD;
    uint32_t count = LittleEndian_U32(chunk);
    if (index >= count) return TSSHAPE_BAD_RECORD;
    uint32_t at = 4;
    for (uint32_t i = 0; i <= index; ++i) {
        // `at` stays within `size`, because the record before was checked to fit, so the
        // subtraction cannot wrap. Records vary in length and have to be walked from the start.
        // Requiring at least a header's length also guarantees progress.
        if (size - at < TSSHAPE_RECORD_HEADER) return TSSHAPE_BAD_RECORD;
        uint32_t recSize = LittleEndian_U32(chunk + at + 16);
        if (recSize < TSSHAPE_RECORD_HEADER || recSize > size - at) return TSSHAPE_BAD_RECORD;
        if (i == index) {
            *record = chunk + at;
            *recordSize = recSize;
            return TSSHAPE_OK;
        }
        at += recSize;
    }
    return TSSHAPE_BAD_RECORD;
}

int TSshape_Build(TSshape *first, const uint8_t *record, uint32_t recordSize, const uint8_t *definitions,
                  uint32_t definitionsSize, const uint8_t *ids, uint32_t idsSize, const Matrix *matrix, Vector4 *min,
                  Vector4 *max, uint32_t buildFlags)
{
    // `first` must be a fresh, empty mesh: its parts and arrays are overwritten without being
    // freed. It stays the caller's record in any outcome; on failure it is emptied but not
    // returned to the pool, while the meshes chained behind it are destroyed.
    if (!s.initialised || !first) return TSSHAPE_NOT_INITIALISED;
    RecordView r;
    int result = ReadRecord(record, recordSize, &r);
    if (result != TSSHAPE_OK) return result;
    // The shortest valid strip takes 8 bytes of header and three 4-byte indices, 20 in all. The
    // bound keeps a false count from asking for huge work arrays before ReadStrips has looked at
    // the strips.
    if (r.stripCount > (recordSize - TSSHAPE_RECORD_HEADER) / 20) return TSSHAPE_BAD_RECORD;
    uint32_t meshFlags = TSSHAPE_DIRTY;
    if (buildFlags & TSSHAPE_BUILD_TANGENT_FRAME) meshFlags |= TSSHAPE_TANGENT_FRAME;
    else if (buildFlags & TSSHAPE_BUILD_LIT) meshFlags |= TSSHAPE_LIT;
    if (buildFlags & TSSHAPE_BUILD_KEEP_ARRAYS) meshFlags |= TSSHAPE_KEEP_ARRAYS;
    if (buildFlags & TSSHAPE_BUILD_NO_SHARING) meshFlags |= TSSHAPE_NO_SHARING;

    uint32_t stripCount = r.stripCount ? r.stripCount : 1;
    StripView *strips = (StripView *)Heap_Alloc(stripCount * (uint32_t)sizeof(StripView));
    int *slotOfStrip = (int *)Heap_Alloc(stripCount * (uint32_t)sizeof(int));
    uint32_t *vertexMap = (uint32_t *)Heap_Alloc((r.vertexCount ? r.vertexCount : 1) * 4);
    uint32_t slotsUsed = 0;
    // Inverted limits, so the first vertex replaces both. A record without strips builds nothing
    // and passes these values on to the caller.
    Vector4 lo{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f}, hi{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f};
    if (!strips || !slotOfStrip || !vertexMap) result = TSSHAPE_OUT_OF_MEMORY;
    if (result == TSSHAPE_OK) result = ReadStrips(r, strips);
    TSshapeMaterialSource source{r.textureIndex, definitions, definitionsSize, definitions ? ids : nullptr,
                                 definitions ? idsSize : 0};
    // Resolves the materials of the whole record first, so that strips with equal materials get
    // the same slot even when they land in different meshes of the chain.
    for (uint32_t i = 0; result == TSSHAPE_OK && i < r.stripCount; ++i) {
        int bad = 0;
        MaterialRecord *material = s.builder(&source, i, &bad);
        if (bad) result = TSSHAPE_BAD_MATERIAL;
        else if (!material) result = TSSHAPE_OUT_OF_MEMORY;
        else if ((slotOfStrip[i] = BuildSlotOf(material, &slotsUsed)) < 0) {
            Material_Release(material);
            result = TSSHAPE_OUT_OF_MEMORY;
        }
    }
    TSshape *mesh = first;
    uint32_t next = 0;
    while (result == TSSHAPE_OK && next < r.stripCount) {
        // Take strips while their indices and the joins stay within 16 bits.
        uint32_t taken = 0;
        uint64_t total = 0;
        // 3 * taken reserves room for the joins between the strips. The first strip fits in any
        // case, as ReadStrips refuses more than kMaxIndices, so each round takes at least one
        // strip and the loop ends.
        while (next + taken < r.stripCount && total + strips[next + taken].count + 3ull * taken <= kMaxIndices)
            total += strips[next + taken++].count;
        result = BuildOne(mesh, r, strips, slotOfStrip, next, taken, slotsUsed, matrix, &lo, &hi, meshFlags, vertexMap);
        next += taken;
        if (result == TSSHAPE_OK && next < r.stripCount) {
            // The following meshes come from the pool and are linked at once, so the clean-up
            // below can reach them through first->next.
            TSshape *m = TSshape_Alloc();
            if (!m) {
                result = TSSHAPE_OUT_OF_MEMORY;
                break;
            }
            mesh->next = m;
            mesh = m;
        }
    }
    ReleaseBuildTable(slotsUsed);
    Heap_FreeIfNotNull(strips);
    Heap_FreeIfNotNull(slotOfStrip);
    Heap_FreeIfNotNull(vertexMap);
    if (result != TSSHAPE_OK) {
        TSshape *rest = first->next;
        Empty(first);
        first->next = nullptr;
        if (rest) TSshape_Destroy(rest);
        return result;
    }
    if (min) *min = lo;
    if (max) *max = hi;
    return TSSHAPE_OK;
}

// Destroys the whole chain from `mesh` on. Records with ownsMemory at 0 are emptied but not
// returned to the pool. Null does nothing.
void TSshape_Destroy(TSshape *mesh)
{
    while (mesh) {
        TSshape *next = mesh->next;
        Empty(mesh);
        mesh->next = nullptr;
        if (mesh->ownsMemory && s.initialised) NodePool_Free(&s.pool, mesh);
        mesh = next;
    }
}

void TSshape_SetMaterialCallback(TSshapeMaterialBuilder fn) { s.builder = fn ? fn : DefaultBuilder; }

// Index 0 to 11 stands for definition kinds 5 to 16, so index 3 switches kind 8. DefaultBuilder
// reads it while building; materials that already exist are unchanged.
void TSshape_SetLayerKindEnabled(int index, int on)
{
    if (index >= 0 && index < 12) s.layerKinds[index] = on ? 1 : 0;
}

int TSshape_IsLayerKindEnabled(int index) { return index >= 0 && index < 12 ? s.layerKinds[index] : 0; }

void TSshape_Bind(TSshape *mesh)
{
    if (!mesh) return;
    // Edits flagged with TSshape_MarkDirty reach the GPU here, just before use.
    if (mesh->flags & TSSHAPE_DIRTY) Fill(mesh);
    Graphics_SetVertexStream(0, mesh->vertexBuffer ? (GpuVertexBuffer *)mesh->vertexBuffer->object : nullptr,
                             VertexSize(mesh->flags));
    Graphics_SetIndices(mesh->indexBuffer ? (GpuIndexBuffer *)mesh->indexBuffer->object : nullptr);
}

// Draws this one mesh and does not follow `next`; a caller with a chain has to walk it.
void TSshape_Draw(TSshape *mesh, int clipMode, int lighting)
{
    if (!mesh || !mesh->vertexBuffer || !mesh->indexBuffer) return;
    GpuDevice *d = Graphics_GetDevice();
    if (!d) return;
    RenderState_SetClipLight(clipMode == 3, lighting);
    TSshape_Bind(mesh);
    // A locked material state belongs to whoever locked it: shaders are still chosen per part, but
    // no material is applied, recorded or ended here.
    int locked = Material_IsLocked();
    MaterialRecord *remembered = locked ? nullptr : Material_GetCurrent();
    for (uint32_t p = 0; p < mesh->partCount; ++p) {
        TSshapePart &part = mesh->parts[p];
        MaterialRecord *material = s.overrideMaterial ? s.overrideMaterial : part.material;
        Shader_Select(material && material->pixelShader ? material->pixelShader : gShaderNullPixel, 0);
        if (material && material->vertexShader) {
            Shader_SetDeclaration(s.declarations[Layout(mesh->flags)]);
            Shader_Select(material->vertexShader, 0);
        } else if (mesh->flags & TSSHAPE_LIT) {
            Shader_Select(lighting ? gShaderFvfMesh : gShaderFvfMesh2, 0);
        } else {
            Shader_Select(gShaderFvfWorld, 0);
        }
        // Consecutive parts with the same material apply it once. The previous material is passed
        // along so Material_Apply can work from the state that is already set.
        if (!locked && material && material != remembered) {
            Material_Apply(material, remembered);
            remembered = material;
            Material_SetCurrent(material);
        }
        MaterialRecord *active = locked ? nullptr : remembered;
        if (active && active->pixelShader && mesh->pixelConstantCount)
            Shader_SetConstants(0, 0, &mesh->pixelConstants[0].x, (int)mesh->pixelConstantCount);
        // Runs after the material and constants are set and before the part's strips, so what it
        // changes applies to these draws.
        if (part.callback) part.callback(mesh, (int)p);
        for (uint32_t k = 0; k < part.stripCount; ++k) {
            const TSshapeStrip &strip = part.strips[k];
            // indexCount - 2 is the triangle count and would wrap around for a shorter strip. The
            // indices and minVertex count from the mesh's own first vertex, and the device adds
            // baseVertex.
            if (strip.indexCount < 3) continue;
            d->DrawIndexedPrimitive(GPU_PT_TRIANGLESTRIP, (int32_t)mesh->baseVertex, strip.minVertex,
                                    strip.maxVertex - strip.minVertex + 1, strip.firstIndex, strip.indexCount - 2);
        }
    }
    // Closes the material of the last part and forgets it, so the next draw that is not locked
    // starts without a remembered material.
    if (!locked && remembered) {
        Material_End(remembered);
        if (remembered->pixelShader) Shader_Select(gShaderNullPixel, 0);
        Material_SetCurrent(nullptr);
    }
}

void TSshape_SetOverrideMaterial(MaterialRecord *material) { s.overrideMaterial = material; }

// Applies to the whole chain, as one record may have been split over several meshes. The constants
// are used in drawing only with a material that has a pixel shader; a count above the limit is
// cut.
void TSshape_SetPixelConstants(TSshape *chain, const Vector4 *vectors, uint32_t count)
{
    if (count > TSSHAPE_MAX_CONSTANTS) count = TSSHAPE_MAX_CONSTANTS;
    for (TSshape *m = chain; m; m = m->next) {
        memcpy(m->pixelConstants, vectors, count * sizeof(Vector4));
        m->pixelConstantCount = count;
    }
}

const Vector4 *TSshape_GetPixelConstants(TSshape *mesh, uint32_t *count)
{
    if (count) *count = mesh ? mesh->pixelConstantCount : 0;
    return mesh ? mesh->pixelConstants : nullptr;
}

// Counts parts, so a material used in two meshes of a chain counts twice. The result is the range
// of the chain-wide index used by the material functions below.
uint32_t TSshape_GetMaterialCount(TSshape *chain)
{
    uint32_t n = 0;
    for (TSshape *m = chain; m; m = m->next) n += m->partCount;
    return n;
}

// Turns a chain-wide index into a part. With 3 parts in the first mesh and 2 in the second, index
// 4 leaves 1 after the first mesh and finds the second's part 1. Null beyond the end.
static TSshapePart *PartAt(TSshape *chain, uint32_t index)
{
    for (TSshape *m = chain; m; m = m->next) {
        if (index < m->partCount) return &m->parts[index];
        index -= m->partCount;
    }
    return nullptr;
}

MaterialRecord *TSshape_GetMaterial(TSshape *chain, uint32_t index)
{
    TSshapePart *p = PartAt(chain, index);
    return p ? p->material : nullptr;
}

void TSshape_SetMaterial(TSshape *chain, uint32_t index, MaterialRecord *material)
{
    TSshapePart *p = PartAt(chain, index);
    if (!p) return;
    // The new reference is taken before the old one is dropped, so setting the material a part
    // already has cannot free it in between.
    Material_AddRef(material);
    Material_Release(p->material);
    p->material = material;
}

TextureRecord *TSshape_GetMaterialTexture(TSshape *chain, uint32_t index, int layer)
{
    MaterialLayer *l = Material_GetLayer(TSshape_GetMaterial(chain, index), layer);
    return l ? l->texture : nullptr;
}

const char *TSshape_GetMaterialTextureName(TSshape *chain, uint32_t index, int layer)
{
    MaterialLayer *l = Material_GetLayer(TSshape_GetMaterial(chain, index), layer);
    return l ? l->textureName : nullptr;
}

void TSshape_SetMaterialTexture(TSshape *chain, uint32_t index, int layer, TextureRecord *texture)
{
    // Changes the material record itself. Equal materials are merged while building, so other
    // parts and meshes that share this record show the new texture too; TSshape_Copy with
    // shareMaterials at 0 gives a mesh materials of its own.
    if (MaterialLayer *l = Material_GetLayer(TSshape_GetMaterial(chain, index), layer)) l->texture = texture;
}

TextureRecord *TSshape_GetPartExtraTexture(TSshape *mesh, uint32_t part, int slot)
{
    if (!mesh || part >= mesh->partCount || !mesh->parts[part].material) return nullptr;
    return Material_GetExtraTexture(mesh->parts[part].material, slot);
}

void TSshape_SetPartExtraTexture(TSshape *mesh, uint32_t part, int slot, TextureRecord *texture)
{
    if (!mesh || part >= mesh->partCount || !mesh->parts[part].material) return;
    if (slot < 0 || slot >= MATERIAL_EXTRA_TEXTURES) return;
    Material_SetExtraTexture(mesh->parts[part].material, slot, texture);
    // The stored name belonged to the texture that was just replaced.
    mesh->parts[part].material->extraTextureNames[slot] = nullptr;
}

TSshapePartCallback TSshape_GetPartCallback(TSshape *mesh, uint32_t part)
{
    return mesh && part < mesh->partCount ? mesh->parts[part].callback : nullptr;
}

void TSshape_SetPartCallback(TSshape *mesh, uint32_t part, TSshapePartCallback fn)
{
    if (mesh && part < mesh->partCount) mesh->parts[part].callback = fn;
}

uint32_t TSshape_GetStripTotal(TSshape *chain)
{
    uint32_t n = 0;
    for (TSshape *m = chain; m; m = m->next) n += m->stripCount;
    return n;
}

uint32_t TSshape_GetVertexTotal(TSshape *chain)
{
    uint32_t n = 0;
    for (TSshape *m = chain; m; m = m->next) n += m->vertexCount;
    return n;
}

uint32_t TSshape_GetTriangleTotal(TSshape *chain)
{
    uint32_t n = 0;
    // A strip gives two triangles fewer than it has indices. Joined strips include their
    // degenerate triangles: strips of 4 and 3 joined into 9 indices count as 7, though 3 of them
    // are visible.
    for (TSshape *m = chain; m; m = m->next) n += m->indexCount - 2 * m->stripCount;
    return n;
}

// Measured from the CPU arrays, so a mesh that dropped them adds nothing. If no mesh has vertices
// the result stays inverted, with min above max.
void TSshape_GetBounds(TSshape *chain, Vector4 *min, Vector4 *max, int wholeChain)
{
    Vector4 lo{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f}, hi{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f};
    for (TSshape *m = chain; m; m = wholeChain ? m->next : nullptr) {
        const TSshapeSourceVertex *v = m->vertexData ? (const TSshapeSourceVertex *)m->vertexData->object : nullptr;
        for (uint32_t i = 0; v && i < m->vertexCount; ++i) {
            lo.x = fminf(lo.x, v[i].x), lo.y = fminf(lo.y, v[i].y), lo.z = fminf(lo.z, v[i].z);
            hi.x = fmaxf(hi.x, v[i].x), hi.y = fmaxf(hi.y, v[i].y), hi.z = fmaxf(hi.z, v[i].z);
        }
    }
    if (min) *min = lo;
    if (max) *max = hi;
}

// Sets the mesh that the reading functions below work on, one at a time for the whole module.
// TSshape_NextPart moves to the next mesh of the chain, not to a part within the mesh.
int TSshape_Open(TSshape *mesh)
{
    if (!mesh) return 1;
    s.open = mesh;
    return 0;
}

int TSshape_NextPart()
{
    if (!s.open || !s.open->next) return 0;
    s.open = s.open->next;
    return 1;
}

uint32_t TSshape_GetVertexCount() { return s.open ? s.open->vertexCount : 0; }
uint32_t TSshape_GetIndexCount() { return s.open ? s.open->indexCount : 0; }

// Returns 0 when there is nothing to read, which is also a valid index, so check the range with
// TSshape_GetIndexCount first.
uint32_t TSshape_GetIndex(uint32_t i)
{
    if (!s.open || !s.open->indexData || i >= s.open->indexCount) return 0;
    return ((const uint16_t *)s.open->indexData->object)[i];
}

const TSshapeSourceVertex *TSshape_GetSourceVertex(uint32_t i)
{
    if (!s.open || !s.open->vertexData || i >= s.open->vertexCount) return nullptr;
    return (const TSshapeSourceVertex *)s.open->vertexData->object + i;
}

const uint16_t *TSshape_GetIndexData()
{
    return s.open && s.open->indexData ? (const uint16_t *)s.open->indexData->object : nullptr;
}

const TSshapeSourceVertex *TSshape_GetVertexData()
{
    return s.open && s.open->vertexData ? (const TSshapeSourceVertex *)s.open->vertexData->object : nullptr;
}

uint32_t TSshape_FindPartOfIndex(uint32_t i)
{
    if (!s.open) return 0;
    for (uint32_t p = 0; p < s.open->partCount; ++p)
        for (uint32_t k = 0; k < s.open->parts[p].stripCount; ++k) {
            const TSshapeStrip &st = s.open->parts[p].strips[k];
            // Comparing the distance from firstIndex avoids a sum that could overflow. An index
            // outside the strips gives 0, the same answer as for part 0.
            if (i >= st.firstIndex && i - st.firstIndex < st.indexCount) return p;
        }
    return 0;
}

void TSshape_MarkDirty()
{
    if (s.open) s.open->flags |= TSSHAPE_DIRTY;
}

void TSshape_Close() { s.open = nullptr; }

void TSshape_Restore(TSshape *mesh)
{
    if (!mesh) return;
    // A mesh that lost its buffers but kept its arrays gets new ones; a mesh that still has
    // buffers is refilled only if it is dirty.
    if (!mesh->vertexBuffer && !mesh->indexBuffer && mesh->vertexData && mesh->indexData) CreateBuffers(mesh);
    else if (mesh->flags & TSSHAPE_DIRTY) Fill(mesh);
}

TSshapeHolder *TSshape_NewHolder(void *object) { return NewHolder(object); }

void TSshape_HolderAddRef(TSshapeHolder *holder)
{
    if (holder) holder->references++;
}

void *TSshape_HolderRelease(TSshapeHolder *holder) { return ReleaseHolder(holder); }

// ---------------------------------------------------------------- copies

namespace {

TSshape *CopyOne(TSshape *src, int shareArrays, int shareMaterials)
{
    // Brings the source's buffers up to date first, because the copy may share them and is marked
    // as not dirty.
    if (src->flags & TSSHAPE_DIRTY) Fill(src);
    TSshape *m = TSshape_Alloc();
    if (!m) return nullptr;
    m->indexCount = src->indexCount;
    m->vertexCount = src->vertexCount;
    m->stripCount = src->stripCount;
    // The batch flag is copied on purpose: a copy that shares the buffer may be the last to let it
    // go and must then release it through the batch.
    m->flags = src->flags & ~(uint32_t)TSSHAPE_DIRTY;
    m->pixelConstantCount = src->pixelConstantCount;
    memcpy(m->pixelConstants, src->pixelConstants, sizeof m->pixelConstants);
    bool ok = true;
    if (src->partCount) {
        m->parts = (TSshapePart *)Heap_Alloc(src->partCount * (uint32_t)sizeof(TSshapePart));
        ok = m->parts != nullptr;
        if (ok) memset(m->parts, 0, src->partCount * sizeof(TSshapePart));
    }
    for (uint32_t p = 0; ok && p < src->partCount; ++p) {
        const TSshapePart &from = src->parts[p];
        TSshapePart &to = m->parts[p];
        // Grows with the loop, so after a failure the clean-up walks just the parts that were
        // started.
        m->partCount = p + 1;
        to.callback = from.callback;
        if (from.stripCount) {
            to.strips = (TSshapeStrip *)Heap_Alloc(from.stripCount * (uint32_t)sizeof(TSshapeStrip));
            if (!to.strips) {
                ok = false;
                break;
            }
            memcpy(to.strips, from.strips, from.stripCount * sizeof(TSshapeStrip));
            to.stripCount = from.stripCount;
        }
        if (from.material) {
            if (shareMaterials) {
                Material_AddRef(from.material);
                to.material = from.material;
            } else {
                to.material = Material_Copy(from.material);
                ok = to.material != nullptr;
            }
        }
    }
    // Own arrays, and with them own buffers, are possible only if the source kept its arrays.
    // Otherwise the buffers are shared even when shareArrays is 0.
    const bool keeps = (src->flags & TSSHAPE_KEEP_ARRAYS) && src->vertexData && src->indexData;
    if (ok && keeps) {
        if (shareArrays) {
            TSshape_HolderAddRef(src->vertexData);
            TSshape_HolderAddRef(src->indexData);
            m->vertexData = src->vertexData;
            m->indexData = src->indexData;
        } else {
            const uint32_t vbytes = src->vertexCount * (uint32_t)sizeof(TSshapeSourceVertex), ibytes = src->indexCount * 2;
            void *v = Heap_Alloc(vbytes ? vbytes : 1), *ix = Heap_Alloc(ibytes ? ibytes : 1);
            if (v) memcpy(v, src->vertexData->object, vbytes);
            if (ix) memcpy(ix, src->indexData->object, ibytes);
            m->vertexData = NewHolder(v);
            m->indexData = NewHolder(ix);
            if (!m->vertexData && v) Heap_Free(v);
            if (!m->indexData && ix) Heap_Free(ix);
            ok = m->vertexData && m->indexData;
        }
    }
    if (ok && keeps && !shareArrays) {
        // Buffers of its own, in the source's layout.
        m->flags &= ~(uint32_t)TSSHAPE_BATCHED;
        // The copy must not take a slot that an open batch laid out for a mesh still to be
        // restored, so the batch is set aside during the call.
        const int saved = s.activeBatch;
        s.activeBatch = -1;
        ok = CreateBuffers(m) == TSSHAPE_OK;
        s.activeBatch = saved;
    } else if (ok) {
        // Shared buffers gain a reference on the holder, not a user in the batch. baseVertex goes
        // along, since the copy draws from the same range.
        TSshape_HolderAddRef(src->vertexBuffer);
        TSshape_HolderAddRef(src->indexBuffer);
        m->vertexBuffer = src->vertexBuffer;
        m->indexBuffer = src->indexBuffer;
        m->baseVertex = src->baseVertex;
    }
    m->flags &= ~(uint32_t)TSSHAPE_DIRTY;
    if (!ok) {
        TSshape_Destroy(m);
        return nullptr;
    }
    return m;
}

} // namespace

TSshape *TSshape_Copy(TSshape *source, int shareArrays, int shareMaterials)
{
    TSshape *first = nullptr, *last = nullptr;
    for (TSshape *src = source; src; src = src->next) {
        TSshape *m = CopyOne(src, shareArrays, shareMaterials);
        if (!m) {
            TSshape_Destroy(first);
            return nullptr;
        }
        if (last) last->next = m;
        else first = m;
        last = m;
    }
    return first;
}

// ---------------------------------------------------------------- vertex access

int TSshape_LockVertices(TSshape *mesh)
{
    GpuDevice *d = Graphics_GetDevice();
    // One mesh can be locked at a time; a second call fails until TSshape_UnlockVertices. Returns
    // 0 on success, and then the mesh is also the open one.
    if (!mesh || !mesh->vertexBuffer || !d || s.locked) return 1;
    if (mesh->flags & TSSHAPE_DIRTY) Fill(mesh);
    const uint32_t size = VertexSize(mesh->flags);
    void *p = nullptr;
    if (d->LockVertexBuffer((GpuVertexBuffer *)mesh->vertexBuffer->object, mesh->baseVertex * size,
                            size * mesh->vertexCount, &p, 0) != GPU_OK ||
        !p)
        return 1;
    s.locked = mesh;
    s.lockedVertices = (uint8_t *)p;
    TSshape_Open(mesh);
    return 0;
}

int TSshape_GetVertex(TSshapeSourceVertex *out, uint32_t i)
{
    if (!s.locked || !out || i >= s.locked->vertexCount) return 1;
    const uint32_t size = VertexSize(s.locked->flags);
    const uint8_t *v = s.lockedVertices + (size_t)i * size;
    // Offsets of normal, colour and u, v by layout.
    const uint32_t normal = size == 36 ? 12 : size == 60 ? 36 : 0, colour = size - 12;
    float pos[3], n[3] = {0, 0, 0}, uv[2];
    memcpy(pos, v, 12);
    if (normal) memcpy(n, v + normal, 12);
    memcpy(&out->colour, v + colour, 4);
    memcpy(uv, v + colour + 4, 8);
    out->x = pos[0], out->y = pos[1], out->z = pos[2];
    out->nx = n[0], out->ny = n[1], out->nz = n[2];
    out->u = uv[0], out->v = uv[1];
    return 0;
}

int TSshape_SetVertex(uint32_t i, const TSshapeSourceVertex *vertex)
{
    if (!s.locked || !vertex || i >= s.locked->vertexCount) return 1;
    const uint32_t size = VertexSize(s.locked->flags);
    uint8_t *v = s.lockedVertices + (size_t)i * size;
    const uint32_t colour = size - 12;
    const float pos[3] = {vertex->x, vertex->y, vertex->z}, n[3] = {vertex->nx, vertex->ny, vertex->nz},
                uv[2] = {vertex->u, vertex->v};
    // Writes straight into the locked buffer and leaves the CPU arrays as they are, so a later
    // Fill of a mesh that kept them puts the array values back.
    memcpy(v, pos, 12);
    if (size == 36) memcpy(v + 12, n, 12);
    memcpy(v + colour, &vertex->colour, 4);
    memcpy(v + colour + 4, uv, 8);
    return 0;
}

void TSshape_UnlockVertices()
{
    GpuDevice *d = Graphics_GetDevice();
    if (s.locked && d) d->UnlockVertexBuffer((GpuVertexBuffer *)s.locked->vertexBuffer->object);
    s.locked = nullptr;
    s.lockedVertices = nullptr;
    // Locking opened the mesh, so unlocking also closes it, even if another one was opened in
    // between.
    TSshape_Close();
}

// ---------------------------------------------------------------- blobs

namespace {

// The next pointer of the blob mesh record at `offset`: 1 with *next (0 at
// the end of the chain), 0 when the record or its pointer is bad.
int BlobNext(const PreProcImage *image, uint32_t offset, uint32_t *next)
{
    if (!PreProc_InData(image, offset, 208) || offset % 4) return 0;
    return PreProc_ReadPointer(image, offset + 4, next);
}

// The longest chain a blob can hold without revisiting a record.
uint32_t ChainLimit(const PreProcImage *image) { return image->dataSize / 208 + 1; }

uint32_t BlobVertexBytes(const PreProcImage *image, uint32_t offset)
{
    uint32_t flags = PreProc_ReadU32(image, offset + 48), count = PreProc_ReadU32(image, offset + 196);
    if (count > 65536) return 0;
    // Has to give the same size that CreateBuffers computes for the restored mesh, or
    // TakeBatchSlot refuses the slot. The layout flags are masked as ReadOneBlobMesh keeps them.
    return VertexSize(flags & (TSSHAPE_TANGENT_FRAME | TSSHAPE_LIT)) * count;
}

// Reads and checks the counts, pointers, indices and strips before it takes a pool record, so a
// refusal up to that point has nothing to undo. The blob is left untouched; arrays are copied out
// of it.
TSshape *ReadOneBlobMesh(const PreProcImage *image, uint32_t offset)
{
    if (!PreProc_InData(image, offset, 208) || offset % 4) return nullptr;
    uint32_t partCount = PreProc_ReadU32(image, offset + 8);
    uint32_t indexCount = PreProc_ReadU32(image, offset + 44);
    uint32_t flags = PreProc_ReadU32(image, offset + 48);
    uint32_t constants = PreProc_ReadU32(image, offset + 52);
    uint32_t vertexCount = PreProc_ReadU32(image, offset + 196);
    uint32_t partsAt = 0, vertexHolder = 0, indexHolder = 0, vertexAt = 0, indexAt = 0;
    if (!PreProc_ReadPointer(image, offset + 12, &partsAt) || !PreProc_ReadPointer(image, offset + 36, &vertexHolder) ||
        !PreProc_ReadPointer(image, offset + 40, &indexHolder))
        return nullptr;
    if (!partCount || partCount > 256 || constants > TSSHAPE_MAX_CONSTANTS || !vertexCount || vertexCount > 65536 ||
        indexCount < 3 || !PreProc_InData(image, partsAt, partCount * 20) || !PreProc_InData(image, vertexHolder, 12) ||
        !PreProc_InData(image, indexHolder, 12) || !vertexHolder || !indexHolder)
        return nullptr;
    // The holders are followed to the arrays behind them. Here an offset of 0 is treated as a null
    // pointer and refused.
    if (!PreProc_ReadPointer(image, vertexHolder, &vertexAt) || !PreProc_ReadPointer(image, indexHolder, &indexAt) ||
        !PreProc_InData(image, vertexAt, vertexCount * 36) || !PreProc_InData(image, indexAt, indexCount * 2) ||
        !vertexAt || !indexAt)
        return nullptr;
    for (uint32_t i = 0; i < indexCount; ++i)
        if (LittleEndian_U16(image->data + indexAt + 2 * i) >= vertexCount) return nullptr;
    uint32_t stripsAt[256], stripTotal = 0;
    for (uint32_t p = 0; p < partCount; ++p) {
        uint32_t at = partsAt + 20 * p, n = PreProc_ReadU32(image, at + 4);
        if (!n || n > indexCount || !PreProc_ReadPointer(image, at + 8, &stripsAt[p]) ||
            !PreProc_InData(image, stripsAt[p], n * 16))
            return nullptr;
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t st = stripsAt[p] + 16 * k;
            uint32_t first = PreProc_ReadU32(image, st), count = PreProc_ReadU32(image, st + 4);
            uint32_t lo = PreProc_ReadU32(image, st + 8), hi = PreProc_ReadU32(image, st + 12);
            // `first` is tested before it is subtracted. With 10 indices, a strip of 3 starting at
            // 8 is refused because only 2 are left.
            if (count < 3 || first > indexCount || count > indexCount - first || lo > hi || hi >= vertexCount)
                return nullptr;
        }
        stripTotal += n;
    }
    TSshape *m = TSshape_Alloc();
    if (!m) return nullptr;
    // Takes over the layout and KEEP_ARRAYS alone. Whether the mesh is batched is decided afresh
    // by CreateBuffers.
    m->flags = (flags & (TSSHAPE_KEEP_ARRAYS | TSSHAPE_TANGENT_FRAME | TSSHAPE_LIT)) | TSSHAPE_DIRTY;
    m->pixelConstantCount = constants;
    for (uint32_t i = 0; i < 4 * TSSHAPE_MAX_CONSTANTS; ++i)
        (&m->pixelConstants[0].x)[i] = PreProc_ReadF32(image, offset + 64 + 4 * i);
    m->indexCount = indexCount;
    m->vertexCount = vertexCount;
    m->stripCount = stripTotal;
    TSshapeSourceVertex *vertices = (TSshapeSourceVertex *)Heap_Alloc(vertexCount * (uint32_t)sizeof(TSshapeSourceVertex));
    uint16_t *indices = (uint16_t *)Heap_Alloc(indexCount * 2);
    m->parts = (TSshapePart *)Heap_Alloc(partCount * (uint32_t)sizeof(TSshapePart));
    m->vertexData = NewHolder(vertices);
    m->indexData = NewHolder(indices);
    int ok = vertices && indices && m->parts && m->vertexData && m->indexData;
    if (ok) {
        memset(m->parts, 0, partCount * sizeof(TSshapePart));
        m->partCount = partCount;
        for (uint32_t i = 0; i < vertexCount; ++i) {
            uint32_t at = vertexAt + 36 * i;
            TSshapeSourceVertex &v = vertices[i];
            v.x = PreProc_ReadF32(image, at), v.y = PreProc_ReadF32(image, at + 4), v.z = PreProc_ReadF32(image, at + 8);
            v.nx = PreProc_ReadF32(image, at + 12), v.ny = PreProc_ReadF32(image, at + 16);
            v.nz = PreProc_ReadF32(image, at + 20);
            // The colour is already a packed word here and lies before u, v, unlike the mesh
            // records that SourceVertex reads.
            v.colour = PreProc_ReadU32(image, at + 24);
            v.u = PreProc_ReadF32(image, at + 28), v.v = PreProc_ReadF32(image, at + 32);
        }
        for (uint32_t i = 0; i < indexCount; ++i) indices[i] = LittleEndian_U16(image->data + indexAt + 2 * i);
    }
    for (uint32_t p = 0; ok && p < partCount; ++p) {
        uint32_t at = partsAt + 20 * p, n = PreProc_ReadU32(image, at + 4), materialAt = 0;
        TSshapePart &part = m->parts[p];
        part.strips = (TSshapeStrip *)Heap_Alloc(n * (uint32_t)sizeof(TSshapeStrip));
        if (!part.strips || !PreProc_ReadPointer(image, at, &materialAt)) {
            ok = 0;
            break;
        }
        part.stripCount = n;
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t st = stripsAt[p] + 16 * k;
            part.strips[k] = TSshapeStrip{PreProc_ReadU32(image, st), PreProc_ReadU32(image, st + 4),
                                          PreProc_ReadU32(image, st + 8), PreProc_ReadU32(image, st + 12)};
        }
        if (materialAt) {
            part.material = Material_ReadBlob(image, materialAt);
            if (!part.material) {
                ok = 0;
                break;
            }
            // Same exchange as in BuildSlotOf: an equal material that already exists replaces the
            // one just read, so restored meshes share it.
            if (MaterialRecord *same = Material_FindDuplicate(part.material)) {
                Material_AddRef(same);
                Material_Release(part.material);
                part.material = same;
            }
        }
    }
    if (!ok || CreateBuffers(m) != TSSHAPE_OK) {
        // Arrays that never got a holder are freed here; the others go with the mesh.
        if (!m->vertexData) Heap_FreeIfNotNull(vertices);
        if (!m->indexData) Heap_FreeIfNotNull(indices);
        TSshape_Destroy(m);
        return nullptr;
    }
    return m;
}

} // namespace

void TSshape_BatchBegin(const PreProcImage *image, const uint32_t *meshOffsets, uint32_t meshCount)
{
    // Stays at -1 through the early returns, so the meshes then fall back to buffers of their own.
    s.activeBatch = -1;
    if (!s.initialised || !image || !meshOffsets || !meshCount) return;
    int free = -1;
    for (int i = 0; i < s.params.batchRecords && free < 0; ++i)
        if (!s.batches[i].used) free = i;
    if (free < 0) return; // no record: the meshes get buffers of their own
    Batch &b = s.batches[free];
    b.offsets = (uint32_t *)Heap_Alloc(TSSHAPE_BATCH_MESHES * 4);
    b.sizes = (uint32_t *)Heap_Alloc(TSSHAPE_BATCH_MESHES * 4);
    if (!b.offsets || !b.sizes) {
        FreeBatch(&b);
        return;
    }
    b.used = 1;
    // The listed meshes and their chains, in the order they are restored.
    uint64_t total = 0;
    for (uint32_t k = 0; k < meshCount; ++k) {
        uint32_t at = meshOffsets[k];
        // Follows each chain as TSshape_ReadBlobMesh will, because slots are handed out strictly
        // in sequence. The limits on steps and slots end the walk on a looping or overlong chain.
        for (uint32_t steps = 0; steps < ChainLimit(image) && b.slots < TSSHAPE_BATCH_MESHES; ++steps) {
            uint32_t next = 0;
            if (!BlobNext(image, at, &next)) break;
            const uint32_t bytes = BlobVertexBytes(image, at);
            if (total + bytes > 0x7FFFFFFFu) break;
            // Slots lie end to end: meshes of 3600, 2400 and 3600 bytes get offsets 0, 3600 and
            // 6000, and the buffer is 9600 bytes.
            b.offsets[b.slots] = (uint32_t)total;
            b.sizes[b.slots++] = bytes;
            total += bytes;
            if (!next) break;
            at = next;
        }
    }
    b.size = (uint32_t)total;
    s.activeBatch = free;
}

void TSshape_BatchEnd()
{
    if (s.activeBatch >= 0) {
        Batch &b = s.batches[s.activeBatch];
        // Closed before the test, so from now on ReleaseBatchBuffer frees the whole record
        // together with the last user.
        s.activeBatch = -1;
        // A batch no mesh took (or every taker already gone) holds nothing.
        if (!b.users) {
            GpuDevice *d = Graphics_GetDevice();
            if (b.buffer && d) d->Release(b.buffer);
            FreeBatch(&b);
        }
    }
}

uint32_t TSshape_GetBatchCount()
{
    uint32_t n = 0;
    for (int i = 0; s.batches && i < s.params.batchRecords; ++i) n += s.batches[i].used ? 1 : 0;
    return n;
}

// Restores a chain in order, which is also the order in which it takes batch slots. One bad record
// or a chain above the limit destroys what was read so far and returns null.
void *TSshape_ReadBlobMesh(const PreProcImage *image, uint32_t offset)
{
    if (!s.initialised || !image) return nullptr;
    TSshape *first = nullptr, *last = nullptr;
    // The record at offset 0 is a mesh like any other; a next pointer of 0
    // ends the chain.
    uint32_t at = offset, steps = 0;
    do {
        uint32_t next = 0;
        TSshape *m = (++steps <= ChainLimit(image) && BlobNext(image, at, &next)) ? ReadOneBlobMesh(image, at) : nullptr;
        if (!m) {
            TSshape_Destroy(first);
            return nullptr;
        }
        if (last) last->next = m;
        else first = m;
        last = m;
        at = next;
    } while (at);
    return first;
}

/*
 * Makes, copies, draws and destroys models: pooled records that each own a mesh chain and carry a
 * box, flags and a lighting value, linked through next. Records come either from the chunks of a
 * model image, one for each node with a mesh, or from a preprocessed image that already holds the
 * chain. Each node's world matrix goes into the mesh build, which is why drawing sets an identity
 * world matrix. FModel_Init must come first, since all records are taken from its pool. A load
 * that fails partway destroys what it had made and returns null.
 */
#include "Core/scene/FModel.h"

#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstring>

namespace {

struct FModelState {
    FModelParams params;
    NodePool pool;
    void *memory;
    int initialised;
};

FModelState s;

void ReadMatrix(Matrix *m, const uint8_t *p)
{
    for (int i = 0; i < 16; ++i) m->m[i] = LittleEndian_F32(p + 4 * i);
}

// Returns a cleared record with a null mesh and the default draw settings, or null when the module
// is down or the pool is full.
FModelRecord *NewModel()
{
    if (!s.initialised) return nullptr;
    FModelRecord *m = (FModelRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!m) return nullptr;
    // The link belongs to the pool, so it is carried across the clear.
    void *link = m->poolLink;
    memset(m, 0, sizeof *m);
    m->poolLink = (FModelRecord *)link;
    m->clipMode = 1;
    m->lighting = 255;
    m->boxMin.w = m->boxMax.w = 1;
    m->ownsRecord = 1;
    return m;
}

// Returns 1 as soon as one part in the mesh chain has a vertex shader that is not fixed-function.
// The draw calls use the answer to decide whether shader constants are needed.
int Programmable(TSshape *chain)
{
    for (TSshape *m = chain; m; m = m->next)
        for (uint32_t p = 0; p < m->partCount; ++p) {
            MaterialRecord *mat = m->parts[p].material;
            if (mat && mat->vertexShader && !Shader_IsFixedFunction(mat->vertexShader)) return 1;
        }
    return 0;
}

const Matrix &Identity()
{
    static Matrix m;
    // The matrix is filled on first use and shared by later calls, so callers must not change it.
    static int made = 0;
    if (!made) MathFunctions_MatrixIdentity(&m), made = 1;
    return m;
}

} // namespace

int32_t FModel_GetDefaults(FModelParams *params)
{
    int32_t tag = System_GetModuleTag("FModel.cpp");
    if (params) {
        params->tag = tag;
        params->models = 512;
        params->meshRecords = 512;
    }
    return tag;
}

int FModel_Init(FModelParams *params)
{
    if (s.initialised) FModel_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else FModel_GetDefaults(&s.params);
    if (s.params.models <= 0) s.params.models = 512;
    // Not the size of a pool: it is the highest mesh count FModel_Build accepts in a mesh chunk.
    if (s.params.meshRecords <= 0) s.params.meshRecords = 512;
    const uint32_t count = (uint32_t)s.params.models;
    s.memory = Heap_AllocAligned(count * (uint32_t)sizeof(FModelRecord), 16);
    if (!s.memory) return 1;
    memset(s.memory, 0, count * sizeof(FModelRecord));
    NodePool_Init(&s.pool, count, sizeof(FModelRecord), s.memory, 0);
    s.initialised = 1;
    // Pushed only after the pool exists; a failed allocation returns earlier and leaves nothing to
    // undo.
    Destruct_Push(Destruct_GetMainStack(), FModel_DeInit);
    return 0;
}

void FModel_DeInit()
{
    if (!s.initialised) return;
    // Each pass frees the first record in use, so the loop ends when the pool is empty. It reaches
    // records whether or not a caller still has them in a chain.
    while (FModelRecord *m = (FModelRecord *)NodePool_First(&s.pool)) {
        TSshape_Destroy(m->mesh);
        m->mesh = nullptr;
        NodePool_Free(&s.pool, m);
    }
    Heap_FreeIfNotNull(s.memory);
    memset(&s, 0, sizeof s);
}

int FModel_IsInitialised() { return s.initialised; }

FModelRecord *FModel_Create() { return NewModel(); }

FModelRecord *FModel_LoadFromChunks(uint8_t *image, uint32_t size, uint32_t buildFlags)
{
    NodeModelChunks c;
    if (!NodeModel_FindChunks(image, size, &c)) return nullptr;
    // Without material chunks both pointers are null, and FModel_Build then looks up no id
    // records.
    return FModel_Build(&c.names, &c.meshes, &c.nodes, c.hasMaterials ? &c.materials : nullptr,
                        c.hasMaterials ? &c.ids : nullptr, buildFlags);
}

// Checks the whole node table before making anything, then builds one record for each node with a
// mesh. Null is returned on failure, and also when no node has a mesh.
FModelRecord *FModel_Build(const TagChunk *textureNames, const TagChunk *meshes, const TagChunk *nodes,
                           const TagChunk *materials, const TagChunk *materialIds, uint32_t buildFlags)
{
    if (!s.initialised || !textureNames || !meshes || !nodes || !meshes->data || !nodes->data) return nullptr;
    if (meshes->size < 4 || nodes->size < 4) return nullptr;
    const uint32_t meshCount = LittleEndian_U32(meshes->data), nodeCount = LittleEndian_U32(nodes->data);
    if (meshCount > (uint32_t)s.params.meshRecords) return nullptr;
    // Multiplied in 64 bits so that a huge count cannot wrap to a small product. The size test
    // above keeps size - 4 from going below zero.
    if ((uint64_t)nodeCount * NODEMODEL_NODE_ENTRY_SIZE > nodes->size - 4) return nullptr;
    for (uint32_t i = 0; i < nodeCount; ++i) {
        const uint8_t *e = nodes->data + 4 + i * NODEMODEL_NODE_ENTRY_SIZE;
        int32_t parent = (int32_t)LittleEndian_U32(e), mesh = (int32_t)LittleEndian_U32(e + 76);
        // A parent must come before its child in the table: node 5 may have parent 2 but not 5 or
        // 6. Each step of the parent walk below thus goes to a lower index and must end at -1.
        if (parent < -1 || parent >= (int32_t)i || mesh < -1 || mesh >= (int32_t)meshCount) return nullptr;
    }
    if (TSshape_LoadTextureNames(textureNames->data, textureNames->size) != TSSHAPE_OK) return nullptr;
    const uint32_t lighting = (buildFlags & (TSSHAPE_BUILD_LIT | TSSHAPE_BUILD_TANGENT_FRAME)) ? 255 : 0;
    FModelRecord *last = nullptr;
    for (uint32_t i = 0; i < nodeCount; ++i) {
        const uint8_t *e = nodes->data + 4 + i * NODEMODEL_NODE_ENTRY_SIZE;
        const int32_t mesh = (int32_t)LittleEndian_U32(e + 76);
        // A node without a mesh gets no record, but its matrix still counts when a child walks
        // through it.
        if (mesh < 0) continue;
        Matrix world;
        ReadMatrix(&world, e + 80);
        // Multiplies the node's own matrix by each ancestor's in turn. For node 3 under 1 under 0
        // the result is M3 x M1 x M0, the order row vectors need.
        for (int32_t at = (int32_t)LittleEndian_U32(e); at >= 0;) {
            const uint8_t *a = nodes->data + 4 + (uint32_t)at * NODEMODEL_NODE_ENTRY_SIZE;
            Matrix m;
            ReadMatrix(&m, a + 80);
            Camera_MatrixMultiply(&world, &world, &m);
            at = (int32_t)LittleEndian_U32(a);
        }
        const uint8_t *record = nullptr, *idRecord = nullptr;
        uint32_t recordSize = 0, idSize = 0;
        int ok = TSshape_FindMeshRecord(meshes->data, meshes->size, (uint32_t)mesh, &record, &recordSize) == TSSHAPE_OK;
        // When materials are given, each mesh in use must have an id record; one missing record
        // fails the whole build.
        if (ok && materials && materialIds) {
            idRecord = Material_FindIdRecord(materialIds->data, materialIds->size, (uint32_t)mesh, &idSize);
            ok = idRecord != nullptr;
        }
        FModelRecord *m = ok ? NewModel() : nullptr;
        TSshape *shape = m ? TSshape_Alloc() : nullptr;
        if (shape && TSshape_Build(shape, record, recordSize, materials ? materials->data : nullptr,
                                   materials ? materials->size : 0, idRecord, idSize, &world, &m->boxMin, &m->boxMax,
                                   buildFlags) != TSSHAPE_OK) {
            TSshape_Destroy(shape);
            shape = nullptr;
        }
        // The new record is not in the chain yet and has no mesh, so it goes straight back to the
        // pool. The finished ones are then destroyed from the head.
        if (!shape) {
            if (m) NodePool_Free(&s.pool, m);
            while (last) last = FModel_Destroy(last);
            return nullptr;
        }
        m->mesh = shape;
        // The build was given both vectors to write, so w is set again afterwards.
        m->boxMin.w = m->boxMax.w = 1;
        m->lighting = lighting;
        m->id = LittleEndian_U32(e + 4);
        m->entryFlags = LittleEndian_U32(e + 8);
        // The position in the node table, not in the chain; nodes without a mesh leave gaps.
        m->index = i;
        // Added at the head, so the chain runs backwards: meshes on nodes 0, 1 and 2 give 2, 1, 0.
        m->next = last;
        last = m;
    }
    return last;
}

// Copies one record, not the chain behind it. The two share flags are handed on to TSshape_Copy.
FModelRecord *FModel_Copy(FModelRecord *src, int shareArrays, int shareMaterials)
{
    if (!src) return nullptr;
    FModelRecord *m = NewModel();
    if (!m) return nullptr;
    void *link = m->poolLink;
    *m = *src;
    // The assignment also copied the source's pool link, so the record's own is put back.
    m->poolLink = (FModelRecord *)link;
    m->next = nullptr;
    m->ownsRecord = 1;
    // Replaces the source's mesh pointer taken over by the assignment. If the copy fails the
    // pointer is null, and freeing the record leaves the source's mesh alone.
    m->mesh = src->mesh ? TSshape_Copy(src->mesh, shareArrays, shareMaterials) : nullptr;
    if (src->mesh && !m->mesh) {
        NodePool_Free(&s.pool, m);
        return nullptr;
    }
    return m;
}

// Returns the next record so that a loop can destroy a whole chain. The record before this one is
// not updated, so unlink it first when removing from the middle.
FModelRecord *FModel_Destroy(FModelRecord *m)
{
    if (!m) return nullptr;
    FModelRecord *next = m->next;
    TSshape_Destroy(m->mesh);
    m->mesh = nullptr;
    m->next = nullptr;
    if (m->ownsRecord && s.initialised) NodePool_Free(&s.pool, m);
    return next;
}

FModelRecord *FModel_GetNext(FModelRecord *m) { return m ? m->next : nullptr; }

// Hands back the old successor through old; a caller that passes null and keeps no other pointer
// loses the rest of the chain.
void FModel_SetNext(FModelRecord *m, FModelRecord *next, FModelRecord **old)
{
    if (!m) return;
    if (old) *old = m->next;
    m->next = next;
}

uint32_t FModel_GetCount(FModelRecord *chain)
{
    uint32_t n = 0;
    for (; chain; chain = chain->next) ++n;
    return n;
}

// Counts from 0 and returns null when the chain is shorter than n + 1.
FModelRecord *FModel_GetNth(FModelRecord *chain, uint32_t n)
{
    for (; chain && n; --n) chain = chain->next;
    return chain;
}

TSshape *FModel_GetShape(FModelRecord *m) { return m ? m->mesh : nullptr; }

void FModel_GetBounds(const FModelRecord *m, Vector4 *mn, Vector4 *mx)
{
    if (mn) *mn = m->boxMin;
    if (mx) *mx = m->boxMax;
}

void FModel_GetCentre(const FModelRecord *m, Vector4 *out)
{
    *out = Vector4{(m->boxMin.x + m->boxMax.x) * 0.5f, (m->boxMin.y + m->boxMax.y) * 0.5f,
                   (m->boxMin.z + m->boxMax.z) * 0.5f, 1};
}

// The value is the word at offset 4 of the node entry; the word at offset 8 is what
// FModel_GetRenderFlags returns.
uint32_t FModel_GetFlags(const FModelRecord *m) { return m->id; }
uint32_t FModel_GetRenderFlags(const FModelRecord *m) { return m->entryFlags; }
uint32_t FModel_GetIndex(const FModelRecord *m) { return m->index; }
void FModel_SetClipMode(FModelRecord *m, uint32_t mode) { m->clipMode = mode; }
uint32_t FModel_GetClipMode(const FModelRecord *m) { return m->clipMode; }
void FModel_SetLighting(FModelRecord *m, uint32_t value) { m->lighting = value; }
uint32_t FModel_GetLighting(const FModelRecord *m) { return m->lighting; }

// Rewrites the source vertices of the first mesh in place, so a second call scales the result of
// the first.
void FModel_ScaleTexCoords(FModelRecord *m, float uDefault, float vDefault, float uScale, float vScale)
{
    if (!m || !m->mesh || !m->mesh->vertexData) return;
    TSshape *mesh = m->mesh;
    TSshapeSourceVertex *v = (TSshapeSourceVertex *)mesh->vertexData->object;
    for (uint32_t i = 0; i < mesh->vertexCount; ++i) {
        // An exact 0 takes the default and other values are scaled: with default 0.5 and scale 2,
        // 0 becomes 0.5 and 0.25 also becomes 0.5.
        v[i].u = v[i].u == 0 ? uDefault : v[i].u * uScale;
        v[i].v = v[i].v == 0 ? vDefault : v[i].v * vScale;
    }
    mesh->flags |= TSSHAPE_DIRTY;
}

void FModel_Draw(FModelRecord *m)
{
    if (!m) return;
    RenderState_ResetClipLightCache();
    // The top bit of the entry flags selects culling; without it both sides are drawn.
    RenderState_SetCullMode(m->entryFlags & 0x80000000u ? GPU_CULL_CW : GPU_CULL_NONE);
    const int skip = Programmable(m->mesh) ? 0 : 1;
    Camera_SetWorldMatrix(&Identity(), skip);
    // Only the value 255, which a lit or tangent-frame build sets, brings in the scene lights.
    if (m->lighting == 255) {
        Light_Apply(skip);
        Light_SetObjectMatrix(&Identity(), 0, skip);
    }
    for (TSshape *mesh = m->mesh; mesh; mesh = mesh->next) TSshape_Draw(mesh, (int)m->clipMode, (int)m->lighting);
}

void FModel_DrawList(FModelRecord **models, uint32_t count)
{
    if (!models || !count) return;
    RenderState_ResetClipLightCache();
    int worldSet = 0, lightsSet = 0;
    for (uint32_t i = 0; i < count; ++i) {
        FModelRecord *m = models[i];
        if (!m) continue;
        const int skip = Programmable(m->mesh) ? 0 : 1;
        if (!worldSet) Camera_SetWorldMatrix(&Identity(), skip), worldSet = 1;
        if (!lightsSet && m->lighting == 255) {
            Light_Apply(skip);
            Light_SetObjectMatrix(&Identity(), 0, skip);
            lightsSet = 1;
        }
        // Set for each model, since neighbours in the list can differ in their top flag bit.
        RenderState_SetCullMode(m->entryFlags & 0x80000000u ? GPU_CULL_CW : GPU_CULL_NONE);
        for (TSshape *mesh = m->mesh; mesh; mesh = mesh->next) TSshape_Draw(mesh, (int)m->clipMode, (int)m->lighting);
    }
}

// Follows the record chain in a preprocessed image and keeps its order, unlike FModel_Build.
FModelRecord *FModel_ReadBlob(PreProcImage *image, uint32_t offset)
{
    constexpr uint32_t RECORD = 80;
    if (!s.initialised || !image) return nullptr;
    FModelRecord *first = nullptr, *last = nullptr;
    // A chain can hold no more records than the data has room for: longer is a loop.
    uint32_t at = offset, steps = 0;
    int ok = 1;
    // The record at offset 0 is one like any other; a next of 0 ends the chain.
    do {
        uint32_t next = 0, meshAt = 0;
        // The order matters: alignment and bounds are tested before the pointers inside the record
        // are read. With 800 bytes of data the step limit is 10 records. A mesh offset of 0 is a
        // failure.
        ok = ++steps <= image->dataSize / RECORD && at % 4 == 0 && PreProc_InData(image, at, RECORD) &&
             PreProc_ReadPointer(image, at + 12, &next) && PreProc_ReadPointer(image, at + 48, &meshAt) && meshAt;
        FModelRecord *m = ok ? NewModel() : nullptr;
        if (!m) {
            ok = 0;
            break;
        }
        // Linked before its mesh is read, so the cleanup at the end also finds a record whose mesh
        // failed.
        if (last) last->next = m;
        else first = m;
        last = m;
        // A mesh the table restored already is taken over, not read twice.
        m->mesh = (TSshape *)PreProc_TakeObject(image, meshAt, PREPROC_MESH);
        if (!m->mesh) m->mesh = (TSshape *)TSshape_ReadBlobMesh(image, meshAt);
        if (!m->mesh) {
            ok = 0;
            break;
        }
        m->clipMode = PreProc_ReadU32(image, at + 4);
        m->lighting = PreProc_ReadU32(image, at + 8);
        // Fills minimum and maximum in one run of eight floats, which needs boxMax to lie directly
        // after boxMin in the record.
        float *box = &m->boxMin.x;
        for (int i = 0; i < 8; ++i) box[i] = PreProc_ReadF32(image, at + 16 + 4 * i);
        m->id = PreProc_ReadU32(image, at + 52);
        m->entryFlags = PreProc_ReadU32(image, at + 56);
        m->index = PreProc_ReadU32(image, at + 60);
        at = next;
    } while (ok && at);
    if (!ok) {
        while (first) first = FModel_Destroy(first);
        return nullptr;
    }
    return first;
}

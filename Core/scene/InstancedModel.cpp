/*
 * Draws one node model in many places by writing a table entry's matrix and id onto its root node
 * before rendering. Loading finds the chunks, takes a record from a fixed pool, builds the model
 * and unpacks the table into an aligned array. To draw an instance, prepare it, which selects it
 * and updates the node matrices, then render the model; the record remembers which instance the
 * root holds, so repeats skip the copy. A separate pass draws a plain list of node models and
 * holds transparent meshes back in a shared buffer. Records can be made only after initialisation.
 */
#include "Core/scene/InstancedModel.h"

#include "Core/file/LittleEndian.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

constexpr uint32_t kInstanceChunk = 14;

// The pool and the deferred buffer are allocated once in Init, so neither creating a record nor
// the sorted pass grows them. Both pointers may be null: a capacity or deferred count of 0
// allocates nothing.
struct State {
    int initialised;
    InstancedModelParams params;
    NodePool pool;
    void *memory;
    InstancedModelStats stats;
    NodeModelDeferred *deferred;
};
State s;

// Sets every field except the pool's link, so nothing from a node's earlier use shows through.
// Owned is 1 from the start, which lets Destroy hand back a half-built record when a later step
// fails.
InstancedModelRecord *TakeRecord()
{
    if (!s.initialised) return nullptr;
    InstancedModelRecord *r = (InstancedModelRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!r) return nullptr;
    r->model = nullptr;
    r->instances = nullptr;
    r->count = 0;
    r->current = -1;
    r->owned = 1;
    return r;
}

// Tells pool records from ones the caller keeps, by address range. The end is exclusive, and a
// pool without memory contains nothing.
int InPool(const void *p)
{
    const uint8_t *b = (const uint8_t *)s.memory, *q = (const uint8_t *)p;
    return s.memory && q >= b && q < b + (size_t)s.pool.nodeCount * sizeof(InstancedModelRecord);
}

// The product is 32 bits wide, so the count must have been bounded before the call, as
// CreateFromParts does for table data.
ModelInstance *AllocInstances(uint32_t count)
{
    return (ModelInstance *)Heap_AllocAligned(count * (uint32_t)sizeof(ModelInstance), 16);
}

// Writes only the root's own matrix and id; world matrices stay as they were until
// NodeModel_UpdateMatrices runs. Without a model or a root it does nothing.
void PutOnRoot(InstancedModelRecord *r, uint32_t index)
{
    ModelNode *root = r->model ? NodeModel_GetRootNode(r->model) : nullptr;
    if (!root) return;
    NodeModel_SetNodeMatrix(root, &r->instances[index].matrix);
    NodeModel_SetNodeId(root, r->instances[index].id);
}

// A material of the instance's meshes whose vertex shader is a program:
// the world matrix and lights then go to its constants too.
int NeedsConstants(const MeshInstance *m)
{
    // One program shader anywhere in the mesh chain is enough, so the search stops at the first.
    // Materials that are missing or have no vertex shader don't count.
    for (TSshape *mesh = m->mesh; mesh; mesh = mesh->next) {
        const uint32_t count = TSshape_GetMaterialCount(mesh);
        for (uint32_t i = 0; i < count; ++i) {
            MaterialRecord *mat = TSshape_GetMaterial(mesh, i);
            if (mat && mat->vertexShader && !Shader_IsFixedFunction(mat->vertexShader)) return 1;
        }
    }
    return 0;
}

// The first instance drawn of a node sets its matrix and lights.
void DrawSortedInstance(MeshInstance *m, ModelNode *n, int first)
{
    RenderState_SetShadeMode(m->renderMode & NODEMODEL_RENDER_FLAT ? GPU_SHADE_FLAT : GPU_SHADE_GOURAUD);
    // Points win over wireframe when both bits are set.
    RenderState_SetFillMode(m->renderMode & NODEMODEL_RENDER_POINTS      ? GPU_FILL_POINT
                            : m->renderMode & NODEMODEL_RENDER_WIREFRAME ? GPU_FILL_WIREFRAME
                                                                         : GPU_FILL_SOLID);
    const int untextured = (m->renderMode & NODEMODEL_RENDER_UNTEXTURED) != 0;
    int stages = 1;
    // Untextured drawing clears all four stages and disables them, keeping the previous enable
    // value so it can be put back after the meshes. Without that, later textured instances would
    // draw with their stages off.
    if (untextured) {
        for (int st = 0; st < 4; ++st) Texture_Set(nullptr, st);
        stages = Texture_AllStagesEnabled();
        Texture_EnableStages(0);
    }
    RenderState_SetCullMode(m->entryFlags & NODEMODEL_ENTRY_CULL ? GPU_CULL_CW : GPU_CULL_NONE);
    // Light_Apply has to come before Light_SetObjectMatrix: the latter clears the lights' changed
    // flag, and Light_Apply needs that flag to see that colours and device lights are out of date.
    if (first) {
        const int skip = NeedsConstants(m) ? 0 : 1;
        Camera_SetWorldMatrix(&n->world, skip);
        Light_Apply(skip);
        Light_SetObjectMatrix(&n->world, (int)n->scaled, skip);
    }
    // Clip mode sits in bits 8 to 11 and lighting in the low byte: flags of 0x3FF give clip 3 and
    // lighting 255.
    const int clip = (int)(m->flags >> 8 & 0xF), lighting = (int)(m->flags & 0xFF);
    for (TSshape *mesh = m->mesh; mesh; mesh = mesh->next) TSshape_Draw(mesh, clip, lighting);
    if (untextured) Texture_EnableStages(stages);
}

} // namespace

int32_t InstancedModel_GetDefaults(InstancedModelParams *params)
{
    int32_t tag = System_GetModuleTag("InstancedModel.cpp");
    if (params) {
        params->tag = tag;
        params->capacity = 64;
        params->deferred = 64;
    }
    return tag;
}

int InstancedModel_Init(InstancedModelParams *params)
{
    // A second Init starts afresh: every record from the first one is destroyed, and pointers to
    // them become invalid.
    if (s.initialised) InstancedModel_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else InstancedModel_GetDefaults(&s.params);
    // A negative capacity counts as 0. The module then still initialises, but with no memory
    // behind the pool.
    if (s.params.capacity < 0) s.params.capacity = 0;
    uint32_t capacity = (uint32_t)s.params.capacity;
    if (capacity) {
        s.memory = Heap_Alloc(capacity * (uint32_t)sizeof(InstancedModelRecord));
        if (!s.memory) return 1;
    }
    NodePool_Init(&s.pool, capacity, sizeof(InstancedModelRecord), s.memory, 0);
    if (s.params.deferred < 0) s.params.deferred = 0;
    if (s.params.deferred) {
        s.deferred = (NodeModelDeferred *)Heap_Alloc((uint32_t)s.params.deferred * (uint32_t)sizeof(NodeModelDeferred));
        // The pool memory is already held here, so it is released and the state cleared, leaving
        // the module as if Init had not been called.
        if (!s.deferred) {
            Heap_FreeIfNotNull(s.memory);
            memset(&s, 0, sizeof s);
            return 1;
        }
    }
    // Each successful Init pushes DeInit again, so it can run more than once; its initialised test
    // makes the extra calls do nothing.
    Destruct_Push(Destruct_GetMainStack(), InstancedModel_DeInit);
    s.stats = {capacity, 0, 0};
    s.initialised = 1;
    return 0;
}

void InstancedModel_DeInit()
{
    // The loop ends because Destroy returns each record to the pool. That needs the initialised
    // flag and the pool memory still in place, so both are cleared only afterwards.
    if (!s.initialised) return;
    while (void *n = NodePool_First(&s.pool)) InstancedModel_Destroy((InstancedModelRecord *)n);
    Heap_FreeIfNotNull(s.memory);
    Heap_FreeIfNotNull(s.deferred);
    memset(&s, 0, sizeof s);
}

int InstancedModel_IsInitialised() { return s.initialised; }

// Returns the module's own struct, refreshed on each call; a kept pointer shows old numbers until
// the next call, and zeros after DeInit.
const InstancedModelStats *InstancedModel_GetStats()
{
    if (!s.initialised) return nullptr;
    s.stats.capacity = s.pool.nodeCount;
    s.stats.used = NodePool_GetUsedCount(&s.pool);
    s.stats.highWater = s.pool.highWater;
    return &s.stats;
}

InstancedModelRecord *InstancedModel_Create() { return TakeRecord(); }

InstancedModelRecord *InstancedModel_CreateFromParts(const TagChunk *textureNames, const TagChunk *meshes,
                                                     const TagChunk *nodes, const TagChunk *materials,
                                                     const TagChunk *materialIds, const uint8_t *table,
                                                     uint32_t tableSize, uint32_t buildFlags)
{
    if (!s.initialised || !table || tableSize < 4) return nullptr;
    uint32_t count = LittleEndian_U32(table);
    // The first test keeps the entries inside the table: a size of 148 leaves 144 bytes, so at
    // most 2 entries. The second keeps the allocation size within 32 bits, because an instance in
    // memory is larger than its 72-byte entry.
    if (count > (tableSize - 4) / INSTANCEDMODEL_ENTRY_SIZE || count > UINT32_MAX / sizeof(ModelInstance))
        return nullptr;
    InstancedModelRecord *r = TakeRecord();
    if (!r) return nullptr;
    r->model = NodeModel_Build(textureNames, meshes, nodes, materials, materialIds, buildFlags);
    // From here on, failures go through Destroy, which copes with a record that is only partly
    // filled and also frees the model once it exists.
    if (!r->model) {
        InstancedModel_Destroy(r);
        return nullptr;
    }
    if (count) {
        r->instances = AllocInstances(count);
        if (!r->instances) {
            InstancedModel_Destroy(r);
            return nullptr;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t *e = table + 4 + (size_t)i * INSTANCEDMODEL_ENTRY_SIZE;
            ModelInstance *inst = &r->instances[i];
            memset(inst, 0, sizeof *inst);
            // Words are read as little-endian integers and their bits copied into the floats, so
            // the table needs no alignment and no value is converted.
            for (int k = 0; k < 16; ++k) {
                uint32_t w = LittleEndian_U32(e + 4 * k);
                memcpy(&inst->matrix.m[k], &w, 4);
            }
            inst->id = LittleEndian_U32(e + 64);
            inst->user = LittleEndian_U32(e + 68);
        }
        r->count = count;
    }
    return r;
}

InstancedModelRecord *InstancedModel_LoadFromChunks(const TagImporter *image, uint32_t buildFlags)
{
    if (!s.initialised || !image) return nullptr;
    // The model's chunks as a node model finds them; the instance table beside them.
    NodeModelChunks c;
    TagChunk table;
    if (!NodeModel_FindChunks(image->image, image->imageSize, &c) || !TagImporter_FindChunk(image, &table, kInstanceChunk))
        return nullptr;
    const TagChunk *materials = c.hasMaterials ? &c.materials : nullptr, *ids = c.hasMaterials ? &c.ids : nullptr;
    if (table.size < 4) return nullptr;
    if (table.version != INSTANCEDMODEL_OLD_VERSION)
        return InstancedModel_CreateFromParts(&c.names, &c.meshes, &c.nodes, materials, ids, table.data, table.size,
                                              buildFlags);
    // The old table has matrices only: widen it to the current entries.
    uint32_t count = LittleEndian_U32(table.data);
    // The count is tested against the 64-byte entries really present, then against the widened
    // size, which must fit 32 bits with its count word. Two instances take 132 bytes in the old
    // table and 148 in the new one.
    if (count > (table.size - 4) / INSTANCEDMODEL_OLD_ENTRY_SIZE ||
        count > (UINT32_MAX - 4) / INSTANCEDMODEL_ENTRY_SIZE)
        return nullptr;
    uint32_t wideSize = 4 + count * INSTANCEDMODEL_ENTRY_SIZE;
    uint8_t *wide = (uint8_t *)Heap_Alloc(wideSize);
    if (!wide) return nullptr;
    memset(wide, 0, wideSize);
    memcpy(wide, table.data, 4);
    for (uint32_t i = 0; i < count; ++i)
        memcpy(wide + 4 + (size_t)i * INSTANCEDMODEL_ENTRY_SIZE,
               table.data + 4 + (size_t)i * INSTANCEDMODEL_OLD_ENTRY_SIZE, INSTANCEDMODEL_OLD_ENTRY_SIZE);
    InstancedModelRecord *r =
        InstancedModel_CreateFromParts(&c.names, &c.meshes, &c.nodes, materials, ids, wide, wideSize, buildFlags);
    // The entries have been copied into the record, so the temporary table can go whether or not
    // the build succeeded.
    Heap_Free(wide);
    if (r) {
        // Old entries carry no id. The root still has the id it was built with, since no instance
        // has been selected yet, and every instance takes that one; selecting an instance then
        // leaves the root's id unchanged.
        ModelNode *root = NodeModel_GetRootNode(r->model);
        uint32_t id = root ? NodeModel_GetNodeId(root) : 0;
        for (uint32_t i = 0; i < r->count; ++i) r->instances[i].id = id;
    }
    return r;
}

// Works on caller-kept records too, since only the source's model and array are read. The clone
// always owns its own array, whatever the source's flag says, and a failed step destroys what was
// made so far.
InstancedModelRecord *InstancedModel_Clone(InstancedModelRecord *src, int shareArrays, int shareMaterials)
{
    if (!s.initialised || !src) return nullptr;
    InstancedModelRecord *r = TakeRecord();
    if (!r) return nullptr;
    if (src->model) {
        r->model = NodeModel_Copy(src->model, shareArrays, shareMaterials);
        if (!r->model) {
            InstancedModel_Destroy(r);
            return nullptr;
        }
    }
    if (src->instances && src->count) {
        r->instances = AllocInstances(src->count);
        if (!r->instances) {
            InstancedModel_Destroy(r);
            return nullptr;
        }
        memcpy((void *)r->instances, (const void *)src->instances, src->count * sizeof(ModelInstance));
        r->count = src->count;
    }
    return r;
}

// The model is destroyed even for a record the caller keeps, while the array is freed only when
// owned. Fields are reset as they are released, so destroying a kept record twice does no harm.
void InstancedModel_Destroy(InstancedModelRecord *r)
{
    if (!r) return;
    if (r->model) NodeModel_Destroy(r->model);
    r->model = nullptr;
    if (r->instances) {
        if (r->owned) Heap_Free(r->instances);
        r->instances = nullptr;
        r->count = 0;
    }
    r->current = -1;
    // A record the caller keeps never enters the pool, whatever its flag says.
    if (r->owned && s.initialised && InPool(r)) NodePool_Free(&s.pool, r);
}

// Leaves the instances and the owned flag alone, which is why the record must start zeroed. A
// model already held is overwritten, not destroyed.
void InstancedModel_InitWithModel(InstancedModelRecord *r, NodeModelRecord *model)
{
    r->model = model;
    r->current = -1;
}

// The array stays the caller's while owned is 0: Destroy then drops the pointer without freeing
// it.
void InstancedModel_InitWithInstances(InstancedModelRecord *r, ModelInstance *instances, uint32_t count)
{
    r->instances = instances;
    r->count = count;
    r->current = -1;
}

NodeModelRecord *InstancedModel_GetModel(InstancedModelRecord *r) { return r->model; }
ModelInstance *InstancedModel_GetInstances(InstancedModelRecord *r) { return r->instances; }
uint32_t InstancedModel_GetInstanceCount(const InstancedModelRecord *r) { return r->count; }
// Writing through this pointer does not reach the root node, even for the current instance; call
// Invalidate afterwards, or use the setter.
Matrix *InstancedModel_GetInstanceMatrix(InstancedModelRecord *r, uint32_t index) { return &r->instances[index].matrix; }
uint32_t InstancedModel_GetInstanceId(const InstancedModelRecord *r, uint32_t index) { return r->instances[index].id; }
uint32_t InstancedModel_GetInstanceUserWord(const InstancedModelRecord *r, uint32_t index)
{
    return r->instances[index].user;
}

// The root gets the matrix at once if it holds this instance, because SelectInstance would skip
// the copy later. World matrices still need PrepareInstance.
void InstancedModel_SetInstanceMatrix(InstancedModelRecord *r, uint32_t index, const Matrix *matrix)
{
    r->instances[index].matrix = *matrix;
    ModelNode *root = r->model ? NodeModel_GetRootNode(r->model) : nullptr;
    if (root && r->current == (int32_t)index) NodeModel_SetNodeMatrix(root, matrix);
}

void InstancedModel_SetInstanceId(InstancedModelRecord *r, uint32_t index, uint32_t id)
{
    r->instances[index].id = id;
    ModelNode *root = r->model ? NodeModel_GetRootNode(r->model) : nullptr;
    if (root && r->current == (int32_t)index) NodeModel_SetNodeId(root, id);
}

void InstancedModel_SetInstanceUserWord(InstancedModelRecord *r, uint32_t index, uint32_t word)
{
    r->instances[index].user = word;
}

void InstancedModel_SelectInstance(InstancedModelRecord *r, uint32_t index)
{
    if (r->current == (int32_t)index) return;
    PutOnRoot(r, index);
    r->current = (int32_t)index;
}

// The update runs even when the selection was skipped, since a setter may have changed the root's
// matrix while the instance stayed current.
void InstancedModel_PrepareInstance(InstancedModelRecord *r, uint32_t index)
{
    InstancedModel_SelectInstance(r, index);
    if (r->model) NodeModel_UpdateMatrices(r->model);
}

void InstancedModel_Render(InstancedModelRecord *r)
{
    if (r->model) NodeModel_Render(r->model);
}

// Needed after the root node or an instance was changed by other means than the setters, because
// selecting the same index would otherwise return early.
void InstancedModel_Invalidate(InstancedModelRecord *r) { r->current = -1; }

void InstancedModel_DrawSorted(NodeModelRecord *models)
{
    RenderState_ResetClipLightCache();
    // Before Init the capacity is 0, so the pass still works but draws everything in list order.
    const uint32_t capacity = s.initialised ? (uint32_t)s.params.deferred : 0;
    uint32_t deferred = 0;
    for (NodeModelRecord *model = models; model; model = model->nextModel)
        for (ModelNode *n = model->root; n; n = NodeModel_GetNextNode(n)) {
            int first = 1;
            for (MeshInstance *m = n->firstInstance; m; m = m->next) {
                if (!(m->flags & NODEMODEL_INSTANCE_VISIBLE)) continue;
                // Once the buffer is full, further transparent instances are drawn right here,
                // unsorted: with room for 64, the 65th goes out among the opaque ones. A deferred
                // instance leaves first set, so the next one drawn directly still sets the node's
                // matrix and lights.
                if (deferred < capacity && (m->entryFlags & NODEMODEL_ENTRY_TRANSPARENT)) {
                    s.deferred[deferred++] = NodeModelDeferred{m, n, 0};
                    continue;
                }
                DrawSortedInstance(m, n, first);
                first = 0;
            }
        }
    // Called even with nothing deferred. The same draw function is handed over, so held-back
    // instances get the same render state handling as direct ones.
    NodeModel_FinishPass(s.deferred, deferred, DrawSortedInstance);
}

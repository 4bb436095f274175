/*
 * Builds trees of nodes that carry mesh instances, from file chunks, from a relocated blob or by
 * copying, then keeps their world matrices and boxes and draws them. One static state holds the
 * pool of model records, the scratch tables of a build, the lists of loose nodes and instances and
 * the list of deferred draws, so NodeModel_Init must come first and two builds must not overlap.
 * For a frame, NodeModel_UpdateMatrices has to run before NodeModel_UpdateBounds and
 * NodeModel_Render, since both read the world matrices it leaves. Tree walks go through
 * NodeModel_GetNextNode, whose parent-before-child order the matrix update relies on.
 */
#include "Core/scene/NodeModel.h"

#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/TSshape.h"
#include "Core/system/CRand.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cmath>
#include <cstring>

namespace {

// The tables are sized once by NodeModel_Init from params and reused by each build. They own no
// meshes: a pointer in built belongs to the instance it was first built for and means something
// only while that build runs.
struct NodeModelState {
    NodeModelParams params;
    NodePool pool;
    void *memory;
    NodeModelStats stats;
    // Per-load tables.
    const uint8_t **records;
    // Indexed by mesh record like records and built; boxes holds two vectors per record, at 2 * r
    // and 2 * r + 1.
    uint32_t *recordSizes;
    TSshape **built;
    Vector4 *boxes; // min, max per mesh record
    // Indexed by node entry. Null for an entry that was skipped or whose mesh was merged into an
    // ancestor's node.
    ModelNode **nodeOfEntry;
    // Heads of the lists of loose objects, nodes linked through nextSibling and instances through
    // next. NodeModel_DeInit frees what is still on them.
    ModelNode *detachedNodes;
    MeshInstance *detachedInstances;
    // Filled by NodeModel_Render, not by a build; null when params.deferred is 0.
    NodeModelDeferred *deferred;
    int initialised;
};

NodeModelState s;

void ReadMatrix(Matrix *m, const uint8_t *p)
{
    for (int i = 0; i < 16; ++i) m->m[i] = LittleEndian_F32(p + 4 * i);
}

// Indexes 0, 5, 10 and 15 are the diagonal, the ones divisible by 5. The comparison is exact, so a
// matrix that is off by a rounding error counts as a real transform and NodeModel_Build bakes it
// into a mesh of its own.
int IsIdentity(const Matrix &m)
{
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != ((i % 5) == 0 ? 1.0f : 0.0f)) return 0;
    return 1;
}

// Widens a box in place to take in p. Both ends must already hold a real point, because growing
// from a zeroed box would pull the origin in. w is not touched.
void Grow(Vector4 *mn, Vector4 *mx, const Vector4 &p)
{
    mn->x = fminf(mn->x, p.x), mn->y = fminf(mn->y, p.y), mn->z = fminf(mn->z, p.z);
    mx->x = fmaxf(mx->x, p.x), mx->y = fmaxf(mx->y, p.y), mx->z = fmaxf(mx->z, p.z);
}

// Writes eight points to out in the order of NodeModel_BoxCorners. They stay the corners of the
// turned box; no new axis-aligned minimum and maximum is made here.
void TransformCorners(Vector4 *out, const Vector4 &mn, const Vector4 &mx, const Matrix &m)
{
    Vector4 c[8];
    NodeModel_BoxCorners(c, &mn, &mx);
    for (int i = 0; i < 8; ++i) {
        c[i].w = 1;
        Camera_TransformPoint(&out[i], &c[i], &m);
        out[i].w = 1;
    }
}

// The instance comes back zeroed, without a mesh and on no list, so the caller must link it or
// free it. ownsMemory tells DestroyInstance that the structure itself is a heap block.
MeshInstance *NewInstance()
{
    MeshInstance *m = (MeshInstance *)Heap_AllocAligned(sizeof(MeshInstance), 16);
    if (!m) return nullptr;
    memset(m, 0, sizeof *m);
    m->flags = NODEMODEL_INSTANCE_DEFAULT_FLAGS;
    m->boxMin.w = m->boxMax.w = 1;
    m->ownsMemory = 1;
    return m;
}

// Both matrices of the new node are all zero, not identity; each caller fills them in before the
// node is used.
ModelNode *NewNode()
{
    ModelNode *n = (ModelNode *)Heap_AllocAligned(sizeof(ModelNode), 16);
    if (!n) return nullptr;
    memset(n, 0, sizeof *n);
    n->ownsMemory = 1;
    return n;
}

// Does not take the instance off its list: the caller must have read m->next or unlinked it
// before. With ownsMemory 0 only the mesh goes and the structure stays.
void DestroyInstance(MeshInstance *m)
{
    TSshape_Destroy(m->mesh);
    m->mesh = nullptr;
    if (m->ownsMemory) Heap_Free(m);
}

// The head is cleared before the walk, so the node never points at freed instances, and next is
// read before its holder is freed.
void DestroyInstances(ModelNode *n)
{
    MeshInstance *m = n->firstInstance;
    n->firstInstance = nullptr;
    while (m) {
        MeshInstance *next = m->next;
        DestroyInstance(m);
        m = next;
    }
}

// A node with everything below it (its siblings are left alone).
void DestroySubtree(ModelNode *n)
{
    // The sibling link is read before the recursive call frees c. The recursion goes as deep as
    // the tree.
    ModelNode *c = n->firstChild;
    while (c) {
        ModelNode *next = c->nextSibling;
        DestroySubtree(c);
        c = next;
    }
    DestroyInstances(n);
    if (n->ownsMemory) Heap_Free(n);
}

// Walks the links themselves rather than the nodes, so removing the head needs no case of its own.
// A node that is not on the list leaves everything as it was.
void Unlink(ModelNode **head, ModelNode *n)
{
    for (ModelNode **p = head; *p; p = &(*p)->nextSibling)
        if (*p == n) {
            *p = n->nextSibling;
            n->nextSibling = nullptr;
            return;
        }
}

void UnlinkInstance(MeshInstance **head, MeshInstance *m)
{
    for (MeshInstance **p = head; *p; p = &(*p)->next)
        if (*p == m) {
            *p = m->next;
            m->next = nullptr;
            return;
        }
}

// Adds at the end, which keeps siblings in the order of the file; NodeModel_AttachNode adds at the
// front instead. A null parent means the model's list of root nodes.
void AppendChild(NodeModelRecord *model, ModelNode *parent, ModelNode *n)
{
    ModelNode **p = parent ? &parent->firstChild : &model->root;
    while (*p) p = &(*p)->nextSibling;
    *p = n;
    n->parent = parent;
    n->nextSibling = nullptr;
}

// m->next is not cleared here, so m must arrive with a null link, as NewInstance and CopyInstance
// hand it out. Otherwise its old list would be joined to this node.
void AppendInstance(ModelNode *n, MeshInstance *m)
{
    MeshInstance **p = &n->firstInstance;
    while (*p) p = &(*p)->next;
    *p = m;
}

// 1 as soon as one part of any mesh in the chain has a vertex shader that is not a fixed-function
// one. Parts without a material or without a vertex shader do not count.
int Programmable(TSshape *chain)
{
    for (TSshape *m = chain; m; m = m->next)
        for (uint32_t p = 0; p < m->partCount; ++p) {
            MaterialRecord *mat = m->parts[p].material;
            if (mat && mat->vertexShader && !Shader_IsFixedFunction(mat->vertexShader)) return 1;
        }
    return 0;
}

// skip is 1 when Programmable finds no such shader in the instance's mesh chain, and the same
// value goes to the camera and both light calls so that they agree.
void SetNodeTransform(ModelNode *n, MeshInstance *m)
{
    const int skip = Programmable(m->mesh) ? 0 : 1;
    Camera_SetWorldMatrix(&n->world, skip);
    Light_Apply(skip);
    Light_SetObjectMatrix(&n->world, (int)n->scaled, skip);
}

// setTransform may be 0 only when the instance drawn just before belonged to the same node,
// because its matrix and lights are then still set. The shade, fill and cull modes are set for
// each instance and left as they are afterwards.
void DrawInstance(MeshInstance *m, ModelNode *n, int setTransform)
{
    RenderState_SetShadeMode(m->renderMode & NODEMODEL_RENDER_FLAT ? GPU_SHADE_FLAT : GPU_SHADE_GOURAUD);
    // Points win over wireframe when both bits are set; with neither the mesh is filled.
    RenderState_SetFillMode(m->renderMode & NODEMODEL_RENDER_POINTS      ? GPU_FILL_POINT
                            : m->renderMode & NODEMODEL_RENDER_WIREFRAME ? GPU_FILL_WIREFRAME
                                                                         : GPU_FILL_SOLID);
    int stages = 0;
    const int untextured = (m->renderMode & NODEMODEL_RENDER_UNTEXTURED) != 0;
    if (untextured) {
        // The stages are unbound first, then their enabled state is remembered and switched off
        // for the draw. The same value goes back after the last mesh, so an untextured instance
        // does not affect the next one.
        for (int st = 0; st < 4; ++st) Texture_Set(nullptr, st);
        stages = Texture_AllStagesEnabled();
        Texture_EnableStages(0);
    }
    RenderState_SetCullMode(m->entryFlags & NODEMODEL_ENTRY_CULL ? GPU_CULL_CW : GPU_CULL_NONE);
    if (setTransform) SetNodeTransform(n, m);
    // flags packs lighting in bits 0 to 7 and the clip mode in bits 8 to 11. With 0x2FF in the low
    // twelve bits the mesh is drawn with clip mode 2 and lighting 255.
    const int clip = (int)(m->flags >> 8 & 0xF), lighting = (int)(m->flags & 0xFF);
    for (TSshape *mesh = m->mesh; mesh; mesh = mesh->next) TSshape_Draw(mesh, clip, lighting);
    if (untextured) Texture_EnableStages(stages);
}

// A node's box from its instances' boxes.
void UnionBox(ModelNode *n)
{
    // The first instance replaces the old box and the others widen it, so a box can shrink after
    // an instance was removed. A node without instances keeps the box it had.
    int any = 0;
    for (MeshInstance *m = n->firstInstance; m; m = m->next) {
        if (!any) {
            n->boxMin = m->boxMin;
            n->boxMax = m->boxMax;
            any = 1;
        } else {
            Grow(&n->boxMin, &n->boxMax, m->boxMin);
            Grow(&n->boxMin, &n->boxMax, m->boxMax);
        }
    }
    n->boxMin.w = n->boxMax.w = 1;
}

// Leaves the pointers dangling and does not free s.memory. Both callers handle that memory
// themselves and clear the whole state right after.
void FreeTables()
{
    Heap_FreeIfNotNull(s.records);
    Heap_FreeIfNotNull(s.recordSizes);
    Heap_FreeIfNotNull(s.built);
    Heap_FreeIfNotNull(s.boxes);
    Heap_FreeIfNotNull(s.nodeOfEntry);
    Heap_FreeIfNotNull(s.deferred);
}

// The id record of mesh `index` (null when there are no material chunks).
const uint8_t *IdRecord(const TagChunk *ids, uint32_t index, uint32_t *size, int *bad)
{
    *size = 0;
    if (!ids || !ids->data) return nullptr;
    const uint8_t *r = Material_FindIdRecord(ids->data, ids->size, index, size);
    // A null result alone is ambiguous, so *bad separates a chunk that lacks the record, which
    // ends the build, from a model that has no material chunks, which is fine.
    if (!r) *bad = 1;
    return r;
}

ModelNode *CopyNodeTree(ModelNode *src, ModelNode *parent, int shareArrays, int shareMaterials, int *failed);

// The copy belongs to no list even when the source does, hence the cleared link and detached bit.
// Its mesh is made last; if that fails, only the structure needs freeing.
MeshInstance *CopyInstance(MeshInstance *src, int shareArrays, int shareMaterials)
{
    MeshInstance *m = NewInstance();
    if (!m) return nullptr;
    *m = *src;
    m->next = nullptr;
    m->ownsMemory = 1;
    m->flags &= ~NODEMODEL_INSTANCE_DETACHED;
    m->mesh = src->mesh ? TSshape_Copy(src->mesh, shareArrays, shareMaterials) : nullptr;
    if (src->mesh && !m->mesh) {
        Heap_Free(m);
        return nullptr;
    }
    return m;
}

// After a failure deeper down it still returns the partial copy with *failed set, so that the
// caller links it and NodeModel_Destroy can free it. Null comes back only when this node itself
// could not be allocated.
ModelNode *CopyNodeTree(ModelNode *src, ModelNode *parent, int shareArrays, int shareMaterials, int *failed)
{
    ModelNode *n = NewNode();
    if (!n) return *failed = 1, nullptr;
    *n = *src;
    // The assignment above also copied the source's links. They are cut before anything else can
    // fail, or freeing a partial copy would free nodes and instances of the source.
    n->parent = parent;
    n->firstChild = n->nextSibling = nullptr;
    n->firstInstance = nullptr;
    n->detached = 0;
    n->ownsMemory = 1;
    for (MeshInstance *m = src->firstInstance; m; m = m->next) {
        MeshInstance *c = CopyInstance(m, shareArrays, shareMaterials);
        if (!c) {
            *failed = 1;
            break;
        }
        AppendInstance(n, c);
    }
    // tail is the link that the next child goes into, which keeps the source's order without
    // walking the list for each child.
    ModelNode **tail = &n->firstChild;
    for (ModelNode *c = src->firstChild; c && !*failed; c = c->nextSibling) {
        ModelNode *cc = CopyNodeTree(c, n, shareArrays, shareMaterials, failed);
        if (!cc) break;
        *tail = cc;
        tail = &cc->nextSibling;
    }
    return n;
}

// Calls fn for the instances of n and, with withSubtree, for those of all nodes below it. Siblings
// of n are never visited.
void ForSubtree(ModelNode *n, int withSubtree, void (*fn)(MeshInstance *, uint32_t), uint32_t value)
{
    for (MeshInstance *m = n->firstInstance; m; m = m->next) fn(m, value);
    if (!withSubtree) return;
    for (ModelNode *c = n->firstChild; c; c = c->nextSibling) ForSubtree(c, 1, fn, value);
}

// A zero vector gives a zero vector instead of a division by zero. w is 0 because the result is a
// direction.
Vector4 Normalise(const Vector4 &a)
{
    float l = sqrtf(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? Vector4{a.x / l, a.y / l, a.z / l, 0} : Vector4{0, 0, 0, 0};
}
// v x the 3 x 3 part of transpose(m).
Vector4 ApplyTranspose3(const Vector4 &v, const Matrix &m)
{
    // Each component is the dot product of v with one row of m. For a matrix that only rotates,
    // the transpose is the inverse, so this takes a world direction into the space of the matrix.
    return Vector4{v.x * m.m[0] + v.y * m.m[1] + v.z * m.m[2], v.x * m.m[4] + v.y * m.m[5] + v.z * m.m[6],
                   v.x * m.m[8] + v.y * m.m[9] + v.z * m.m[10], 0};
}

// Rebuilds the node's world matrix so that its third row points at the camera. Mode 1 takes the
// camera's up vector and follows the camera fully; the other modes keep an up axis taken from the
// local matrix and turn about it. The parent's world matrix must already be current.
void Face(ModelNode *n)
{
    CameraRecord *cam = Camera_GetCurrent();
    // With no current camera the node turns towards the world origin, and mode 1 uses the y axis
    // as up.
    Vector4 c{0, 0, 0, 1}, u{0, 1, 0, 0};
    if (cam) Camera_GetPosition(cam, &c);
    if (n->facingMode == 1) {
        if (cam) Camera_GetUp(cam, &u);
    } else {
        u = Vector4{n->local.m[4], n->local.m[5], n->local.m[6], 0};
    }
    // The node's position and the matrix made below are relative to the parent, so the eye is
    // moved into the parent's space too. The up vector follows, except in mode 2, where the local
    // axis is taken as already being in that space.
    if (n->parent) {
        const Matrix &pw = n->parent->world;
        if (n->facingMode != 2) u = ApplyTranspose3(u, pw);
        Vector4 rel{c.x - pw.m[12], c.y - pw.m[13], c.z - pw.m[14], 0};
        c = ApplyTranspose3(rel, pw);
    }
    const Vector4 d = Normalise(Vector4{c.x - n->local.m[12], c.y - n->local.m[13], c.z - n->local.m[14], 0});
    Vector4 right, up, forward;
    // For a root node at the origin in mode 1, with the eye at (0, 0, 5) and up (0, 1, 0), d is
    // (0, 0, 1), right is (1, 0, 0) and up comes out as (0, 1, 0), so the node is not turned at
    // all.
    right = Normalise(MathFunctions_Cross(u, d));
    // Only one of forward and up can be kept exactly. Mode 1 keeps the direction to the eye and
    // derives up from it; the others keep up and derive forward, so the node does not tip over
    // when the camera rises.
    if (n->facingMode == 1) {
        forward = d;
        up = Normalise(MathFunctions_Cross(d, right));
    } else {
        up = u;
        forward = Normalise(MathFunctions_Cross(right, u));
    }
    Matrix w;
    const Vector4 rows[3] = {right, up, forward};
    for (int r = 0; r < 3; ++r) {
        w.m[r * 4] = rows[r].x, w.m[r * 4 + 1] = rows[r].y, w.m[r * 4 + 2] = rows[r].z, w.m[r * 4 + 3] = 0;
    }
    // The position is taken from local unchanged. Any rotation or scale in local is replaced,
    // apart from the up row that modes other than 1 started from.
    w.m[12] = n->local.m[12], w.m[13] = n->local.m[13], w.m[14] = n->local.m[14], w.m[15] = 1;
    if (n->parent) Camera_MatrixMultiply(&n->world, &w, &n->parent->world);
    else n->world = w;
}

// Reading a node model out of a checked blob: the 32-bit records are read
// field by field into native ones, each linked into the model as soon as it
// exists so that a refusal frees everything through NodeModel_Destroy.
constexpr uint32_t BLOB_MODEL_SIZE = 160, BLOB_NODE_SIZE = 336, BLOB_INSTANCE_SIZE = 192;

// Passed by reference through the whole recursion, so the two budgets cover the model and not one
// chain.
struct BlobReader {
    PreProcImage *image;
    uint32_t nodesLeft;     // more nodes than a file may hold, or than fit the data, is a loop
    uint32_t instancesLeft; // more instances than fit the data is a loop
};

// Reads 16 bytes per vector without a range check of its own. The callers have checked the whole
// record with PreProc_InData, and the offsets they pass stay within its size.
void ReadBlobVectors(const PreProcImage *image, uint32_t at, Vector4 *out, int count)
{
    for (int i = 0; i < count; ++i, at += 16) {
        out[i].x = PreProc_ReadF32(image, at);
        out[i].y = PreProc_ReadF32(image, at + 4);
        out[i].z = PreProc_ReadF32(image, at + 8);
        out[i].w = PreProc_ReadF32(image, at + 12);
    }
}

void ReadBlobMatrix(const PreProcImage *image, uint32_t at, Matrix *m)
{
    for (int i = 0; i < 16; ++i) m->m[i] = PreProc_ReadF32(image, at + 4 * i);
}

// The instance chain starting at `at`, appended to node n. 1, or 0 when refused.
int ReadBlobInstances(BlobReader &r, uint32_t at, ModelNode *n)
{
    PreProcImage *image = r.image;
    // Offset 0 ends the chain, so a node without instances passes at once.
    while (at) {
        uint32_t next = 0, meshAt = 0;
        // The budget is tested before it is lowered: with 2 left, two instances are read and a
        // third is refused. The range check comes before the pointer reads, and an instance
        // without a mesh is refused as well.
        if (!r.instancesLeft-- || at % 4 || !PreProc_InData(image, at, BLOB_INSTANCE_SIZE) ||
            !PreProc_ReadPointer(image, at, &next) || !PreProc_ReadPointer(image, at + 4, &meshAt) || !meshAt)
            return 0;
        MeshInstance *m = NewInstance();
        if (!m) return 0;
        AppendInstance(n, m);
        // A mesh the table restored already is taken over, not read twice.
        m->mesh = (TSshape *)PreProc_TakeObject(image, meshAt, PREPROC_MESH);
        if (!m->mesh) m->mesh = (TSshape *)TSshape_ReadBlobMesh(image, meshAt);
        if (!m->mesh) return 0;
        m->id = PreProc_ReadU32(image, at + 8);
        m->entryFlags = PreProc_ReadU32(image, at + 12);
        ReadBlobVectors(image, at + 16, m->worldCorners, 8);
        ReadBlobVectors(image, at + 144, &m->boxMin, 1);
        ReadBlobVectors(image, at + 160, &m->boxMax, 1);
        m->renderMode = PreProc_ReadU32(image, at + 176);
        // The detached bit says that an instance is on the loose list of this process, which
        // cannot be true of one just read. Left set, NodeModel_DetachMeshInstance would ignore the
        // instance.
        m->flags = PreProc_ReadU32(image, at + 180) & ~NODEMODEL_INSTANCE_DETACHED;
        at = next;
    }
    return 1;
}

// The sibling chain starting at `at` whose parent word must hold parentAt,
// with everything below it, linked under parent (the model's root list when
// null). 1, or 0 when refused.
int ReadBlobNodes(BlobReader &r, NodeModelRecord *model, uint32_t at, ModelNode *parent, uint32_t parentAt)
{
    PreProcImage *image = r.image;
    while (at) {
        uint32_t instances = 0, parentWord = 0, child = 0, next = 0;
        // Besides range and budget, the stored parent must be the node that led here. A link into
        // another branch of the tree is refused this way before a node is made for it.
        if (!r.nodesLeft-- || at % 4 || !PreProc_InData(image, at, BLOB_NODE_SIZE) ||
            !PreProc_ReadPointer(image, at + 128, &instances) || !PreProc_ReadPointer(image, at + 132, &parentWord) ||
            !PreProc_ReadPointer(image, at + 136, &child) || !PreProc_ReadPointer(image, at + 140, &next) ||
            parentWord != parentAt)
            return 0;
        ModelNode *n = NewNode();
        if (!n) return 0;
        AppendChild(model, parent, n);
        ReadBlobMatrix(image, at, &n->world);
        ReadBlobMatrix(image, at + 64, &n->local);
        ReadBlobVectors(image, at + 144, n->worldCorners, 8);
        ReadBlobVectors(image, at + 272, &n->boxMin, 1);
        ReadBlobVectors(image, at + 288, &n->boxMax, 1);
        n->changed = PreProc_ReadU32(image, at + 304);
        n->scaled = PreProc_ReadU32(image, at + 312);
        // The mask keeps the mode within 0 to 3, the range NodeModel_SetFacingMode keeps too.
        n->facingMode = PreProc_ReadU32(image, at + 316) & 3;
        n->index = PreProc_ReadU32(image, at + 320);
        n->id = PreProc_ReadU32(image, at + 324);
        // The children are given this node's own offset as the parent they must name. The depth of
        // the recursion is limited by nodesLeft, which each level draws on.
        if (!ReadBlobInstances(r, instances, n) || !ReadBlobNodes(r, model, child, n, at)) return 0;
        at = next;
    }
    return 1;
}

} // namespace

// Corners 0 to 3 go round the face at the lowest z and 4 to 7 are at the highest. Corner 0 is the
// minimum and corner 4 the maximum. out must not overlap mn or mx, which are read until the last
// line.
void NodeModel_BoxCorners(Vector4 *out, const Vector4 *mn, const Vector4 *mx)
{
    out[0] = {mn->x, mn->y, mn->z, 1};
    out[1] = {mn->x, mx->y, mn->z, 1};
    out[2] = {mx->x, mx->y, mn->z, 1};
    out[3] = {mx->x, mn->y, mn->z, 1};
    out[4] = {mx->x, mx->y, mx->z, 1};
    out[5] = {mx->x, mn->y, mx->z, 1};
    out[6] = {mn->x, mn->y, mx->z, 1};
    out[7] = {mn->x, mx->y, mx->z, 1};
}

// params may be null when only the tag is wanted.
int32_t NodeModel_GetDefaults(NodeModelParams *params)
{
    int32_t tag = System_GetModuleTag("NodeModel.cpp");
    if (params) {
        params->tag = tag;
        params->models = 64;
        params->meshRecords = 512;
        params->nodeEntries = 512;
        params->deferred = 12;
    }
    return tag;
}

// A second call shuts the module down first, which destroys all models and loose objects. After a
// failure the state is all zero and nothing stays allocated.
int NodeModel_Init(NodeModelParams *params)
{
    if (s.initialised) NodeModel_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else NodeModel_GetDefaults(&s.params);
    // Counts of zero or less fall back to the defaults, but a deferred count of 0 is a valid
    // choice: transparent instances are then drawn in tree order with the rest.
    if (s.params.models <= 0) s.params.models = 64;
    if (s.params.meshRecords <= 0) s.params.meshRecords = 512;
    if (s.params.nodeEntries <= 0) s.params.nodeEntries = 512;
    if (s.params.deferred < 0) s.params.deferred = 0;
    const uint32_t models = (uint32_t)s.params.models, meshes = (uint32_t)s.params.meshRecords,
                   nodes = (uint32_t)s.params.nodeEntries;
    s.memory = Heap_AllocAligned(models * (uint32_t)sizeof(NodeModelRecord), 16);
    s.records = (const uint8_t **)Heap_Alloc(meshes * (uint32_t)sizeof(void *));
    s.recordSizes = (uint32_t *)Heap_Alloc(meshes * 4);
    s.built = (TSshape **)Heap_Alloc(meshes * (uint32_t)sizeof(void *));
    // Two vectors of 16 bytes for each mesh record.
    s.boxes = (Vector4 *)Heap_AllocAligned(meshes * 32, 16);
    s.nodeOfEntry = (ModelNode **)Heap_Alloc(nodes * (uint32_t)sizeof(void *));
    s.deferred = s.params.deferred ? (NodeModelDeferred *)Heap_Alloc((uint32_t)s.params.deferred * (uint32_t)sizeof(NodeModelDeferred))
                                   : nullptr;
    if (!s.memory || !s.records || !s.recordSizes || !s.built || !s.boxes || !s.nodeOfEntry ||
        (s.params.deferred && !s.deferred)) {
        Heap_FreeIfNotNull(s.memory);
        FreeTables();
        memset(&s, 0, sizeof s);
        return 1;
    }
    memset(s.memory, 0, models * sizeof(NodeModelRecord));
    NodePool_Init(&s.pool, models, sizeof(NodeModelRecord), s.memory, 0);
    s.stats.capacity = models;
    s.initialised = 1;
    // Registered on each successful call. NodeModel_DeInit returns at once when the module is
    // down, so running it more than once does no harm.
    Destruct_Push(Destruct_GetMainStack(), NodeModel_DeInit);
    return 0;
}

// Models go first, then the loose nodes and instances, and the tables and the pool's memory last,
// because destroying a model still uses the pool.
void NodeModel_DeInit()
{
    if (!s.initialised) return;
    while (NodeModelRecord *m = (NodeModelRecord *)NodePool_First(&s.pool)) {
        NodeModel_Destroy(m);
        // NodeModel_Destroy does not give back a record whose ownsRecord is 0. Without this the
        // pool would keep returning the same model and the loop would not end.
        if (NodePool_First(&s.pool) == m) NodePool_Free(&s.pool, m);
    }
    while (ModelNode *n = s.detachedNodes) {
        // The head moves on before the node is freed, since the link is inside the node.
        s.detachedNodes = n->nextSibling;
        DestroySubtree(n);
    }
    while (MeshInstance *m = s.detachedInstances) {
        s.detachedInstances = m->next;
        DestroyInstance(m);
    }
    FreeTables();
    Heap_FreeIfNotNull(s.memory);
    memset(&s, 0, sizeof s);
}

int NodeModel_IsInitialised() { return s.initialised; }

const NodeModelStats *NodeModel_GetStats()
{
    if (!s.initialised) return nullptr;
    // The used count is taken from the pool only when asked for; the high marks are kept up to
    // date by NodeModel_Build. The pointer leads to the live statistics, not to a copy.
    s.stats.used = NodePool_GetUsedCount(&s.pool);
    return &s.stats;
}

// Names, meshes and nodes must all be present. Materials are optional, but a file that has them
// must have the id chunk too. On a 0 return *out may be partly filled and must not be used.
int NodeModel_FindChunks(uint8_t *image, uint32_t size, NodeModelChunks *out)
{
    if (!image || !out) return 0;
    TagImporter importer;
    TagImporter_Begin(&importer, image, size);
    if (!TagImporter_IsValid(&importer)) return 0;
    if (!TagImporter_FindChunk(&importer, &out->names, 4) || !TagImporter_FindChunk(&importer, &out->meshes, 6) ||
        !TagImporter_FindChunk(&importer, &out->nodes, 2))
        return 0;
    out->hasMaterials = TagImporter_FindChunk(&importer, &out->materials, 7);
    return !out->hasMaterials || TagImporter_FindChunk(&importer, &out->ids, 9);
}

NodeModelRecord *NodeModel_LoadFromChunks(uint8_t *image, uint32_t size, uint32_t buildFlags)
{
    NodeModelChunks c;
    if (!NodeModel_FindChunks(image, size, &c)) return nullptr;
    return NodeModel_Build(&c.names, &c.meshes, &c.nodes, c.hasMaterials ? &c.materials : nullptr,
                           c.hasMaterials ? &c.ids : nullptr, buildFlags);
}

// Works in two steps: first all counts, mesh records and node entries are checked and indexed,
// then the tree is built in one pass over the entries. A refusal in the first step therefore has
// no model to free.
NodeModelRecord *NodeModel_Build(const TagChunk *textureNames, const TagChunk *meshes, const TagChunk *nodes,
                                 const TagChunk *materials, const TagChunk *materialIds, uint32_t buildFlags)
{
    if (!s.initialised || !textureNames || !meshes || !nodes || !meshes->data || !nodes->data) return nullptr;
    if (meshes->size < 4 || nodes->size < 4) return nullptr;
    const uint32_t meshCount = LittleEndian_U32(meshes->data), nodeCount = LittleEndian_U32(nodes->data);
    // Both counts index tables of fixed size, so a file with more is refused, not cut short.
    if (meshCount > (uint32_t)s.params.meshRecords || nodeCount > (uint32_t)s.params.nodeEntries) return nullptr;
    // The product is made in 64 bits because a large count could wrap in 32 and pass the test. The
    // size was checked above to be at least 4, so the subtraction cannot wrap either.
    if ((uint64_t)nodeCount * NODEMODEL_NODE_ENTRY_SIZE > nodes->size - 4) return nullptr;
    if (nodeCount > s.stats.nodeEntriesHigh) s.stats.nodeEntriesHigh = nodeCount;
    if (meshCount > s.stats.meshRecordsHigh) s.stats.meshRecordsHigh = meshCount;
    if (TSshape_LoadTextureNames(textureNames->data, textureNames->size) != TSSHAPE_OK) return nullptr;
    if (TSshape_GetTextureNameCount() > s.stats.textureNamesHigh) s.stats.textureNamesHigh = TSshape_GetTextureNameCount();
    // Index the mesh records and check every entry before building anything.
    for (uint32_t i = 0; i < meshCount; ++i) {
        if (TSshape_FindMeshRecord(meshes->data, meshes->size, i, &s.records[i], &s.recordSizes[i]) != TSSHAPE_OK)
            return nullptr;
        s.built[i] = nullptr;
    }
    for (uint32_t i = 0; i < nodeCount; ++i) {
        const uint8_t *e = nodes->data + 4 + i * NODEMODEL_NODE_ENTRY_SIZE;
        int32_t parent = (int32_t)LittleEndian_U32(e), mesh = (int32_t)LittleEndian_U32(e + 76);
        // A parent must come earlier in the list, or be -1: entry 5 may name 0 to 4. This rules
        // out loops and means that the parent's place in nodeOfEntry is settled before a child
        // looks it up.
        if (parent < -1 || parent >= (int32_t)i || mesh < -1 || mesh >= (int32_t)meshCount) return nullptr;
        s.nodeOfEntry[i] = nullptr;
    }
    NodeModelRecord *model = (NodeModelRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!model) return nullptr;
    // The pool keeps its own link inside the record, so it is carried over the clearing.
    void *link = model->poolLink;
    memset(model, 0, sizeof *model);
    model->poolLink = (NodeModelRecord *)link;
    model->lit = (buildFlags & (TSSHAPE_BUILD_LIT | TSSHAPE_BUILD_TANGENT_FRAME)) ? 1 : 0;
    model->ownsRecord = 1;
    const uint32_t lighting = model->lit ? 255 : 0;
    const uint8_t *defs = materials ? materials->data : nullptr;
    const uint32_t defsSize = materials ? materials->size : 0;
    int bad = 0;

    // The mesh of record r drawn with `matrix` (null: as stored; then a copy
    // of the record's first build is shared).
    auto meshOf = [&](int32_t r, const Matrix *matrix, Vector4 *mn, Vector4 *mx) -> TSshape * {
        uint32_t idSize = 0;
        const uint8_t *idRecord = IdRecord(materialIds, (uint32_t)r, &idSize, &bad);
        if (bad) return nullptr;
        if (!matrix && s.built[r]) {
            *mn = s.boxes[2 * r];
            *mx = s.boxes[2 * r + 1];
            TSshape *copy = TSshape_Copy(s.built[r], 1, (buildFlags & TSSHAPE_BUILD_SHARE_MATERIALS) ? 1 : 0);
            if (!copy) bad = 1;
            return copy;
        }
        TSshape *m = TSshape_Alloc();
        if (!m) return bad = 1, nullptr;
        if (TSshape_Build(m, s.records[r], s.recordSizes[r], defs, defsSize, idRecord, idSize, matrix, mn, mx,
                          buildFlags) != TSSHAPE_OK) {
            TSshape_Destroy(m);
            bad = 1;
            return nullptr;
        }
        // Only a build without a matrix is remembered. One made with a matrix has that placement
        // in its vertices and fits no other entry.
        mn->w = mx->w = 1;
        if (!matrix) {
            s.built[r] = m;
            s.boxes[2 * r] = *mn;
            s.boxes[2 * r + 1] = *mx;
        }
        return m;
    };

    for (uint32_t i = 0; i < nodeCount && !bad; ++i) {
        const uint8_t *e = nodes->data + 4 + i * NODEMODEL_NODE_ENTRY_SIZE;
        const int32_t parent = (int32_t)LittleEndian_U32(e);
        const uint32_t id = LittleEndian_U32(e + 4), flags = LittleEndian_U32(e + 8);
        const int32_t mesh = (int32_t)LittleEndian_U32(e + 76);
        if ((flags & NODEMODEL_ENTRY_SKIPPABLE) && (buildFlags & TSSHAPE_BUILD_SKIP_FLAGGED)) continue;
        // Fold the matrices of ancestors that are not kept as nodes.
        Matrix local;
        ReadMatrix(&local, e + 80);
        int32_t at = parent;
        // Stops at the nearest ancestor that is a root entry or carries the keep flag. If entry 5
        // hangs under plain entry 3 and that under root 0, local becomes the matrix of 5 times
        // that of 3 and at ends as 0; the root's own matrix is not folded in, as its node applies
        // it.
        while (at >= 0) {
            const uint8_t *a = nodes->data + 4 + (uint32_t)at * NODEMODEL_NODE_ENTRY_SIZE;
            const int32_t up = (int32_t)LittleEndian_U32(a);
            if (up < 0 || (LittleEndian_U32(a + 8) & NODEMODEL_ENTRY_KEEP)) break;
            Matrix m;
            ReadMatrix(&m, a + 80);
            Camera_MatrixMultiply(&local, &local, &m);
            at = up;
        }
        ModelNode *target = at >= 0 ? s.nodeOfEntry[at] : nullptr;
        // A child of a skipped entry goes with it.
        if (at >= 0 && !target) continue;
        // Entries flagged to be kept or to face the camera, and those without a parent, become
        // nodes. For the rest only the mesh survives, moved into the target node; an entry with no
        // mesh leaves nothing behind.
        const int own = (flags & (NODEMODEL_ENTRY_KEEP | NODEMODEL_ENTRY_FACING_MASK)) || parent < 0;
        if (own) {
            ModelNode *n = NewNode();
            if (!n) {
                bad = 1;
                break;
            }
            n->id = id;
            // The mode is in bits 6 and 7 of the entry flags: 0x80 gives mode 2.
            n->facingMode = flags >> 6 & 3;
            n->local = local;
            MathFunctions_MatrixIdentity(&n->world);
            n->changed = 1;
            n->index = i;
            n->boxMin.w = n->boxMax.w = 1;
            AppendChild(model, target, n);
            s.nodeOfEntry[i] = n;
            if (mesh >= 0) {
                MeshInstance *m = NewInstance();
                if (!m) {
                    bad = 1;
                    break;
                }
                m->id = id;
                m->entryFlags = flags;
                // Replaces only the lighting byte and keeps the default visibility and clip bits.
                m->flags = (m->flags & ~0xFFu) | lighting;
                AppendInstance(n, m);
                // No matrix here, because the node's own transform is applied when it is drawn.
                // The instance is already linked, so a failed mesh is cleaned up with the model.
                m->mesh = meshOf(mesh, nullptr, &m->boxMin, &m->boxMax);
                n->boxMin = m->boxMin;
                n->boxMax = m->boxMax;
            }
        } else if (mesh >= 0) {
            MeshInstance *m = NewInstance();
            if (!m) {
                bad = 1;
                break;
            }
            m->id = id;
            m->entryFlags = flags;
            m->flags = (m->flags & ~0xFFu) | lighting;
            // target cannot be null here: an entry without a parent always gets its own node, and
            // one whose target is missing was passed over above. The test is made before the
            // append, which would make it true each time.
            const int hadInstances = target->firstInstance != nullptr;
            AppendInstance(target, m);
            // The folded matrix is baked into the vertices, so the mesh and its box are in the
            // target node's space. An identity matrix is passed as null to let the mesh share the
            // record's first build.
            m->mesh = meshOf(mesh, IsIdentity(local) ? nullptr : &local, &m->boxMin, &m->boxMax);
            // The first mesh sets the box and later ones widen it. Widening the zeroed box of a
            // new node would wrongly include its origin.
            if (hadInstances) {
                Grow(&target->boxMin, &target->boxMax, m->boxMin);
                Grow(&target->boxMin, &target->boxMax, m->boxMax);
            } else {
                target->boxMin = m->boxMin;
                target->boxMax = m->boxMax;
            }
        }
    }
    if (bad) {
        NodeModel_Destroy(model);
        return nullptr;
    }
    model->nextModel = nullptr;
    return model;
}

// The copy gets its own nodes and instances and joins no render list; shareArrays and
// shareMaterials decide in TSshape_Copy what the meshes have in common with the source.
NodeModelRecord *NodeModel_Copy(NodeModelRecord *src, int shareArrays, int shareMaterials)
{
    if (!s.initialised || !src) return nullptr;
    NodeModelRecord *model = (NodeModelRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!model) return nullptr;
    void *link = model->poolLink;
    *model = *src;
    model->poolLink = (NodeModelRecord *)link;
    // Cleared before any node is copied, so a failure destroys only what the copy owns and not the
    // source's tree.
    model->root = nullptr;
    model->nextModel = nullptr;
    model->ownsRecord = 1;
    int failed = 0;
    ModelNode **tail = &model->root;
    for (ModelNode *n = src->root; n && !failed; n = n->nextSibling) {
        ModelNode *c = CopyNodeTree(n, nullptr, shareArrays, shareMaterials, &failed);
        if (!c) break;
        *tail = c;
        tail = &c->nextSibling;
    }
    if (failed) {
        NodeModel_Destroy(model);
        return nullptr;
    }
    return model;
}

NodeModelRecord *NodeModel_ReadBlob(PreProcImage *image, uint32_t offset)
{
    if (!s.initialised || !image || offset % 4 || !PreProc_InData(image, offset, BLOB_MODEL_SIZE)) return nullptr;
    uint32_t rootAt = 0;
    if (!PreProc_ReadPointer(image, offset + 4, &rootAt)) return nullptr;
    NodeModelRecord *model = (NodeModelRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!model) return nullptr;
    void *link = model->poolLink;
    memset(model, 0, sizeof *model);
    model->poolLink = (NodeModelRecord *)link;
    model->ownsRecord = 1;
    model->lit = PreProc_ReadU32(image, offset + 8);
    ReadBlobVectors(image, offset + 16, model->corners, 8);
    // The render-list link of a stored model means nothing here.
    const uint32_t nodesFit = PreProc_GetDataSize(image) / BLOB_NODE_SIZE;
    // Both budgets come from the data size, and the node budget is also capped by
    // params.nodeEntries. For 3360 bytes of data at most 10 nodes of 336 bytes and 17 instances of
    // 192 bytes are accepted, so links that run in a circle come to an end.
    BlobReader r{image, nodesFit < (uint32_t)s.params.nodeEntries ? nodesFit : (uint32_t)s.params.nodeEntries,
                 PreProc_GetDataSize(image) / BLOB_INSTANCE_SIZE};
    if (!ReadBlobNodes(r, model, rootAt, nullptr, 0)) {
        NodeModel_Destroy(model);
        return nullptr;
    }
    return model;
}

// Frees the tree and gives the record back to the pool. It does not search render lists, so a
// listed model must be taken off its list first.
void NodeModel_Destroy(NodeModelRecord *model)
{
    if (!model) return;
    ModelNode *n = model->root;
    model->root = nullptr;
    while (n) {
        ModelNode *next = n->nextSibling;
        DestroySubtree(n);
        n = next;
    }
    if (model->ownsRecord && s.initialised) {
        // Cleared before the record goes back, and model is not touched after that.
        model->ownsRecord = 0;
        NodePool_Free(&s.pool, model);
    }
}

// The node starts on the loose list, with identity matrices, and moves into a tree with
// NodeModel_AttachNode. If that never happens, NodeModel_DeInit frees it.
ModelNode *NodeModel_CreateNode()
{
    if (!s.initialised) return nullptr;
    ModelNode *n = NewNode();
    if (!n) return nullptr;
    MathFunctions_MatrixIdentity(&n->local);
    MathFunctions_MatrixIdentity(&n->world);
    n->boxMin.w = n->boxMax.w = 1;
    n->changed = 1;
    n->detached = 1;
    n->nextSibling = s.detachedNodes;
    s.detachedNodes = n;
    return n;
}

// Unlike NodeModel_CreateNode this gives a bare node with zero matrices that is on no list. The
// caller has to attach or destroy it, as shutdown does not know of it.
ModelNode *NodeModel_AllocNode() { return NewNode(); }

MeshInstance *NodeModel_AllocMeshInstance()
{
    MeshInstance *m = NewInstance();
    if (!m) return nullptr;
    // Until attached it waits with the other loose instances, so shutdown frees it.
    m->flags |= NODEMODEL_INSTANCE_DETACHED;
    m->next = s.detachedInstances;
    s.detachedInstances = m;
    return m;
}

// The source may be attached or loose and is left as it is. The copy waits on the loose list until
// NodeModel_AttachMeshInstance takes it.
MeshInstance *NodeModel_CopyMeshInstance(MeshInstance *instance, int shareArrays, int shareMaterials)
{
    if (!instance) return nullptr;
    MeshInstance *m = CopyInstance(instance, shareArrays, shareMaterials);
    if (!m) return nullptr;
    m->flags |= NODEMODEL_INSTANCE_DETACHED;
    m->next = s.detachedInstances;
    s.detachedInstances = m;
    return m;
}

// Only the loose list is updated here. A node that sits in a tree must go through
// NodeModel_DetachNode first, or its parent would keep a link to freed memory.
void NodeModel_DestroyNode(ModelNode *node)
{
    if (!node) return;
    if (node->detached) Unlink(&s.detachedNodes, node);
    node->detached = 0;
    DestroySubtree(node);
}

// Puts the node in front of its new siblings. It must be loose or new, since its nextSibling is
// overwritten, and parent has to belong to model. The changed mark makes the next update work out
// its world matrix under the new parent.
void NodeModel_AttachNode(NodeModelRecord *model, ModelNode *node, ModelNode *parent)
{
    if (!model || !node) return;
    if (node->detached) Unlink(&s.detachedNodes, node);
    node->detached = 0;
    node->parent = parent;
    ModelNode **head = parent ? &parent->firstChild : &model->root;
    node->nextSibling = *head;
    *head = node;
    node->changed = 1;
}

// The node leaves with everything below it and waits on the loose list. Its parent is cleared only
// after it was used to find the list the node is on.
void NodeModel_DetachNode(NodeModelRecord *model, ModelNode *node)
{
    if (!model || !node || node->detached) return;
    Unlink(node->parent ? &node->parent->firstChild : &model->root, node);
    node->parent = nullptr;
    node->detached = 1;
    node->changed = 1;
    node->nextSibling = s.detachedNodes;
    s.detachedNodes = node;
}

// The node's box is not widened; call NodeModel_UpdateNodeBox afterwards when it matters. The same
// holds for detaching, which does not shrink it.
void NodeModel_AttachMeshInstance(ModelNode *node, MeshInstance *m)
{
    if (!node || !m) return;
    if (m->flags & NODEMODEL_INSTANCE_DETACHED) UnlinkInstance(&s.detachedInstances, m);
    m->flags &= ~NODEMODEL_INSTANCE_DETACHED;
    m->next = node->firstInstance;
    node->firstInstance = m;
}

void NodeModel_DetachMeshInstance(ModelNode *node, MeshInstance *m)
{
    if (!node || !m || (m->flags & NODEMODEL_INSTANCE_DETACHED)) return;
    UnlinkInstance(&node->firstInstance, m);
    m->flags |= NODEMODEL_INSTANCE_DETACHED;
    m->next = s.detachedInstances;
    s.detachedInstances = m;
}

void NodeModel_AppendToList(NodeModelRecord **head, NodeModelRecord *model)
{
    if (!head || !model) return;
    NodeModelRecord **p = head;
    while (*p && *p != model) p = &(*p)->nextModel;
    if (*p) return; // already listed: a second link would loop
    *p = model;
    model->nextModel = nullptr;
}

// Empties the list without destroying a model. Each link is cleared so that a model can be added
// to another list.
void NodeModel_ClearList(NodeModelRecord **head)
{
    if (!head) return;
    for (NodeModelRecord *m = *head; m;) {
        NodeModelRecord *next = m->nextModel;
        m->nextModel = nullptr;
        m = next;
    }
    *head = nullptr;
}

ModelNode *NodeModel_GetRootNode(NodeModelRecord *model) { return model ? model->root : nullptr; }

// Goes to the first child, otherwise to the next sibling of the node or of its nearest ancestor
// that has one. For A with children B and C, and D under B, the order is A, B, D, C. Started
// inside a tree it runs on past that subtree to the end of the model.
ModelNode *NodeModel_GetNextNode(ModelNode *n)
{
    if (!n) return nullptr;
    if (n->firstChild) return n->firstChild;
    for (; n; n = n->parent)
        if (n->nextSibling) return n->nextSibling;
    return nullptr;
}

ModelNode *NodeModel_GetFirstChild(ModelNode *n) { return n ? n->firstChild : nullptr; }
ModelNode *NodeModel_GetNextSibling(ModelNode *n) { return n ? n->nextSibling : nullptr; }
ModelNode *NodeModel_GetParent(ModelNode *n) { return n ? n->parent : nullptr; }
// From here on the accessors of nodes and instances that read a single field mostly expect a valid
// pointer, unlike the tree steps above, which pass null through.
uint32_t NodeModel_GetNodeId(const ModelNode *n) { return n->id; }
void NodeModel_SetNodeId(ModelNode *n, uint32_t id) { n->id = id; }
uint32_t NodeModel_GetNodeIndex(const ModelNode *n) { return n->index; }
uint32_t NodeModel_GetFacingMode(const ModelNode *n) { return n->facingMode; }
void NodeModel_SetFacingMode(ModelNode *n, uint32_t mode) { n->facingMode = mode & 3; }

void NodeModel_SetNodeMatrix(ModelNode *n, const Matrix *matrix)
{
    n->local = *matrix;
    // Without the mark NodeModel_UpdateMatrices would leave out the node and keep its old world
    // matrix.
    n->changed = 1;
}

// Writing through the returned pointer does not mark the node as changed; NodeModel_SetNodeMatrix
// does.
Matrix *NodeModel_GetNodeLocalMatrix(ModelNode *n) { return &n->local; }
Matrix *NodeModel_GetNodeWorldMatrix(ModelNode *n) { return &n->world; }
Vector4 *NodeModel_GetNodeCorners(ModelNode *n) { return n->worldCorners; }

void NodeModel_GetNodeBox(const ModelNode *n, Vector4 *mn, Vector4 *mx)
{
    if (mn) *mn = n->boxMin;
    if (mx) *mx = n->boxMax;
}

void NodeModel_SetNodeScaled(ModelNode *n, int scaled) { n->scaled = scaled ? 1 : 0; }
int NodeModel_IsNodeScaled(const ModelNode *n) { return (int)n->scaled; }
Vector4 *NodeModel_GetCorners(NodeModelRecord *model) { return model->corners; }

MeshInstance *NodeModel_GetNodeMesh(ModelNode *n) { return n ? n->firstInstance : nullptr; }
MeshInstance *NodeModel_GetNextMesh(MeshInstance *m) { return m ? m->next : nullptr; }
TSshape *NodeModel_GetMeshShape(MeshInstance *m) { return m ? m->mesh : nullptr; }
uint32_t NodeModel_GetMeshId(const MeshInstance *m) { return m->id; }

void NodeModel_SetMeshVisible(MeshInstance *m, int on)
{
    if (on) m->flags |= NODEMODEL_INSTANCE_VISIBLE;
    else m->flags &= ~NODEMODEL_INSTANCE_VISIBLE;
}

int NodeModel_IsMeshVisible(const MeshInstance *m) { return (m->flags & NODEMODEL_INSTANCE_VISIBLE) ? 1 : 0; }
// Replaces bits 8 to 11 only. Flags of 0x1FF with mode 2 become 0x2FF, and a mode above 15 loses
// its higher bits.
void NodeModel_SetMeshClipMode(MeshInstance *m, uint32_t mode) { m->flags = (m->flags & ~0xF00u) | (mode & 0xF) << 8; }
uint32_t NodeModel_GetMeshClipMode(const MeshInstance *m) { return m->flags >> 8 & 0xF; }
void NodeModel_SetMeshLighting(MeshInstance *m, uint32_t value) { m->flags = (m->flags & ~0xFFu) | (value & 0xFF); }
uint32_t NodeModel_GetMeshLighting(const MeshInstance *m) { return m->flags & 0xFF; }

void NodeModel_GetMeshBox(const MeshInstance *m, Vector4 *mn, Vector4 *mx)
{
    if (mn) *mn = m->boxMin;
    if (mx) *mx = m->boxMax;
}

Vector4 *NodeModel_GetMeshCorners(MeshInstance *m) { return m->worldCorners; }

// Takes the box from the mesh again, for use after its vertices changed. The node's box is
// separate and needs NodeModel_UpdateNodeBox afterwards.
void NodeModel_UpdateMeshBox(MeshInstance *m)
{
    if (!m || !m->mesh) return;
    TSshape_GetBounds(m->mesh, &m->boxMin, &m->boxMax, 1);
    m->boxMin.w = m->boxMax.w = 1;
}

void NodeModel_UpdateNodeBox(ModelNode *n)
{
    if (n) UnionBox(n);
}

void NodeModel_SetSubtreeVisible(ModelNode *n, int withSubtree, int on)
{
    // The lambda holds no state, so it can be passed as a plain function pointer; it only bridges
    // the signed argument of NodeModel_SetMeshVisible.
    if (n) ForSubtree(n, withSubtree, [](MeshInstance *m, uint32_t v) { NodeModel_SetMeshVisible(m, (int)v); }, on ? 1 : 0);
}

void NodeModel_SetSubtreeClipMode(ModelNode *n, int withSubtree, uint32_t mode)
{
    if (n) ForSubtree(n, withSubtree, NodeModel_SetMeshClipMode, mode);
}

void NodeModel_SetSubtreeLighting(ModelNode *n, int withSubtree, uint32_t value)
{
    if (n) ForSubtree(n, withSubtree, NodeModel_SetMeshLighting, value);
}

// Builds the whole mode word anew, so earlier bits are lost. fill 0 is points, 1 wireframe and
// anything else solid. Only the node's own instances change, not those of its children.
void NodeModel_SetRenderMode(ModelNode *n, int fill, int shade, int textured)
{
    if (!n) return;
    for (MeshInstance *m = n->firstInstance; m; m = m->next) {
        uint32_t mode = 0;
        if (fill == 0) mode |= NODEMODEL_RENDER_POINTS;
        else if (fill == 1) mode |= NODEMODEL_RENDER_WIREFRAME;
        if (shade == 0) mode |= NODEMODEL_RENDER_FLAT;
        else if (shade == 2) mode |= NODEMODEL_RENDER_SHADE2;
        if (!textured) mode |= NODEMODEL_RENDER_UNTEXTURED;
        m->renderMode = mode;
    }
}

uint32_t NodeModel_GetMeshVertexTotal(MeshInstance *m) { return m ? TSshape_GetVertexTotal(m->mesh) : 0; }
uint32_t NodeModel_GetMeshTriangleTotal(MeshInstance *m) { return m ? TSshape_GetTriangleTotal(m->mesh) : 0; }
uint32_t NodeModel_GetMeshStripTotal(MeshInstance *m) { return m ? TSshape_GetStripTotal(m->mesh) : 0; }

// Counts the node's own instances and not its children; a null node gives 0. The triangle and
// strip totals work the same way.
uint32_t NodeModel_GetNodeVertexTotal(ModelNode *n)
{
    uint32_t t = 0;
    for (MeshInstance *m = n ? n->firstInstance : nullptr; m; m = m->next) t += NodeModel_GetMeshVertexTotal(m);
    return t;
}

uint32_t NodeModel_GetNodeTriangleTotal(ModelNode *n)
{
    uint32_t t = 0;
    for (MeshInstance *m = n ? n->firstInstance : nullptr; m; m = m->next) t += NodeModel_GetMeshTriangleTotal(m);
    return t;
}

uint32_t NodeModel_GetNodeStripTotal(ModelNode *n)
{
    uint32_t t = 0;
    for (MeshInstance *m = n ? n->firstInstance : nullptr; m; m = m->next) t += NodeModel_GetMeshStripTotal(m);
    return t;
}

// An instance counts when no instance before it in tree order has the same key: keys a, b, a give
// 2. One without vertex data or buffer has a null key and always counts. The time grows with the
// square of the number of instances.
uint32_t NodeModel_CountUniqueMeshes(NodeModelRecord *model)
{
    // Copies that share arrays draw the same vertices: compare by vertex data.
    auto key = [](MeshInstance *m) -> const void * {
        if (!m->mesh) return nullptr;
        return m->mesh->vertexData ? (const void *)m->mesh->vertexData : (const void *)m->mesh->vertexBuffer;
    };
    uint32_t count = 0;
    for (ModelNode *n = model ? model->root : nullptr; n; n = NodeModel_GetNextNode(n))
        for (MeshInstance *m = n->firstInstance; m; m = m->next) {
            const void *k = key(m);
            int seen = 0;
            for (ModelNode *p = model->root; p && !seen; p = NodeModel_GetNextNode(p)) {
                for (MeshInstance *q = p->firstInstance; q && !seen; q = q->next) {
                    // Reaching the instance itself means that all earlier ones were compared, so
                    // the jump leaves both loops at once.
                    if (q == m) goto done;
                    if (k && key(q) == k) seen = 1;
                }
            }
        done:
            if (!seen) ++count;
        }
    return count;
}

// Works from the world corners left by NodeModel_UpdateBounds, which has to run first. The box
// starts at a real corner, so the origin is not drawn in by accident.
void NodeModel_GetSubtreeBox(ModelNode *n, Vector4 *corners)
{
    if (!n || !corners) return;
    Vector4 mn = n->worldCorners[0], mx = n->worldCorners[0];
    ModelNode *end = n->nextSibling;
    for (ModelNode *p = n; p; p = NodeModel_GetNextNode(p)) {
        if (p != n) {
            // Stop when the walk leaves the subtree.
            ModelNode *a = p;
            while (a && a != n) a = a->parent;
            if (!a) break;
        }
        for (const Vector4 &c : p->worldCorners) Grow(&mn, &mx, c);
        if (p == end) break;
    }
    NodeModel_BoxCorners(corners, &mn, &mx);
}

// Two walks are needed. The first only spreads the changed marks downwards; the second computes
// the matrices and clears the marks, which the first still had to read on parents.
void NodeModel_UpdateMatrices(NodeModelRecord *model)
{
    if (!model) return;
    for (ModelNode *n = model->root; n; n = NodeModel_GetNextNode(n)) {
        if (!n->changed && !n->facingMode) continue;
        // A parent marks only its first child, and the mark then passes from sibling to sibling.
        // With A changed and children B and C, A marks B, and B sees that A changed and marks C. A
        // node that changed by itself does not mark its siblings.
        if (n->nextSibling && n->parent && n->parent->changed) n->nextSibling->changed = 1;
        if (n->firstChild) n->firstChild->changed = 1;
        if (n->facingMode) n->scaled = 0;
    }
    for (ModelNode *n = model->root; n; n = NodeModel_GetNextNode(n)) {
        // A facing node is worked out on each update, even when unchanged, because the camera may
        // have moved.
        if (n->facingMode) {
            Face(n);
            if (n->parent && n->changed && n->nextSibling) n->nextSibling->scaled |= n->scaled;
            if (n->firstChild) n->firstChild->scaled |= n->scaled;
            n->changed = 0;
            n->scaled = 0;
        } else if (n->changed) {
            if (n->parent) {
                // The walk reaches a parent before its children, so the parent's world matrix is
                // already the new one.
                Camera_MatrixMultiply(&n->world, &n->local, &n->parent->world);
                if (n->nextSibling) n->nextSibling->scaled |= n->scaled;
            } else {
                n->world = n->local;
            }
            if (n->firstChild) n->firstChild->scaled |= n->scaled;
            n->changed = 0;
        }
    }
}

// Turns the local boxes into world corners for nodes, instances and the model. A node whose box is
// still zero adds just its position, and a model without nodes gets eight corners at the origin.
void NodeModel_UpdateBounds(NodeModelRecord *model)
{
    if (!model) return;
    Vector4 mn{0, 0, 0, 1}, mx{0, 0, 0, 1};
    int any = 0;
    for (ModelNode *n = model->root; n; n = NodeModel_GetNextNode(n)) {
        TransformCorners(n->worldCorners, n->boxMin, n->boxMax, n->world);
        for (const Vector4 &c : n->worldCorners) {
            // The first corner starts the box; the zero values above stand only when there is no
            // node.
            if (!any) mn = mx = c, any = 1;
            else Grow(&mn, &mx, c);
        }
        for (MeshInstance *m = n->firstInstance; m; m = m->next)
            TransformCorners(m->worldCorners, m->boxMin, m->boxMax, n->world);
    }
    NodeModel_BoxCorners(model->corners, &mn, &mx);
}

// Draws opaque instances in tree order and sets the transparent ones aside, so that they are drawn
// over what is already there. The world matrices must be current.
void NodeModel_Render(NodeModelRecord *model)
{
    if (!model) return;
    RenderState_ResetClipLightCache();
    uint32_t deferred = 0;
    const uint32_t capacity = (uint32_t)s.params.deferred;
    for (ModelNode *n = model->root; n; n = NodeModel_GetNextNode(n)) {
        int first = 1;
        for (MeshInstance *m = n->firstInstance; m; m = m->next) {
            if (!(m->flags & NODEMODEL_INSTANCE_VISIBLE)) continue;
            // When the list is full, further transparent instances are drawn at once: with room
            // for 12, the thirteenth is drawn in its place in the tree.
            if (capacity && deferred < capacity && (m->entryFlags & NODEMODEL_ENTRY_TRANSPARENT)) {
                s.deferred[deferred++] = NodeModelDeferred{m, n, 0};
                continue;
            }
            DrawInstance(m, n, first);
            // Cleared only after a real draw. If a node's first instance is hidden or deferred,
            // the next one still sets the transform.
            first = 0;
        }
    }
    // Called with an empty list too, as it also puts the shade and fill modes back.
    NodeModel_FinishPass(s.deferred, deferred, DrawInstance);
}

// Draws the listed instances by depth and uses up the list while doing so: the caller's entries
// are overwritten. The depth is that of the node's origin in view space, so instances of one node
// share it. Without a camera all depths are 0.
void NodeModel_FinishPass(NodeModelDeferred *list, uint32_t count, NodeModelDrawFn draw)
{
    if (count) {
        CameraRecord *cam = Camera_GetCurrent();
        for (uint32_t i = 0; i < count; ++i) {
            const Matrix &w = list[i].node->world;
            Vector4 p{w.m[12], w.m[13], w.m[14], 1}, v{0, 0, 0, 1};
            if (cam) Camera_TransformPoint(&v, &p, Camera_GetViewMatrix(cam));
            list[i].depth = v.z;
        }
        // Deepest first (the earlier on a tie); the last entry fills the slot drawn.
        while (count) {
            uint32_t best = 0;
            for (uint32_t i = 1; i < count; ++i)
                if (list[i].depth > list[best].depth) best = i;
            // Depths 5, 9 and 7 are drawn as 9, 7, 5. The transform is set each time because
            // neighbours in this order can belong to different nodes.
            draw(list[best].instance, list[best].node, 1);
            list[best] = list[--count];
        }
    }
    RenderState_SetShadeMode(GPU_SHADE_GOURAUD);
    RenderState_SetFillMode(GPU_FILL_SOLID);
}

// Draws the node's visible instances at once, transparent ones included, and none of its children.
// The shade and fill modes of the last instance stay set.
void NodeModel_RenderNode(ModelNode *n)
{
    if (!n) return;
    int first = 1;
    for (MeshInstance *m = n->firstInstance; m; m = m->next) {
        if (!(m->flags & NODEMODEL_INSTANCE_VISIBLE)) continue;
        DrawInstance(m, n, first);
        first = 0;
    }
}

// Draws the instance even when its visible flag is off.
void NodeModel_RenderMeshInstance(MeshInstance *m, ModelNode *n)
{
    if (m && n) DrawInstance(m, n, 1);
}

// Each model is drawn with its own deferred pass, so transparent parts are sorted within a model
// and not across the list. The bounds are not updated here.
void NodeModel_UpdateAndRenderList(NodeModelRecord *head)
{
    for (NodeModelRecord *m = head; m; m = m->nextModel) {
        NodeModel_UpdateMatrices(m);
        NodeModel_Render(m);
    }
}

// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the other bits stay. The value is
// cut to a byte: word 0xFF000000 with value 0x1FF gives 0xFFFF0000.
uint32_t NodeModel_SetColourRed(uint32_t word, uint32_t value) { return (word & ~0xFF0000u) | (value & 0xFF) << 16; }
uint32_t NodeModel_SetColourGreen(uint32_t word, uint32_t value) { return (word & ~0xFF00u) | (value & 0xFF) << 8; }
uint32_t NodeModel_SetColourBlue(uint32_t word, uint32_t value) { return (word & ~0xFFu) | (value & 0xFF); }

// Gives each strip one colour, random or white, by writing into the source vertices in memory. A
// vertex used by several strips ends up with the colour of the last one.
void NodeModel_ColourStrips(ModelNode *n, int randomise)
{
    if (!n) return;
    for (MeshInstance *m = n->firstInstance; m; m = m->next)
        for (TSshape *mesh = m->mesh; mesh; mesh = mesh->next) {
            // Needs both arrays in memory; a mesh that lacks either is left as it is.
            if (!mesh->vertexData || !mesh->indexData) continue;
            TSshapeSourceVertex *v = (TSshapeSourceVertex *)mesh->vertexData->object;
            const uint16_t *idx = (const uint16_t *)mesh->indexData->object;
            for (uint32_t p = 0; p < mesh->partCount; ++p)
                for (uint32_t k = 0; k < mesh->parts[p].stripCount; ++k) {
                    const TSshapeStrip &st = mesh->parts[p].strips[k];
                    uint32_t colour = 0xFFFFFF;
                    if (randomise) {
                        colour = NodeModel_SetColourRed(0, (uint32_t)CRand_Next());
                        colour = NodeModel_SetColourGreen(colour, (uint32_t)CRand_Next());
                        colour = NodeModel_SetColourBlue(colour, (uint32_t)CRand_Next());
                    }
                    // Stops at the mesh's index count when a strip claims more, and an index
                    // beyond the vertices is passed over. The top byte of the vertex colour is
                    // kept.
                    for (uint32_t i = 0; i < st.indexCount && st.firstIndex + i < mesh->indexCount; ++i) {
                        uint32_t vi = idx[st.firstIndex + i];
                        if (vi < mesh->vertexCount) v[vi].colour = (v[vi].colour & 0xFF000000u) | colour;
                    }
                }
            mesh->flags |= TSSHAPE_DIRTY;
        }
}

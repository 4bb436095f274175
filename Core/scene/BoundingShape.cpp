/*
 * Builds sets of bounding shapes from two chunks of a tag image and gives access to their fields.
 * BoundingShape_Init must come first, since the sets are taken from a fixed pool in the one shared
 * state. Loading checks both counts against the chunk sizes, allocates the record array, and lets
 * ReadShapes fill it, with WorldMatrix placing each shape through its node's ancestors. A set owns
 * its array until BoundingShape_DestroySet, which BoundingShape_DeInit also calls for sets still
 * in use.
 */
#include "Core/scene/BoundingShape.h"

#include "Core/file/LittleEndian.h"
#include "Core/scene/Camera.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

constexpr uint32_t kShapeChunk = 13;
constexpr uint32_t kNodeChunk = 2;
constexpr uint32_t kEntryHeader = 12; // size, node, kind; the parameter words follow

struct State {
    int initialised;
    BoundingShapeParams params;
    NodePool pool;
    void *memory;
};
State s;

void ReadMatrix(Matrix *m, const uint8_t *p)
{
    for (int i = 0; i < 16; ++i) m->m[i] = LittleEndian_F32(p + 4 * i);
}

// The node table: a count word, then 144-byte entries.
struct Nodes {
    const uint8_t *data;
    uint32_t count;
};
// The 4 skips the count word, so entry 1 starts at byte 148. In an entry the parent index is at 0,
// the id word at 4 and the matrix fills the last 64 bytes from 80.
const uint8_t *NodeEntry(const Nodes &n, uint32_t i) { return n.data + 4 + 144u * i; }

// Node's local matrix times each ancestor's in turn. 0 when the chain leaves
// the table or runs longer than the table (a loop).
int WorldMatrix(const Nodes &nodes, uint32_t index, Matrix *out)
{
    ReadMatrix(out, NodeEntry(nodes, index) + 80);
    int32_t parent = (int32_t)LittleEndian_U32(NodeEntry(nodes, index));
    for (uint32_t steps = 0; parent != -1; ++steps) {
        // The parent is checked before its entry is read. A node that is its own parent in a table
        // of one passes at step 0 and fails at step 1.
        if (parent < 0 || (uint32_t)parent >= nodes.count || steps >= nodes.count) return 0;
        Matrix local, product;
        ReadMatrix(&local, NodeEntry(nodes, (uint32_t)parent) + 80);
        Camera_MatrixMultiply(&product, out, &local);
        *out = product;
        parent = (int32_t)LittleEndian_U32(NodeEntry(nodes, (uint32_t)parent));
    }
    return 1;
}

// Three centre words plus two or three size words. Kind 1 thus needs a 36-byte entry, while an
// unlisted kind may be the bare 12-byte header.
uint32_t ParameterWords(uint32_t kind)
{
    if (kind == 1 || kind == 4) return 6;
    if (kind == 2 || kind == 3) return 5;
    return 0;
}

// Fills the shapes from the chunks; 0 when they do not hold together.
int ReadShapes(BoundingShapeRecord *shapes, uint32_t count, const TagChunk &list, const Nodes &nodes)
{
    uint32_t at = 4;
    for (uint32_t i = 0; i < count; ++i) {
        // at never exceeds list.size: the caller ensures the first 4 bytes and the size check
        // below the rest, so the unsigned subtraction cannot wrap.
        if (list.size - at < kEntryHeader) return 0;
        const uint8_t *e = list.data + at;
        uint32_t size = LittleEndian_U32(e);
        uint32_t kind = LittleEndian_U32(e + 8);
        uint32_t params = ParameterWords(kind);
        // An entry must hold its own parameter words and lie inside the chunk.
        if (size < kEntryHeader + 4 * params || size > list.size - at) return 0;
        BoundingShapeRecord *r = &shapes[i];
        // Leaves s2 at 0 for kinds with five words, and centre and sizes at 0 for kinds with none.
        memset(r, 0, sizeof *r);
        r->kind = kind;
        if (params) {
            r->centre[0] = LittleEndian_F32(e + 12);
            r->centre[1] = LittleEndian_F32(e + 16);
            r->centre[2] = LittleEndian_F32(e + 20);
            memcpy(&r->s0, e + 24, 4);
            memcpy(&r->s1, e + 28, 4);
            if (params == 6) memcpy(&r->s2, e + 32, 4);
        }
        uint32_t node = LittleEndian_U32(e + 4);
        if (node >= nodes.count) return 0;
        r->nodeIndex = node;
        r->parentIndex = (int32_t)LittleEndian_U32(NodeEntry(nodes, node));
        r->idWord = LittleEndian_U32(NodeEntry(nodes, node) + 4);
        if (!WorldMatrix(nodes, node, &r->matrix)) return 0;
        // Steps by the stated size, so extra words in an entry are skipped; the 12-byte minimum
        // keeps the loop advancing.
        at += size;
    }
    return 1;
}

BoundingShapeSet *TakeSet()
{
    if (!s.initialised) return nullptr;
    BoundingShapeSet *set = (BoundingShapeSet *)NodePool_Alloc(&s.pool, nullptr);
    if (!set) return nullptr;
    // Empty fields let BoundingShape_DestroySet take the set before any shapes are attached.
    set->count = 0;
    set->shapes = nullptr;
    set->ownsShapes = 1;
    return set;
}

} // namespace

int32_t BoundingShape_GetDefaults(BoundingShapeParams *params)
{
    int32_t tag = System_GetModuleTag("BoundingShape.cpp");
    if (params) {
        params->tag = tag;
        params->capacity = 32;
    }
    return tag;
}

int BoundingShape_Init(BoundingShapeParams *params)
{
    if (s.initialised) BoundingShape_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else BoundingShape_GetDefaults(&s.params);
    // The cast below would turn a negative capacity into a huge unsigned one.
    if (s.params.capacity < 0) s.params.capacity = 0;
    uint32_t capacity = (uint32_t)s.params.capacity;
    if (capacity) {
        s.memory = Heap_Alloc(capacity * (uint32_t)sizeof(BoundingShapeSet));
        if (!s.memory) return 1;
    }
    NodePool_Init(&s.pool, capacity, sizeof(BoundingShapeSet), s.memory, 0);
    // A later call from the stack after an explicit BoundingShape_DeInit returns at once, because
    // the flag is then clear.
    Destruct_Push(Destruct_GetMainStack(), BoundingShape_DeInit);
    s.initialised = 1;
    return 0;
}

void BoundingShape_DeInit()
{
    // The flag must stay set through the loop: BoundingShape_DestroySet does nothing without it,
    // so the pool would never empty. The pool memory is freed after the sets that lie in it.
    if (!s.initialised) return;
    while (void *n = NodePool_First(&s.pool)) BoundingShape_DestroySet((BoundingShapeSet *)n);
    Heap_FreeIfNotNull(s.memory);
    memset(&s, 0, sizeof s);
}

int BoundingShape_IsInitialised() { return s.initialised; }

void BoundingShape_GetMemoryUsage(uint32_t *setBytes, uint32_t *poolBytes, uint32_t *shapeBytes)
{
    uint32_t shapes = 0;
    if (s.initialised)
        for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) shapes += ((BoundingShapeSet *)n)->count;
    if (setBytes) *setBytes = (s.initialised ? NodePool_GetUsedCount(&s.pool) : 0) * (uint32_t)sizeof(BoundingShapeSet);
    if (poolBytes) *poolBytes = (s.initialised ? s.pool.nodeCount : 0) * (uint32_t)sizeof(BoundingShapeSet);
    if (shapeBytes) *shapeBytes = shapes * (uint32_t)sizeof(BoundingShapeRecord);
}

BoundingShapeSet *BoundingShape_CreateSet() { return TakeSet(); }

// Returns null when no set can be taken, the array cannot be allocated or the data is malformed,
// but an empty set when image is null, a chunk is absent or the shape count is 0.
BoundingShapeSet *BoundingShape_CreateSetFromChunks(const TagImporter *image)
{
    BoundingShapeSet *set = TakeSet();
    if (!set || !image) return set;
    TagChunk list, nodeChunk;
    if (!TagImporter_FindChunk(image, &list, kShapeChunk)) return set;
    // Shapes with no node table to place them by: an empty set.
    if (!TagImporter_FindChunk(image, &nodeChunk, kNodeChunk)) return set;
    // Both count words must exist before they are read, and the size - 4 below must not wrap.
    if (list.size < 4 || nodeChunk.size < 4) {
        BoundingShape_DestroySet(set);
        return nullptr;
    }
    Nodes nodes{nodeChunk.data, LittleEndian_U32(nodeChunk.data)};
    // A 40-byte list has room for (40 - 4) / 12 = 3 headers, so a count of 4 is refused below.
    uint32_t count = LittleEndian_U32(list.data);
    if (count == 0) return set;
    // Every entry takes at least its header, every node its 144 bytes: no
    // count can ask for more records than the chunks could describe.
    if (nodes.count > (nodeChunk.size - 4) / 144u || count > (list.size - 4) / kEntryHeader ||
        count > UINT32_MAX / sizeof(BoundingShapeRecord)) {
        BoundingShape_DestroySet(set);
        return nullptr;
    }
    BoundingShapeRecord *shapes =
        (BoundingShapeRecord *)Heap_AllocAligned(count * (uint32_t)sizeof(BoundingShapeRecord), 16);
    // The set does not hold the array yet, so a failure frees it here and BoundingShape_DestroySet
    // finds none to free.
    if (!shapes || !ReadShapes(shapes, count, list, nodes)) {
        Heap_FreeIfNotNull(shapes);
        BoundingShape_DestroySet(set);
        return nullptr;
    }
    set->count = count;
    set->shapes = shapes;
    return set;
}

void BoundingShape_DestroySet(BoundingShapeSet *set)
{
    if (!set || !s.initialised) return;
    if (set->count > 0 && set->shapes) Heap_Free(set->shapes);
    set->shapes = nullptr;
    set->count = 0;
    NodePool_Free(&s.pool, set);
}

// The index is not checked and must be below the count; the pointer lasts until the set is
// destroyed.
BoundingShapeRecord *BoundingShape_GetShape(BoundingShapeSet *set, uint32_t index) { return set->shapes + index; }
uint32_t BoundingShape_GetShapeCount(const BoundingShapeSet *set) { return set->count; }

uint32_t BoundingShape_GetNodeIndex(const BoundingShapeRecord *shape) { return shape->nodeIndex; }
// Changes the stored number alone: parentIndex, idWord and matrix stay those of the former node.
void BoundingShape_SetNodeIndex(BoundingShapeRecord *shape, uint32_t index) { shape->nodeIndex = index; }
int32_t BoundingShape_GetParentIndex(const BoundingShapeRecord *shape) { return shape->parentIndex; }
void BoundingShape_SetParentIndex(BoundingShapeRecord *shape, int32_t index) { shape->parentIndex = index; }
uint32_t BoundingShape_GetIdWord(const BoundingShapeRecord *shape) { return shape->idWord; }
void BoundingShape_SetIdWord(BoundingShapeRecord *shape, uint32_t id) { shape->idWord = id; }
uint32_t BoundingShape_GetKind(const BoundingShapeRecord *shape) { return shape->kind; }
Matrix *BoundingShape_GetMatrix(BoundingShapeRecord *shape) { return &shape->matrix; }
void BoundingShape_SetMatrix(BoundingShapeRecord *shape, const Matrix *matrix) { shape->matrix = *matrix; }

void BoundingShape_GetCentre(const BoundingShapeRecord *shape, Vector4 *out)
{
    // For another kind out is left untouched, so the caller cannot count on it being written.
    if (shape->kind < 1 || shape->kind > 4) return;
    out->x = shape->centre[0];
    out->y = shape->centre[1];
    out->z = shape->centre[2];
    out->w = 1.0f;
}

void BoundingShape_SetCentre(BoundingShapeRecord *shape, float x, float y, float z)
{
    if (shape->kind < 1 || shape->kind > 4) return;
    shape->centre[0] = x;
    shape->centre[1] = y;
    shape->centre[2] = z;
}

// Gives s0, s2, s1: words loaded as 1, 2, 3 come back as 1, 3, 2. The kind is not checked here or
// in the other size functions.
void BoundingShape_GetSizes1(const BoundingShapeRecord *shape, float *a, float *b, float *c)
{
    *a = shape->s0, *b = shape->s2, *c = shape->s1;
}
void BoundingShape_SetSizes1(BoundingShapeRecord *shape, float a, float b, float c)
{
    shape->s0 = a, shape->s2 = b, shape->s1 = c;
}
// Gives s1 before s0, so words loaded as 1, 2 come back as 2, 1.
void BoundingShape_GetSizes2(const BoundingShapeRecord *shape, float *a, float *b) { *a = shape->s1, *b = shape->s0; }
void BoundingShape_SetSizes2(BoundingShapeRecord *shape, float a, float b) { shape->s1 = a, shape->s0 = b; }
void BoundingShape_GetSizes3(const BoundingShapeRecord *shape, float *a, float *b) { *a = shape->s1, *b = shape->s0; }
void BoundingShape_SetSizes3(BoundingShapeRecord *shape, float a, float b) { shape->s1 = a, shape->s0 = b; }
// Gives s2, s0, s1, so 1, 2, 3 come back as 3, 1, 2; pair each getter with the setter of the same
// number.
void BoundingShape_GetSizes4(const BoundingShapeRecord *shape, float *a, float *b, float *c)
{
    *a = shape->s2, *b = shape->s0, *c = shape->s1;
}
void BoundingShape_SetSizes4(BoundingShapeRecord *shape, float a, float b, float c)
{
    shape->s2 = a, shape->s0 = b, shape->s1 = c;
}

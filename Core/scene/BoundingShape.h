// Bounding shapes: sets of simple volumes (kinds 1 to 4) attached to the
// nodes of a model, each with its node's world matrix, a centre and two or
// three size words. A set is made empty or from a "ZRBQ" model image whose
// chunk 13 lists the shapes and whose chunk 2 is the node table.
#pragma once
#include "Core/file/TagImporter.h"
#include "Core/math/MathFunctions.h"
#include <cstdint>

struct BoundingShapeParams {
    int32_t tag;
    int32_t capacity; // sets, 32
};

struct BoundingShapeRecord {
    uint32_t nodeIndex;
    int32_t parentIndex; // -1 for a root node
    uint32_t idWord;
    uint32_t kind;
    Matrix matrix; // world, row-major
    float centre[3];
    float s0, s1, s2; // s2 is used by kinds 1 and 4 only
    uint32_t spare[2];
};

struct BoundingShapeSet {
    BoundingShapeSet *poolLink;
    uint32_t count;
    BoundingShapeRecord *shapes; // null when the count is 0
    uint32_t ownsShapes;
};

int32_t BoundingShape_GetDefaults(BoundingShapeParams *params);
// 0, or 1 when the pool memory cannot be had. Pushes BoundingShape_DeInit.
int BoundingShape_Init(BoundingShapeParams *params);
// Destroys every set still in use and frees the pool.
void BoundingShape_DeInit();
int BoundingShape_IsInitialised();
// Bytes of the set records in use, of the whole pool, and of the shape
// records of the sets in use.
void BoundingShape_GetMemoryUsage(uint32_t *setBytes, uint32_t *poolBytes, uint32_t *shapeBytes);

// An empty set; null when the pool is full or the module is down.
BoundingShapeSet *BoundingShape_CreateSet();
// The set listed by the image's chunk 13, its matrices from chunk 2. Without
// chunk 13 (or chunk 2) the set is empty. Null when the pool is full or the
// shape or node chunk does not hold together (an entry leaving its chunk, a
// node index outside the node table, a parent chain that never ends).
BoundingShapeSet *BoundingShape_CreateSetFromChunks(const TagImporter *image);
void BoundingShape_DestroySet(BoundingShapeSet *set);
// No index is tested against the count.
BoundingShapeRecord *BoundingShape_GetShape(BoundingShapeSet *set, uint32_t index);
uint32_t BoundingShape_GetShapeCount(const BoundingShapeSet *set);

uint32_t BoundingShape_GetNodeIndex(const BoundingShapeRecord *shape);
void BoundingShape_SetNodeIndex(BoundingShapeRecord *shape, uint32_t index);
int32_t BoundingShape_GetParentIndex(const BoundingShapeRecord *shape);
void BoundingShape_SetParentIndex(BoundingShapeRecord *shape, int32_t index);
uint32_t BoundingShape_GetIdWord(const BoundingShapeRecord *shape);
void BoundingShape_SetIdWord(BoundingShapeRecord *shape, uint32_t id);
uint32_t BoundingShape_GetKind(const BoundingShapeRecord *shape);
Matrix *BoundingShape_GetMatrix(BoundingShapeRecord *shape);
void BoundingShape_SetMatrix(BoundingShapeRecord *shape, const Matrix *matrix);
// Kinds 1 to 4 only: (x, y, z, 1) out / x, y, z in; other kinds: no effect.
void BoundingShape_GetCentre(const BoundingShapeRecord *shape, Vector4 *out);
void BoundingShape_SetCentre(BoundingShapeRecord *shape, float x, float y, float z);
// Sizes in the order of the kind they are numbered for: 1 (s0, s2, s1),
// 2 and 3 (s1, s0), 4 (s2, s0, s1).
void BoundingShape_GetSizes1(const BoundingShapeRecord *shape, float *a, float *b, float *c);
void BoundingShape_SetSizes1(BoundingShapeRecord *shape, float a, float b, float c);
void BoundingShape_GetSizes2(const BoundingShapeRecord *shape, float *a, float *b);
void BoundingShape_SetSizes2(BoundingShapeRecord *shape, float a, float b);
void BoundingShape_GetSizes3(const BoundingShapeRecord *shape, float *a, float *b);
void BoundingShape_SetSizes3(BoundingShapeRecord *shape, float a, float b);
void BoundingShape_GetSizes4(const BoundingShapeRecord *shape, float *a, float *b, float *c);
void BoundingShape_SetSizes4(BoundingShapeRecord *shape, float a, float b, float c);

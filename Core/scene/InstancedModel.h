// Instanced models: one node model drawn many times from a table of
// instances, each with its own placement matrix and id word. Before an
// instance is drawn the model's root node takes its matrix and id. Loaded
// from a "ZRBQ" model image whose chunk 14 is the instance table.
#pragma once
#include "Core/file/TagImporter.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/NodeModel.h"
#include <cstdint>

struct InstancedModelParams {
    int32_t tag;
    int32_t capacity; // records, 64
    int32_t deferred; // instances held back for the sorted pass, 64 (0: none)
};

constexpr uint32_t INSTANCEDMODEL_ENTRY_SIZE = 72;     // matrix, id word, user word
constexpr uint32_t INSTANCEDMODEL_OLD_ENTRY_SIZE = 64; // chunk version 100: matrix only
constexpr uint32_t INSTANCEDMODEL_OLD_VERSION = 100;

struct ModelInstance {
    uint32_t id;   // handed to the root node
    uint32_t user; // stored only
    uint32_t spare[2];
    Matrix matrix;
};

struct InstancedModelRecord {
    InstancedModelRecord *poolLink;
    NodeModelRecord *model; // owned: destroyed with the record
    ModelInstance *instances;
    uint32_t count;
    int32_t current; // instance the root node holds, -1 for none
    uint32_t owned;  // made by this module: frees its array, goes back to the pool
};

struct InstancedModelStats {
    uint32_t capacity;
    uint32_t used;
    uint32_t highWater;
};

int32_t InstancedModel_GetDefaults(InstancedModelParams *params);
// 0, or 1 when the pool memory cannot be had. Pushes InstancedModel_DeInit.
int InstancedModel_Init(InstancedModelParams *params);
// Destroys every record still in use and frees the pool.
void InstancedModel_DeInit();
int InstancedModel_IsInitialised();
const InstancedModelStats *InstancedModel_GetStats(); // null before init

// An empty record; null when the pool is full.
InstancedModelRecord *InstancedModel_Create();
// The model built from the chunks (materials and ids may be null) and a
// copy of `table`: a count word, then 72-byte entries. Null when the pool
// is full, the model cannot be built or the table does not fit its size.
InstancedModelRecord *InstancedModel_CreateFromParts(const TagChunk *textureNames, const TagChunk *meshes,
                                                     const TagChunk *nodes, const TagChunk *materials,
                                                     const TagChunk *materialIds, const uint8_t *table,
                                                     uint32_t tableSize, uint32_t buildFlags);
// From a loaded image with chunks 4, 6, 2 and 14 (7 and 9 optional). Null
// when one of those is missing or does not hold together.
InstancedModelRecord *InstancedModel_LoadFromChunks(const TagImporter *image, uint32_t buildFlags);
// A copy of the model (NodeModel_Copy with the flags) and of the instance
// array; no current instance.
InstancedModelRecord *InstancedModel_Clone(InstancedModelRecord *record, int shareArrays, int shareMaterials);
void InstancedModel_Destroy(InstancedModelRecord *record);
// Fill a record the caller keeps (start it zeroed); both clear the current
// instance.
void InstancedModel_InitWithModel(InstancedModelRecord *record, NodeModelRecord *model);
void InstancedModel_InitWithInstances(InstancedModelRecord *record, ModelInstance *instances, uint32_t count);

// No index is tested against the count.
NodeModelRecord *InstancedModel_GetModel(InstancedModelRecord *record);
ModelInstance *InstancedModel_GetInstances(InstancedModelRecord *record);
uint32_t InstancedModel_GetInstanceCount(const InstancedModelRecord *record);
Matrix *InstancedModel_GetInstanceMatrix(InstancedModelRecord *record, uint32_t index);
uint32_t InstancedModel_GetInstanceId(const InstancedModelRecord *record, uint32_t index);
uint32_t InstancedModel_GetInstanceUserWord(const InstancedModelRecord *record, uint32_t index);
// Matrix and id reach the root node at once when the instance is current.
void InstancedModel_SetInstanceMatrix(InstancedModelRecord *record, uint32_t index, const Matrix *matrix);
void InstancedModel_SetInstanceId(InstancedModelRecord *record, uint32_t index, uint32_t id);
void InstancedModel_SetInstanceUserWord(InstancedModelRecord *record, uint32_t index, uint32_t word);
// Puts the instance's matrix and id on the root node unless it is current.
void InstancedModel_SelectInstance(InstancedModelRecord *record, uint32_t index);
// Select, then update the model's matrices (always).
void InstancedModel_PrepareInstance(InstancedModelRecord *record, uint32_t index);
void InstancedModel_Render(InstancedModelRecord *record);
// No current instance: the next selection sets the root node again.
void InstancedModel_Invalidate(InstancedModelRecord *record);

// Draws a list of node models (linked through nextModel), each walked depth
// first. Visible mesh instances whose entry flags carry the transparent bit
// are held back while the deferred list has room and drawn after the rest,
// deepest in view space first (list order on equal depth). Leaves shade mode
// smooth and fill mode solid.
void InstancedModel_DrawSorted(NodeModelRecord *models);

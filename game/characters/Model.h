// Skinned models stored as two parts: the model part (a pre-processed blob,
// skinned model first) and the vertex part (the vertex and index arrays
// its skins name by plain offset).
#pragma once
#include <cstdint>

struct NodeModelRecord;
struct SmodelRecord;

// Copies the model part into a heap block and the vertex part into a block
// at the top of the heap, reads the model (the skins taking their arrays
// from the vertex part) and frees both blocks: the model owns native
// records. The model gets at least three skin entries. Null when either part
// is missing or refused, or memory runs out.
SmodelRecord *Model_LoadPair(const void *structure, uint32_t structureSize, int32_t unused, const void *vertices,
                             uint32_t vertexSize);
// Smodel_Destroy; null is ignored.
void Model_Destroy(SmodelRecord *model);
// A node model from a pre-processed blob: copied into a heap block,
// relocated, its objects restored and the model at its start read; the
// block is freed (the model holds native records). Null when refused or
// memory runs out.
NodeModelRecord *Model_LoadNodeBlob(const void *blob, uint32_t size);

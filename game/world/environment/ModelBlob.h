// A chain of flat models held in a relocatable blob copied out of a pack:
// the block, its checked image and the chain stay together until freed,
// because the models' materials live in the block.
#pragma once
#include <cstdint>

#include "Core/scene/PreProc.h"

struct FModelRecord;
struct NodeModelRecord;

struct ModelBlob {
    uint8_t *block;
    PreProcImage image;
    FModelRecord *chain;       // a flat-model chain, or
    NodeModelRecord *nodeModel; // a node model
};

// Copies `size` bytes into a new heap block, checks and relocates it,
// creates its typed objects and reads the model chain at offset 0.
// 0 with *out filled; 1 for a refused blob (nothing stays allocated).
int ModelBlob_Load(const void *data, uint32_t size, ModelBlob *out);
// The same with the node model at offset 0.
int ModelBlob_LoadNodeModel(const void *data, uint32_t size, ModelBlob *out);
// Destroys the models, releases the image and frees the block; clears *blob.
void ModelBlob_Free(ModelBlob *blob);

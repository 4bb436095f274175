// Models held in a relocatable blob copied out of an archive entry: the
// block is checked and relocated, its typed objects created and the model at
// offset 0 read. A model whose materials live in the block keeps the block,
// its image and the model together until freed; a node model that needs
// nothing of its block after reading can be taken on its own.
#pragma once
#include <cstdint>

#include "Core/scene/PreProc.h"

struct FModelRecord;
struct NodeModelRecord;

struct ModelBlob {
    uint8_t *block;
    PreProcImage image;
    FModelRecord *chain;        // a flat-model chain, or
    NodeModelRecord *nodeModel; // a node model
};

// Copies `size` bytes into a new heap block, checks and relocates it,
// creates its typed objects and reads the model chain at offset 0.
// 0 with *out filled; 1 for a refused blob (nothing stays allocated).
int ModelBlob_Load(const void *data, uint32_t size, ModelBlob *out);
// The same with the node model at offset 0.
int ModelBlob_LoadNodeModel(const void *data, uint32_t size, ModelBlob *out);
// Destroys the models, releases the image (and the meshes no model took
// over) and frees the block; clears *blob.
void ModelBlob_Free(ModelBlob *blob);
// The node model at offset 0 on its own: the image and the block are freed
// before it returns. Null for a refused blob.
NodeModelRecord *ModelBlob_TakeNodeModel(const void *data, uint32_t size);

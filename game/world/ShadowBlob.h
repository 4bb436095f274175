// The blob shadow far men cast under floodlights: a node model read from a
// pre-processed blob, drawn unlit.
#pragma once
#include <cstdint>

struct NodeModelRecord;

// Copies the blob into a heap block, relocates it, restores its objects and
// reads the node model at its start; the block is freed (the model holds
// native records). Null when the blob is refused or memory runs out.
NodeModelRecord *ShadowBlob_Load(const void *blob, uint32_t size);
// The draw-flags byte (lighting) of every mesh of every node cleared.
void ShadowBlob_Prepare(NodeModelRecord *model);

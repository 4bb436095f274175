// The blob shadow far men cast under floodlights: a node model read from a
// pre-processed blob, drawn unlit.
#pragma once
struct NodeModelRecord;

// The draw-flags byte (lighting) of every mesh of every node cleared.
void ShadowBlob_Prepare(NodeModelRecord *model);

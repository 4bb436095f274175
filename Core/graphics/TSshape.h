// Meshes: so far only the record's chain link and vertex count, walked mesh by mesh through the open interface.
#pragma once
#include <cstdint>

struct TSshape {
    void *poolLink;
    TSshape *next;        // next mesh of the chain, or null
    uint32_t vertexCount; // vertices of this mesh
};

// Opens a mesh for reading: 0, or 1 for a null mesh.
int TSshape_Open(TSshape *mesh);
// Moves to the next mesh of the open chain: 1, or 0 at the end (or when
// nothing is open).
int TSshape_NextPart();
// The open mesh's vertex count; 0 when nothing is open.
uint32_t TSshape_GetVertexCount();
void TSshape_Close();

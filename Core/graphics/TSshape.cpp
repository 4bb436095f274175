/*
 * Walks a chain of meshes through one shared pointer, which TSshape_Open must set and which owns
 * nothing.
 */
#include "Core/graphics/TSshape.h"

namespace {
TSshape *s_open = nullptr;
}

int TSshape_Open(TSshape *mesh)
{
    if (!mesh)
        return 1;
    s_open = mesh;
    return 0;
}

int TSshape_NextPart()
{
    if (!s_open || !s_open->next)
        return 0;
    s_open = s_open->next;
    return 1;
}

uint32_t TSshape_GetVertexCount() { return s_open ? s_open->vertexCount : 0; }

void TSshape_Close() { s_open = nullptr; }

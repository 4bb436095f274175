/*
 * Builds models from stored blobs and destroys skinned ones. A paired load works on temporary heap
 * copies, which are released whether or not the read succeeds, so the caller keeps its own input.
 */
#include "game/characters/Model.h"

#include "Core/scene/ModelBlob.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"

#include <cstring>

SmodelRecord *Model_LoadPair(const void *structure, uint32_t structureSize, int32_t, const void *vertices,
                             uint32_t vertexSize)
{
    if (!structure || !structureSize || !vertices || !vertexSize || !Smodel_IsInitialised()) return nullptr;
    uint8_t *model = (uint8_t *)Heap_Alloc(structureSize);
    if (!model) return nullptr;
    uint8_t *arrays = (uint8_t *)Heap_AllocHigh(vertexSize);
    if (!arrays) {
        Heap_Free(model);
        return nullptr;
    }
    memcpy(model, structure, structureSize);
    memcpy(arrays, vertices, vertexSize);
    // The vertex part is registered for the loader to find while it reads the skins. It must be
    // withdrawn again before arrays is freed, or a pointer to freed memory would stay registered.
    Skin_SetVertexPart(arrays, vertexSize);
    int result = 0;
    SmodelRecord *m = Smodel_LoadFromBlob(model, structureSize, &result);
    Skin_SetVertexPart(nullptr, 0);
    Heap_Free(arrays);
    Heap_Free(model);
    // Head, body and hair slots.
    if (m && Smodel_GetSkinCount(m) < 3 && Smodel_SetSkinCount(m, 3) != 0) {
        Smodel_Destroy(m);
        return nullptr;
    }
    return m;
}

void Model_Destroy(SmodelRecord *model)
{
    if (model) Smodel_Destroy(model);
}

NodeModelRecord *Model_LoadNodeBlob(const void *blob, uint32_t size)
{
    // The characters' node models need nothing of their block once read.
    if (!blob || !size || !NodeModel_IsInitialised()) return nullptr;
    return ModelBlob_TakeNodeModel(blob, size);
}


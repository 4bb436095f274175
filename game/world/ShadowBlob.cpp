/*
 * Turns a pre-processed blob into a node model and switches off the lighting of its meshes.
 * ShadowBlob_Load relocates a copy, so the caller's blob stays unchanged. ShadowBlob_Prepare
 * accepts the null a failed load returns.
 */
#include "game/world/ShadowBlob.h"

#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Heap.h"

#include <cstring>

NodeModelRecord *ShadowBlob_Load(const void *blob, uint32_t size)
{
    if (!blob || !size || !NodeModel_IsInitialised()) return nullptr;
    uint8_t *block = (uint8_t *)Heap_Alloc(size);
    if (!block) return nullptr;
    memcpy(block, blob, size);
    PreProcImage image;
    memset(&image, 0, sizeof image);
    NodeModelRecord *model = nullptr;
    if (PreProc_Relocate(block, size, &image) == PREPROC_OK) {
        // When the objects cannot be created the model stays null, but the loop below still runs
        // and destroys meshes made before the failure.
        if (PreProc_CreateObjects(&image, 0) == PREPROC_OK) model = NodeModel_ReadBlob(&image, 0);
        // Meshes the model did not take over are nobody's.
        for (uint32_t i = 0; image.objects && i < image.objectCount; ++i)
            if (image.types[i] == PREPROC_MESH && image.objects[i]) {
                TSshape_Destroy((TSshape *)image.objects[i]);
                image.objects[i] = nullptr;
            }
        PreProc_Release(&image);
    }
    Heap_Free(block);
    return model;
}

namespace {
void ClearNode(ModelNode *node)
{
    // The loop covers siblings and the recursion covers children, so the call depth follows the
    // depth of the tree.
    for (; node; node = NodeModel_GetNextSibling(node)) {
        for (MeshInstance *m = NodeModel_GetNodeMesh(node); m; m = NodeModel_GetNextMesh(m))
            NodeModel_SetMeshLighting(m, 0);
        ClearNode(NodeModel_GetFirstChild(node));
    }
}
} // namespace

void ShadowBlob_Prepare(NodeModelRecord *model)
{
    if (model) ClearNode(NodeModel_GetRootNode(model));
}

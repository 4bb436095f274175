/*
 * Turns a block of relocatable model data into live models that the caller owns. Both loaders run
 * one routine, which copies the bytes, relocates the copy, creates its typed objects and reads
 * either a flat-model chain or a node model from offset 0. Freeing runs the other way: models
 * first, then the image, then the block they live in.
 */
#include "game/world/environment/ModelBlob.h"

#include "Core/scene/FModel.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Heap.h"

#include <cstring>

namespace {

// Meshes the models did not take over stay in the table, which does not
// destroy them.
void Release(PreProcImage *image)
{
    for (uint32_t i = 0; image->objects && i < image->objectCount; ++i) {
        if (image->types[i] != PREPROC_MESH || !image->objects[i]) continue;
        TSshape_Destroy((TSshape *)image->objects[i]);
        image->objects[i] = nullptr;
    }
    PreProc_Release(image);
}

int Load(const void *data, uint32_t size, ModelBlob *out, int node)
{
    // Cleared before the first check, so that a refused load leaves a blob ModelBlob_Free can
    // take.
    memset(out, 0, sizeof(*out));
    if (!data || size < 16) return 1;
    uint8_t *block = (uint8_t *)Heap_Alloc(size);
    if (!block) return 1;
    memcpy(block, data, size);
    PreProcImage image;
    if (PreProc_Relocate(block, size, &image) != PREPROC_OK) {
        Heap_Free(block);
        return 1;
    }
    FModelRecord *chain = nullptr;
    NodeModelRecord *nodeModel = nullptr;
    if (PreProc_CreateObjects(&image, 0) == PREPROC_OK) {
        if (node) nodeModel = NodeModel_ReadBlob(&image, 0);
        else chain = FModel_ReadBlob(&image, 0);
    }
    if (!chain && !nodeModel) {
        Release(&image);
        Heap_Free(block);
        return 1;
    }
    out->block = block;
    out->image = image;
    out->chain = chain;
    out->nodeModel = nodeModel;
    return 0;
}

} // namespace

int ModelBlob_Load(const void *data, uint32_t size, ModelBlob *out) { return Load(data, size, out, 0); }
int ModelBlob_LoadNodeModel(const void *data, uint32_t size, ModelBlob *out) { return Load(data, size, out, 1); }

void ModelBlob_Free(ModelBlob *blob)
{
    // A null block marks an empty blob, so a second free does nothing.
    if (!blob || !blob->block) return;
    while (blob->chain) blob->chain = FModel_Destroy(blob->chain);
    if (blob->nodeModel) NodeModel_Destroy(blob->nodeModel);
    Release(&blob->image);
    Heap_Free(blob->block);
    memset(blob, 0, sizeof(*blob));
}

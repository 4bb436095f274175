/*
 * Both loaders and the take function share one routine that copies the input, relocates the copy,
 * creates its objects and reads a model from them, undoing the finished steps when a later one
 * fails. *out is cleared first and filled last, so a refused load leaves a structure that
 * ModelBlob_Free ignores.
 */
#include "Core/scene/ModelBlob.h"

#include "Core/scene/FModel.h"
#include "Core/scene/NodeModel.h"
#include "Core/system/Heap.h"

#include <cstring>

namespace {

int Load(const void *data, uint32_t size, ModelBlob *out, int node)
{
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
    // A failure here leaves both pointers null, so the test below cleans up after a failed
    // creation and a failed read alike.
    if (PreProc_CreateObjects(&image, 0) == PREPROC_OK) {
        if (node) nodeModel = NodeModel_ReadBlob(&image, 0);
        else chain = FModel_ReadBlob(&image, 0);
    }
    if (!chain && !nodeModel) {
        PreProc_Release(&image);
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
    if (!blob || !blob->block) return;
    while (blob->chain) blob->chain = FModel_Destroy(blob->chain);
    if (blob->nodeModel) NodeModel_Destroy(blob->nodeModel);
    PreProc_Release(&blob->image);
    Heap_Free(blob->block);
    memset(blob, 0, sizeof(*blob));
}

NodeModelRecord *ModelBlob_TakeNodeModel(const void *data, uint32_t size)
{
    ModelBlob blob;
    if (Load(data, size, &blob, 1) != 0) return nullptr;
    NodeModelRecord *model = blob.nodeModel;
    // Taken out of the structure first, or ModelBlob_Free would destroy the model along with its
    // block.
    blob.nodeModel = nullptr;
    ModelBlob_Free(&blob);
    return model;
}

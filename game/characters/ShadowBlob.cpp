/*
 * Walks a node model's tree, siblings by loop and children by recursion, and sets the lighting of
 * each mesh it meets to 0.
 */
#include "game/characters/ShadowBlob.h"

#include "Core/scene/NodeModel.h"

namespace {
void ClearNode(ModelNode *node)
{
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

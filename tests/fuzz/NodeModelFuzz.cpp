// Node models and flat models from arbitrary model chunk files: built,
// updated, bounded, drawn, copied and destroyed; a refused file keeps
// nothing, and every built model gives back all it took.
#include "Core/scene/FModel.h"
#include "Core/scene/NodeModel.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/model/ModelWriter.h"

namespace {

// Loads the same bytes as a node model and then as a chain of flat models, once for each set of
// build flags. Both passes share one writable copy of the input.
void Run(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> image(data, data + size);
    const uint32_t meshes = TSshape_GetPoolStats()->used;
    for (uint32_t flags : {(uint32_t)TSSHAPE_BUILD_LIT, (uint32_t)(TSSHAPE_BUILD_KEEP_ARRAYS | TSSHAPE_BUILD_SKIP_FLAGGED)}) {
        NodeModelRecord *m = NodeModel_LoadFromChunks(image.data(), (uint32_t)size, flags);
        if (m) {
            NodeModel_UpdateMatrices(m);
            NodeModel_UpdateBounds(m);
            NodeModel_Render(m);
            NodeModelRecord *copy = NodeModel_Copy(m, 1, 1);
            // The original goes before its copy is coloured and drawn, so a copy still leaning on
            // the original's memory would be caught.
            NodeModel_Destroy(m);
            if (copy) {
                NodeModel_ColourStrips(NodeModel_GetRootNode(copy), 1);
                NodeModel_Render(copy);
                NodeModel_Destroy(copy);
            }
        }
        FModelRecord *chain = FModel_LoadFromChunks(image.data(), (uint32_t)size, flags);
        for (FModelRecord *f = chain; f; f = FModel_GetNext(f)) FModel_Draw(f);
        while (chain) chain = FModel_Destroy(chain);
        // Checked inside the flag loop, so a leak shows in the pass that caused it. Node models
        // must be back to zero, meshes to the count before the first load.
        if (NodeModel_GetStats()->used != 0 || TSshape_GetPoolStats()->used != meshes) abort();
    }
    GpuNull_ClearLog(Graphics_GetDevice());
}

// Four nodes in a single line of descent, 0 to 3, each naming the one before as parent, with
// different flags and the two meshes used twice each.
std::vector<uint8_t> Seed()
{
    ModelFile model;
    model.textures = {"grass"};
    model.meshes = {ModelWriter_Box(1, 1, 1, 0), ModelWriter_Pitch(2, 2, -1)};
    ModelNodeEntry root, merged, kept, facing;
    root.mesh = 0;
    merged.parent = 0, merged.mesh = 1, merged.matrix[12] = 2;
    kept.parent = 1, kept.flags = 1 | 8 | 0x100, kept.mesh = 0;
    facing.parent = 2, facing.flags = 0x40, facing.mesh = 1;
    model.nodes = {root, merged, kept, facing};
    return ModelWriter_File(model);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        // Both model systems must be up before the mutations, which already load through them.
        seeded = true;
        NodeModel_Init(nullptr);
        FModel_Init(nullptr);
        SceneFuzz_Mutations(Seed(), Run);
    }
    Run(data, size);
    return 0;
}

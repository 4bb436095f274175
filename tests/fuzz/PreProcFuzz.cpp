// Pre-processed blobs against arbitrary bytes: relocation checks, then every
// typed object read by its owner (meshes with their materials) and the start
// read as flat models and as a node model, all freed.
#include "Core/scene/FModel.h"
#include "Core/scene/NodeModel.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/model/ModelWriter.h"

namespace {

void Run(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> block(data, data + size);
    PreProcImage image;
    uint32_t used = TSshape_GetPoolStats()->used, materials = Material_GetUsedCount();
    if (PreProc_Relocate(block.data(), (uint32_t)size, &image) != PREPROC_OK) {
        if (block != std::vector<uint8_t>(data, data + size)) abort(); // refused blocks stay as they were
        return;
    }
    PreProc_CreateObjects(&image, 1);
    // The record at the start read as a chain of flat models, as the game asks for one.
    for (FModelRecord *chain = FModel_ReadBlob(&image, 0); chain;) {
        FModel_Draw(chain);
        chain = FModel_Destroy(chain);
    }
    if (NodeModelRecord *model = NodeModel_ReadBlob(&image, 0)) {
        NodeModel_UpdateMatrices(model);
        NodeModel_UpdateBounds(model);
        NodeModel_Render(model);
        NodeModel_Destroy(model);
    }
    if (NodeModel_GetStats()->used != 0) abort();
    // The meshes no model took are drawn, then go with the image.
    for (uint32_t i = 0; image.objects && i < image.objectCount; ++i)
        if (image.types[i] == PREPROC_MESH && image.objects[i]) TSshape_Draw((TSshape *)image.objects[i], 0, 1);
    PreProc_Release(&image);
    if (TSshape_GetPoolStats()->used != used || Material_GetUsedCount() != materials || TSshape_GetBatchCount() != 0)
        abort();
    GpuNull_ClearLog(Graphics_GetDevice());
}

std::vector<uint8_t> Seed()
{
    BlobWriter w;
    ModelMesh mesh = ModelWriter_Pitch(2, 2, 0);
    mesh.strips.push_back({3, 2, 1});
    uint32_t first = ModelWriter_BlobMesh(w, mesh, "grass", TSSHAPE_LIT);
    // A second mesh chained to the first, its material naming a fixed-function
    // vertex shader.
    ModelMesh box = ModelWriter_Box(1, 1, 1, 0);
    uint32_t second = ModelWriter_BlobMesh(w, box, "grass", TSSHAPE_LIT, false);
    w.Pointer(first + 4, second);
    uint32_t shader = w.Alloc(28);
    w.Put32(shader + 4, 1);
    w.Put32(shader + 12, 0x152);
    w.Put32(shader + 24, 1);
    w.Pointer(second + 208 + 20 + 16 * (uint32_t)box.strips.size() + 12, shader);
    return w.Finish();
}

// Two flat models chained, the first mesh a table object, the second not.
std::vector<uint8_t> FlatSeed()
{
    BlobWriter w;
    const uint32_t first = w.Alloc(80), second = w.Alloc(80);
    const uint32_t a = ModelWriter_BlobMesh(w, ModelWriter_Pitch(2, 2, 0), "grass", TSSHAPE_LIT);
    const uint32_t b = ModelWriter_BlobMesh(w, ModelWriter_Pitch(1, 1, 0), "grass", 0, false);
    w.Pointer(first + 12, second);
    w.Pointer(first + 48, a);
    w.Pointer(second + 48, b);
    return w.Finish();
}

// A node model: a root with two instances (one mesh a table object, one
// not) and a child whose instance names the table mesh again, beside a
// facing root sibling.
std::vector<uint8_t> NodeSeed()
{
    BlobWriter w;
    BlobNodeModel m;
    m.meshFlags = TSSHAPE_LIT;
    m.meshes = {ModelWriter_Pitch(2, 2, 0), ModelWriter_Box(1, 1, 1, 0)};
    m.listed = {true, false};
    BlobNode a, b, c;
    a.instances = {{0, 1, 0}, {1, 2, NODEMODEL_ENTRY_TRANSPARENT}};
    b.parent = 0;
    b.y = 2;
    b.instances = {{0, 3, NODEMODEL_ENTRY_CULL}};
    c.z = 5;
    c.facing = 1;
    m.nodes = {a, b, c};
    ModelWriter_BlobNodeModel(w, m);
    return w.Finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        FModel_Init(nullptr);
        NodeModel_Init(nullptr);
        SceneFuzz_Mutations(Seed(), Run);
        SceneFuzz_Mutations(FlatSeed(), Run);
        SceneFuzz_Mutations(NodeSeed(), Run);
    }
    Run(data, size);
    return 0;
}

// Pre-processed blobs against arbitrary bytes: relocation checks, then every
// typed object read by its owner (meshes with their materials) and freed.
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
    for (uint32_t i = 0; image.objects && i < image.objectCount; ++i) {
        if (image.types[i] != PREPROC_MESH || !image.objects[i]) continue;
        TSshape *m = (TSshape *)image.objects[i];
        TSshape_Draw(m, 0, 1);
        TSshape_Destroy(m);
    }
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        SceneFuzz_Mutations(Seed(), Run);
    }
    Run(data, size);
    return 0;
}

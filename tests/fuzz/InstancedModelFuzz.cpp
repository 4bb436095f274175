// Instanced-model images against arbitrary bytes: a record is built or
// refused, every instance is prepared and drawn, and a refused image keeps
// no record and no model.
#include "Core/scene/InstancedModel.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/model/ModelWriter.h"

namespace {

void Run(const uint8_t *data, size_t size)
{
    // The copy is exactly as long as the input, so a sanitizer can catch a read past its end.
    std::vector<uint8_t> image(data, data + size);
    TagImporter im;
    TagImporter_Begin(&im, image.data(), (uint32_t)size);
    InstancedModelRecord *r = InstancedModel_LoadFromChunks(&im, TSSHAPE_BUILD_LIT);
    if (!r) {
        // Both pools must be empty here, which holds only because every earlier accepted record
        // was destroyed before its run returned.
        if (InstancedModel_GetStats()->used || NodeModel_GetStats()->used) abort();
        return;
    }
    // At most eight instances are drawn, so a huge count in the image cannot stretch the run.
    for (uint32_t i = 0; i < InstancedModel_GetInstanceCount(r) && i < 8; ++i) {
        InstancedModel_PrepareInstance(r, i);
        InstancedModel_Render(r);
    }
    InstancedModel_Destroy(r);
    GpuNull_ClearLog(Graphics_GetDevice());
}

std::vector<uint8_t> Seed(uint32_t version)
{
    ModelFile f;
    f.meshes.push_back(ModelWriter_Box(1, 1, 1, -1));
    ModelNodeEntry root;
    root.mesh = 0;
    root.id = 3;
    f.nodes = {root};
    std::vector<ChunkWriterChunk> chunks = ModelWriter_FileChunks(f);
    ModelInstanceEntry a, b;
    b.matrix[12] = 4;
    b.id = 9;
    // The version goes into the chunk and also picks the writer's layout, so the two must agree: 1
    // passes false, 100 passes true.
    chunks.push_back({14, version, ModelWriter_InstanceChunk({a, b}, version == 100)});
    return ChunkWriter_Zrbq(chunks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        NodeModel_Init(nullptr);
        InstancedModel_Init(nullptr);
        // Run draws, so the camera is selected before the first mutation.
        CameraRecord *camera = Camera_Create();
        Camera_Select(camera);
        SceneFuzz_Mutations(Seed(1), Run);
        SceneFuzz_Mutations(Seed(100), Run);
    }
    Run(data, size);
    return 0;
}

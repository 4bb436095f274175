// Bounding-shape chunks against arbitrary bytes: a set is built or refused,
// every shape it holds is read back, and a refused image keeps nothing.
#include "Core/scene/BoundingShape.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/model/ModelWriter.h"

namespace {

void Run(const uint8_t *data, size_t size)
{
    // libFuzzer's input must stay unmodified, so the importer gets a mutable copy.
    std::vector<uint8_t> image(data, data + size);
    TagImporter im;
    TagImporter_Begin(&im, image.data(), (uint32_t)size);
    BoundingShapeSet *set = BoundingShape_CreateSetFromChunks(&im);
    if (!set) {
        // One call reports all three figures, but only sets and shapes must be zero after a
        // refusal; a non-zero pool figure is accepted.
        uint32_t sets, pool, shapes;
        BoundingShape_GetMemoryUsage(&sets, &pool, &shapes);
        if (sets || shapes) abort();
        return;
    }
    // Volatile, so the compiler can't drop the reads the loop makes.
    volatile float sink = 0;
    for (uint32_t i = 0; i < BoundingShape_GetShapeCount(set); ++i) {
        BoundingShapeRecord *r = BoundingShape_GetShape(set, i);
        Vector4 c{};
        BoundingShape_GetCentre(r, &c);
        sink = sink + c.x + BoundingShape_GetMatrix(r)->m[15] + r->s0 + r->s1 + r->s2;
    }
    // Without this, the next refused image would find this set still counted and abort.
    BoundingShape_DestroySet(set);
}

std::vector<uint8_t> Seed()
{
    ModelNodeEntry root, child;
    root.id = 1;
    child.parent = 0;
    child.matrix[12] = 2;
    // One shape each of kinds 1, 2 and 3, so mutations start from all three.
    ModelBoundingShape a, b, c;
    a.node = 1, a.kind = 1, a.sizes[0] = 1;
    b.node = 0, b.kind = 2, b.size = 36;
    c.node = 1, c.kind = 3;
    return ChunkWriter_Zrbq({{2, 1, ModelWriter_NodeChunk({root, child})},
                             {13, 1, ModelWriter_BoundingShapeChunk({a, b, c})}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    // Runs on the first input only; the Init comes before the mutations because Run builds sets.
    if (!seeded) {
        seeded = true;
        BoundingShape_Init(nullptr);
        SceneFuzz_Mutations(Seed(), Run);
    }
    Run(data, size);
    return 0;
}

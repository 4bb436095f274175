// Model chunk files against arbitrary bytes: texture names, every mesh record
// with its material ids and definitions built into meshes and destroyed.
// A built mesh is drawn, so any index it kept that leaves its vertices shows.
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/model/ModelWriter.h"

#include <cstring>

namespace {

// Runs once per file, for the seed's mutations as well as for each fuzz input, so it compares the
// pools with counts taken on entry to the mesh loop, not with zero.
void Run(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> image(data, data + size);
    TagImporter im;
    TagImporter_Begin(&im, image.data(), (uint32_t)size);
    TagChunk names, meshes, defs, ids;
    if (TagImporter_FindChunk(&im, &names, 4)) TSshape_LoadTextureNames(names.data, names.size);
    // The definition and id chunks are optional. Their TagChunk is left uninitialised here, so it
    // may be read only where its flag says the chunk was found.
    int haveDefs = TagImporter_FindChunk(&im, &defs, 7);
    int haveIds = TagImporter_FindChunk(&im, &ids, 9);
    if (haveDefs)
        for (uint32_t i = 0; i < 8; ++i) Material_FindDefinition(defs.data, defs.size, i, nullptr);
    if (!TagImporter_FindChunk(&im, &meshes, 6)) return;
    uint32_t used = TSshape_GetPoolStats()->used, materials = Material_GetUsedCount();
    for (uint32_t i = 0; i < 16; ++i) {
        const uint8_t *record = nullptr;
        uint32_t recordSize = 0;
        if (TSshape_FindMeshRecord(meshes.data, meshes.size, i, &record, &recordSize) != TSSHAPE_OK) break;
        const uint8_t *idRecord = nullptr;
        uint32_t idSize = 0;
        if (haveIds) idRecord = Material_FindIdRecord(ids.data, ids.size, i, &idSize);
        TSshape *m = TSshape_Alloc();
        Vector4 lo, hi;
        // Odd meshes build with a tangent frame and even ones lit, so one file with two records
        // takes both paths. Absent definitions are passed as null with size 0.
        int r = TSshape_Build(m, record, recordSize, haveDefs ? defs.data : nullptr, haveDefs ? defs.size : 0, idRecord,
                              idSize, nullptr, &lo, &hi,
                              (i % 2 ? TSSHAPE_BUILD_TANGENT_FRAME : TSSHAPE_BUILD_LIT) | TSSHAPE_BUILD_KEEP_ARRAYS);
        if (r == TSSHAPE_OK) {
            // One record can give several shapes linked through next, and each has its own index
            // and vertex counts to hold its strips to.
            for (TSshape *c = m; c; c = c->next) {
                for (uint32_t p = 0; p < c->partCount; ++p)
                    for (uint32_t k = 0; k < c->parts[p].stripCount; ++k) {
                        const TSshapeStrip &s = c->parts[p].strips[k];
                        // The index range may end exactly at the count, but the highest vertex
                        // must stay below it: with 12 indices and 8 vertices, a strip of 4 from
                        // index 8 passes with maxVertex 7 and aborts with 8.
                        if (s.firstIndex + s.indexCount > c->indexCount || s.maxVertex >= c->vertexCount) abort();
                    }
                TSshape_Draw(c, 0, 1);
            }
        } else if (m->partCount || m->next) {
            abort(); // a refused build keeps nothing
        }
        // The shape was allocated before the build, so a refused one has to be given back here
        // too.
        TSshape_Destroy(m);
    }
    if (TSshape_GetPoolStats()->used != used || Material_GetUsedCount() != materials) abort();
    GpuNull_ClearLog(Graphics_GetDevice());
}

// Meshes and id lists pair up by position: the pitch takes {0}, and the box, resized to two strips
// and eight vertices, takes {-1, 0}.
std::vector<uint8_t> Seed()
{
    ModelFile model;
    model.textures = {"grass", "env"};
    ModelMesh box = ModelWriter_Box(1, 1, 1, 0);
    box.strips.resize(2);
    box.vertices.resize(8);
    model.meshes = {ModelWriter_Pitch(2, 2, 0), box};
    model.nodes = {ModelNodeEntry{}};
    model.materials = {{{3, 1, 1}, {6, 1, 0}}};
    model.materialIds = {{0}, {-1, 0}};
    return ModelWriter_File(model);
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

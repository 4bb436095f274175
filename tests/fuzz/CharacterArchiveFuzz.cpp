// The character archives' readers against arbitrary bytes: the body and head
// archive's layout check, point shapes converted in place, remap lists, and
// skinned models read from a model part and a vertex part (the input's
// first word gives the model part's length, the rest is the vertex part).
// Nothing is read past its bytes, and a refused model keeps nothing.
#include "Core/scene/Skeleton.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Model.h"
#include "game/characters/Shape.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tools/character/CharacterWriter.h"

#include <cstring>

namespace {

void Run(const uint8_t *data, size_t size)
{
    const uint32_t n = (uint32_t)size;
    BodyLoad_CheckLayout(data, n);
    HeadLoad_CheckLayout(data, n);
    std::vector<uint8_t> copy(data, data + size);
    if (Shape_ConvertInPlace(copy.data(), n)) {
        ShapePoint p;
        for (uint32_t i = 0; i < Shape_GetCount(copy.data()); ++i)
            if (!Shape_GetPoint(copy.data(), i, &p)) abort();
    } else if (size && memcmp(copy.data(), data, size) != 0) {
        abort(); // a refused shape is left as it was
    }
    const int32_t entries = Shape_RemapCount(data, n);
    if (entries >= 0 && 4 * (uint64_t)entries + 4 > size) abort();
    if (size >= 4) {
        uint32_t modelSize = 0;
        memcpy(&modelSize, data, 4);
        if (modelSize <= size - 4) {
            SmodelRecord *m = Model_LoadPair(data + 4, modelSize, 0, data + 4 + modelSize, n - 4 - modelSize);
            if (m) {
                Smodel_Draw(m, 1);
                Smodel_Destroy(m);
            }
        }
    }
    if (Skin_GetUsedCount() != 0 || Skeleton_GetUsedCount() != 0 || Smodel_GetUsedCount() != 0) abort();
    GpuNull_ClearLog(Graphics_GetDevice());
}

// Small enough that every one-byte change runs in a moment: two bones, one
// skin of four vertices in one strip, its arrays in the vertex part.
std::vector<uint8_t> PairSeed()
{
    BlobSkinnedModel model;
    model.bones.resize(2);
    model.bones[0].name = "Plyr_Bip";
    model.bones[1].name = "Plyr_Bip Head";
    model.bones[1].parent = 0;
    BlobSkin skin;
    for (int i = 0; i < 4; ++i)
        skin.vertices.push_back(BlobSkinVertex{(float)(i & 1), (float)(i >> 1), 0, 0, 0, -1, {1, 0, 0}, {0, -1, -1},
                                               0xFFFFFFFFu, (float)(i & 1), (float)(i >> 1)});
    skin.indices = {0, 1, 2, 3};
    BlobSkinSlot slot;
    slot.name = "G_FACE_1";
    slot.batches.push_back(BlobSkinBatch{{1}, {BlobSkinStrip{0, 3, 0, 4}}});
    skin.slots = {slot};
    model.skins = {skin};
    const CharModelParts parts = CharWriter_ModelParts(model);
    std::vector<uint8_t> out(4);
    const uint32_t size = (uint32_t)parts.model.size();
    memcpy(out.data(), &size, 4);
    out.insert(out.end(), parts.model.begin(), parts.model.end());
    out.insert(out.end(), parts.vertices.begin(), parts.vertices.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        Smodel_Init(nullptr);
        const std::vector<uint8_t> shape = CharWriter_PointShape({{1, 2, 3, 0}, {-0.1f, 0.5f, 9, 1}}, true);
        SceneFuzz_Mutations(shape, Run);
        const std::vector<uint8_t> remap = CharWriter_RemapList({0, 1, 1, 0});
        SceneFuzz_Mutations(remap, Run);
        SceneFuzz_Mutations(PairSeed(), Run);
    }
    Run(data, size);
    return 0;
}

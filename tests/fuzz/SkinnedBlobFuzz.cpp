// Skinned models from arbitrary pre-processed blobs: relocated, skins and
// slots restored, the model, skeleton and skins read, posed, drawn and
// destroyed; a refused blob keeps no skin, skeleton or model.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/System.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tests/support/TestPaths.h"
#include "tools/model/ModelWriter.h"

namespace {

void Run(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> block(data, data + size);
    int result = 0;
    SmodelRecord *m = Smodel_LoadFromBlob(block.data(), (uint32_t)size, &result);
    if (m) {
        if (SkeletonRecord *k = Smodel_GetSkeleton(m)) {
            std::vector<Matrix> locals(Skeleton_GetBoneCount(k));
            Skeleton_GetBindLocalMatrices(k, locals.data());
            Skeleton_SetLocalMatrices(k, locals.data());
            Skeleton_UpdateBounds(k);
        }
        Smodel_Draw(m, 1);
        Skin_SetShadowPass(1);
        Smodel_Draw(m, 1);
        Skin_SetShadowPass(0);
        SmodelRecord *copy = Smodel_Copy(m, 0);
        Smodel_Destroy(m);
        if (copy) {
            Smodel_Draw(copy, 1);
            Smodel_Destroy(copy);
        }
    } else if (result == 0) {
        abort(); // a refusal always says why
    }
    if (Skin_GetUsedCount() != 0 || Skeleton_GetUsedCount() != 0 || Smodel_GetUsedCount() != 0) abort();
    GpuNull_ClearLog(Graphics_GetDevice());
}

// Small enough that every one-byte change runs in a moment: two bones, one
// skin of four vertices in one strip, a named slot and a nameless one.
std::vector<uint8_t> SkinnedBlobFuzz_Seed()
{
    BlobSkinnedModel model;
    model.bones.resize(2);
    model.bones[0].name = "root";
    model.bones[1].name = "body";
    model.bones[1].parent = 0;
    model.bones[1].offset[1] = 1;
    BlobSkin skin;
    for (int i = 0; i < 4; ++i)
        skin.vertices.push_back(BlobSkinVertex{(float)(i & 1), (float)(i >> 1), 0, 0, 0, -1, {0.75f, 0.25f, 0},
                                               {0, 1, -1}, 0xFFFFFFFFu, (float)(i & 1), (float)(i >> 1)});
    skin.indices = {0, 1, 2, 3};
    BlobSkinSlot slot;
    slot.name = "kit";
    slot.batches.push_back(BlobSkinBatch{{0, 1}, {BlobSkinStrip{0, 3, 0, 4}}});
    skin.slots = {slot, BlobSkinSlot()};
    model.skins = {skin, BlobSkin()};
    BlobWriter w;
    ModelWriter_BlobSkinnedModel(w, model);
    return w.Finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        SceneFuzz_StartSkinned();
        Texture_Create("kit", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
        SceneFuzz_Mutations(SkinnedBlobFuzz_Seed(), Run);
    }
    Run(data, size);
    return 0;
}

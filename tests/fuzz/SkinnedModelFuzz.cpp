// Skinned models from arbitrary model chunk files (texture names, skeleton,
// skins): built, posed, drawn in every pass, copied and destroyed; a refused
// file keeps no skin and no skeleton.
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
    std::vector<uint8_t> image(data, data + size);
    SmodelRecord *m = Smodel_LoadFromChunks(image.data(), (uint32_t)size, TSSHAPE_BUILD_LIT | TSSHAPE_BUILD_KEEP_ARRAYS);
    if (m) {
        SkeletonRecord *k = Smodel_GetSkeleton(m);
        std::vector<Matrix> locals(Skeleton_GetBoneCount(k));
        Skeleton_GetBindLocalMatrices(k, locals.data());
        Skeleton_SetLocalMatrices(k, locals.data());
        Skeleton_UpdateBounds(k);
        Smodel_Draw(m, 1);
        Skin_SetShadowPass(1);
        Smodel_Draw(m, 1);
        Skin_SetShadowPass(0);
        Smodel_DrawSkinSlot(m, 0, 0, 0);
        SmodelRecord *copy = Smodel_Copy(m, 0);
        Smodel_Destroy(m);
        if (copy) {
            Smodel_Draw(copy, 1);
            Smodel_Destroy(copy);
        }
    }
    if (Skin_GetUsedCount() != 0 || Skeleton_GetUsedCount() != 0 || Smodel_GetUsedCount() != 0) abort();
    GpuNull_ClearLog(Graphics_GetDevice());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SceneFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        SceneFuzz_StartSkinned();
        SkinnedModelFile f = ModelWriter_Figure();
        f.skins[0].vertices[0].influences = {{1, 0.5f}, {3, 0.25f}, {4, 0.25f}, {2, 0.1f}};
        // Small enough that every one-byte change runs in a moment: one skin
        // of two strips over eight vertices, three bones.
        f.bones.resize(3);
        f.skins.resize(1);
        f.skins[0].strips.resize(2);
        f.skins[0].vertices.resize(8);
        f.skins[0].vertices[5].influences = {};
        SceneFuzz_Mutations(ModelWriter_SkinnedFile(f), Run);
    }
    Run(data, size);
    return 0;
}

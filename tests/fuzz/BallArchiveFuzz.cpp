// The ball archive ("objects\football\fb_kit.big") against arbitrary bytes:
// loaded for both kinds of ball and a few designs, updated and drawn with its
// shadow, then unloaded, which must give back every texture, mesh and arena
// byte the load took. Seeded from the build's default ball archive.
#include "game/world/environment/BallModel.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

namespace {

void Run(int)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    for (int kind = 0; kind < 2; ++kind)
        for (int design : {0, 3, 200}) {
            BallModelParams p;
            BallModel_GetDefaultParams(&p);
            p.kind = kind;
            p.design = design;
            BallModel_Load(&p);
            float radius = -1.0f;
            BallModel_GetRadius(&radius, 0);
            // An unloaded ball draws nothing and holds nothing.
            if (!BallModel_IsLoaded() && (BallModel_GetTextureCount() != 0 || BallModel_GetModel())) abort();
            BallModel_Update();
            BallModel_RenderShadows();
            BallModel_Render();
            BallModel_Unload();
            DataFileFuzz_CheckBalance(before);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return DataFileFuzz_Entry(
        data, size, 1u << 20,
        [] { return std::vector<DataFileFuzzFile>{{"objects/football/fb_kit.big", 256, 1021}}; },
        [] {
            BallModel_Load(nullptr);
            if (!BallModel_IsLoaded()) abort();
            BallModel_Unload();
        },
        Run);
}

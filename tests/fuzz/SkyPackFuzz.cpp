// The sky archive ("environ\skies.big") against arbitrary bytes: loaded as the
// game loads it for a day, a night in heavy rain and the stadium with a sky
// of its own, drawn, and unloaded, which must give back every texture, mesh
// and arena byte the load took. Seeded from the build's default sky archive.
#include "game/world/environment/Sky.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

namespace {

void Run(int)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    const SkyParams conditions[] = {SKY_DEFAULT_PARAMS, {2, 1, 21}, {0, 0, SKY_OWN_SKY_STADIUM}};
    for (const SkyParams &p : conditions) {
        const int result = Sky_Init(&p);
        // Loaded means whole: a model with the picture on it.
        if (result == SKY_OK && (!Sky_IsLoaded() || !Sky_GetModel() || !Sky_GetTexture())) abort();
        if (result != SKY_OK && (Sky_IsLoaded() || Sky_GetModel() || Sky_GetTexture())) abort();
        Sky_Render();
        Sky_DeInit();
        DataFileFuzz_CheckBalance(before);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return DataFileFuzz_Entry(
        data, size, 1u << 20, [] { return std::vector<DataFileFuzzFile>{{"environ/skies.big", 256, 509}}; },
        [] {
            if (Sky_Init(nullptr) != SKY_OK) abort();
            Sky_DeInit();
        },
        Run);
}

// The sky archive ("environ\skies.big") against arbitrary bytes: loaded as the
// game loads it for a day, a night in heavy rain and the stadium with a sky
// of its own, drawn, and unloaded, which must give back every texture, mesh
// and arena byte the load took. Seeded from the build's default sky archive.
#include "game/world/environment/Sky.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

namespace {

void Run(const uint8_t *data, size_t size)
{
    DataFileFuzz_Put("environ/skies.big", data, size);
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
    DataFileFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        const std::vector<uint8_t> seed = DataFileFuzz_Seed("environ/skies.big");
        // The default archive must load whole, or the mutations test nothing.
        DataFileFuzz_Put("environ/skies.big", seed.data(), seed.size());
        if (Sky_Init(nullptr) != SKY_OK) abort();
        Sky_DeInit();
        DataFileFuzz_Mutations(seed, 256, 509, Run);
    }
    if (size > (1u << 20)) return 0;
    Run(data, size);
    return 0;
}

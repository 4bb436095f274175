// The toon ramp archive ("toon\toon.big") against arbitrary bytes: the ramps
// loaded as the first skinned draw loads them, then unloaded, which must give
// back every texture and arena byte the load took. Whatever loads, the
// skins draw with the textures the texture list holds under the ramps'
// names. Seeded from the build's default archive.
#include "Core/scene/Skin.h"
#include "tests/fuzz/DataFileFuzzSupport.h"

namespace {

void Run(int)
{
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    Skin_LoadToonResources();
    if (Skin_GetToonTexture(0) != Texture_Find("ToonWhite") || Skin_GetToonTexture(1) != Texture_Find("ToonHair"))
        abort();
    Skin_UnloadToonResources();
    if (Skin_GetToonTexture(0) || Skin_GetToonTexture(1) || Texture_Find("ToonWhite") || Texture_Find("ToonHair"))
        abort();
    DataFileFuzz_CheckBalance(before);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return DataFileFuzz_Entry(
        data, size, 1u << 20, [] { return std::vector<DataFileFuzzFile>{{"toon/toon.big", 192, 37}}; },
        [] {
            if (Skin_Init(nullptr) != 0) abort();
            if (Skin_LoadToonResources() != 1 || !Skin_GetToonTexture(0) || !Skin_GetToonTexture(1)) abort();
            Skin_UnloadToonResources();
        },
        Run);
}

// The crowd-effect model (entry 3 of a stadium's set-up condition pack)
// against arbitrary bytes: the crowd-data extract relocates it, reads its
// crowd groups and floodlight lamps, and must never read past the blob, keep
// more than 32 points a group or leave a mesh, texture or arena byte behind.
// A refused blob gives the single zeroed group. Seeded from the generated
// model.
#include "game/world/fx/FxCrowd.h"
#include "game/world/fx/FxLights.h"
#include "tests/fuzz/DataFileFuzzSupport.h"
#include "tools/datagen/environ/EnvironGen.h"

#include <cstdlib>
#include <vector>

namespace {

void Run(const uint8_t *data, size_t size)
{
    // An exact-size copy so the sanitizers see any read past the blob.
    std::vector<uint8_t> blob(data, data + size);
    const DataFileFuzzBalance before = DataFileFuzz_Take();
    const int groups = FxCrowd_ExtractCrowdData(blob.data(), (uint32_t)blob.size());
    if (groups < 1 || groups > FXCROWD_MAX_GROUPS) abort();
    for (int g = 0; g < groups; ++g) {
        const FxCrowdGroup *group = FxCrowd_GetGroup(g);
        if (group->confettiCount < 0 || group->confettiCount > FXCROWD_MAX_POINTS || group->streamerCount < 0 ||
            group->streamerCount > FXCROWD_MAX_POINTS)
            abort();
    }
    for (int i = 0; i < FxLights_GetGroupCount(); ++i)
        if (FxLights_GetGroup(i)->lampCount <= 0 || FxLights_GetGroup(i)->lampCount > FXLIGHTS_MAX_LAMPS) abort();
    FxLights_DeInit();
    FxCrowd_DeInit();
    DataFileFuzz_CheckBalance(before);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DataFileFuzz_Start();
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        const std::vector<uint8_t> seed = EnvironGen_CrowdEffectModel();
        // The generated model must give its groups, or the mutations test nothing.
        if (FxCrowd_ExtractCrowdData(seed.data(), (uint32_t)seed.size()) < 3) abort();
        FxLights_DeInit();
        FxCrowd_DeInit();
        DataFileFuzz_Mutations(seed, 64, seed.size() / 16 + 1, Run);
    }
    if (size > (1u << 20)) return 0;
    Run(data, size);
    return 0;
}

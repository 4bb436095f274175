// Condition packs against arbitrary bytes: the pack walker either refuses the
// image or hands back four entries that lie inside it, and the light list it
// finds in entry 2 is read as the environment would read it.
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "tests/fuzz/LightingFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using lightingfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lightingfuzz::Start();
    if (size > 1 << 20) return 0;
    const uint32_t used = lightingfuzz::UsedBlocks();
    // An exact-size copy so a read past the image is caught.
    uint8_t *image = lightingfuzz::ExactCopy(data, size);
    EnvironmentPackEntry entries[ENVIRONMENT_PACK_ENTRIES];
    if (Environment_SplitPack(image, (uint32_t)size, entries) == 0) {
        for (const EnvironmentPackEntry &e : entries) {
            if (!e.data) {
                Check(e.size == 0);
                continue;
            }
            const uint8_t *p = static_cast<const uint8_t *>(e.data);
            Check(p >= image && p + e.size <= image + size);
            volatile uint8_t sum = 0;
            for (uint32_t i = 0; i < e.size; i++) sum = (uint8_t)(sum + p[i]);
        }
        LightingSetup_SetSource(static_cast<const char *>(entries[2].data), entries[2].size);
        LightingSetupInit init = {0, 0, 0, 1};
        LightingSetup_Init(&init);
        LightingSetup_Clear();
        LightingSetup_DeInit();
    } else {
        for (const EnvironmentPackEntry &e : entries) Check(!e.data && e.size == 0);
    }
    free(image);
    Check(lightingfuzz::UsedBlocks() == used);
    return 0;
}

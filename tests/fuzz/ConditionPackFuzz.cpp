// Condition packs against arbitrary bytes: the pack walker either refuses the
// image or hands back four entries that lie inside it, and the light list it
// finds in entry 2 is read as the environment would read it.
#include "Core/file/INIFile.h"
#include "Core/system/Heap.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(32u << 20);
    INIFile_Init(nullptr);
    LightingSetupParams p = {32, 8};
    LightingSetup_Startup(&p);
}

void Check(bool ok)
{
    if (!ok) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size > 1 << 20) return 0;
    uint32_t used = Heap_GetStats(0, 1)->usedBlocks;
    // An exact-size copy so a read past the image is caught.
    uint8_t *image = static_cast<uint8_t *>(malloc(size ? size : 1));
    if (size) memcpy(image, data, size);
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
    Check(Heap_GetStats(0, 1)->usedBlocks == used);
    return 0;
}

// Shared set-up of the fuzz targets that read light lists: the engine bottom,
// the INI reader and the lighting set-up started once per process, a check
// that aborts, the heap's used blocks to compare before and after an input,
// and exact-size copies of the input so a read past it is caught.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Core/file/INIFile.h"
#include "Core/system/Heap.h"
#include "game/world/environment/LightingSetup.h"
#include "tests/support/TestEngine.h"

namespace lightingfuzz {

inline void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(32u << 20);
    INIFile_Init(nullptr);
    LightingSetupParams p = {32, 8};
    LightingSetup_Startup(&p);
}

inline void Check(bool ok)
{
    if (!ok) abort();
}

inline uint32_t UsedBlocks() { return Heap_GetStats(0, 1)->usedBlocks; }

// A malloc'd copy of exactly `size` bytes (at least one byte allocated), with
// no terminator behind it; free with free().
inline uint8_t *ExactCopy(const uint8_t *data, size_t size)
{
    uint8_t *copy = static_cast<uint8_t *>(malloc(size ? size : 1));
    if (size) memcpy(copy, data, size);
    return copy;
}

} // namespace lightingfuzz

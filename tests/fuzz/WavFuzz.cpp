// The in-memory WAV reader of sample banks: any bytes are refused or read
// within the image.
#include "Core/sound/Sound.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 0xFFFFFFFFu) return 0;
    SoundWavInfo info;
    if (Sound_ParseWav(data, (uint32_t)size, &info) != 0) return 0;
    // Everything the reader hands out must lie inside the image.
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < info.dataSize; i++) sum = sum + info.data[i];
    if (info.hasLoop && (info.loopStart > info.dataSize || info.loopEnd > info.dataSize)) __builtin_trap();
    return 0;
}

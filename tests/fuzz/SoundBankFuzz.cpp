// Sample banks from arbitrary images (BIGF archives of WAV and mu-law
// entries, or single WAVs) on the null sound device: a bank is refused or
// loads, plays and unloads cleanly.
#include "Core/sound/Sound.h"
#include "platform/audio/AudioDevice.h"
#include "tests/support/TestEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
bool Start()
{
    AudioDevice_SetBackend(AUDIO_BACKEND_NULL);
    TestEngine_Start(64u << 20);
    return Sound_Init(nullptr) == 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = Start();
    if (!ready || size > (16u << 20)) return 0;
    // The loader lowercases entry names in place: give it its own copy.
    std::vector<uint8_t> image(data, data + size);
    int32_t count = -1;
    SoundBank *bank = Sound_LoadBank(image.empty() ? nullptr : image.data(), (uint32_t)size, &count, (int)(size & 1));
    if (bank == SOUND_BANK_NONE) {
        if (count != 0) __builtin_trap();
        return 0;
    }
    if (count != Sound_GetSampleCount(bank)) __builtin_trap();
    for (int32_t i = 0; i < count && i < 4; i++) Sound_PlaySampleDefault(bank, i);
    Sound_Update();
    SoundSampleRef all = {bank, -1};
    SoundBank *copy = Sound_CreateBankFromSamples(&all, 1);
    Sound_UnloadBank(&bank);
    Sound_UnloadBank(&copy);
    Sound_Update();
    return 0;
}

// The settings payload check against arbitrary bytes: a payload it passes
// holds volumes 0..79, arrow modes 0..2 and a score display of 0 or 1.
#include "Core/file/LittleEndian.h"
#include "game/data/GameSettings.h"

#include <cstdint>
#include <cstdlib>

namespace {
void Check(bool ok)
{
    if (!ok) abort();
}
int32_t Word(const uint8_t *p, int at) { return (int32_t)LittleEndian_U32(p + at); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint32_t n = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)size;
    const int result = GameSettings_CheckPayload(data, n);
    Check(result == GameSettings_LoadPayload(data, n));
    if (result != GAMESETTINGS_PAYLOAD_OK) return 0;
    Check(size >= GAMESETTINGS_BYTES);
    for (int at = 40; at <= 52; at += 4) Check(Word(data, at) >= 0 && Word(data, at) <= 79);
    for (int at = 1844; at <= 1860; at += 4) Check(Word(data, at) >= 0 && Word(data, at) <= 2);
    Check(Word(data, 1864) == 0 || Word(data, 1864) == 1);
    return 0;
}

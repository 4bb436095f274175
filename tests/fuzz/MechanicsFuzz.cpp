// The kick and dribble table loaders against arbitrary bytes: a block of any
// other size is refused and changes nothing; the input tiled to the exact
// sizes loads, and every accessor, with arguments taken from the input, stays
// inside the tables.
#include "game/match/Mechanics.h"
#include "game/shell/MatchHooks.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(4u << 20);
    // The dribble table resolves its moves through the match floor's hooks.
    MatchHooks_Install();
}

std::vector<uint8_t> Tile(const uint8_t *data, size_t size, size_t want)
{
    std::vector<uint8_t> out(want, 0);
    for (size_t i = 0; size && i < want; ++i) out[i] = data[i % size];
    return out;
}

int Arg(const uint8_t *data, size_t size, size_t i)
{
    if (!size) return 0;
    // Small signed values around the tables' ranges, and the odd large one.
    int8_t v = (int8_t)data[i % size];
    return (i % 7 == 3) ? v * 1000 : v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    Mechanics_FreeDistanceTable();

    // The raw input: only the exact sizes are taken.
    int rawKick = Mechanics_LoadDistanceBytes(data, (uint32_t)size);
    if (size != MECHANICS_DISTANCE_BYTES ? rawKick != 1 : rawKick == 1) __builtin_trap();
    int rawDribble = Mechanics_LoadDribbleBytes(data, (uint32_t)size);
    if (size != MECHANICS_DRIBBLE_BYTES ? rawDribble != 1 : rawDribble == 1) __builtin_trap();

    // Tiled to the exact sizes: either refused for a value out of range
    // (leaving no table) or taken; the lookups run either way.
    std::vector<uint8_t> kick = Tile(data, size, MECHANICS_DISTANCE_BYTES);
    std::vector<uint8_t> dribble = Tile(data, size, MECHANICS_DRIBBLE_BYTES);
    Mechanics_FreeDistanceTable();
    int kickResult = Mechanics_LoadDistanceBytes(kick.data(), (uint32_t)kick.size());
    if (kickResult == 1 || (kickResult == 2) == (Mechanics_IsLoaded() != 0)) __builtin_trap();
    int dribbleResult = Mechanics_LoadDribbleBytes(dribble.data(), (uint32_t)dribble.size());
    if (dribbleResult == 1) __builtin_trap();

    KickParams k;
    float row[6];
    volatile float sink = 0;
    for (size_t i = 0; i < 32; ++i) {
        int a = Arg(data, size, i), b = Arg(data, size, i + 1), c = Arg(data, size, i + 2), d = Arg(data, size, i + 3);
        Mechanics_GetKickEntry4(&k, a, b, c, d);
        Mechanics_GetKickByDistance(&k, a, b * 10, c, d);
        sink = sink + (float)Mechanics_GetKickPower(a, b, c, d) + (float)Mechanics_GetRandomKickPower(a, b);
        Mechanics_GetKickByAngle(&k, b, a, c);
        sink = sink + (float)Mechanics_GetKickAngleValue(b, a, c);
        Mechanics_GetLobKick(&k, a, b);
        Mechanics_GetLobKick2(&k, a, b);
        Mechanics_GetKickByIndex(&k, a, b);
        sink = sink + (float)Mechanics_GetKickByIndexValue(a, b);
        int index = Mechanics_GetKickByRange(&k, a, b);
        if (index < 0 || index > 30) __builtin_trap();
        int r = (i & 1) ? Mechanics_FindDribbleRow(a * 10 + b) : a + 64;
        sink = sink + Mechanics_GetDribbleValue(r, b) + Mechanics_GetDribbleValue2(r, c) + Mechanics_GetDribbleTurn(r);
        Mechanics_GetDribbleRow(row, r);
        sink = sink + row[5] + k.power;
    }
    (void)sink;
    Mechanics_FreeDistanceTable();
    return 0;
}

// Morph-data reader against arbitrary bytes, over the fixture bank's
// slots: a file is refused, or every indexed track lies inside its entry.
#include "game/characters/AnimMorph.h"
#include "game/characters/MorphTrack.h"
#include "tests/fuzz/AnimFuzzSupport.h"

namespace {
void TouchTracks(const MorphTrackSet *m)
{
    for (int i = 0; m && i < MorphTrack_GetCount(m); i++) {
        const uint8_t *t = m->tracks[i];
        if (t < m->data || t + 4 > m->data + m->size) __builtin_trap();
        int16_t n;
        memcpy(&n, t + 2, 2);
        if (n <= 0 || t + 4 + 8 * n > m->data + m->size) __builtin_trap();
        AnimFuzz_Touch(t, 4u + 8u * (uint32_t)n);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = AnimFuzz_Start(true);
    if (!ready || size > (4u << 20)) return 0;
    uint32_t before = AnimFuzz_BlocksInUse();
    if (AnimMorph_Parse(AnimFuzz_Block(data, size), (uint32_t)size, "fuzz") == 0) {
        for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) TouchTracks(AnimMorph_Get(slot));
    }
    AnimMorph_Free();
    if (AnimFuzz_BlocksInUse() != before) __builtin_trap();
    return 0;
}

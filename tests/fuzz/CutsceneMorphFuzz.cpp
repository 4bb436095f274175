// Cutscene morph reader against arbitrary bytes: an archive is refused, or
// each of the named records' tracks lies inside its entry.
#include "game/characters/CutsceneMorph.h"
#include "game/characters/MorphTrack.h"
#include "tests/fuzz/AnimFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = AnimFuzz_Start(false);
    if (!ready || size > (4u << 20)) return 0;
    uint32_t before = AnimFuzz_BlocksInUse();
    if (CutsceneMorph_Parse(AnimFuzz_Block(data, size), (uint32_t)size, "fuzz") == 0) {
        for (int i = -1; i <= CutsceneMorph_GetCount(); i++) {
            const MorphTrackSet *m = CutsceneMorph_Get(i);
            for (int k = 0; m && k < MorphTrack_GetCount(m); k++) {
                int16_t n;
                memcpy(&n, m->tracks[k] + 2, 2);
                if (m->tracks[k] + 4 + 8 * n > m->data + m->size) __builtin_trap();
                AnimFuzz_Touch(m->tracks[k], 4u + 8u * (uint32_t)n);
            }
            CutsceneMorph_GetName(i);
        }
    }
    CutsceneMorph_Free();
    if (AnimFuzz_BlocksInUse() != before) __builtin_trap();
    return 0;
}

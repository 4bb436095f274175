// Facing-track reader against arbitrary bytes, over the fixture bank's
// slots: a file is refused, or every slot's angle, total turn and window
// answer without reading outside the converted tracks.
#include "game/characters/AnimFacing.h"
#include "tests/fuzz/AnimFuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = AnimFuzz_Start(true);
    if (!ready || size > (4u << 20)) return 0;
    uint32_t before = AnimFuzz_BlocksInUse();
    std::vector<uint8_t> image(data, data + size);
    if (AnimFacing_Parse(image.empty() ? nullptr : image.data(), (uint32_t)size, "fuzz") == 0) {
        for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) {
            const FacingTrack *t = AnimFacing_GetTrack(slot);
            if (!t) continue;
            AnimFuzz_Touch(t->keys, 4u * t->keyCount);
            for (float f : {-1.0f, 0.0f, 15.5f, 60.0f, 70000.0f}) {
                AnimFacing_GetAngle(slot, f);
                AnimBank_GetWindowWeight(slot, f);
                AnimBank_FrameInRaiseWindow(slot, f);
            }
            AnimFacing_GetTotalTurn(AnimBank_GetAnimId(slot));
        }
    }
    AnimFacing_Free();
    if (AnimFuzz_BlocksInUse() != before) __builtin_trap();
    return 0;
}

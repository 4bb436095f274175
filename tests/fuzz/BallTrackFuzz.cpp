// Ball-track reader against arbitrary bytes, over the fixture bank's
// slots: an archive is refused, or every track evaluates at and between its
// keys, gives its first and final ball and feeds the contact computation.
#include "game/characters/AnimBallPos.h"
#include "tests/fuzz/AnimFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = AnimFuzz_Start(true);
    if (!ready || size > (4u << 20)) return 0;
    uint32_t before = AnimFuzz_BlocksInUse();
    AnimBallPos_Init(nullptr);
    if (AnimBallPos_LoadImage(AnimFuzz_Block(data, size), (uint32_t)size, 1, "fuzz") == 0) {
        Matrix root;
        MathFunctions_MatrixIdentity(&root);
        for (int slot = 0; slot < ANIMBALLPOS_SLOTS; slot++) {
            const AnimBallTrack *t = AnimBallPos_GetTrack(slot);
            if (!t) continue;
            AnimFuzz_Touch(t->keys, (size_t)t->keyCount * ANIMBALLPOS_KEY_SIZE);
            float first = AnimBallPos_FirstKeyTime(t), last = AnimBallPos_LastKeyTime(t);
            AnimBallSample s;
            for (float time : {first - 1.0f, first, (first + last) * 0.5f, last, last + 1.0f})
                for (int mirrored = 0; mirrored < 2; mirrored++)
                    AnimBallPos_EvalSlot(&s, slot, time, mirrored, nullptr, 0.5f, &root, &root, 1.1f);
            int id = AnimBank_GetAnimId(slot);
            AnimBallPos_GetFirstBall(&s, id);
            AnimBallPos_GetFinalBall(&s, id);
            AnimInfo info;
            AnimInfo_Reset(&info);
            info.referenceOffset = {0, 1, 0, 1};
            AnimInfo_ComputeContacts(&info, slot);
            float v;
            AnimInfo_SolveBallOffset(slot, 0.5f, slot % 3, slot & 1, 1, &v);
        }
        AnimBallPos_Unload();
    }
    if (AnimFuzz_BlocksInUse() != before) __builtin_trap();
    return 0;
}
